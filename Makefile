# Front door over CMake: `make run` opens the window, `make test` runs the suite.
# Both first install whatever Debian packages are missing (see debian-packages).

BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
# WERROR=ON turns compiler warnings into errors (CI does this).
WERROR     ?= OFF

# Every build runs as many jobs at once as the machine has processors (those
# this process may use, as nproc counts them); a bare -j would start every
# compile of the tree at once.
JOBS       ?= $(shell nproc)

CMAKE_CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
                  -DBUTTERFLY_WERROR=$(WERROR)
# The Windows build, cross-compiled and tested under Wine. `make test
# WINDOWS=OFF` leaves it out. It needs a Qt for Windows of 6.8 or later,
# built from this machine's own Qt source: on Debian 12, whose Qt is 6.4,
# it is made in the Debian 13 root instead (tools/windows-in-debian13).
WINDOWS     ?= ON
WINDOWS_DIR ?= build-windows
WINDOWS_IN_DEBIAN13 := $(shell tools/windows-in-debian13 && echo yes)

# $(call shell_quoted,text): the text as one word for the shell, whatever
# characters it holds (a checkout's path with spaces, "'", "&" or "(").
shell_quoted = '$(subst ','\'',$(1))'

.PHONY: all build run test quick check-linux check-sanitizers check-windows windows bench bench-windows install clean \
        release check-reproducible check-debian13 deps deps-test deps-bench deps-windows deps-debian13 \
        deps-arm64 check-linux-arm64

all: build

deps:
	@tools/install-packages build run

deps-test:
	@tools/install-packages build run test looks

deps-bench:
	@tools/install-packages build run test looks bench

deps-windows:
	@tools/install-packages build run test looks windows

build: deps
	$(CMAKE_CONFIGURE)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no desktop to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2; \
	  echo "Run it from a graphical session, or use 'make test' for the headless suite." >&2; \
	  exit 1; \
	fi
	$(BUILD_DIR)/src/butterfly

# The suites `make test` runs, one after another, each a name and its
# command; tools/suites says which comes next and sums them up at the end.
# DEBIAN13=ON adds the Linux and the sanitizer suite in the Debian 13 root
# (CI does this).
DEBIAN13 ?= OFF
SYSTEM   := $(shell . /etc/os-release 2>/dev/null && echo "$${NAME%% *} $$VERSION_ID")
SUB_MAKE  = $(MAKE) --no-print-directory
SUITES    = 'Linux suite ($(SYSTEM))' '$(SUB_MAKE) check-linux' \
            'sanitizer suite ($(SYSTEM))' '$(SUB_MAKE) check-sanitizers'
ifeq ($(WINDOWS),ON)
SUITES   += 'Windows suite (Wine on $(if $(WINDOWS_IN_DEBIAN13),Debian 13,$(SYSTEM)))' \
            '$(SUB_MAKE) check-windows'
endif
ifeq ($(DEBIAN13),ON)
SUITES   += 'Linux suite (Debian 13)' 'tools/debian13 check-linux WERROR=$(WERROR)' \
            'sanitizer suite (Debian 13)' 'tools/debian13 check-sanitizers WERROR=$(WERROR)'
endif
# The arm64 program's Linux suite for each Debian release, cross-built in
# its arm64 build root and run through qemu-user (tools/debian-arm64;
# needs root, and asks sudo). `make test ARM64=OFF` leaves them out, and
# `make release ARM64=OFF` the arm64 packages.
ARM64    ?= ON
ifeq ($(ARM64),ON)
SUITES   += 'Linux suite (arm64, Debian 12)' 'tools/debian-arm64 12 make check-linux-arm64 WERROR=$(WERROR)' \
            'Linux suite (arm64, Debian 13)' 'tools/debian-arm64 13 make check-linux-arm64 WERROR=$(WERROR)'
endif

test: deps-test $(if $(filter ON,$(DEBIAN13)),deps-debian13) $(if $(filter ON,$(ARM64)),deps-arm64)
	@tools/suites $(SUITES)

