#ifndef ACCESSIBILITYBUS_H
#define ACCESSIBILITYBUS_H

// Keeps the program on the desktop's accessibility bus (AT-SPI) from its
// start, whether or not a screen reader runs yet, as GTK programs are: a
// screen reader started later, or started again, then finds it. Call it
// before the application object is made.
//
// Qt 6.4 asks the desktop once, at start, whether a screen reader runs
// (org.a11y.Status) and never listens for the answer to change, so without
// this a program started before the screen reader stays out of its reach,
// keys and all. Qt's own switch for that, QT_LINUX_ACCESSIBILITY_ALWAYS_ON,
// makes it join the bus at once. What that costs when nobody listens: one
// registration with the bus after the window is shown; Qt sends no events
// for which no client has asked, so the flight wakes nothing more.
void stayOnAccessibilityBus();

#endif // ACCESSIBILITYBUS_H
