// Start-up with a frame picture that does not decode: the report names the
// failure and the program ends with a failure status, whichever the answer,
// without ever showing the window.

#include "ChildProcess.h"
#include "PngPicture.h"
#include "ReportAnswer.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QtTest>

namespace {

// The program's own start-up: the frames decode on their own thread while
// the application object is made.
int childMain(const QString &choice)
{
    PngPreload frames(QStringLiteral(":/frames"));
    TApplication Application;
    answerReport(choice == "cancel" ? QMessageBox::Cancel : QMessageBox::Ok);
    Application.CreateForm(FrmAnim);
    std::printf("window: %s\n", FrmAnim ? "created" : "none");
    const int status = Application.Run();
    std::printf("top-level windows: %d\n", int(QApplication::topLevelWidgets().size()));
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
    QVERIFY2(out.contains("top-level windows: 0"), qPrintable(out));
}

BUTTERFLY_CHILD_TEST_MAIN(TestBrokenFrame, childMain)

#include "tst_broken_frame.moc"