# The first suite: the program as users get it.
check-linux: deps-test
	$(CMAKE_CONFIGURE)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The quick loop: builds and runs the in-process tests and small checks (ctest
# label quick), with no package step; `make test` or `make deps-test`
# installs what they need once. ARGS go to ctest, e.g. ARGS="-R tst_flight".
ARGS ?=
quick:
	$(CMAKE_CONFIGURE)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L quick $(ARGS)

# The whole suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails the test it comes from.
SANITIZE_DIR ?= build-sanitizers
# Whole stacks for every allocation, for the suppressions that name a function.
# The suppressions' path is quoted twice: for the sanitizer, whose options
# end at a space or a colon, and for the shell.
SANITIZE_ENV  = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
                LSAN_OPTIONS=$(call shell_quoted,suppressions="$(CURDIR)/tests/robustness/lsan.supp") \
                UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

check-sanitizers: deps-test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	      -DBUTTERFLY_WERROR=$(WERROR) -DBUTTERFLY_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure

# The Linux suite and the sanitizer suite in a clean Debian 13 root, made
# once from this machine's apt sources and kept in ~/.cache/butterfly
# (tools/debian13; needs root, and asks sudo).
check-debian13: deps-debian13
	tools/debian13 test WINDOWS=OFF WERROR=$(WERROR)

deps-debian13:
	@tools/install-packages debian13

deps-arm64:
	@tools/install-packages arm64

# The Linux suite of the arm64 program, cross-built (cmake/aarch64-linux-gnu.cmake)
# and run through qemu-user, in an arm64 build root, which has its packages
# (`make test` runs it there: tools/debian-arm64 12|13 make check-linux-arm64).
ARM64_DIR ?= build-arm64
check-linux-arm64:
	cmake -S . -B $(ARM64_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUTTERFLY_WERROR=$(WERROR) \
	      -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake
	cmake --build $(ARM64_DIR) --parallel $(JOBS)
	ctest --test-dir $(ARM64_DIR) --output-on-failure

# The 64-bit Windows program, its tests and build-windows/butterfly-<version>-win64.zip,
# against a Qt for Windows that tools/qt-windows builds once from Debian's
# source and keeps in ~/.cache/butterfly. On Debian 12 all three run in the
# Debian 13 root, on what HEAD holds, and the zip comes back.
ifeq ($(WINDOWS_IN_DEBIAN13),yes)
windows:
	@tools/install-packages debian13
	tools/debian13 --output $(WINDOWS_DIR) windows WERROR=$(WERROR) WINDOWS_ZIP_TO=/output

check-windows:
	@tools/install-packages debian13
	tools/debian13 check-windows WERROR=$(WERROR)
else
windows: deps-windows
	@qt=$$(tools/qt-windows) && \
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_BUILD_TYPE=Release -DBUTTERFLY_WERROR=$(WERROR) \
	      -DCMAKE_TOOLCHAIN_FILE="$$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr
	cmake --build $(WINDOWS_DIR) --parallel $(JOBS)
	cd $(WINDOWS_DIR) && cpack -G ZIP
	$(if $(WINDOWS_ZIP_TO),cp $(WINDOWS_DIR)/butterfly-*-win64.zip $(WINDOWS_ZIP_TO)/)

# The Windows build's suite under Wine, on a private X server.
check-windows: windows
	tools/with-x11 ctest --test-dir $(WINDOWS_DIR) --output-on-failure
endif

# dist/: a .deb for each Debian release (on Debian 12, the Debian 13 one made
# in the Debian 13 root) and its arm64 twin (made in the arm64 build roots;
# ARM64=OFF leaves them out), the Windows zip and installer, and SHA256SUMS, built afresh
# in build-release/ so that the same commit gives the same bytes anywhere
# (tools/release; README, "Releases"). RELEASE_OPTIONS go to tools/release,
# e.g. RELEASE_OPTIONS=-DBUTTERFLY_HOMEPAGE_URL=https://...
RELEASE_OPTIONS ?=
DEPS_RELEASE = tools/install-packages build run windows $(if $(WINDOWS_IN_DEBIAN13),debian13) \
               $(if $(filter ON,$(ARM64)),arm64)
release:
	@$(DEPS_RELEASE)
	tools/release $(if $(filter ON,$(ARM64)),,--without-arm64) $(RELEASE_OPTIONS)

# The whole release twice, the second time in another copy of the tree in
# other surroundings, with a Qt for Windows built anew from source, and the
# bytes compared (tools/check-reproducible). Leaves dist/ too, but on
# Debian 12, where the Windows half is checked in the Debian 13 root.
check-reproducible:
	@$(DEPS_RELEASE)
	tools/check-reproducible $(if $(filter ON,$(ARM64)),,--without-arm64)

# Figures of the window's speed and footprint beside their baselines
# (bench/run), then the Windows build's (bench-windows; WINDOWS=OFF leaves
# them out).
bench: deps-bench
	$(CMAKE_CONFIGURE)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)
	bench/run $(BUILD_DIR)
ifeq ($(WINDOWS),ON)
	$(MAKE) bench-windows
endif

# The Windows build's start-up and footprint under Wine beside the bare
# window cross-built with the same Qt (bench/windows), timed by the Linux
# build's bench_start. On Debian 12 both builds and the run are in the
# Debian 13 root, on what HEAD holds, as for check-windows.
ifeq ($(WINDOWS_IN_DEBIAN13),yes)
bench-windows:
	@tools/install-packages debian13
	tools/debian13 bench-windows
else
bench-windows: deps-bench windows
	$(CMAKE_CONFIGURE)
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target bench_start
	bench/windows $(BUILD_DIR) $(WINDOWS_DIR)
endif

install: build
	cmake --install $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR) $(ARM64_DIR) build-release dist
