// LeakSanitizer still sees a leak of ours in a handler, under the
// suppressions the sanitizer suite runs with (lsan.supp): a pattern wide
// enough to take in Qt's delivery of events and signals would hide every
// leak of the program's own handlers that a key or a click sets off.
//
// A child process shows a window of its own, and a key or a click reaches
// its handler, which either leaks a picture or keeps none; the child's
// report, at its exit, must name the handler in the one case and say
// nothing in the other. keyPressHandler sends the key straight to the
// window, as Qt Test does; throughWindowSystem (run it through
// tools/with-x11) has xdotool click a button and press a key through the X
// server, so that they come the way a user's do: read from the X
// connection, queued, and handed on by the event loop. Each frame of Qt's
// and the libraries' on that way to the handler, as the report shows it, is
// then handed to the suppressions' checker (suppressions.sh), which must
// refuse every one of them as an entry.
// Built in the sanitizer build only.

#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>

namespace {

// The handler's body: a picture made and, when `leaks`, lost.
void handle(bool leaks)
{
    auto *picture = new QPixmap(48, 48);
    picture->fill(Qt::magenta);
    if (!leaks)
        delete picture;
}

// A window whose key press handler runs handle(); once run, it ends the
// child's event loop, where there is one.
class KeyHandler : public QWidget
{
public:
    explicit KeyHandler(bool leaks)
        : leaks(leaks)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    const bool leaks;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        handle(leaks);
        event->accept();
        QCoreApplication::quit();
    }
};

// The receiver of a button's clicked signal, connected by the signal's and
// the slot's names as uic connects the program's handlers: its slot runs
// handle().
class ClickHandler : public QObject
{
    Q_OBJECT

public:
    explicit ClickHandler(bool leaks)
        : leaks(leaks)
    {
    }
    const bool leaks;

public slots:
    void buttonClick()
    {
        handle(leaks);
        QCoreApplication::quit();
    }
};

// Runs xdotool on the child's own window, once a second until the event
// loop ends (a click or a key sent while the window manager still gives the
// window the focus is lost now and then); the loop ends with status 3 when
// no handler ran within 20 s.
int runUntilHandled(QApplication &application, QWidget &window, const QStringList &command)
{
    QStringList arguments = command;
    arguments.replaceInStrings(QStringLiteral("{window}"), QString::number(window.winId()));
    auto send = [arguments] { QProcess::startDetached(QStringLiteral("xdotool"), arguments); };
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, send);
    again.start(1000);
    QTimer::singleShot(20000, &application, [] { QCoreApplication::exit(3); });
    send();
    return application.exec();
}

// "key-leaks" and "key-keeps": the key sent straight to the window.
// "x11-click-leaks", "x11-key-leaks" and their "-keeps": through the X server.
int childMain(const QString &which)
{
    int argc = 1;
    char name[] = "tst_leak_reported";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const bool leaks = which.endsWith(QLatin1String("-leaks"));
    KeyHandler window(leaks);
    window.resize(160, 100);
    ClickHandler receiver(leaks);
    QPushButton button(QStringLiteral("Leak"), &window);
    button.setObjectName(QStringLiteral("Button"));
    button.setGeometry(20, 20, 120, 40);
    button.setFocusPolicy(Qt::NoFocus);
    QObject::connect(&button, SIGNAL(clicked()), &receiver, SLOT(buttonClick()));
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 2;

    if (which.startsWith(QLatin1String("key-"))) {
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        return 0;
    }
    if (which.startsWith(QLatin1String("x11-click-")))
        return runUntilHandled(application, window,
                               {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                QStringLiteral("{window}"), QStringLiteral("80"),
                                QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1")});
    return runUntilHandled(application, window, {QStringLiteral("key"), QStringLiteral("a")});
}

// LeakSanitizer's report of a direct leak: a paragraph with its stack, a
// frame a line ("#1 0x... in keyPressEvent .../tst_leak_reported.cpp:34",
// "#5 0x... in QWidget::event(QEvent*) (/lib/.../libQt6Widgets.so.6+0x1c83bc)").
struct Leak
{
    QStringList frames;
};

QList<Leak> directLeaks(const QString &report)
{
    QList<Leak> leaks;
    for (const QString &paragraph : report.split(QStringLiteral("\n\n"))) {
        if (!paragraph.startsWith(QLatin1String("Direct leak of ")))
            continue;
        Leak leak;
        for (const QString &line : paragraph.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1Char('#')))
                leak.frames << line.trimmed();
        }
        leaks << leak;
    }
    return leaks;
}

