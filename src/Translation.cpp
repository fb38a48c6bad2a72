#include "Translation.h"

#include <memory>

QTranslator *installTranslation(QCoreApplication &application, const QLocale &locale)
{
    // The .qm files are built into this static library, which nothing else
    // would pull them out of.
    Q_INIT_RESOURCE(translations);
    auto translator = std::make_unique<QTranslator>(&application);
    // Tries the locale's UI languages in turn, each from the most to the
    // least specific name (butterfly_ru_RU.qm, butterfly_ru.qm).
    if (!translator->load(locale, QStringLiteral("butterfly"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}
