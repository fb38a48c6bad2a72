#ifndef PNGPICTURE_H
#define PNGPICTURE_H

#include <QPixmap>
#include <QString>

// Reads a PNG picture, such as a resource of the program, with Qt's own PNG
// reader. A picture that does not decode gives a null pixmap.
//
// Asked for a picture without being told its format, Qt loads every
// image-format plugin and asks each whether it reads the file before it
// falls back to its built-in PNG reader; that costs the start-up several
// milliseconds and the libraries of formats the program never shows.
QPixmap pngPicture(const QString &fileName);

#endif // PNGPICTURE_H