// The index of the first frame that matches `pattern`, or -1.
qsizetype frameIndex(const Leak &leak, const QRegularExpression &pattern)
{
    for (qsizetype i = 0; i < leak.frames.size(); ++i) {
        if (pattern.match(leak.frames[i]).hasMatch())
            return i;
    }
    return -1;
}

// The pattern an entry would write to name a frame's function: its name
// without the argument list, the template arguments, a return type or a
// thunk's words ("QWidget::event", "doActivate", "QtPrivate::QSlotObject");
// nothing for a frame with no name or one of this test's own code.
QString framePattern(const QString &frame)
{
    static const QRegularExpression named(QStringLiteral("^#\\d+ 0x[0-9a-f]+ in (.+)$"));
    const QRegularExpressionMatch match = named.match(frame);
    if (!match.hasMatch() || frame.contains(QLatin1String("tst_leak_reported.cpp")))
        return {};
    QString name = match.captured(1);
    // The frame's place: a module and offset, or a source file and line.
    static const QRegularExpression place(
        QStringLiteral(" (\\([^()]*\\+0x[0-9a-f]+\\)|\\S+:\\d+(:\\d+)?)$"));
    name.remove(place);
    name.remove(QStringLiteral("(anonymous namespace)::"));
    static const QRegularExpression arguments(QStringLiteral("[<(]"));
    const qsizetype end = name.indexOf(arguments);
    if (end >= 0)
        name.truncate(end);
    return name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1);
}

// The entries of `patterns` that suppressions.sh lets through, each written
// with the stack and the reason it asks for; the checker's own failure, if
// it cannot run, as one entry.
QStringList entriesLetThrough(const QStringList &patterns, const QString &way)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("frames.supp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return {QStringLiteral("cannot write ") + path};
    for (const QString &pattern : patterns) {
        file.write(QStringLiteral("# Stack: malloc < %1 < main.\n"
                                  "# Not ours: a frame on the way %2 reaches its handler.\n"
                                  "leak:%1\n\n")
                       .arg(pattern, way)
                       .toUtf8());
    }
    file.close();
    QProcess checker;
    checker.start(QStringLiteral("bash"), {QStringLiteral(SUPPRESSIONS_CHECKER), path,
                                           QStringLiteral(PROGRAM_SOURCES)});
    if (!checker.waitForFinished(60000))
        return {QStringLiteral("suppressions.sh did not finish: ") + checker.errorString()};
    const QString output = QString::fromUtf8(checker.readAllStandardOutput());
    QStringList through;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PASS: ")))
            through << line.mid(6);
    }
    if (through.isEmpty() && !output.contains(QStringLiteral("0 passed, %1 failed").arg(patterns.size())))
        through << QStringLiteral("the checker said:\n") + output;
    return through;
}

} // namespace

class TestLeakReported : public QObject
{
    Q_OBJECT

private slots:
    void keyPressHandler_data();
    void keyPressHandler();
    void throughWindowSystem_data();
    void throughWindowSystem();

private:
    void checkChild(const QString &which, const QString &handlerName, bool reported,
                    const QString &delivery, const QString &way);
};

