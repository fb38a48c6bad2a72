// The window icon of the Windows program as Windows hands it over: the
// images of the executable's icon group MAINICON, one for each size Windows
// draws a window's icon at; built without the group, the system's default
// application icon, and nothing fails. Runs under Wine.

#include "ApplicationIcon.h"
#include "TestMain.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QtTest>

#include <windows.h>

namespace {

// The sizes of the title bar's small icon and of the large one.
QList<QSize> sizesWindowsAsksFor()
{
    const int small = GetSystemMetrics(SM_CXSMICON);
    const int large = GetSystemMetrics(SM_CXICON);
    return {QSize(small, small), QSize(large, large)};
}

QImage butterflyImage(int size)
{
    return QImage(QStringLiteral(ICONS_DIR "/butterfly-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(const QIcon &icon, const QSize &size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of any channel, alpha included.
int largestDifferenceWithAlpha(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int largest = largestDifference(a, b);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

} // namespace

class TestApplicationIcon : public QObject
{
    Q_OBJECT

private slots:
    void oneImageForEachSizeWindowsAsksFor();
    void images();
    void theWindowCarriesIt();
};

void TestApplicationIcon::oneImageForEachSizeWindowsAsksFor()
{
    const QIcon icon = applicationIcon();
    QVERIFY(!icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, sizesWindowsAsksFor());
}

void TestApplicationIcon::images()
{
    const QIcon icon = applicationIcon();
    for (const QSize &size : sizesWindowsAsksFor()) {
        const QImage shown = imageOf(icon, size);
        QCOMPARE(shown.size(), size);
        const QImage butterfly = butterflyImage(size.width());
#ifdef WITH_MAINICON
        // The group's images are the butterfly's PNGs; 2 absorbs the
        // rounding of premultiplied alpha on the way through Windows.
        QVERIFY2(!butterfly.isNull(), "no PNG of that size to compare with");
        QVERIFY2(largestDifferenceWithAlpha(shown, butterfly) <= 2,
                 qPrintable(QStringLiteral("%1 px: not the butterfly").arg(size.width())));
#else
        // The system's own: a picture, and not the butterfly.
        QVERIFY(shown.pixelColor(size.width() / 2, size.height() / 2).alpha() > 0
                || shown.pixelColor(size.width() / 3, size.height() / 3).alpha() > 0);
        if (!butterfly.isNull())
            QVERIFY(largestDifferenceWithAlpha(shown, butterfly) > 32);
#endif
    }
}

// The window gets the icon in the event loop's first pass after it shows.
void TestApplicationIcon::theWindowCarriesIt()
{
    auto &application = *qobject_cast<TApplication *>(QCoreApplication::instance());
    application.CreateForm(FrmAnim);
    QVERIFY(FrmAnim);
    QTimer::singleShot(0, FrmAnim, [] {
        // Queued behind the application's own first pass.
        QTimer::singleShot(0, FrmAnim, [] { FrmAnim->close(); });
    });
    QCOMPARE(application.Run(), 0);
    const QIcon carried = FrmAnim->windowIcon();
    const QIcon expected = applicationIcon();
    for (const QSize &size : sizesWindowsAsksFor())
        QCOMPARE(imageOf(carried, size), imageOf(expected, size));
}

BUTTERFLY_TEST_MAIN(TestApplicationIcon)
#include "tst_application_icon.moc"
