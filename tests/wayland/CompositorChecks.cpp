#include "CompositorChecks.h"

#include "Animation.h"
#include "ProtocolLog.h"
#include "Screenshot.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <utility>

namespace {

// Where Qt's own decoration (the bradient plugin of qtwayland 6.4) paints
// the window icon: a 22 x 22 box 5 pixels right of the left margin and 4
// below the top of the title bar. Asked for that box, QIcon draws its
// smallest picture that is at least as large, scaled down smoothly.
constexpr int IconSpacing = 5;
constexpr int IconTop = 4;
constexpr int IconSize = 22;
constexpr int IconPicture = 32;

// BUTTERFLY_SCREENSHOTS names a folder that keeps every screenshot a check
// matched; without it, only those of failures are kept, beside the test
// program in the build tree.
QString evidenceFolder()
{
    const QString folder = qEnvironmentVariable("BUTTERFLY_SCREENSHOTS");
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

bool keepingAll()
{
    return !qEnvironmentVariableIsEmpty("BUTTERFLY_SCREENSHOTS");
}

// A file name made of a check's name.
QString fileName(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return name.remove(QRegularExpression(QStringLiteral("^-|-$")));
}

} // namespace

CompositorChecks::CompositorChecks(TFrmAnim &window, QString icons, QString label)
    : m_window(window)
    , m_icons(std::move(icons))
    , m_label(std::move(label))
{
}

void CompositorChecks::initTestCase()
{
    // Runs after the window's own handler of each tick, which has moved the
    // butterfly: Stop then comes on the very tick a row asks for.
    auto *timer = control<TTimer>(m_window, "Timer1");
    auto *stop = control<QPushButton>(m_window, "BtnStop");
    QVERIFY(timer && stop);
    connect(timer, &TTimer::OnTimer, this, [this, stop] {
        if (++m_ticks == m_stopAt)
            stop->click();
    });

    QVERIFY(QTest::qWaitForWindowExposed(&m_window, 10000));
    // The window is on the screen once the compositor shows its whole scene.
    const QImage screen = awaitScreen(
        [](const QImage &shot) { return locateScene(shot).size() == Scene.size(); }, 10000);
    QVERIFY2(!screen.isNull(), qPrintable(m_failure));
    m_scene = locateScene(screen);
    if (m_scene.size() != Scene.size())
        QFAIL(qPrintable(QStringLiteral("no %1 x %2 sky-blue scene on the screen; %3")
                             .arg(Scene.width()).arg(Scene.height())
                             .arg(keep(QStringLiteral("no scene"), {{"screen", screen}}))));
}

void CompositorChecks::onWaylandPlatform()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY2(qEnvironmentVariableIsEmpty("DISPLAY"), "an X display is in reach");
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

// As the compositor got them: weston's log of the protocol.
void CompositorChecks::titleAndAppId()
{
    const QString log = qEnvironmentVariable("WESTON_LOG");
    QVERIFY2(!log.isEmpty(), "WESTON_LOG does not name weston's log");
    const auto toplevel = lastToplevel(log);
    QVERIFY2(toplevel, "the compositor got no toplevel window");
    QCOMPARE(toplevel->title, QStringLiteral("Анимация"));
    QCOMPARE(toplevel->appId, QStringLiteral("io.github.animacija.Butterfly"));
}

void CompositorChecks::emptyScene()
{
    const QImage screen = takeScreenshot(&m_failure);
    QVERIFY2(!screen.isNull(), qPrintable(m_failure));
    const QImage scene = sceneOf(screen);

    int other = 0;
    const QRect inside = Scene.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            other += scene.pixel(x, y) != SkyBlue;
    if (other != 0)
        QFAIL(qPrintable(QStringLiteral("%1 pixels of the scene are not sky blue; %2")
                             .arg(other)
                             .arg(keep(QStringLiteral("empty scene"), {{"screen", screen}}))));
    // A raised edge: lit from the top left.
    QVERIFY(qGray(scene.pixel(Scene.width() / 2, 0))
            > qGray(scene.pixel(Scene.width() / 2, Scene.height() - 1)));
    QVERIFY(qGray(scene.pixel(0, Scene.height() / 2))
            > qGray(scene.pixel(Scene.width() - 1, Scene.height() / 2)));

    // The compositor shows the scene as the window drew it.
    const QImage drawn = control<QWidget>(m_window, "Panel1")->grab().toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), scene.size());
    if (largestDifference(scene, drawn) > 2)
        QFAIL(qPrintable(QStringLiteral("the scene is not the one the window drew; %1")
                             .arg(keep(QStringLiteral("empty scene"),
                                       {{"screen", screen}, {"drawn", drawn}}))));
    m_empty = scene;
    if (keepingAll())
        keep(QStringLiteral("empty scene"), {{"screen", screen}});
}

