// Start-up with a frame picture that does not decode, the first or the
// second: the report names the picture and the program ends with a failure
// status, whichever the answer, without ever showing the window.
//
// The program is linked with two sets of frames, each with one picture
// broken (fixtures/broken-image1.qrc, broken-image2.qrc), both at the
// program's own resource paths; a case keeps the set it is about and drops
// the other before the program starts.

#include "ChildProcess.h"
#include "ReportAnswer.h"
#include "StartUp.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QtTest>

// Leaves only the set of frames in which `picture` is broken.
static void keepFramesWithBroken(const QString &picture)
{
    // Outside any namespace, as the resource macros ask.
    if (picture == QLatin1String("Image1"))
        Q_CLEANUP_RESOURCE(broken_image2);
    else
        Q_CLEANUP_RESOURCE(broken_image1);
}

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

// The program's own start-up with `picture` broken, the report answered with
// `choice`: the case "<picture> <choice>".
int childMain(const QString &which)
{
    const QString picture = which.section(u' ', 0, 0);
    const QString choice = which.section(u' ', 1);
    keepFramesWithBroken(picture);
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
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("choice");
    for (const char *picture : {"Image1", "Image2"}) {
        QTest::addRow("%s, OK", picture) << picture << "ok";
        QTest::addRow("%s, Cancel", picture) << picture << "cancel";
    }
}

void TestBrokenFrame::startUpFails()
{
    QFETCH(QString, picture);
    QFETCH(QString, choice);

    const ChildRun child = runChild(picture + u' ' + choice);
    const QString &out = child.output;

    QCOMPARE(child.exit, QProcess::NormalExit);
    QCOMPARE(child.status, TApplication::FailureStatus);
    const QString report =
        "report: Анимация | The picture of " + picture + " cannot be decoded. | OK/Cancel";
    QVERIFY2(out.contains(report), qPrintable(out));
    QVERIFY2(out.contains("window: none"), qPrintable(out));
    QVERIFY2(out.contains("window shown: 0 times"), qPrintable(out));
}

BUTTERFLY_CHILD_TEST_MAIN(TestBrokenFrame, childMain)

#include "tst_broken_frame.moc"
