// The program's run under valgrind's memcheck (the flight harness: start,
// ">>", 50 ticks, "Stop", close): no invalid access, no use of uninitialised memory
// and no definitely lost block in the program's own code. What memcheck
// reports about the libraries below is printed, not judged.

#include "MemcheckReport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the program's code is: its sources, and the build's generated files.
const QStringList ProgramDirectories = {QStringLiteral(SOURCE_DIR "/src"),
                                        QStringLiteral(BINARY_DIR "/src")};

} // namespace

// Tests the judging of errors first on a fixed sample report and then applies it to a real run.
// Both take the same path: MemcheckReport::read() turns the XML into a list of errors, and
// OwnCode, given source directories, decides which of them count against the program. The real
// flight runs in a child process under valgrind, which leaves its report in a temporary file. This
// process opens no window itself, so a main without a GUI is enough.
class TestMemcheck : public QObject
{
    Q_OBJECT

private slots:
    void judgesWhereAnErrorIs_data();
    void judgesWhereAnErrorIs();
    void flightUnderMemcheck();
};

// A made-up report of a run from a checkout in /home/dev/butterfly, with one
// error of each case; index is the error's place in it.
void TestMemcheck::judgesWhereAnErrorIs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("own");

    QTest::newRow("invalid read in TImage.cpp") << 0 << "InvalidRead" << true;
    QTest::newRow("fontconfig under the harness's main") << 1 << "UninitCondition" << false;
    QTest::newRow("allocated by generated setupUi") << 2 << "UninitValue" << true;
    QTest::newRow("lost by TFrmAnim") << 3 << "Leak_DefinitelyLost" << true;
    QTest::newRow("possibly lost only") << 4 << "Leak_PossiblyLost" << false;
    // The same kind as the row for index 3 but the opposite verdict: the kind alone does not
    // decide.
    QTest::newRow("lost inside D-Bus") << 5 << "Leak_DefinitelyLost" << false;
}

void TestMemcheck::judgesWhereAnErrorIs()
{
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(bool, own);
    QFile sample(QStringLiteral(":/fixtures/memcheck-sample.xml"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const MemcheckReport report = MemcheckReport::read(&sample);
    QVERIFY2(report.problem.isEmpty(), qPrintable(report.problem));
    QVERIFY(report.finished);
    // The rows use indexes 0 to 5, so this also keeps at(index) in range. A new error in the
    // sample needs this count changed.
    QCOMPARE(report.errors.size(), 6);

    // The directories of the sample's made-up checkout, not ProgramDirectories, which follow the
    // place of the present build.
    const OwnCode program({QStringLiteral("/home/dev/butterfly/src"),
                           QStringLiteral("/home/dev/butterfly/build/src")});
    const MemcheckError &error = report.errors.at(index);
    QCOMPARE(error.kind, kind);
    QCOMPARE(program.isAt(error), own);
}

void TestMemcheck::flightUnderMemcheck()
{
    // Fails rather than skips, so a build without valgrind cannot pass for one that was checked.
    if (QStringLiteral(VALGRIND).isEmpty())
        QFAIL("valgrind was not found when the build was configured (debian-packages, test line)");
    // The directory and the report in it go when this object does, so the report has to be read
    // within this function.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString xmlPath = work.filePath(QStringLiteral("memcheck.xml"));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    // The child's error output goes straight to this test's own, while its standard output stays
    // readable for the checks below.
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Limits the leaks to the definitely lost ones and has them counted as errors. Origin tracking
    // adds where an uninitialised value came from, and 40 callers keep the program's frames in
    // view beneath a deep stack of library calls.
    run.start(QStringLiteral(VALGRIND),
              {QStringLiteral("--tool=memcheck"), QStringLiteral("--xml=yes"),
               QStringLiteral("--xml-file=") + xmlPath, QStringLiteral("--leak-check=full"),
               QStringLiteral("--show-leak-kinds=definite"),
               QStringLiteral("--errors-for-leak-kinds=definite"),
               QStringLiteral("--track-origins=yes"), QStringLiteral("--num-callers=40"),
               QStringLiteral(FLIGHT_HARNESS)});
    QVERIFY2(run.waitForFinished(150'000), "the run under valgrind did not end");
    const QByteArray output = run.readAllStandardOutput();
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // No error exit code is asked of valgrind, so this status is the harness's own; memcheck's
    // findings are judged from the report.
    QVERIFY2(run.exitCode() == 0, output.constData());
    // Shows that the flight took place: a harness that stopped early would leave a report with
    // little in it to judge.
    QVERIFY2(output.contains("ticks: 50\n"), output.constData());

    QFile xml(xmlPath);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const MemcheckReport report = MemcheckReport::read(&xml);
    QVERIFY2(report.problem.isEmpty(), qPrintable(report.problem));
    QVERIFY(report.finished);

    const OwnCode program(ProgramDirectories);
    QStringList own;
    for (const MemcheckError &error : report.errors) {
        if (program.isAt(error))
            own.append(error.describe());
        else
            qInfo("below the program: %s", qPrintable(error.describe()));
    }
    qInfo("memcheck: %lld errors, %lld of them in the program's code",
          qlonglong(report.errors.size()), qlonglong(own.size()));
    // All own errors are joined into one message, so a single run shows the whole list.
    QVERIFY2(own.isEmpty(), qPrintable(own.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestMemcheck)
#include "tst_memcheck.moc"
