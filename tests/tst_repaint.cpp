// What the window holds on screen while the butterfly flies: each tick
// repaints only what it changed, and that must add up to the scene drawn
// afresh, with no trail behind the butterfly and the panel's edge whole; and
// a move to a screen of another scale draws the butterfly anew, from the
// full-size picture, for that screen's pixels.
// Runs on two offscreen screens (fixtures/two-screens.json), the second one
// of scale 2.

#include "TestMain.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QBackingStore>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class TestRepaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenHoldsTheFreshScene_data();
    void screenHoldsTheFreshScene();
    void drawnAnewForAnotherScale();

private:
    QScreen *screenOfScale(qreal ratio) const;
    void moveTo(QScreen *screen);
    // A tick through the event loop, repaint included.
    void tick();
    // What the window shows of a rectangle of its own, in device pixels.
    QImage onScreen(const QRect &area) const;
    QImage butterflyOnScreen() const;
    QImage expectedButterfly() const;

    std::unique_ptr<TFrmAnim> m_window;
};

void TestRepaint::initTestCase()
{
    if (!screenOfScale(1) || !screenOfScale(2))
        QSKIP("needs the offscreen screens of fixtures/two-screens.json");
}

void TestRepaint::init()
{
    FrameToggle = 0;
    m_window = std::make_unique<TFrmAnim>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestRepaint::cleanup()
{
    m_window.reset();
}

QScreen *TestRepaint::screenOfScale(qreal ratio) const
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    return nullptr;
}

void TestRepaint::moveTo(QScreen *screen)
{
    m_window->move(screen->geometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(m_window->devicePixelRatioF(), screen->devicePixelRatio());
    QCoreApplication::processEvents();
}

void TestRepaint::tick()
{
    emit control<TTimer>(*m_window, "Timer1")->OnTimer();
    QCoreApplication::processEvents();
}

QImage TestRepaint::onScreen(const QRect &area) const
{
    const auto *stored = dynamic_cast<const QImage *>(m_window->backingStore()->paintDevice());
    if (!stored)
        return {};
    return stored->copy(deviceRect(area, m_window->devicePixelRatioF())).convertToFormat(QImage::Format_RGB32);
}

QImage TestRepaint::butterflyOnScreen() const
{
    const auto *butterfly = control<TImage>(*m_window, "Image3");
    return onScreen(QRect(butterfly->mapTo(m_window.get(), QPoint(0, 0)), butterfly->size()));
}

// The spread-wings frame scaled smoothly from its full size to the box in
// the screen's pixels, over the sky.
QImage TestRepaint::expectedButterfly() const
{
    const QSize pixels = QSize(90, 90) * m_window->devicePixelRatioF();
    QImage expected(pixels, QImage::Format_RGB32);
    expected.fill(QColor(166, 202, 240));
    QPainter(&expected).drawImage(0, 0, control<TImage>(*m_window, "Image1")->Picture().toImage().scaled(
                                            pixels, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation));
    return expected;
}

void TestRepaint::screenHoldsTheFreshScene_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("ticks");

    for (qreal scale : {1.0, 2.0}) {
        // In the open scene, across the right edge, across the top edge,
        // and gone.
        for (int ticks : {1, 2, 15, 28, 29, 31, 33, 37, 40})
            QTest::addRow("scale %g, tick %d", scale, ticks) << scale << ticks;
    }
}

void TestRepaint::screenHoldsTheFreshScene()
{
    QFETCH(qreal, scale);
    QFETCH(int, ticks);

    moveTo(screenOfScale(scale));
    for (int n = 0; n < ticks; ++n)
        tick();
    auto *scene = control<QWidget>(*m_window, "Panel1");
    const QImage shown = onScreen(scene->geometry());
    const QImage fresh = scene->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY(largestDifference(shown, fresh) <= 2);
}

void TestRepaint::drawnAnewForAnotherScale()
{
    tick();
    QVERIFY(largestDifference(butterflyOnScreen(), expectedButterfly()) <= 2);

    // The picture scaled for the first screen would look soft on the dense
    // one; and back on the first, the dense version would be wrong again.
    for (qreal scale : {2.0, 1.0}) {
        moveTo(screenOfScale(scale));
        const QImage shown = butterflyOnScreen();
        QCOMPARE(shown.size(), QSize(90, 90) * scale);
        QVERIFY2(largestDifference(shown, expectedButterfly()) <= 2,
                 qPrintable(QStringLiteral("at scale %1").arg(scale)));
    }
}

// As BUTTERFLY_TEST_MAIN, with the screens and Qt's scale factors set before
// they come up. Qt reads the configfile= of QT_QPA_PLATFORM as Latin-1, so
// it would not find the fixture in a checkout whose path holds other letters
// (a folder named in Cyrillic): it gets a copy in a temporary folder.
int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    const QString copy = screens.filePath(QStringLiteral("two-screens.json"));
    if (!screens.isValid() || !QFile::copy(QStringLiteral(SCREENS_FIXTURE), copy)
        || QString::fromLatin1(copy.toLatin1()) != copy) {
        std::fprintf(stderr, "tst_repaint: cannot copy %s to a temporary folder whose path is "
                             "Latin-1 (%s)\n", SCREENS_FIXTURE, qPrintable(copy));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + copy.toLatin1());
    qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;dense=2");
    TApplication application;
    TestRepaint test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_repaint.moc"
