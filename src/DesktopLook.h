#ifndef DESKTOPLOOK_H
#define DESKTOPLOOK_H

class QApplication;
class QColor;
class QPalette;

// The window in the desktop's own look, with what that look leaves unseen
// mended in this one place, whatever the platform theme gives:
//   - dark where the desktop is dark: where Qt learns that the desktop asks
//     for a dark look (QStyleHints::colorScheme(), which Qt 6.8's GTK theme
//     takes from the desktop portal) but the theme's palette is light, as
//     that theme's is with a light GTK theme, the window takes Fusion's own
//     dark palette; it follows a change made while it runs. Only under
//     Fusion: the native Windows styles draw light whatever the palette.
//   - the keyboard focus seen: the focus frame, which the styles draw in the
//     palette's highlight (Fusion in a darker shade of it), stands at least
//     3:1 against the buttons' face and the window, WCAG's figure for a
//     focus indicator; a highlight that falls short is made lighter on a
//     dark face and darker on a light one, keeping its hue.
// Gives the application a style that does both each time Qt makes the
// application's palette anew, at start and when the desktop's look changes,
// over the style Qt picked; and lets style sheets pass palettes on, so that
// the buttons, which have style sheets for their face, follow such a change.
void useDesktopLook(QApplication &application);

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The palette a raised one-pixel edge is drawn with, between the inside of a
// panel (panel's Window colour) and the window around it: its light and dark
// shades moved apart until each neighbour has a side standing at least 3:1
// against it, so that the edge shows in every look.
QPalette raisedEdgePalette(const QPalette &panel, const QColor &outside);

#endif // DESKTOPLOOK_H
