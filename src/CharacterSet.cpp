#include "CharacterSet.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <clocale>
#include <langinfo.h>
#endif

void useUtf8CharacterSet()
{
#ifndef Q_OS_WIN
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0
        || codeset.compare("utf8", Qt::CaseInsensitive) == 0)
        return;
    // "ru_RU.KOI8-R" and "de_DE@euro" become "ru_RU.UTF-8" and "de_DE.UTF-8";
    // "C" and "POSIX" become C.UTF-8, which glibc always has.
    QByteArray name(std::setlocale(LC_CTYPE, nullptr));
    name.truncate(name.indexOf('@') >= 0 ? name.indexOf('@') : name.size());
    name.truncate(name.indexOf('.') >= 0 ? name.indexOf('.') : name.size());
    if (!std::setlocale(LC_CTYPE, (name + ".UTF-8").constData()))
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}
