// The baseline of the start-up and memory benchmarks: the program's panel and
// four buttons in a plain Qt window, without pictures, icon or timer.

#include "ui_BareWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Анимация"));
    QWidget window;
    Ui::BareWindow ui;
    ui.setupUi(&window);
    window.show();
    return application.exec();
}
