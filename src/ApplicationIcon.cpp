#include "ApplicationIcon.h"

#include "PngPicture.h"

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(pngPicture(QStringLiteral(":/icons/butterfly-%1.png").arg(size)));
    return icon;
}
