#ifndef TRANSLATION_H
#define TRANSLATION_H

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// The program's texts in the user's language, chosen by the locale (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG on Linux; the display language on Windows): the
// names, descriptions and states that assistive technologies tell. English
// is the language of the sources and needs no translation; the others are
// the .qm files that lrelease makes of resources/translations/*.ts, built
// into the program under :/i18n.
//
// Installs the translation that fits the locale best, owned by the
// application, and returns it; none (nullptr) when English or no
// translation fits. Windows built afterwards get the translated texts.
QTranslator *installTranslation(QCoreApplication &application, const QLocale &locale = QLocale());

#endif // TRANSLATION_H
