// The program on a real Wayland compositor (run it through
// tools/with-wayland). Each case starts the program with its own start-up
// (runProgram) in a child process of this test; while its event loop runs, the child checks
// what the compositor shows (CompositorChecks), then closes the window.

#include "ChildProcess.h"
#include "CompositorChecks.h"
#include "Screenshot.h"
#include "StartUp.h"
#include "Unit1.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Runs the checks named (all when none are) on the first pass of the event
// loop, then flies again and closes the window the way a close request from
// the compositor arrives.
void checkOnFirstPass(TFrmAnim &window, const QString &label, const QStringList &functions)
{
    auto checks = std::make_shared<CompositorChecks>(window, QStringLiteral(ICONS_DIR), label);
    QTimer::singleShot(0, &window, [checks, functions, &window] {
        const int failed =
            QTest::qExec(checks.get(), QStringList{QStringLiteral("compositor-checks")} + functions);
        std::printf("compositor checks: %d failed\n", failed);
        window.findChild<QPushButton *>(QStringLiteral("BtnPlay1"))->click();
        QTest::qWait(250);
        std::printf("closing while it flies\n");
        std::fflush(stdout);
        window.windowHandle()->close();
    });
}

// "program": the program's start-up with all the checks.
// "first-frame-first": the other outcome of the start-up's race between the
// window's first frame and the event loop's first pass, which sets the
// icon: the frame is on the screen before the loop starts.
int childMain(const QString &which)
{
    StartUpHooks hooks;
    hooks.windowMade = [which](TApplication &, TFrmAnim &window) {
        if (which == QLatin1String("program")) {
            checkOnFirstPass(window, which, {});
            return;
        }
        window.show();
        const QDeadlineTimer deadline(10000);
        QString failure;
        while (locateScene(takeScreenshot(&failure)).size() != QSize(370, 256)
               && !deadline.hasExpired())
            QTest::qWait(50);
        std::printf("first frame: %s\n", window.windowHandle()->icon().isNull() ? "no icon" : "icon");
        checkOnFirstPass(window, which, {QStringLiteral("decorationShowsIcon")});
    };
    return runProgram(hooks);
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp_data();
    void startUp();
};

void TestWayland::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
             "no Wayland compositor: run this through tools/with-wayland");
    QVERIFY2(qEnvironmentVariableIsEmpty("DISPLAY"), "an X display is in reach");
    QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
}

void TestWayland::startUp_data()
{
    QTest::addColumn<QString>("child");
    QTest::newRow("program's start-up") << "program";
    QTest::newRow("first frame before the icon") << "first-frame-first";
}

void TestWayland::startUp()
{
    QFETCH(QString, child);
    const ChildRun run = runChild(child, 120000);
    const QString &out = run.output;
    // The child's own report, for the log.
    std::printf("%s", qPrintable(out));

    QVERIFY2(out.contains("compositor checks: 0 failed"),
             "the checks on the screen, in the log above");
    QVERIFY2(out.contains("closing while it flies"), "the checks did not finish");
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, 0);
}

BUTTERFLY_CHILD_TEST_MAIN(TestWayland, childMain)

#include "tst_wayland.moc"
