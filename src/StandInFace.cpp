#include "StandInFace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

void useStandInFace(QWidget &window)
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
