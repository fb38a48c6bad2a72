# The Debian package's version and the release it is built for, read from
# the build machine's /etc/os-release. A package built on a Debian stable
# release says so the way Debian's own rebuilds for a stable release do:
# 1.0.0-1~deb12u1 on Debian 12 "bookworm", 1.0.0-1~deb13u1 on Debian 13
# "trixie". dpkg orders the second after the first, so a user who upgrades
# from Debian 12 to 13 can install the Debian 13 package over the Debian 12
# one; both come before a plain 1.0.0-1, which is what a build on Debian
# unstable, or on any other system, gets. Sets
#   BUTTERFLY_DEBIAN_REVISION      1~deb12u1 (or 1)
#   BUTTERFLY_DEBIAN_VERSION       1.0.0-1~deb12u1
#   BUTTERFLY_DEBIAN_DISTRIBUTION  bookworm (or unstable), for the changelog
# in the scope that includes it; including it again changes nothing.

cmake_host_system_information(RESULT _os_id QUERY DISTRIB_ID)
cmake_host_system_information(RESULT _os_version QUERY DISTRIB_VERSION_ID)
cmake_host_system_information(RESULT _os_codename QUERY DISTRIB_VERSION_CODENAME)
if(_os_id STREQUAL "debian" AND _os_version MATCHES "^[0-9]+$" AND NOT _os_codename STREQUAL "")
    set(BUTTERFLY_DEBIAN_REVISION "1~deb${_os_version}u1")
    set(BUTTERFLY_DEBIAN_DISTRIBUTION "${_os_codename}")
else()
    set(BUTTERFLY_DEBIAN_REVISION "1")
    set(BUTTERFLY_DEBIAN_DISTRIBUTION "unstable")
endif()
set(BUTTERFLY_DEBIAN_VERSION "${PROJECT_VERSION}-${BUTTERFLY_DEBIAN_REVISION}")
