// The animation timer in real time: when ticks come, and what a change of
// Interval does to them.

#include "Exception.h"
#include "TestMain.h"
#include "TTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Records when each tick arrives, in milliseconds since it was started.
class TickLog : public QObject
{
public:
    explicit TickLog(TTimer &timer)
    {
        connect(&timer, &TTimer::OnTimer, this, [this] { times << clock.nsecsElapsed() / 1e6; });
        clock.start();
    }
    double now() const { return clock.nsecsElapsed() / 1e6; }
    int count() const { return int(times.size()); }
    bool waitFor(int ticks, int timeout = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (count() < ticks && waited.elapsed() < timeout)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return count() >= ticks;
    }

    QElapsedTimer clock;
    QList<double> times;
};

} // namespace

class TestTimer : public QObject
{
    Q_OBJECT

private slots:
    void stoppedNeverTicks();
    void zeroIsNoBusyLoop();
    void firstTickOnePeriodAfterStart();
    void sameValueKeepsThePeriod();
    void fasterSpeedStartsAFullNewPeriod();
    void ticksKeepTheSchedule();
    void lateLoopGetsOneTick();
    void failureIsRaisedAndRetried();
    void intervalChangedOnRealChangesOnly();
};

void TestTimer::stoppedNeverTicks()
{
    TTimer timer;
    TickLog log(timer);
    QTest::qWait(300);
    timer.setInterval(100);
    QVERIFY(log.waitFor(1));
    timer.setInterval(0);
    const int ticked = log.count();
    QTest::qWait(350);
    QCOMPARE(log.count(), ticked);
    QCOMPARE(timer.Interval(), 0u);
}

// QTimer treats 0 as "on every pass of the event loop"; here it means off.
void TestTimer::zeroIsNoBusyLoop()
{
    TTimer timer;
    TickLog log(timer);
    timer.setInterval(0);
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(log.count(), 0);
}

void TestTimer::firstTickOnePeriodAfterStart()
{
    TTimer timer;
    TickLog log(timer);
    const double started = log.now();
    timer.setInterval(200);
    QVERIFY(log.waitFor(1));
    QVERIFY2(log.times[0] - started >= 199, qPrintable(QString::number(log.times[0] - started)));
}

// Setting the running speed again must not restart the period or add a tick.
void TestTimer::sameValueKeepsThePeriod()
{
    TTimer timer;
    TickLog log(timer);
    timer.setInterval(200);
    const double started = log.now();
    QTest::qWait(120);
    QCOMPARE(log.count(), 0);
    timer.setInterval(200);
    QVERIFY(log.waitFor(2));
    // Restarted, the first tick would come at 320 ms and the second at 520.
    QVERIFY2(log.times[0] - started < 300, qPrintable(QString::number(log.times[0] - started)));
    QVERIFY2(log.times[1] - log.times[0] > 150, "an extra tick came");
}

void TestTimer::fasterSpeedStartsAFullNewPeriod()
{
    TTimer timer;
    TickLog log(timer);
    timer.setInterval(200);
    QTest::qWait(60);
    const double clicked = log.now();
    timer.setInterval(100);
    QVERIFY(log.waitFor(3));
    const double first = log.times[0] - clicked;
    QVERIFY2(first >= 99 && first < 160, qPrintable(QString::number(first)));
    for (int i = 1; i < 3; ++i) {
        const double gap = log.times[i] - log.times[i - 1];
        QVERIFY2(gap > 60 && gap < 160, qPrintable(QString::number(gap)));
    }
}

// Tick n comes n periods after the start: never early, and lateness does not
// add up. A coarse timer drifts early by several milliseconds over these.
void TestTimer::ticksKeepTheSchedule()
{
    constexpr int Ticks = 30;
    constexpr double Period = 100;
    TTimer timer;
    TickLog log(timer);
    const double started = log.now();
    timer.setInterval(quint32(Period));
    QVERIFY(log.waitFor(Ticks, 10000));
    timer.setInterval(0);

    for (int n = 1; n <= Ticks; ++n) {
        const double offset = log.times[n - 1] - started - n * Period;
        QVERIFY2(offset > -2, qPrintable(QStringLiteral("tick %1 came %2 ms early").arg(n).arg(-offset)));
    }
    const double last = log.times[Ticks - 1] - started - Ticks * Period;
    QVERIFY2(last < 50, qPrintable(QStringLiteral("the last tick came %1 ms late").arg(last)));
}

// A GUI thread busy for two and a half periods gets one tick when it is
// free again, not one per missed period. The next comes within a period of
// it (Qt counts from the late tick on Linux, from the start's schedule on
// Windows), and the ones after a period apart.
void TestTimer::lateLoopGetsOneTick()
{
    constexpr double Period = 200;
    TTimer timer;
    TickLog log(timer);
    timer.setInterval(quint32(Period));
    QThread::msleep(ulong(2.5 * Period));

    while (log.now() < 2.8 * Period)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCOMPARE(log.count(), 1);
    QVERIFY(log.waitFor(3));
    timer.setInterval(0);
    const double next = log.times[1] - log.times[0];
    QVERIFY2(next > Period / 4 && next < Period + 50, qPrintable(QString::number(next)));
    // A tick is stamped when its handler runs, which a loaded machine may
    // delay, so the gap after a late one can be a little short; a burst
    // would make it no gap at all.
    const double after = log.times[2] - log.times[1];
    QVERIFY2(after > Period / 2 && after < Period + 50, qPrintable(QString::number(after)));
}

// Qt only warns when it cannot register a timer, for example for an object
// of another thread; the timer raises the failure instead.
void TestTimer::failureIsRaisedAndRetried()
{
    QThread elsewhere;
    elsewhere.start();
    TTimer timer;
    timer.moveToThread(&elsewhere);
    QSignalSpy changes(&timer, &TTimer::IntervalChanged);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Timers cannot be started from another thread"));
    try {
        timer.setInterval(200);
        QFAIL("no exception");
    } catch (const EOutOfResources &error) {
        QCOMPARE(error.message(), QStringLiteral("No timers available"));
    }
    QCOMPARE(timer.Interval(), 200u);
    // The value is kept, so the change is told all the same.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<quint32>(), 200u);
    timer.setInterval(200); // unchanged: no new attempt, no new failure
    QCOMPARE(changes.count(), 1);

    QMetaObject::invokeMethod(
        &timer, [&] { timer.moveToThread(QCoreApplication::instance()->thread()); },
        Qt::BlockingQueuedConnection);
    TickLog log(timer);
    timer.setInterval(100);
    QVERIFY(log.waitFor(1));
    timer.setInterval(0);
    elsewhere.quit();
    elsewhere.wait();
}

// Each change is told once with its new value, which Interval already
// returns; setting the value the timer has tells nothing.
void TestTimer::intervalChangedOnRealChangesOnly()
{
    TTimer timer;
    QList<quint32> told;
    QList<quint32> readBack;
    connect(&timer, &TTimer::IntervalChanged, this, [&](quint32 value) {
        told << value;
        readBack << timer.Interval();
    });
    for (const quint32 value : {0u, 200u, 200u, 100u, 100u, 200u, 0u, 0u, 100u, 0u}) {
        timer.setInterval(value);
        QCOMPARE(timer.Interval(), value);
    }
    const QList<quint32> changes = {200u, 100u, 200u, 0u, 100u, 0u};
    QCOMPARE(told, changes);
    QCOMPARE(readBack, changes);
}

BUTTERFLY_TEST_MAIN(TestTimer)
#include "tst_timer.moc"
