#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// Tests that watch the program's start-up and exit status whole run each
// case in a child process: this same test program, started with
// "--child <case>", runs the case instead of the tests.
struct ChildRun
{
    QProcess::ExitStatus exit = QProcess::CrashExit;
    int status = -1;
    QString output;
};

// The child's standard error goes to the test's own, so that what it says
// there (a sanitizer's report, Qt's warnings) shows in the test's log.
inline ChildRun runChild(const QString &which, int timeoutMs = 20000)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), which});
    ChildRun run;
    if (!child.waitForFinished(timeoutMs))
        return run;
    run.exit = child.exitStatus();
    run.status = child.exitCode();
    run.output = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

#define BUTTERFLY_CHILD_TEST_MAIN(TestObject, childMain)                  \
    int main(int argc, char *argv[])                                      \
    {                                                                     \
        if (argc == 3 && qstrcmp(argv[1], "--child") == 0)                \
            return childMain(QString::fromLatin1(argv[2]));               \
        QCoreApplication application(argc, argv);                        \
        TestObject test;                                                  \
        return QTest::qExec(&test, argc, argv);                           \
    }

#endif // CHILDPROCESS_H
