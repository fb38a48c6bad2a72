#include "ApplicationIcon.h"

#include "PngPicture.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
        // Qt draws the title bar itself on Wayland, and only marks it for a
        // redraw when the icon changes: a window that sends no new frame of
        // its own, as when it is stopped, would never show the icon there.
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->update();
        }
    });
}
