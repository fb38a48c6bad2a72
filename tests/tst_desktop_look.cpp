// The palettes the application's style hands the widgets: a theme's focus
// colour that would hardly show is mended against both the buttons' face and
// the window, and one that shows is left as the theme made it.

#include "TestMain.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's contrast ratio, worked out here on its own.
double luminance(const QColor &colour)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestDesktopLook : public QObject
{
    Q_OBJECT

private slots:
    void focusSeen_data();
    void focusSeen();
};

void TestDesktopLook::focusSeen_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<bool>("mended");

    // The themes' own colours, where they fall short and where they do not.
    QTest::newRow("Adwaita, light") << QColor("#faf9f8") << QColor("#fbfafa") << QColor("#579be9") << true;
    QTest::newRow("Adwaita, dark") << QColor("#323232") << QColor("#414141") << QColor("#11427e") << true;
    QTest::newRow("Breeze") << QColor("#eff0f1") << QColor("#fcfcfc") << QColor("#3daee9") << true;
    QTest::newRow("Fusion") << QColor("#efefef") << QColor("#efefef") << QColor("#308cc6") << false;
    QTest::newRow("Breeze Dark") << QColor("#202326") << QColor("#292c30") << QColor("#3daee9") << false;
    // Seen against the face (3.11:1), not against the greyer window (2.47:1).
    QTest::newRow("a window darker than the face")
        << QColor("#dcdcdc") << QColor("#f5f5f5") << QColor("#6a8cc8") << true;
}

void TestDesktopLook::focusSeen()
{
    QFETCH(QColor, window);
    QFETCH(QColor, face);
    QFETCH(QColor, highlight);
    QFETCH(bool, mended);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Highlight, highlight);
    QApplication::style()->polish(palette);

    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor focus = palette.color(group, QPalette::Highlight);
        const QByteArray where = QStringLiteral("%1 on the face %2 (%3:1) and the window %4 (%5:1)")
                                     .arg(focus.name(), face.name())
                                     .arg(contrast(focus, face), 0, 'f', 2)
                                     .arg(window.name())
                                     .arg(contrast(focus, window), 0, 'f', 2)
                                     .toUtf8();
        QVERIFY2(contrast(focus, face) >= 3.0, where.constData());
        QVERIFY2(contrast(focus, window) >= 3.0, where.constData());
        if (mended)
            QVERIFY2(focus != highlight, where.constData());
        else
            QCOMPARE(focus, highlight);
    }
}

BUTTERFLY_TEST_MAIN(TestDesktopLook)
#include "tst_desktop_look.moc"
