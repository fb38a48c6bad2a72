#include "TApplication.h"

#include "PngPicture.h"

#include <QIcon>
#include <QMessageBox>

namespace {

// Qt keeps a reference to argc and argv for the whole run, so they live here;
// the program's own arguments are never passed on.
int argumentCount = 1;
char programName[] = "butterfly";
char *qtArguments[] = {programName, nullptr};

// The window icon in every size it is drawn for (resources/icons.qrc).
QIcon butterflyIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(pngPicture(QStringLiteral(":/icons/butterfly-%1.png").arg(size)));
    return icon;
}

} // namespace

TApplication::TApplication()
    : QApplication(argumentCount, qtArguments)
{
    setApplicationName(QStringLiteral("butterfly"));
    setApplicationDisplayName(QStringLiteral("Анимация"));
    // Wayland compositors find the desktop entry, and with it the icon, by this.
    setDesktopFileName(QStringLiteral("io.github.animacija.Butterfly"));
    setWindowIcon(butterflyIcon());
}

// The windows go before the rest of the application object.
TApplication::~TApplication() = default;

int TApplication::Run()
{
    if (m_ended || !mainForm())
        return FailureStatus;
    mainForm()->show();
    return exec();
}

void TApplication::ShowException(const QString &message)
{
    QWidget *parent = activeWindow() ? activeWindow() : mainForm();
    const auto choice = QMessageBox::critical(parent, applicationDisplayName(), message,
                                              QMessageBox::Ok | QMessageBox::Cancel,
                                              QMessageBox::Ok);
    if (choice == QMessageBox::Cancel) {
        m_ended = true;
        exit(FailureStatus);
    }
}

void TApplication::report(const QString &message) noexcept
{
    if (auto *application = qobject_cast<TApplication *>(instance()))
        application->ShowException(message);
    else
        qCritical("%s", qUtf8Printable(message));
}
