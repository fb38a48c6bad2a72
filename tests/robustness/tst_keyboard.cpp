// The window driven the way a user drives it: keys go to the window and Qt
// hands them to the focused button, clicks are mouse presses and releases.
// Tab walks the four buttons, Space clicks the focused one, Enter and Escape
// do nothing, and a burst of clicks leaves the window responsive.

#include "Animation.h"
#include "TestMain.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

// Drives a real window through Qt's input path and reads the results back from the focused widget,
// the buttons' click signals and the Interval of Timer1. init() gives each test a fresh, active
// window and sets FrameToggle back to 0, since it outlives the window. Names, tab order and speeds
// come from the Buttons table, so the order of its entries is also the order in which Tab is
// expected to move. Tests that need a flying butterfly first click a speed button; the others
// start with the timer stopped.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabWalksTheButtons_data();
    void tabWalksTheButtons();
    void spaceClicksTheFocusedButton_data();
    void spaceClicksTheFocusedButton();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void burstOfClicksLeavesItResponsive();

private:
    // Gives null for an unknown name; init() has already looked up the names in Buttons, so the
    // tests use the result unchecked.
    QPushButton *button(const QString &name) const
    {
        return m_window->findChild<QPushButton *>(name);
    }
    TTimer *timer() const { return m_window->findChild<TTimer *>(QStringLiteral("Timer1")); }
    // A key pressed and released on the window, as the platform delivers it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the native window rather than to a widget, so Qt itself picks the receiver from
        // the focus. It needs a window that has been shown, as windowHandle() is null before that.
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }

    std::unique_ptr<TFrmAnim> m_window;
};

void TestKeyboard::init()
{
    FrameToggle = 0;
    m_window = std::make_unique<TFrmAnim>();
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus belongs to the active window; without this wait focusWidget() could still be
    // null when a test starts.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A renamed or missing button fails here by its name instead of as a null pointer inside a
    // test.
    for (const Button &each : Buttons)
        QVERIFY2(button(QString::fromLatin1(each.name)), each.name);
}

void TestKeyboard::cleanup()
{
    m_window.reset();
}

void TestKeyboard::tabWalksTheButtons_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestKeyboard::tabWalksTheButtons()
{
    QFETCH(bool, backwards);
    // The window opens with the first button focused.
    QCOMPARE(QApplication::focusWidget(), button(QStringLiteral("BtnPlay")));

    // Three times round, so that the walk wraps at both ends.
    const int count = int(std::size(Buttons));
    for (int step = 1; step <= 3 * count; ++step) {
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
        if (backwards)
            press(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            press(Qt::Key_Tab);
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one. With four buttons, step 1 backwards gives -1, then 3, the last button; step
        // 4 gives 0, the first again.
        const int expected = ((backwards ? -step : step) % count + count) % count;
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused == button(QString::fromLatin1(Buttons[expected].name)),
                 qPrintable(QStringLiteral("step %1: focus on %2, expected %3")
                                .arg(step)
                                .arg(focused ? focused->objectName() : QStringLiteral("nothing"))
                                .arg(QString::fromLatin1(Buttons[expected].name))));
    }
}

void TestKeyboard::spaceClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<quint32>("interval");

    const QString play = QStringLiteral("BtnPlay");
    const QString fast = QStringLiteral("BtnPlay1");
    QTest::newRow("> when stopped") << QString() << play << 200u;
    QTest::newRow(">> at the normal speed") << play << fast << 100u;
    // "<" has no speed of its own, so the 100 expected here is what the click on BtnPlay1 left
    // behind.
    QTest::newRow("< at the fast speed") << fast << QStringLiteral("BtnBack") << 100u;
    QTest::newRow("Stop at the normal speed") << play << QStringLiteral("BtnStop") << 0u;
}

