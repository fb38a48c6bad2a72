#include "StandInFace.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>
#include <QWindow>

namespace {

void giveStandInFaces(QWidget &window)
{
    // Installed, not merely resolved: QFontDatabase::hasFamily() also takes
    // the face fontconfig puts in place of a missing one, and Qt draws with
    // that before it tries any QFont::insertSubstitutions() stand-in.
    const QStringList installed = QFontDatabase::families();
    const QString desktop = QApplication::font().family();
    for (QWidget *control : window.findChildren<QWidget *>()) {
        control->ensurePolished();
        const QString family = control->font().family();
        if (family == desktop || installed.contains(family))
            continue;
        QString face = family.startsWith(QLatin1Char('@')) ? family.mid(1) : family;
        if (!installed.contains(face))
            face = desktop;
        // The controls set their face in their style sheets, which a later
        // declaration amends.
        control->setStyleSheet(control->styleSheet()
                               + QStringLiteral(" font-family: \"%1\";").arg(face));
    }
}

// Watches the window until it is first exposed: its native window exists
// once it is being shown, and its exposure comes before its first paint.
class FirstExposure : public QObject
{
public:
    explicit FirstExposure(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            if (event->type() == QEvent::Show && m_window.windowHandle())
                m_window.windowHandle()->installEventFilter(this);
        } else if (event->type() == QEvent::Expose
                   && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_window.removeEventFilter(this);
            giveStandInFaces(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

void useStandInFace(QWidget &window)
{
    new FirstExposure(window);
}
