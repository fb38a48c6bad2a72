#ifndef SCREENSHOT_H
#define SCREENSHOT_H

// The screen as the Wayland compositor shows it, and where the window's
// scene stands on it.

#include <QImage>
#include <QRect>
#include <QString>

// The whole screen, taken by weston-screenshooter (weston runs with --debug),
// as RGB32. A null image when it cannot be taken; failure then says why.
QImage takeScreenshot(QString *failure);

// The scene (Panel1, with its edge) on the screen: the bounding box of the
// sky-blue pixels, grown by the one-pixel edge around them. Empty when the
// screen has no sky-blue pixel.
QRect locateScene(const QImage &screen);

// The scene's sky blue.
inline constexpr QRgb SkyBlue = 0xffa6caf0; // rgb(166, 202, 240)

#endif // SCREENSHOT_H
