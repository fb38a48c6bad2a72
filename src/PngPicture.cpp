#include "PngPicture.h"

#include <QImageReader>

QPixmap pngPicture(const QString &fileName)
{
    // Told the format and not to guess, the reader goes straight to the
    // built-in PNG reader: no plugin claims "png", so none is loaded.
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}
