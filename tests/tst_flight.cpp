// The flight as a person sees it: where the butterfly's pixels are after each
// tick, which frame they show, and how the buttons drive the ticks.
// Runs at any screen scale (QT_SCALE_FACTOR); expectations follow it.

#include "Animation.h"
#include "SaturatingAdd.h"
#include "TestMain.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QSignalSpy>
#include <QPushButton>
#include <QtTest>

#include <limits>

// Compares the scene's pixels with images the test composes itself. makeWindow() keeps a picture
// of the scene before the first tick in m_empty, and expectedScene() draws a frame from the
// window's own picture stores over it. Most flights are stepped by hand through tick(), which
// makes them independent of time; the stop and restart test lets the real timer run. FrameToggle
// outlives the window, so init() resets it, while initTestCase() runs before that to see its
// starting value.
class TestFlight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saturatingAdd_data();
    void saturatingAdd();
    void tickTable_data();
    void tickTable();
    void drawnFromFullSizeFrame();
    void buttonsBindTheirSpeeds_data();
    void buttonsBindTheirSpeeds();
    void backButtonChangesNothing();
    void stopFreezesAndRestartGoesOn();
    void positionHeldAtTheLimits();

private:
    void makeWindow();
    // Emits the timer's signal directly, so the window's handler runs without the timer being
    // started: Interval may stay 0.
    void tick() { emit control<TTimer>(*m_window, "Timer1")->OnTimer(); }
    QImage grabScene() const;
    QImage expectedScene(Frame frame, QPoint place) const;

    std::unique_ptr<TFrmAnim> m_window;
    QImage m_empty;
};

// The first tick of the run, before any test has set FrameToggle: the
// program starts with it at 0, so the wings are spread, at (18, 155).
void TestFlight::initTestCase()
{
    // Has to come before anything writes FrameToggle: init() sets it to 0 and would hide a wrong
    // starting value.
    QCOMPARE(FrameToggle, 0);
    makeWindow();
    tick();
    QCOMPARE(FrameToggle, 1);
    const auto *flying = control<TImage>(*m_window, "Image3");
    QCOMPARE(QPoint(flying->Left(), flying->Top()), placeAfter(1));
    QVERIFY(largestDifference(grabScene(), expectedScene(Frame::Spread, placeAfter(1))) <= 2);
    // QtTest calls cleanup() after test functions but not after initTestCase(), so the window made
    // here is dropped by hand.
    cleanup();
}

// Each test starts its own run of the flight.
void TestFlight::init()
{
    FrameToggle = 0;
    makeWindow();
}

void TestFlight::makeWindow()
{
    m_window = std::make_unique<TFrmAnim>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Taken after the window is exposed and before any tick, so it holds the background without a
    // butterfly. The later comparisons build on it.
    m_empty = grabScene();
}

void TestFlight::cleanup()
{
    m_window.reset();
}

QImage TestFlight::grabScene() const
{
    // One fixed format without transparency, so that images from different sources can be compared
    // pixel by pixel.
    return control<QWidget>(*m_window, "Panel1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The empty scene with a frame drawn into a 90 x 90 box at place, scaled
// smoothly from the full-size picture to the screen's pixels.
QImage TestFlight::expectedScene(Frame frame, QPoint place) const
{
    if (frame == Frame::None)
        return m_empty;
    return withFrame(m_empty, control<TImage>(*m_window, storeOf(frame))->Picture().toImage(),
                     place);
}

void TestFlight::saturatingAdd_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<qint32>("sum");
    constexpr qint32 most = std::numeric_limits<qint32>::max();
    constexpr qint32 least = std::numeric_limits<qint32>::min();

    QTest::newRow("plain") << 8 << 10 << 18;
    QTest::newRow("below zero") << 0 << -5 << -5;
    QTest::newRow("just fits") << most - 10 << 10 << most;
    // The plain sum would be one above the maximum, so it is held there; the row before, one
    // lower, reaches the maximum exactly.
    QTest::newRow("held at the top") << most - 9 << 10 << most;
    QTest::newRow("stays at the top") << most << 10 << most;
    QTest::newRow("just fits below") << least + 5 << -5 << least;
    QTest::newRow("held at the bottom") << least + 4 << -5 << least;
    QTest::newRow("stays at the bottom") << least << -5 << least;
    // A held value is not stuck: a step the other way leaves the limit at once.
    QTest::newRow("down from the top") << most << -5 << most - 5;
}

void TestFlight::saturatingAdd()
{
    QFETCH(qint32, value);
    QFETCH(qint32, step);
    QFETCH(qint32, sum);
    QCOMPARE(SaturatingAdd(value, step), sum);
}

void TestFlight::tickTable_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("frame");

    const auto row = [](int ticks, int left, int top, Frame frame) {
        QTest::addRow("tick %d", ticks) << ticks << QPoint(left, top) << int(frame);
    };
    // The places follow left = 8 + 10n and top = 160 - 5n: tick 27 gives 278 and 25. Odd ticks
    // show the spread wings, even ones the folded. Tick 32 brings the top to 0, and the later rows
    // lie above it.
    row(0, 8, 160, Frame::None);
    row(1, 18, 155, Frame::Spread);
    row(2, 28, 150, Frame::Folded);
    row(27, 278, 25, Frame::Spread);
    row(28, 288, 20, Frame::Folded);
    row(32, 328, 0, Frame::Folded);
    row(33, 338, -5, Frame::Spread);
    row(36, 368, -20, Frame::Folded);
    row(37, 378, -25, Frame::Spread);
    row(40, 408, -40, Frame::Folded);
}

