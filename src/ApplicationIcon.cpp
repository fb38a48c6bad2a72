#include "ApplicationIcon.h"

#include "PngPicture.h"

#include <QApplication>
#include <QTimer>

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(pngPicture(QStringLiteral(":/icons/butterfly-%1.png").arg(size)));
    return icon;
}

void setApplicationIcon(QApplication &application)
{
    QTimer::singleShot(0, &application, [&application] {
        application.setWindowIcon(applicationIcon());
    });
}
