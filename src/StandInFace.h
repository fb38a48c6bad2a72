#ifndef STANDINFACE_H
#define STANDINFACE_H

class QWidget;

// Gives each control of window that asks for a face that is not installed
// one that is: for "@Face", Face for vertical writing, Face itself where
// that is installed, and otherwise the desktop's face for the window's
// texts. The buttons ask for Arial Unicode MS, which most systems lack:
// they are drawn in Segoe UI on Windows 10 and 11 and in the desktop's sans
// face on Linux, where Qt's own stand-in would be Tahoma or the first face
// Windows lists, often a serif, and whatever fontconfig maps the name to.
// Only a control's family changes, not its size or weight.
//
// The faces are given when the window is first exposed: on screen, before
// its first paint. Telling which faces are installed reads Qt's list of
// every face, which Qt reads for the first text it draws in any case;
// reading it before the window is shown would keep the window off the
// screen for as long (a tenth of a second under Wine).
void useStandInFace(QWidget &window);

#endif // STANDINFACE_H