// Qt draws the title bar itself on Wayland; its icon may come to the window
// just after the window shows, from the event loop's first pass.
void CompositorChecks::decorationShowsIcon()
{
    const QMargins margins = m_window.windowHandle()->frameMargins();
    QVERIFY2(margins.top() >= IconTop + IconSize,
             "Qt draws no title bar: the compositor would have to, and weston does not");
    const QPoint panel = control<QWidget>(m_window, "Panel1")->mapTo(&m_window, QPoint(0, 0));
    const QPoint surface = m_scene.topLeft() - panel - QPoint(margins.left(), margins.top());
    const QRect iconBox(surface + QPoint(margins.left() + IconSpacing, IconTop),
                        QSize(IconSize, IconSize));
    // The title bar beside the icon, left of it.
    const QPoint titleBar = iconBox.topLeft() + QPoint(-2, IconSize / 2);

    const QString file = QStringLiteral("%1/butterfly-%2.png").arg(m_icons).arg(IconPicture);
    // QIcon scales its pixmaps premultiplied, which rounds the edges' colours
    // its own way.
    const QImage picture =
        QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(!picture.isNull(), qPrintable(file));
    const auto expectedOn = [&](const QImage &screen) {
        QImage icon(iconBox.size(), QImage::Format_RGB32);
        icon.fill(screen.pixel(titleBar));
        QPainter(&icon).drawImage(0, 0, picture.scaled(iconBox.size(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
        return icon;
    };
    const auto showsIcon = [&](const QImage &screen) {
        return largestDifference(screen.copy(iconBox), expectedOn(screen)) <= 2;
    };

    const QImage screen = awaitScreen(showsIcon, 2000);
    QVERIFY2(!screen.isNull(), qPrintable(m_failure));
    const QImage expected = expectedOn(screen);
    QImage bare(iconBox.size(), QImage::Format_RGB32);
    bare.fill(screen.pixel(titleBar));
    // Without it, the box would be plain title bar, far from the icon.
    QVERIFY(largestDifference(expected, bare) > 64);
    if (!showsIcon(screen))
        QFAIL(qPrintable(QStringLiteral("the title bar shows no icon at %1,%2 (largest difference "
                                        "%3, %4 from the bare title bar); %5")
                             .arg(iconBox.x()).arg(iconBox.y())
                             .arg(largestDifference(screen.copy(iconBox), expected))
                             .arg(largestDifference(screen.copy(iconBox), bare))
                             .arg(keep(QStringLiteral("decoration icon"),
                                       {{"screen", screen}, {"expected", expected}}))));
    if (keepingAll())
        keep(QStringLiteral("decoration icon"), {{"screen", screen}});
}

void CompositorChecks::flight_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("frame");

    QTest::newRow("> to tick 1") << "BtnPlay" << 1 << QPoint(18, 155) << int(Frame::Spread);
    QTest::newRow(">> to tick 2") << "BtnPlay1" << 2 << QPoint(28, 150) << int(Frame::Folded);
    QTest::newRow(">> to tick 27, whole") << "BtnPlay1" << 27 << QPoint(278, 25)
                                          << int(Frame::Spread);
    QTest::newRow("> to tick 28") << "BtnPlay" << 28 << QPoint(288, 20) << int(Frame::Folded);
    QTest::newRow(">> to tick 33, cut by the right and top edges")
        << "BtnPlay1" << 33 << QPoint(338, -5) << int(Frame::Spread);
    QTest::newRow(">> to tick 37, gone") << "BtnPlay1" << 37 << QPoint(378, -25)
                                         << int(Frame::Spread);
}

// Each row clicks its button, and Stop on the row's tick; the compositor
// then shows the butterfly where the tick puts it, and nothing moves on.
void CompositorChecks::flight()
{
    QFETCH(QString, button);
    QFETCH(int, ticks);
    QFETCH(QPoint, place);
    QFETCH(int, frame);
    QVERIFY(!m_empty.isNull());
    QVERIFY2(m_ticks < ticks, "the rows follow one flight");

    auto *timer = control<TTimer>(m_window, "Timer1");
    auto *speed = m_window.findChild<QPushButton *>(button);
    QVERIFY(speed);
    const int period = button == QLatin1String("BtnPlay") ? 200 : 100;
    const int flown = m_ticks;
    m_stopAt = ticks;
    QTest::mouseClick(speed, Qt::LeftButton, {}, speed->rect().center());
    QCOMPARE(timer->Interval(), quint32(period));
    QTRY_COMPARE_WITH_TIMEOUT(m_ticks, ticks, (ticks - flown) * period + 5000);
    QCOMPARE(timer->Interval(), 0u);
    const auto *flying = control<TImage>(m_window, "Image3");
    QCOMPARE(QPoint(flying->Left(), flying->Top()), place);

    const auto picture = [this](Frame shown) {
        return control<TImage>(m_window, storeOf(shown))
            ->Picture().toImage();
    };
    const bool visible = !(QRect(place, Box) & Scene).isEmpty();
    const QImage expected = visible ? withFrame(m_empty, picture(Frame(frame)), place) : m_empty;
    const auto shows = [&](const QImage &screen) {
        return largestDifference(sceneOf(screen), expected) <= 2;
    };

    // The repaint reaches the compositor a little after the tick.
    QImage screen = awaitScreen(shows, 3000);
    QVERIFY2(!screen.isNull(), qPrintable(m_failure));
    if (!shows(screen))
        QFAIL(qPrintable(QStringLiteral("the scene differs by %1; %2")
                             .arg(largestDifference(sceneOf(screen), expected))
                             .arg(keep(QTest::currentDataTag(),
                                       {{"screen", screen}, {"expected", expected}}))));
    if (visible) {
        const Frame other = otherFrame(Frame(frame));
        const QImage wrong = withFrame(m_empty, picture(other), place);
        if (largestDifference(expected, wrong) > 64)
            QVERIFY2(largestDifference(sceneOf(screen), wrong) > 64, "the other frame shows");
    }
    if (keepingAll())
        keep(QTest::currentDataTag(), {{"screen", screen}});

    // Stopped: no tick comes, and the compositor still shows the same.
    QTest::qWait(3 * period);
    QCOMPARE(m_ticks, ticks);
    screen = takeScreenshot(&m_failure);
    QVERIFY2(!screen.isNull(), qPrintable(m_failure));
    if (!shows(screen))
        QFAIL(qPrintable(QStringLiteral("the scene changed after Stop; %1")
                             .arg(keep(QStringLiteral("%1 stopped").arg(QTest::currentDataTag()),
                                       {{"screen", screen}, {"expected", expected}}))));
}

QImage CompositorChecks::awaitScreen(const std::function<bool(const QImage &)> &shows,
                                     int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QImage screen;
    for (;;) {
        screen = takeScreenshot(&m_failure);
        if (screen.isNull() || shows(screen) || deadline.hasExpired())
            return screen;
        QTest::qWait(50);
    }
}

QString CompositorChecks::keep(const QString &name,
                               const QList<QPair<QString, QImage>> &images) const
{
    const QDir folder(evidenceFolder());
    QStringList files;
    for (const auto &[what, image] : images) {
        const QString file = folder.filePath(
            QStringLiteral("wayland-%1-%2-%3.png").arg(m_label, fileName(name), what));
        if (image.save(file))
            files << file;
    }
    return QStringLiteral("kept %1").arg(files.join(QStringLiteral(", ")));
}
