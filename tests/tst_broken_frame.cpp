// Start-up with a frame picture that does not decode: the report names the
// failure and the program ends with a failure status, whichever the answer,
// without ever showing the window.

#include "ChildProcess.h"
#include "ReportAnswer.h"
#include "StartUp.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QtTest>

namespace {

// Counts the times the animation window is shown, into `shown`.
class ShowCounter : public QObject
{
public:
    ShowCounter(int &shown, QObject *parent)
        : QObject(parent), shown(shown)
    {
    }
    int &shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TFrmAnim *>(watched))
            ++shown;
        return false;
    }
};

// The program's own start-up, the report answered with `choice`.
int childMain(const QString &choice)
{
    int shown = 0;
    StartUpHooks hooks;
    hooks.applicationMade = [&](TApplication &application) {
        answerReport(choice == "cancel" ? QMessageBox::Cancel : QMessageBox::Ok);
        application.installEventFilter(new ShowCounter(shown, &application));
    };
    const int status = runProgram(hooks);
    std::printf("window: %s\n", FrmAnim ? "created" : "none");
    std::printf("window shown: %d times\n", shown);
    return status;
}

} // namespace

class TestBrokenFrame : public QObject
{
    Q_OBJECT

private slots:
    void startUpFails_data();
    void startUpFails();
};

void TestBrokenFrame::startUpFails_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Cancel") << "cancel";
}

void TestBrokenFrame::startUpFails()
{
    QFETCH(QString, choice);

    const ChildRun child = runChild(choice);
    const QString &out = child.output;

    QCOMPARE(child.exit, QProcess::NormalExit);
    QCOMPARE(child.status, TApplication::FailureStatus);
    QVERIFY2(out.contains("report: Анимация | The picture of Image1 cannot be decoded. | OK/Cancel"),
             qPrintable(out));
    QVERIFY2(out.contains("window: none"), qPrintable(out));
    QVERIFY2(out.contains("window shown: 0 times"), qPrintable(out));
}

BUTTERFLY_CHILD_TEST_MAIN(TestBrokenFrame, childMain)

#include "tst_broken_frame.moc"
