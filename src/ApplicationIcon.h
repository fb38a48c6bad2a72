#ifndef APPLICATIONICON_H
#define APPLICATIONICON_H

#include <QIcon>

class QApplication;

// The program's icon, in every size it is drawn for, as the system shows it
// for the program's files: on Windows the icon group MAINICON of the
// executable's own resources, elsewhere the PNGs of resources/icons.qrc.
// Never fails: where no icon can be had, the system's default application
// icon, or an empty icon, stands in.
QIcon applicationIcon();

// Gives the application's windows that icon; called just before the main
// window shows. On Windows at once, as Windows programs do: two images that
// load in no time (and under Wine an icon that comes after the window shows
// never reaches the title bar). Elsewhere in the event loop's first pass:
// six PNGs take a few milliseconds to decode, and an X11 window manager
// reads the whole of a window's icon before it maps the window, while an
// icon set later only updates it.
void setApplicationIcon(QApplication &application);

#endif // APPLICATIONICON_H
