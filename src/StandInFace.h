#ifndef STANDINFACE_H
#define STANDINFACE_H

class QWidget;

// Where the buttons' face, Arial Unicode MS, is not installed, as on most
// systems, has the desktop's face for the window's texts draw those
// controls of window that ask for it, or for its vertical-writing variant
// "@Arial Unicode MS": Segoe UI on Windows 10 and 11, the desktop's sans
// face on Linux. Without it Windows would take Tahoma, or the first face it
// lists, often a serif, and fontconfig whatever its configuration maps the
// name to. Only a control's family changes, not its size or weight.
void useStandInFace(QWidget &window);

#endif // STANDINFACE_H
