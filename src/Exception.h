#ifndef EXCEPTION_H
#define EXCEPTION_H

#include <QString>

#include <stdexcept>

// A failure the application object reports to the user (see TApplication).
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};

// No system timer could be had.
class EOutOfResources : public Exception
{
    using Exception::Exception;
};

// A picture could not be decoded.
class EInvalidGraphic : public Exception
{
    using Exception::Exception;
};

#endif // EXCEPTION_H
