#ifndef MEMCHECKREPORT_H
#define MEMCHECKREPORT_H

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QIODevice;

// What valgrind's memcheck found in a run, read from its XML output
// (--xml=yes), and which of it lies in the program's own code.
struct MemcheckFrame
{
    QString function;
    QString directory;
    QString file;
};

struct MemcheckError
{
    QString kind; // InvalidRead, UninitCondition, Leak_DefinitelyLost, ...
    QString what;
    // Where it happened, then for some kinds where the memory came from.
    QList<QList<MemcheckFrame>> stacks;

    QString describe() const;
};

struct MemcheckReport
{
    bool finished = false; // valgrind saw the program to its end
    QString problem;       // why the output could not be read
    QList<MemcheckError> errors;

    static MemcheckReport read(QIODevice *xml);
};

// The program's own code: its sources and what is generated from them (moc,
// uic) under the given directories, and the functions of its classes. Not
// the main() of a harness that runs the program: every error of the main
// thread has that below it.
class OwnCode
{
public:
    explicit OwnCode(const QStringList &directories);

    bool contains(const MemcheckFrame &frame) const;
    // An error of a kind that counts (any but leaks other than definite ones)
    // with one of the program's frames in any of its stacks.
    bool isAt(const MemcheckError &error) const;

private:
    QStringList m_directories;
    QRegularExpression m_functions;
};

#endif // MEMCHECKREPORT_H
