#ifndef APPLICATIONICON_H
#define APPLICATIONICON_H

#include <QIcon>

// The program's icon, in every size it is drawn for, as the system shows it
// for the program's files: on Windows the icon group MAINICON of the
// executable's own resources, elsewhere the PNGs of resources/icons.qrc.
// Never fails: where no icon can be had, the system's default application
// icon, or an empty icon, stands in.
QIcon applicationIcon();

#endif // APPLICATIONICON_H
