#!/usr/bin/env bash
# The sanitizer suite's leak suppressions stay narrow: each entry names one
# function of Qt's or of a library below it, never a whole library, a
# pattern, an allocator, a frame of the program's own code (a name the
# program's sources define) or a function through which Qt delivers events
# and signals to the program's handlers, and has beside it, in the comment
# just above, the stack it covers (naming that function) and why the leak
# is not ours. A wide entry hides the program's own leaks, and every test
# still passes.
# Usage: suppressions.sh path/to/lsan.supp path/to/src
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

file=$1 sources=$2
[[ -f $file ]] || { echo "FAIL: no $file"; exit 1; }

# The names the program's code defines: its classes, structs, enums and
# namespaces, and the functions its headers declare at file scope; not the
# toolkit's classes it only declares ("class QWidget;").
program_names=$(cat "$sources"/*.h "$sources"/*.cpp \
  | sed -nE '/^(class|struct) +[A-Za-z_][A-Za-z0-9_]*;/d;
             s/^(class|struct|enum( class)?|namespace) +([A-Za-z_][A-Za-z0-9_]*).*/\3/p;
             s/^[A-Za-z_][A-Za-z0-9_:<>,* &]* [*&]?([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' \
  | sort -u)
# Every stack has these, so a pattern naming one hides everything.
everywhere='^(__interceptor_.*|operator|malloc|calloc|realloc|free|strdup|main|_start|__libc_start_main.*|__libc_start_call_main|start_thread|clone3?)$'

# Through these the program's handlers are called: its clicks, keys, ticks,
# paints and exposures, its signals, its event filters and its accessible
# interfaces. They are the frames that gdb and LeakSanitizer show inside the
# program's handlers on a real X server (the window system's events read
# from the connection, queued, and handed on by the event loop), on Qt 6.4
# and 6.8, and their siblings. tst_leak_reported hands the checker every
# frame it finds on such a stack. LeakSanitizer matches a pattern anywhere in
# a frame's name, so a part of one of these names hides the same leaks.
# Not among them: QCoreApplicationPrivate::sendThroughApplicationEventFilters,
# which calls application-wide event filters only; the program installs
# none (its filters are objects', sendThroughObjectEventFilters), and the
# one Qt's AT-SPI bridge installs keeps copies of key events (lsan.supp).
delivery_functions=(
  # The event loop and the window system's queue.
  QCoreApplication::exec QGuiApplication::exec QApplication::exec QEventLoop::exec
  QEventLoop::processEvents QCoreApplication::processEvents QThread::exec
  QEventDispatcherGlib::processEvents QEventDispatcherUNIX::processEvents
  QUnixEventDispatcherQPA::processEvents QEventDispatcherUNIXPrivate::activateTimers
  g_main_context_dispatch g_main_context_iteration g_main_loop_run g_main_dispatch
  QWindowSystemInterface::sendWindowSystemEvents QWindowSystemInterface::flushWindowSystemEvents
  QWindowSystemInterfacePrivate::handleWindowSystemEvent
  QGuiApplicationPrivate::processWindowSystemEvent QGuiApplicationPrivate::processMouseEvent
  QGuiApplicationPrivate::processKeyEvent QGuiApplicationPrivate::processExposeEvent
  QGuiApplicationPrivate::processCloseEvent QGuiApplicationPrivate::processWheelEvent
  QGuiApplicationPrivate::processEnterEvent QGuiApplicationPrivate::processLeaveEvent
  QGuiApplicationPrivate::processActivatedEvent QGuiApplicationPrivate::processFocusWindowEvent
  QGuiApplicationPrivate::processGeometryChangeEvent QGuiApplicationPrivate::processPaintEvent
  qt_handleKeyEvent qt_handleMouseEvent
  # The X connection.
  QXcbConnection::processXcbEvents QXcbConnection::handleXcbEvent QXcbConnection::xi2HandleEvent
  QXcbEventQueue::run QXcbWindow::handleButtonPressEvent QXcbWindow::handleButtonReleaseEvent
  QXcbWindow::handleXIMouseEvent QXcbWindow::handleExposeEvent QXcbWindow::handleClientMessageEvent
  QXcbKeyboard::handleKeyPressEvent QXcbKeyboard::handleKeyReleaseEvent
  # Events to objects, their filters and the widgets' handlers.
  QCoreApplication::notify QCoreApplication::notifyInternal2 QCoreApplication::sendEvent
  QCoreApplication::sendSpontaneousEvent QCoreApplication::sendPostedEvents
  QCoreApplicationPrivate::notify_helper QCoreApplicationPrivate::sendPostedEvents
  QCoreApplicationPrivate::sendThroughObjectEventFilters
  QGuiApplication::notify QApplication::notify QApplicationPrivate::notify_helper
  QApplicationPrivate::sendMouseEvent QApplicationPrivate::dispatchEnterLeave
  QApplicationPrivate::sendSyntheticEnterLeave
  QObject::event QWidget::event QFrame::event QWindow::event QWidgetWindow::event
  QWidgetWindow::handleMouseEvent QWidgetWindow::handleKeyEvent QWidgetWindow::handleExposeEvent
  QWidgetWindow::handleCloseEvent QWidgetPrivate::handleClose QWidgetPrivate::close_helper
  QWidget::show QWidget::setVisible QWidgetPrivate::setVisible QWidgetPrivate::show_helper
  QWidget::repaint QWidgetPrivate::sendPaintEvent QWidgetPrivate::drawWidget
  QWidgetPrivate::paintSiblingsRecursive QWidgetRepaintManager::sync
  QWidgetRepaintManager::paintAndFlush
  QAbstractButton::mousePressEvent QAbstractButton::mouseReleaseEvent
  QAbstractButton::keyPressEvent QAbstractButton::keyReleaseEvent QAbstractButton::click
  QAbstractButton::clicked QAbstractButton::pressed QAbstractButton::released
  QAbstractButtonPrivate::click QAbstractButtonPrivate::emitClicked
  QPushButton::event QPushButton::keyPressEvent
  # Timers and signals.
  QTimerInfoList::activateTimers QTimer::timerEvent QTimer::timeout QSingleShotTimer::timerEvent
  QObject::timerEvent QMetaObject::activate QMetaObject::metacall doActivate
  QMetaCallEvent::placeMetaCall QtPrivate::QSlotObjectBase::call qt_static_metacall qt_metacall
  # The accessible interfaces, asked on the screen reader's behalf.
  QAccessible::queryAccessibleInterface QAccessible::updateAccessibility
  QSpiAccessibleBridge::notifyAccessibilityUpdate AtSpiAdaptor::handleMessage
  QDBusConnectionPrivate::activateObject QDBusConnectionPrivate::deliverCall
)
# Names of the same families that no list keeps whole: a function (the
# pattern's last part) that handles, sends or processes events or runs a
# loop, and classes all of whose functions exist to deliver.
delivery_function_name='^(event|notify[A-Za-z0-9_]*|[A-Za-z0-9_]*Events?|handle[A-Z][A-Za-z0-9_]*|exec|activate[A-Za-z0-9_]*|placeMetaCall|qt_(static_)?metacall|metacall|click|animateClick|emit[A-Z][A-Za-z0-9_]*|invokeMethod[A-Za-z0-9_]*|doActivate)$'
delivery_classes=(
  QAbstractButton QAbstractButtonPrivate QPushButton QPushButtonPrivate QWidgetWindow
  QWidgetRepaintManager QWindowSystemInterface QWindowSystemInterfacePrivate QEventLoop
  QAbstractEventDispatcher QEventDispatcherGlib QEventDispatcherGlibPrivate QEventDispatcherUNIX
  QEventDispatcherUNIXPrivate QUnixEventDispatcherQPA QXcbEventQueue QXcbGlibEventDispatcher
  QXcbUnixEventDispatcher QTimer QTimerPrivate QChronoTimer QSingleShotTimer QBasicTimer
  QTimerInfoList QMetaObject QMetaCallEvent QAbstractMetaCallEvent QtPrivate AtSpiAdaptor
  QDBusActivateObjectEvent QDBusCallDeliveryEvent
)

# Which delivery the pattern names, or nothing when none.
delivery_named() {
  local pattern=$1 last=${1##*::} first=${1%%::*} name class part
  [[ $last =~ $delivery_function_name ]] && { echo "$last"; return; }
  for name in "${delivery_functions[@]}"; do
    [[ $name == *"$pattern"* ]] && { echo "$name"; return; }
  done
  [[ $pattern == *::* ]] || return 0
  # The first part may be the end of a class's name; the others whole.
  for class in "${delivery_classes[@]}"; do
    [[ $class == *"$first" ]] && { echo "$class"; return; }
    for part in ${pattern//::/ }; do
      [[ $part == "$class" ]] && { echo "$class"; return; }
    done
  done
}

# Why an entry's pattern is not the name of one function of the toolkit's;
# nothing when it is.
pattern_problem() {
  local pattern=$1 part delivered
  [[ $pattern =~ ^[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*$ ]] \
    || { echo "not a function's name (a library, a file or a wildcard pattern)"; return; }
  [[ $pattern =~ ^(lib|Qt[0-9]) ]] && { echo "names a library"; return; }
  [[ $pattern =~ $everywhere ]] && { echo "is in every stack"; return; }
  delivered=$(delivery_named "$pattern")
  [[ -n $delivered ]] \
    && { echo "delivers events or signals to the program's handlers ($delivered)"; return; }
  # Unqualified, only a C library's function: a prefix of its own and "_"
  # (wl_, _dbus_, ...); a bare method name matches the program's methods too.
  if [[ $pattern != *::* && ! $pattern =~ ^_*[A-Za-z0-9]+_[A-Za-z0-9_]+$ ]]; then
    echo "an unqualified name, which would match anyone's function of that name"; return
  fi
  for part in ${pattern//::/ }; do
    grep -qxF -- "${part#\~}" <<<"$program_names" \
      && { echo "names the program's own $part"; return; }
  done
}

comment=() entries=0
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line =~ ^# ]]; then
    comment+=("$line")
    continue
  fi
  if [[ -z ${line//[[:space:]]/} ]]; then
    comment=()
    continue
  fi
  entries=$((entries + 1))
  if [[ ! $line =~ ^leak:(.*)$ ]]; then
    fail "$line: not a leak suppression"
    comment=()
    continue
  fi
  pattern=${BASH_REMATCH[1]}
  problem=$(pattern_problem "$pattern")
  # The comment beside it: a "Stack:" paragraph that names the function, and
  # a "Not ours:" one.
  block=$(printf '%s\n' "${comment[@]}")
  stack=$(sed -n '/^# Stack:/,/^# [^ ]/{/^# Stack:/p; /^#  /p}' <<<"$block" | tr -s ' \n#' ' ')
  if [[ -z $problem && -z $stack ]]; then
    problem="has no \"# Stack:\" line in the comment above it"
  elif [[ -z $problem && $stack != *"$pattern"* ]]; then
    problem="its \"# Stack:\" does not name $pattern"
  elif [[ -z $problem ]] && ! grep -q '^# Not ours: [^ ]' <<<"$block"; then
    problem="has no \"# Not ours:\" line in the comment above it"
  fi
  if [[ -n $problem ]]; then fail "$line: $problem"; else pass "$line"; fi
  # Two entries may share the paragraph above them, but each needs its own
  # stack: the next entry's comment starts anew.
  comment=()
done <"$file"

((entries > 0)) || fail "$file: no entries"
finish