void TestKeyboard::spaceClicksTheFocusedButton()
{
    QFETCH(QString, before);
    QFETCH(QString, focused);
    QFETCH(quint32, interval);
    if (!before.isEmpty())
        button(before)->click();
    QPushButton *target = button(focused);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QSignalSpy clicks(target, &QPushButton::clicked);

    press(Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(timer()->Interval(), interval);
    // A click by key must leave the focus where it was, or the next Space would go to another
    // button.
    QCOMPARE(QApplication::focusWidget(), target);
}

void TestKeyboard::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");

    const std::pair<Qt::Key, const char *> keys[] = {
        {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Escape, "Escape"}};
    // Three keys on four buttons make twelve rows. The key travels as an int and is cast back in
    // the test.
    for (const auto &[key, keyName] : keys)
        for (const Button &each : Buttons)
            QTest::addRow("%s on %s", keyName, each.name) << int(key) << QString::fromLatin1(each.name);
}

void TestKeyboard::enterAndEscapeDoNothing()
{
    QFETCH(int, key);
    QFETCH(QString, focused);
    // Starting at 200 makes a key that stops the flight or changes its speed visible in Interval.
    // A key that clicked BtnPlay again would leave 200 too, which is why the clicks are counted as
    // well.
    button(QStringLiteral("BtnPlay"))->click();
    button(focused)->setFocus(Qt::TabFocusReason);
    // Held by pointer because a QSignalSpy can be neither copied nor moved into a vector. The
    // spies come after the click on BtnPlay, so that click is not counted.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (const Button &each : Buttons)
        clicks.push_back(std::make_unique<QSignalSpy>(button(QString::fromLatin1(each.name)),
                                                      &QPushButton::clicked));

    press(Qt::Key(key));
    // Handles whatever the key has posted, so that a delayed click is counted before the check.
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < clicks.size(); ++i)
        QVERIFY2(clicks[i]->isEmpty(), Buttons[i].name);
    QCOMPARE(timer()->Interval(), 200u);
    QVERIFY(m_window->isVisible());
    QCOMPARE(QApplication::focusWidget(), button(focused));
}

void TestKeyboard::burstOfClicksLeavesItResponsive()
{
    constexpr int ClickCount = 600;
    // The fixed seed gives the same sequence of buttons on each run, so a failure can be repeated.
    QRandomGenerator random(600);
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (const Button &each : Buttons)
        clicks.push_back(std::make_unique<QSignalSpy>(button(QString::fromLatin1(each.name)),
                                                      &QPushButton::clicked));
    std::vector<int> expected(std::size(Buttons));
    quint32 interval = 0;
    for (int i = 0; i < ClickCount; ++i) {
        const int which = random.bounded(int(std::size(Buttons)));
        QTest::mouseClick(button(QString::fromLatin1(Buttons[which].name)), Qt::LeftButton);
        QCoreApplication::processEvents();
        ++expected[which];
        // A button without an interval keeps the previous one: ">>" then "<" stays at 100.
        interval = Buttons[which].interval.value_or(interval);
    }
    // The spies were added in the order of Buttons, so index i means the same button in both
    // lists.
    for (std::size_t i = 0; i < clicks.size(); ++i)
        QCOMPARE(clicks[i]->count(), expected[i]);
    QCOMPARE(timer()->Interval(), interval);

    // An event posted now is still handled.
    bool handled = false;
    // Queued, so the lambda runs when the event loop reaches it; a direct call would set the flag
    // at once and prove nothing.
    QMetaObject::invokeMethod(this, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);

    // Flying at the fast speed, then Stop freezes the butterfly.
    auto *flying = m_window->findChild<TImage *>(QStringLiteral("Image3"));
    QTest::mouseClick(button(QStringLiteral("BtnPlay1")), Qt::LeftButton);
    QSignalSpy ticks(timer(), &TTimer::OnTimer);
    QVERIFY(ticks.wait(1000));
    QTest::mouseClick(button(QStringLiteral("BtnStop")), Qt::LeftButton);
    QCOMPARE(timer()->Interval(), 0u);
    const QPoint stoppedAt(flying->Left(), flying->Top());
    const int flown = ticks.count();
    // Four intervals at the fast speed: a timer still running would have ticked by then.
    QTest::qWait(400);
    QCOMPARE(ticks.count(), flown);
    QCOMPARE(QPoint(flying->Left(), flying->Top()), stoppedAt);
}

BUTTERFLY_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