void TestFlight::tickTable()
{
    QFETCH(int, ticks);
    QFETCH(QPoint, place);
    QFETCH(int, frame);

    // For the row of tick 0 this does nothing, and the starting place itself is checked.
    for (int i = 0; i < ticks; ++i)
        tick();
    const auto *flying = control<TImage>(*m_window, "Image3");
    QCOMPARE(QPoint(flying->Left(), flying->Top()), place);

    const QImage shown = grabScene();
    const qreal ratio = shown.devicePixelRatio();
    // The part of the box that lies in the scene; it is empty when the box has left it altogether.
    const QRect box = QRect(place, Box) & Scene;
    const QRect changed = changedArea(m_empty, shown);

    // Both conditions are needed: at tick 0 the box is at (8, 160) but no frame has been shown
    // yet.
    if (box.isEmpty() || Frame(frame) == Frame::None) {
        QVERIFY2(changed.isEmpty(), "the scene should be empty");
        return;
    }
    // Every pixel the butterfly touches lies inside its clipped box...
    const QRect deviceBox = deviceRect(box, ratio);
    QVERIFY2(changed.isEmpty() || deviceBox.contains(changed),
             qPrintable(QStringLiteral("drawn at %1,%2 %3x%4")
                            .arg(changed.x()).arg(changed.y())
                            .arg(changed.width()).arg(changed.height())));
    // ...and the pixels are those of the expected frame, not the other one.
    const QImage expected = expectedScene(Frame(frame), place);
    const QImage other = expectedScene(otherFrame(Frame(frame)), place);
    QVERIFY(largestDifference(shown, expected) <= 2);
    // Near the edge so little of the butterfly may be left that both frames look alike there. The
    // wrong frame is ruled out just where the two differ clearly.
    if (largestDifference(expected, other) > 64)
        QVERIFY(largestDifference(shown, other) > 64);
}

