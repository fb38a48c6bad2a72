// The animation timer on Linux, where it ticks through a timer descriptor:
// a late event loop, running out of descriptors, and none left behind.

#include "Exception.h"
#include "TestMain.h"
#include "TTimer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <exception>

#include <sys/resource.h>
#include <unistd.h>

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// The lowest descriptor number free now: the one the next open would get.
int nextDescriptor()
{
    const int probe = dup(STDIN_FILENO);
    close(probe);
    return probe;
}

} // namespace

class TestTimerLinux : public QObject
{
    Q_OBJECT

private slots:
    void lateLoopGetsOneTickOnSchedule();
    void startAndStopLeaveNoDescriptor();
    void noDescriptorLeftIsRaisedAndRetried();
};

// A GUI thread busy for two and a half periods gets one tick when it is
// free again, not one per missed period, and the ticks after it stay on the
// schedule of the start instead of counting from the late one.
void TestTimerLinux::lateLoopGetsOneTickOnSchedule()
{
    constexpr double Period = 200;
    TTimer timer;
    QElapsedTimer clock;
    QList<double> times;
    connect(&timer, &TTimer::OnTimer, this, [&] { times << clock.nsecsElapsed() / 1e6; });
    clock.start();
    timer.setInterval(quint32(Period));
    QThread::msleep(ulong(2.5 * Period));

    while (clock.elapsed() < 2.8 * Period)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCOMPARE(times.size(), 1);
    while (times.size() < 3 && clock.elapsed() < 10 * Period)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    timer.setInterval(0);
    QCOMPARE(times.size(), 3);
    for (int n = 3; n <= 4; ++n) {
        const double offset = times[n - 2] - n * Period;
        QVERIFY2(offset > -2 && offset < 50,
                 qPrintable(QStringLiteral("tick %1 came %2 ms off its schedule").arg(n).arg(offset)));
    }
}

void TestTimerLinux::startAndStopLeaveNoDescriptor()
{
    TTimer timer;
    const int before = openDescriptors();
    for (int i = 0; i < 1000; ++i)
        timer.setInterval(i % 3 == 2 ? 0 : quint32(100 + i % 3 * 100));
    timer.setInterval(0);
    QCOMPARE(openDescriptors(), before);
    {
        TTimer running;
        running.setInterval(100);
        QCOMPARE(openDescriptors(), before + 1);
    }
    QCOMPARE(openDescriptors(), before);
}

// With every descriptor the process may have in use, the system gives no
// timer: the failure is raised, and a later change tries again.
void TestTimerLinux::noDescriptorLeftIsRaisedAndRetried()
{
    TTimer timer;
    int ticks = 0;
    connect(&timer, &TTimer::OnTimer, this, [&] { ++ticks; });
    // A run with descriptors to spare first: UndefinedBehaviorSanitizer needs
    // two of its own the first time it checks the type of an object.
    timer.setInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 5000);
    timer.setInterval(0);

    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit original = limit;
    std::exception_ptr failure;
    {
        limit.rlim_cur = rlim_t(nextDescriptor());
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &original); });
        try {
            timer.setInterval(200);
        } catch (const EOutOfResources &) {
            failure = std::current_exception();
        }
        timer.setInterval(200); // unchanged: no new attempt, no new failure
    }
    QVERIFY2(failure, "no exception");
    try {
        std::rethrow_exception(failure);
    } catch (const EOutOfResources &error) {
        QCOMPARE(error.message(), QStringLiteral("No timers available"));
    }
    QCOMPARE(timer.Interval(), 200u);

    ticks = 0;
    timer.setInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 5000);
    timer.setInterval(0);
}

BUTTERFLY_TEST_MAIN(TestTimerLinux)
#include "tst_timer_linux.moc"
