#include "StandInFace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

void useStandInFace(QWidget &window)
{
    const QString face = QStringLiteral("Arial Unicode MS");
    // Installed, not merely resolved: QFontDatabase::hasFamily() also takes
    // the face fontconfig puts in place of a missing one, and Qt then draws
    // with that, before any QFont::insertSubstitutions() stand-in.
    if (QFontDatabase::families().contains(face))
        return;
    const QString declaration =
        QStringLiteral(" font-family: \"%1\";").arg(QApplication::font().family());
    for (QWidget *control : window.findChildren<QWidget *>()) {
        control->ensurePolished();
        const QString family = control->font().family();
        // The controls set their face in their style sheet, which a later
        // declaration amends.
        if (family == face || family == QLatin1Char('@') + face)
            control->setStyleSheet(control->styleSheet() + declaration);
    }
}
