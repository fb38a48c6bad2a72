#include "Translation.h"

#include <memory>

QTranslator *installTranslation(QCoreApplication &application, const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>(&application);
    // Tries the locale's UI languages in turn, each from the most to the
    // least specific name (butterfly_ru_RU.qm, butterfly_ru.qm).
    if (!translator->load(locale, QStringLiteral("butterfly"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}