// Runs the child case `which` and checks its report: a direct leak whose
// stack holds the handler (a frame of that name in this file) and, below
// it, the frame `delivery` (any when empty), or no report at all. The
// frames below the handler are then each refused by the checker.
void TestLeakReported::checkChild(const QString &which, const QString &handlerName, bool reported,
                                  const QString &delivery, const QString &way)
{
    const QString options = qEnvironmentVariable("LSAN_OPTIONS");
    QVERIFY2(options.contains(QLatin1String("suppressions=")),
             qPrintable("LSAN_OPTIONS names no suppressions: " + options));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), which});
    QVERIFY2(child.waitForFinished(60000), "the child is still running after 60 s");
    const QString report = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() != 2, qPrintable("the child's window never became active:\n" + report));
    QVERIFY2(child.exitCode() != 3,
             qPrintable("no " + way + " reached the handler within 20 s:\n" + report));

    if (!reported) {
        QVERIFY2(!report.contains(QLatin1String("LeakSanitizer")), qPrintable(report));
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    const QRegularExpression handlerFrame(
        QStringLiteral("^#\\d+ .* in (\\S+::)?%1\\b.*tst_leak_reported\\.cpp:").arg(handlerName));
    const QList<Leak> leaks = directLeaks(report);
    const auto found = std::find_if(leaks.begin(), leaks.end(), [&](const Leak &leak) {
        return frameIndex(leak, handlerFrame) >= 0;
    });
    QVERIFY2(found != leaks.end(),
             qPrintable("no leak reported in the " + way + " handler:\n" + report));
    QVERIFY2(child.exitCode() != 0, qPrintable(report));
    const Leak &leak = *found;
    const qsizetype handlerAt = frameIndex(leak, handlerFrame);
    if (!delivery.isEmpty()) {
        QVERIFY2(frameIndex(leak, QRegularExpression(QStringLiteral(" in ")
                                                     + QRegularExpression::escape(delivery)))
                     > handlerAt,
                 qPrintable("the " + way + " did not come through " + delivery + ":\n"
                            + leak.frames.join(QLatin1Char('\n'))));
    }

    // Every frame below the handler is a way into it: no entry may name one.
    QStringList patterns;
    for (qsizetype i = handlerAt + 1; i < leak.frames.size(); ++i) {
        const QString pattern = framePattern(leak.frames[i]);
        if (!pattern.isEmpty() && !patterns.contains(pattern))
            patterns << pattern;
    }
    QVERIFY2(!patterns.isEmpty(), qPrintable(leak.frames.join(QLatin1Char('\n'))));
    std::printf("%s: the frames below the handler: %s\n", qPrintable(way),
                qPrintable(patterns.join(QStringLiteral(", "))));
    const QStringList through = entriesLetThrough(patterns, way);
    QVERIFY2(through.isEmpty(),
             qPrintable("suppressions.sh lets through entries that name a frame of the " + way
                        + "'s way to its handler:\n" + through.join(QLatin1Char('\n'))));
}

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
    checkChild(QStringLiteral("key-") + handler, QStringLiteral("keyPressEvent"), reported, {},
               QStringLiteral("key sent to the window"));
}

void TestLeakReported::throughWindowSystem_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("handlerName");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("reported");
    QTest::newRow("a click, leaks a picture")
        << "x11-click-leaks" << "buttonClick" << "click" << true;
    QTest::newRow("a click, keeps none") << "x11-click-keeps" << "buttonClick" << "click" << false;
    QTest::newRow("a key, leaks a picture")
        << "x11-key-leaks" << "keyPressEvent" << "key" << true;
    QTest::newRow("a key, keeps none") << "x11-key-keeps" << "keyPressEvent" << "key" << false;
}

void TestLeakReported::throughWindowSystem()
{
    QFETCH(QString, child);
    QFETCH(QString, handlerName);
    QFETCH(QString, way);
    QFETCH(bool, reported);
    // The suite's run of this program on Qt's offscreen platform leaves it
    // to tst_leak_reported_x11, which has a private X server.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")
        || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X server: tst_leak_reported_x11 runs this through tools/with-x11");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is not installed (Debian: xdotool)");
    // The queued delivery of what the X server sent.
    checkChild(child, handlerName, reported,
               QStringLiteral("QWindowSystemInterface::sendWindowSystemEvents"), way);
}

BUTTERFLY_CHILD_TEST_MAIN(TestLeakReported, childMain)

#include "tst_leak_reported.moc"
