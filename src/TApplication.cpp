#include "TApplication.h"

#include "Accessibility.h"
#include "ApplicationIcon.h"
#include "CharacterSet.h"
#include "DesktopLook.h"
#include "Translation.h"

#include <QMessageBox>

namespace {

// Qt keeps a reference to argc and argv for the whole run, so they live here;
// the program's own arguments are never passed on.
int argumentCount = 1;
char programName[] = "butterfly";
char *qtArguments[] = {programName, nullptr};

} // namespace

TApplication::TApplication()
    : QApplication(argumentCount, qtArguments)
{
    useUtf8CharacterSet();
    setApplicationName(QStringLiteral("butterfly"));
    setApplicationDisplayName(QStringLiteral("Анимация"));
    // Wayland compositors find the desktop entry, and with it the icon, by this.
    setDesktopFileName(QStringLiteral("io.github.animacija.Butterfly"));
    useDesktopLook(*this);
    installTranslation(*this);
    installAccessibility();
}

// The windows go before the rest of the application object.
TApplication::~TApplication() = default;

int TApplication::Run()
{
    if (m_ended || !mainForm())
        return FailureStatus;
    setApplicationIcon(*this);
    mainForm()->show();
    return exec();
}

void TApplication::ShowException(const QString &message)
{
    // A failure before the event loop ran comes before the icon.
    if (windowIcon().isNull())
        setWindowIcon(applicationIcon());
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
