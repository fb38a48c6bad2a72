// The window as the description builds it: places, captions, fonts, colours,
// focus order, and the empty scene it opens with.

#include "Animation.h"
#include "TestMain.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <utility>

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowPlaceAndTitle();
    void controlsAndPlaces_data();
    void controlsAndPlaces();
    void buttons_data();
    void buttons();
    void captionsFace();
    void standInWatcherGoneAfterFirstExposure();
    void captionsBold_data();
    void captionsBold();
    void tabOrder();
    void storedFrames();
    void emptySkyBlueSceneWithRaisedEdge();
    void resizingKeepsControlsInPlace();

private:

    std::unique_ptr<TFrmAnim> m_window;
};

void TestWindow::init()
{
    m_window = std::make_unique<TFrmAnim>();
}

void TestWindow::cleanup()
{
    m_window.reset();
}

void TestWindow::windowPlaceAndTitle()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Анимация"));
    QCOMPARE(m_window->size(), QSize(387, 318));
    // The offscreen platform draws no frame, so the frame's corner is the
    // window's position.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->frameGeometry().topLeft(), QPoint(346, 390));
    QCOMPARE(m_window->size(), QSize(387, 318));
}

void TestWindow::controlsAndPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("box");

    QTest::newRow("Panel1") << "Panel1" << "FrmAnim" << QRect(8, 8, 370, 256);
    QTest::newRow("Image1") << "Image1" << "Panel1" << QRect(176, 160, 90, 90);
    QTest::newRow("Image2") << "Image2" << "Panel1" << QRect(272, 160, 90, 90);
    QTest::newRow("Image3") << "Image3" << "Panel1" << QRect(8, 160, 90, 90);
    QTest::newRow("BtnPlay") << "BtnPlay" << "FrmAnim" << QRect(24, 280, 75, 25);
    QTest::newRow("BtnPlay1") << "BtnPlay1" << "FrmAnim" << QRect(112, 280, 75, 25);
    QTest::newRow("BtnBack") << "BtnBack" << "FrmAnim" << QRect(200, 280, 75, 25);
    QTest::newRow("BtnStop") << "BtnStop" << "FrmAnim" << QRect(288, 280, 75, 25);
}

void TestWindow::controlsAndPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, box);

    auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), box);
}

void TestWindow::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("accessibleDescription");

    QTest::newRow("BtnPlay") << "BtnPlay" << ">" << "Arial Unicode MS" << "Play"
                             << "Fly at the normal speed";
    QTest::newRow("BtnPlay1") << "BtnPlay1" << ">>" << "@Arial Unicode MS" << "Fast"
                              << "Fly at the fast speed";
    QTest::newRow("BtnBack") << "BtnBack" << "<" << "@Arial Unicode MS" << "Back"
                             << "Does nothing; the butterfly only flies forward";
    QTest::newRow("BtnStop") << "BtnStop" << "Stop" << "@Arial Unicode MS" << "Stop"
                             << "Stop the butterfly where it is";
}

void TestWindow::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(QString, accessibleName);
    QFETCH(QString, accessibleDescription);

    auto *button = m_window->findChild<QPushButton *>(name);
    QVERIFY(button);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QCOMPARE(button->text(), caption);
    QCOMPARE(button->accessibleName(), accessibleName);
    QCOMPARE(button->accessibleDescription(), accessibleDescription);
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);

    // The face the description asks for; which face draws it: captionsFace.
    QVERIFY2(button->styleSheet().contains(QLatin1Char('"') + family + QLatin1Char('"')),
             qPrintable(button->styleSheet()));
    const QFont font = button->font();
    QCOMPARE(font.pixelSize(), 13);
    QVERIFY(font.bold());
}

// The buttons' captions in their face, and where it is missing (as on most
// systems) in the desktop's own face for the window's texts, whichever
// platform: "@Arial Unicode MS", the name three of them carry, is the
// vertical-writing variant of the same face. Through the pixels of a
// caption, as the face Qt reports need not be the one it draws with.
void TestWindow::captionsFace()
{
    const auto drawn = [](const QFont &font) {
        QImage image(80, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Stop"));
        return image;
    };
    // The font of each caption when it was first painted: no caption shows
    // in another face first.
    struct FirstPaint : QObject
    {
        QHash<QObject *, QFont> fonts;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !fonts.contains(watched))
                fonts.insert(watched, static_cast<QWidget *>(watched)->font());
            return false;
        }
    } firstPaint;
    for (const Button &button : Buttons)
        control<QWidget>(*m_window, button.name)->installEventFilter(&firstPaint);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE(firstPaint.fonts.size(), qsizetype(std::size(Buttons)));
    // Installed, not merely resolved: hasFamily() also takes a face that
    // fontconfig puts in place of a missing one.
    const QString face = QStringLiteral("Arial Unicode MS");
    QFont expected(QFontDatabase::families().contains(face) ? face : QApplication::font().family());
    expected.setPixelSize(13);
    expected.setBold(true);
    for (const Button &button : Buttons) {
        QWidget *control = ::control<QWidget>(*m_window, button.name);
        for (const auto &[when, font] : {std::pair{"is drawn", control->font()},
                                         std::pair{"was first drawn", firstPaint.fonts[control]}}) {
            QVERIFY2(drawn(font) == drawn(expected),
                     qPrintable(QStringLiteral("%1 %2 in %3, not in %4")
                                    .arg(QLatin1String(button.name), QLatin1String(when),
                                         QFontInfo(font).family(), QFontInfo(expected).family())));
        }
    }
}

