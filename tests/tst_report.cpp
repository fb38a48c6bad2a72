// The error report for a failure that escapes a handler, seen from outside:
// each case runs the program's start-up in a child process of this test.

#include "ChildProcess.h"
#include "ReportAnswer.h"
#include "StartUp.h"
#include "TApplication.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// The window's timer handed to a thread that never runs, so that Qt cannot
// give it a system timer: the state of a desktop out of timers.
std::unique_ptr<TTimer> withoutTimers(TFrmAnim &window, QThread &nowhere)
{
    auto *timer = window.findChild<TTimer *>(QStringLiteral("Timer1"));
    timer->setParent(nullptr);
    timer->moveToThread(&nowhere);
    return std::unique_ptr<TTimer>(timer);
}

// The child: the program's own start-up with a speed button clicked on a
// desktop out of timers, the report answered with `choice`. Once the loop
// goes on, a tick of a second timer proves it and closes the window.
int childMain(const QString &choice)
{
    QThread nowhere;
    std::unique_ptr<TTimer> timer;
    StartUpHooks hooks;
    hooks.windowMade = [&](TApplication &, TFrmAnim &window) {
        timer = withoutTimers(window, nowhere);
        QTimer::singleShot(0, &window, [choice, &window, &timer] {
            answerReport(QMessageBox::StandardButton(
                choice == "cancel" ? QMessageBox::Cancel : QMessageBox::Ok));
            window.findChild<QPushButton *>(QStringLiteral("BtnPlay1"))->click();
            std::printf("interval: %u\n", timer->Interval());
            std::fflush(stdout);
            QTimer::singleShot(100, &window, [&window] {
                std::printf("loop goes on\n");
                std::fflush(stdout);
                window.close();
            });
        });
    };
    return runProgram(hooks);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void TestReport::answers_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("goesOn");

    QTest::newRow("OK goes on") << "ok" << 0 << true;
    QTest::newRow("Cancel ends the program") << "cancel" << TApplication::FailureStatus << false;
}

void TestReport::answers()
{
    QFETCH(QString, choice);
    QFETCH(int, status);
    QFETCH(bool, goesOn);

    const ChildRun child = runChild(choice);
    const QString &out = child.output;

    QCOMPARE(child.exit, QProcess::NormalExit);
    QCOMPARE(child.status, status);
    QVERIFY2(out.contains("report: Анимация | No timers available | OK/Cancel"), qPrintable(out));
    // The click's new speed stays, though no tick can come.
    QVERIFY2(out.contains("interval: 100"), qPrintable(out));
    QCOMPARE(out.contains("loop goes on"), goesOn);
}

BUTTERFLY_CHILD_TEST_MAIN(TestReport, childMain)

#include "tst_report.moc"
