#ifndef WINDOWSYSTEM_H
#define WINDOWSYSTEM_H

// The program and the window system: how it ends when it has none.
//
// Qt starts the window system while the application object is constructed.
// When it cannot (no display, a display that nothing answers, a
// QT_QPA_PLATFORM that does not start), it ends the program with abort(): a
// crash, with a core dump and a crash report, for what is no crash, and a
// message that blames the installation. While the start is guarded, that
// failure instead ends the program with one line on standard error that
// says what is missing, and NoWindowSystemStatus, as X11 programs do when
// they cannot open their display. Qt's own warnings before it, which name
// what it tried, are kept.
//
// When the window system goes away later, Qt ends the program with that
// status itself, once it notices the broken connection.
//
// A window system Qt starts on may still be one it cannot draw on: on an X
// server of 8 bits a pixel, Qt's paints of every widget do nothing, and the
// window would stay black while the program runs on. That too is one line
// on standard error and NoWindowSystemStatus.
//
// The start-up calls guardWindowSystemStart() just before the application
// object is made and windowSystemStarted() once it is; when that says no,
// having said why, it ends with NoWindowSystemStatus before any window.

constexpr int NoWindowSystemStatus = 1;

void guardWindowSystemStart();
[[nodiscard]] bool windowSystemStarted();

#endif // WINDOWSYSTEM_H
