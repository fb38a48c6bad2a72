// LeakSanitizer still sees a leak of ours in a key press, under the
// suppressions the sanitizer suite runs with (lsan.supp): a pattern wide
// enough to take in Qt's key delivery would hide every leak of the
// program's own handlers that a key sets off.
//
// A child process shows a window of its own and presses a key on it the
// way the platform delivers one; its key press handler either leaks a
// picture or keeps none. The child's report, at its exit, must name the
// handler in the one case and say nothing in the other.
// Built in the sanitizer build only.

#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "ChildProcess.h"

namespace {

// A window whose key press handler, when `leaks`, makes a picture and loses it.
class KeyHandler : public QWidget
{
public:
    explicit KeyHandler(bool leaks)
        : leaks(leaks)
    {
    }
    const bool leaks;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        auto *picture = new QPixmap(48, 48);
        picture->fill(Qt::magenta);
        if (!leaks)
            delete picture;
        event->accept();
    }
};

int childMain(const QString &which)
{
    int argc = 1;
    char name[] = "tst_leak_reported";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    KeyHandler window(which == QLatin1String("leaks"));
    window.resize(120, 80);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 2;
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    return 0;
}

} // namespace

class TestLeakReported : public QObject
{
    Q_OBJECT

private slots:
    void keyPressHandler_data();
    void keyPressHandler();
};

void TestLeakReported::keyPressHandler_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("reported");
    QTest::newRow("leaks a picture") << "leaks" << true;
    QTest::newRow("keeps none") << "keeps" << false;
}

void TestLeakReported::keyPressHandler()
{
    QFETCH(QString, handler);
    QFETCH(bool, reported);

    const QString options = qEnvironmentVariable("LSAN_OPTIONS");
    QVERIFY2(options.contains(QLatin1String("suppressions=")),
             qPrintable("LSAN_OPTIONS names no suppressions: " + options));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), handler});
    QVERIFY2(child.waitForFinished(60000), "the child is still running after 60 s");
    const QString report = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    // LeakSanitizer's report: a paragraph for each leak, its stack in it,
    // a frame a line ("#1 0x... in keyPressEvent .../tst_leak_reported.cpp:34").
    const QRegularExpression handlerFrame(
        QStringLiteral("^ *#\\d+ .* in (\\S+::)?keyPressEvent\\b.*tst_leak_reported\\.cpp:"),
        QRegularExpression::MultilineOption);
    bool handlerSeen = false;
    for (const QString &leak : report.split(QStringLiteral("\n\n"))) {
        if (leak.startsWith(QLatin1String("Direct leak of ")) && leak.contains(handlerFrame))
            handlerSeen = true;
    }
    if (reported) {
        QVERIFY2(handlerSeen, qPrintable("no leak reported in the key press handler:\n" + report));
        QVERIFY2(child.exitCode() != 0, qPrintable(report));
    } else {
        QVERIFY2(!report.contains(QLatin1String("LeakSanitizer")), qPrintable(report));
        QCOMPARE(child.exitCode(), 0);
    }
}

BUTTERFLY_CHILD_TEST_MAIN(TestLeakReported, childMain)

#include "tst_leak_reported.moc"