// The faces are given once, at the first exposure: what watches for it is
// gone after it, rather than looking at every exposure for the window's life.
void TestWindow::standInWatcherGoneAfterFirstExposure()
{
    const auto helpers = [&] {
        QList<QObject *> found;
        for (QObject *child : m_window->children())
            if (!child->isWidgetType() && child->objectName().isEmpty())
                found << child;
        return found;
    };
    const QList<QObject *> before = helpers();
    QCOMPARE(before.size(), qsizetype(1));
    QSignalSpy gone(before.first(), &QObject::destroyed);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY2(gone.wait(2000) || !gone.isEmpty(),
             "the first exposure's watcher is still there after the first exposure");
    QVERIFY(helpers().isEmpty());
}

// The captions bold, in the pixels: a face without a bold style, as under a
// Wine that only has the regular one, draws them in regular weight whatever
// the font asks for. Each caption's ink, its pixels' distance from the same
// button without a caption, against the ink of the caption in regular
// weight of the same family.
void TestWindow::captionsBold_data()
{
    QTest::addColumn<QString>("name");
    for (const Button &button : Buttons)
        QTest::newRow(button.name) << QString::fromLatin1(button.name);
}

void TestWindow::captionsBold()
{
    QFETCH(QString, name);

    const auto ink = [](QPushButton &button) {
        const QImage with = button.grab().toImage();
        const QString caption = button.text();
        button.setText(QString());
        const QImage without = button.grab().toImage();
        button.setText(caption);
        qint64 sum = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const QRgb p = with.pixel(x, y);
                const QRgb q = without.pixel(x, y);
                sum += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        return sum;
    };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *button = m_window->findChild<QPushButton *>(name);
    QVERIFY(button);
    const qint64 drawn = ink(*button);
    const QString sheet = button->styleSheet();
    button->setStyleSheet(QStringLiteral("font: 13px \"%1\";").arg(button->font().family()));
    const qint64 regular = ink(*button);
    button->setStyleSheet(sheet);
    QVERIFY(regular > 0);
    // Bold strokes are wider: a quarter more ink and more at 13 pixels
    // (DejaVu Sans: 1.27 for ">" under Wine, 1.75 for "Stop" on Linux).
    QVERIFY2(drawn * 5 >= regular * 6,
             qPrintable(QStringLiteral("%1's caption in %2 has %3 of ink, in regular weight %4: "
                                       "not bold")
                            .arg(name, QFontInfo(button->font()).family())
                            .arg(drawn)
                            .arg(regular)));
    qInfo("%s: ink %lld, in regular weight %lld", qPrintable(name), drawn, regular);
}

void TestWindow::tabOrder()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Round the four and back to the first.
    QStringList expected;
    for (const Button &button : Buttons)
        expected << QString::fromLatin1(button.name);
    expected << expected.first();

    control<QWidget>(*m_window, "BtnPlay")->setFocus();
    QStringList walked = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, expected);
    QCOMPARE(control<QWidget>(*m_window, "Panel1")->focusPolicy(), Qt::NoFocus);
}

void TestWindow::storedFrames()
{
    const auto *spread = control<TImage>(*m_window, "Image1");
    const auto *folded = control<TImage>(*m_window, "Image2");
    const auto *flying = control<TImage>(*m_window, "Image3");
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    for (const TImage *store : {spread, folded}) {
        QVERIFY(!store->isVisible());
        QVERIFY(store->Stretch());
        QCOMPARE(store->Picture().size(), QSize(200, 200));
        QVERIFY(store->Picture().hasAlphaChannel());
    }
    QVERIFY(spread->Picture().toImage() != folded->Picture().toImage());
    QVERIFY(flying->isVisible());
    QVERIFY(flying->Stretch());
    QVERIFY(flying->Picture().isNull());
    QCOMPARE(control<TTimer>(*m_window, "Timer1")->Interval(), 0u);
}

void TestWindow::emptySkyBlueSceneWithRaisedEdge()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QImage scene = m_window->grab(QRect(8, 8, 370, 256)).toImage();
    QCOMPARE(scene.size(), QSize(370, 256));

    const QColor sky(166, 202, 240);
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 369; ++x)
            QCOMPARE(scene.pixelColor(x, y), sky);

    // One-pixel raised edge: light along the top and left, dark along the
    // bottom and right, and nothing of it spills inside.
    const auto lightness = [&](int x, int y) { return scene.pixelColor(x, y).lightness(); };
    for (int x = 2; x < 368; x += 17) {
        QVERIFY(lightness(x, 0) > lightness(x, 255));
        QVERIFY(lightness(x, 0) > sky.lightness());
        QVERIFY(lightness(x, 255) < sky.lightness());
    }
    for (int y = 2; y < 254; y += 11) {
        QVERIFY(lightness(0, y) > lightness(369, y));
        QVERIFY(lightness(369, y) < sky.lightness());
    }
}

void TestWindow::resizingKeepsControlsInPlace()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const auto places = [&] {
        QList<QRect> boxes;
        for (const char *name : {"Panel1", "BtnPlay", "BtnPlay1", "BtnBack", "BtnStop"})
            boxes << control<QWidget>(*m_window, name)->geometry();
        return boxes;
    };
    const QList<QRect> before = places();

    m_window->resize(600, 500);
    QTRY_COMPARE(m_window->size(), QSize(600, 500));
    QCOMPARE(places(), before);

    m_window->resize(200, 150);
    QTRY_COMPARE(m_window->size(), QSize(200, 150));
    QCOMPARE(places(), before);
    // Cut off at the window's edge, not squeezed.
    const QImage narrowed = m_window->grab().toImage();
    QCOMPARE(narrowed.pixelColor(190, 100), QColor(166, 202, 240));
}

BUTTERFLY_TEST_MAIN(TestWindow)
#include "tst_window.moc"