// On a high-density screen the butterfly keeps the full-size picture's
// detail; at scale 1 it is the smooth reduction, never a jagged one.
void TestFlight::drawnFromFullSizeFrame()
{
    tick();
    const QImage shown = grabScene();
    const qreal ratio = shown.devicePixelRatio();
    const QPoint place(18, 155);
    const QImage source = control<TImage>(*m_window, "Image1")->Picture().toImage();

    // Reduced without smoothing, as a picture the scene must not resemble.
    const QImage jagged = drawnAt(
        m_empty,
        source.scaled(QSize(90, 90) * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation), place);
    // Reduced to 90 x 90 first and then enlarged, which loses detail. At ratio 2 it goes through
    // 90 to 180 pixels, where the expected scene goes straight to 180. At ratio 1 the second step
    // changes nothing, so the comparison below is left out there.
    const QImage blownUp = drawnAt(
        m_empty,
        source.scaled(90, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(QSize(90, 90) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        place);

    QVERIFY(largestDifference(shown, expectedScene(Frame::Spread, place)) <= 2);
    QVERIFY(largestDifference(shown, jagged) > 32);
    if (ratio > 1)
        QVERIFY(largestDifference(shown, blownUp) > 32);
}

void TestFlight::buttonsBindTheirSpeeds_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<quint32>("interval");

    QTest::newRow(">") << QStringList{"BtnPlay"} << 200u;
    QTest::newRow(">>") << QStringList{"BtnPlay1"} << 100u;
    QTest::newRow("Stop") << QStringList{"BtnPlay", "BtnStop"} << 0u;
    QTest::newRow("> then >>") << QStringList{"BtnPlay", "BtnPlay1"} << 100u;
    QTest::newRow(">> then >") << QStringList{"BtnPlay1", "BtnPlay"} << 200u;
    // The back button binds no speed: after ">>" the interval stays 100, and in the next row a
    // stopped timer stays stopped.
    QTest::newRow("< keeps >>") << QStringList{"BtnPlay1", "BtnBack"} << 100u;
    QTest::newRow("< keeps stopped") << QStringList{"BtnBack"} << 0u;
}

void TestFlight::buttonsBindTheirSpeeds()
{
    QFETCH(QStringList, clicks);
    QFETCH(quint32, interval);
    for (const QString &name : clicks) {
        auto *button = m_window->findChild<QPushButton *>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QCOMPARE(control<TTimer>(*m_window, "Timer1")->Interval(), interval);
    control<QPushButton>(*m_window, "BtnStop")->click();
}

void TestFlight::backButtonChangesNothing()
{
    for (int i = 0; i < 3; ++i)
        tick();
    const QImage before = grabScene();
    auto *back = control<QPushButton>(*m_window, "BtnBack");
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    // Gives a timer or a repaint set off by the click time to show itself before the scene is
    // compared.
    QTest::qWait(50);
    QCOMPARE(grabScene(), before);
    QCOMPARE(control<TTimer>(*m_window, "Timer1")->Interval(), 0u);
    // The fourth tick must land at 8 + 40 = 48 and 160 - 20 = 140 with the wings folded, which
    // shows that the click moved neither the place nor the frame toggle.
    tick();
    // Still the frame after the third tick's: the fourth shows wings folded.
    QVERIFY(largestDifference(grabScene(), expectedScene(Frame::Folded, QPoint(48, 140))) <= 2);
}

void TestFlight::stopFreezesAndRestartGoesOn()
{
    auto *flying = control<TImage>(*m_window, "Image3");
    auto *timer = control<TTimer>(*m_window, "Timer1");
    QSignalSpy ticks(timer, &TTimer::OnTimer);

    control<QPushButton>(*m_window, "BtnPlay1")->click();
    // The real timer may tick more than three times before the wait ends, so the count is read
    // after Stop and the expected place is worked out from it.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 5000);
    control<QPushButton>(*m_window, "BtnStop")->click();
    const int flown = ticks.count();
    const QPoint stoppedAt(flying->Left(), flying->Top());
    QCOMPARE(stoppedAt, placeAfter(flown));
    const QImage frozen = grabScene();

    // Longer than three intervals at the fast speed, so a timer that went on would be noticed.
    QTest::qWait(350);
    QCOMPARE(ticks.count(), flown);
    QCOMPARE(grabScene(), frozen);

    control<QPushButton>(*m_window, "BtnPlay")->click();
    // Returns at the first tick, and Stop follows well within the 200 ms before the next, so the
    // flight is expected to be one tick further on.
    QVERIFY(ticks.wait(1000));
    control<QPushButton>(*m_window, "BtnStop")->click();
    QCOMPARE(QPoint(flying->Left(), flying->Top()), placeAfter(flown + 1));
    QVERIFY(largestDifference(grabScene(), expectedScene(frameAfter(flown + 1), placeAfter(flown + 1)))
            <= 2);
}

void TestFlight::positionHeldAtTheLimits()
{
    constexpr qint32 most = std::numeric_limits<qint32>::max();
    constexpr qint32 least = std::numeric_limits<qint32>::min();
    auto *flying = control<TImage>(*m_window, "Image3");
    // Left has room for two steps of 10 and a half one: 25, 15, 5, then held. Top goes 12, 7, 2
    // above its limit, then held. The fourth place repeats the third to show that both stay.
    flying->setLeft(most - 25);
    flying->setTop(least + 12);

    const QList<QPoint> expected = {{most - 15, least + 7}, {most - 5, least + 2},
                                    {most, least}, {most, least}};
    for (const QPoint &place : expected) {
        tick();
        QCOMPARE(QPoint(flying->Left(), flying->Top()), place);
    }
    // At the limits the box is far outside the scene, so nothing of it may be drawn.
    QCOMPARE(grabScene(), m_empty);

    // Back from the far edge, the box shows where it is meant to.
    flying->setLeft(100);
    flying->setTop(50);
    // The fifth tick, an odd one, so the wings are spread; 100 + 10 and 50 - 5 give the place
    // (110, 45).
    tick();
    QCOMPARE(flying->geometry(), QRect(110, 45, 90, 90));
    QVERIFY(largestDifference(grabScene(), expectedScene(Frame::Spread, QPoint(110, 45))) <= 2);
}

BUTTERFLY_TEST_MAIN(TestFlight)
#include "tst_flight.moc"
