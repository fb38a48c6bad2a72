// A long flight through the window's own bindings: a million ticks of Timer1
// with a hundred thousand clicks of the four buttons spread among them. The
// butterfly keeps its course and its wing beat all the way, each click sets
// its button's speed, and the run needs no more memory than its start did.
// Then flights that reach the limits of 32-bit coordinates.
//
// The event loop is never entered during a flight, so the only ticks are the
// ones the test emits, even while a click has the real timer running.

#include "Animation.h"
#include "ResidentMemory.h"
#include "TestMain.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QAbstractButton>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BUTTERFLY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUTTERFLY_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr qint32 Most = std::numeric_limits<qint32>::max();
constexpr qint32 Least = std::numeric_limits<qint32>::min();

} // namespace

class TestLongFlight : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void millionTicksAmongClicks();
    void heldAtTheLimits_data();
    void heldAtTheLimits();

private:
    // Whether the butterfly stands where n ticks from (left, top) take it,
    // showing the frame of n's parity; says what is wrong otherwise.
    bool onCourse(qint64 n, qint64 left, qint64 top, QByteArray *wrong) const;

    std::unique_ptr<TFrmAnim> m_window;
    TTimer *m_timer = nullptr;
    TImage *m_flying = nullptr;
};

void TestLongFlight::init()
{
    FrameToggle = 0;
    m_window = std::make_unique<TFrmAnim>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_timer = control<TTimer>(*m_window, "Timer1");
    m_flying = control<TImage>(*m_window, "Image3");
    QVERIFY(m_timer && m_flying);
    QCOMPARE(m_timer->Interval(), 0u);
}

void TestLongFlight::cleanup()
{
    if (m_window)
        control<QAbstractButton>(*m_window, "BtnStop")->click();
    m_window.reset();
}

bool TestLongFlight::onCourse(qint64 n, qint64 left, qint64 top, QByteArray *wrong) const
{
    const qint64 wantLeft = std::min<qint64>(left + 10 * n, Most);
    const qint64 wantTop = std::max<qint64>(top - 5 * n, Least);
    const char *frame = n % 2 ? "Image1" : "Image2";
    const bool placed = m_flying->Left() == wantLeft && m_flying->Top() == wantTop;
    const bool framed = m_flying->Picture().cacheKey() == control<TImage>(*m_window, frame)->Picture().cacheKey();
    if (!placed || !framed)
        *wrong = QStringLiteral("after tick %1: at (%2, %3), expected (%4, %5); %6 %7")
                     .arg(n)
                     .arg(m_flying->Left())
                     .arg(m_flying->Top())
                     .arg(wantLeft)
                     .arg(wantTop)
                     .arg(framed ? QStringLiteral("showing") : QStringLiteral("not showing"))
                     .arg(QString::fromLatin1(frame))
                     .toUtf8();
    return placed && framed;
}

void TestLongFlight::millionTicksAmongClicks()
{
    constexpr qint64 TickCount = 1'000'000;
    constexpr int ClickCount = 100'000;
    constexpr qint64 WarmUp = 1'000;

    // Before which tick each click comes, and which button it is: the same
    // spread on every run.
    QRandomGenerator random(20240612);
    std::vector<qint64> clickAt(ClickCount);
    for (qint64 &at : clickAt)
        at = random.bounded(TickCount);
    std::sort(clickAt.begin(), clickAt.end());

    std::vector<QAbstractButton *> buttons;
    for (const Button &button : Buttons) {
        buttons.push_back(control<QAbstractButton>(*m_window, button.name));
        QVERIFY2(buttons.back(), button.name);
    }

    QCOMPARE(m_flying->Left(), 8);
    QCOMPARE(m_flying->Top(), 160);
    quint32 interval = 0;
    auto nextClick = clickAt.cbegin();
    int clicked[std::size(Buttons)] = {};
    qint64 warmResident = -1;
    QByteArray wrong;
    for (qint64 n = 1; n <= TickCount; ++n) {
        for (; nextClick != clickAt.cend() && *nextClick < n; ++nextClick) {
            const int which = random.bounded(int(std::size(Buttons)));
            buttons[which]->click();
            ++clicked[which];
            interval = Buttons[which].interval.value_or(interval);
            if (m_timer->Interval() != interval)
                QFAIL(qPrintable(QStringLiteral("before tick %1, %2 left Interval %3, expected %4")
                                     .arg(n)
                                     .arg(QString::fromLatin1(Buttons[which].name))
                                     .arg(m_timer->Interval())
                                     .arg(interval)));
        }
        emit m_timer->OnTimer();
        if (!onCourse(n, 8, 160, &wrong))
            QFAIL(wrong.constData());
        if (n == WarmUp)
            warmResident = residentBytes();
    }
    const qint64 finalResident = residentBytes();

    QCOMPARE(nextClick, clickAt.cend());
    for (int count : clicked)
        QVERIFY(count > ClickCount / 5);

    QVERIFY(warmResident > 0 && finalResident > 0);
    qInfo("resident memory after %lld ticks: %.2f MiB, after %lld: %.2f MiB", WarmUp,
          warmResident / 1048576.0, TickCount, finalResident / 1048576.0);
#ifdef BUTTERFLY_ADDRESS_SANITIZER
    QSKIP("course, frames and speeds held over the whole flight; resident memory is not "
          "compared in this build: AddressSanitizer keeps freed blocks in quarantine");
#else
    QVERIFY2(std::abs(finalResident - warmResident) <= ResidentJitterBytes,
             qPrintable(QStringLiteral("resident memory moved by more than %1 MiB after the first ticks")
                            .arg(ResidentJitterBytes / 1048576)));
#endif
}

void TestLongFlight::heldAtTheLimits_data()
{
    QTest::addColumn<qint32>("left");
    QTest::addColumn<qint32>("top");

    QTest::newRow("at both limits") << Most << Least;
    QTest::newRow("steps that land on them") << Most - 30 << Least + 15;
    QTest::newRow("steps that overshoot them") << Most - 27 << Least + 13;
    QTest::newRow("the right one first") << Most - 5 << Least + 1000;
    QTest::newRow("the top one first") << Most - 1000 << Least + 2;
}

void TestLongFlight::heldAtTheLimits()
{
    QFETCH(qint32, left);
    QFETCH(qint32, top);
    m_flying->setLeft(left);
    m_flying->setTop(top);
    QCOMPARE(m_flying->Left(), left);
    QCOMPARE(m_flying->Top(), top);

    // Well past both limits, with the timer running as after a click.
    control<QAbstractButton>(*m_window, "BtnPlay1")->click();
    QByteArray wrong;
    for (qint64 n = 1; n <= 100'000; ++n) {
        emit m_timer->OnTimer();
        if (!onCourse(n, left, top, &wrong))
            QFAIL(wrong.constData());
    }
    QCOMPARE(m_flying->Left(), Most);
    QCOMPARE(m_flying->Top(), Least);
}

BUTTERFLY_TEST_MAIN(TestLongFlight)
#include "tst_long_flight.moc"
