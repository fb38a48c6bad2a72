// The window's accessible interfaces, as Qt hands them to any assistive
// technology's bridge (AT-SPI on Linux, UI Automation on Windows): roles,
// names, descriptions, the children of the scene, where the butterfly is,
// and the scene's description through the changes of speed. Qt tells its
// bridge of changes only while an assistive technology listens, so the
// announcements themselves are checked on the AT-SPI bus (screen_reader.py).

#include "TestMain.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

namespace {

// The interface of the window or of its control of that name, or none.
QAccessibleInterface *accessible(QObject &window, const char *name)
{
    QObject *object = window.objectName() == QLatin1String(name) ? &window
                                                                 : control<QObject>(window, name);
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tree_data();
    void tree();
    void storedFramesAreNoPartOfTheScene();
    void butterflyFollowsTheFlight();
    void sceneDescribesTheFlight_data();
    void sceneDescribesTheFlight();

private:
    std::unique_ptr<TFrmAnim> m_window;
};

void TestAccessibility::init()
{
    FrameToggle = 0;
    m_window = std::make_unique<TFrmAnim>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccessibility::cleanup()
{
    m_window.reset();
}

void TestAccessibility::tree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("index");

    QTest::newRow("FrmAnim") << "FrmAnim" << QAccessible::Window << "Анимация" << "" << "" << -1;
    QTest::newRow("Panel1") << "Panel1" << QAccessible::Pane << "Sky" << "Stopped" << "FrmAnim" << 0;
    QTest::newRow("Image3") << "Image3" << QAccessible::Graphic << "Butterfly" << "" << "Panel1" << 0;
    QTest::newRow("BtnPlay") << "BtnPlay" << QAccessible::PushButton << "Play"
                             << "Fly at the normal speed" << "FrmAnim" << 1;
    QTest::newRow("BtnPlay1") << "BtnPlay1" << QAccessible::PushButton << "Fast"
                              << "Fly at the fast speed" << "FrmAnim" << 2;
    QTest::newRow("BtnBack") << "BtnBack" << QAccessible::PushButton << "Back"
                             << "Does nothing; the butterfly only flies forward" << "FrmAnim" << 3;
    QTest::newRow("BtnStop") << "BtnStop" << QAccessible::PushButton << "Stop"
                             << "Stop the butterfly where it is" << "FrmAnim" << 4;
}

void TestAccessibility::tree()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);
    QFETCH(QString, parent);
    QFETCH(int, index);

    QAccessibleInterface *object = accessible(*m_window, qPrintable(name));
    QVERIFY(object && object->isValid());
    QCOMPARE(object->role(), role);
    QCOMPARE(object->text(QAccessible::Name), accessibleName);
    QCOMPARE(object->text(QAccessible::Description), description);
    QVERIFY(!object->state().invisible);
    if (parent.isEmpty()) {
        QCOMPARE(object->parent()->role(), QAccessible::Application);
        return;
    }
    QAccessibleInterface *up = accessible(*m_window, qPrintable(parent));
    QVERIFY(up);
    QCOMPARE(object->parent(), up);
    QCOMPARE(up->indexOfChild(object), index);
    QCOMPARE(up->child(index), object);
}

void TestAccessibility::storedFramesAreNoPartOfTheScene()
{
    QAccessibleInterface *scene = accessible(*m_window, "Panel1");
    QVERIFY(scene);
    QCOMPARE(scene->childCount(), 1);
    QCOMPARE(scene->child(0), accessible(*m_window, "Image3"));
    QCOMPARE(scene->child(1), nullptr);
    QCOMPARE(scene->child(-1), nullptr);
    for (const char *store : {"Image1", "Image2"})
        QCOMPARE(scene->indexOfChild(accessible(*m_window, store)), -1);
    QCOMPARE(accessible(*m_window, "FrmAnim")->childCount(), 5);
}

void TestAccessibility::butterflyFollowsTheFlight()
{
    QAccessibleInterface *butterfly = accessible(*m_window, "Image3");
    QVERIFY(butterfly);
    const QPoint start = m_window->mapToGlobal(QPoint(16, 168));
    QCOMPARE(butterfly->rect(), QRect(start, QSize(90, 90)));
    auto *timer = control<TTimer>(*m_window, "Timer1");
    for (int ticks = 1; ticks <= 5; ++ticks) {
        emit timer->OnTimer();
        QCOMPARE(butterfly->rect(), QRect(start + ticks * QPoint(10, -5), QSize(90, 90)));
    }
}

void TestAccessibility::sceneDescribesTheFlight_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("description");

    QTest::newRow("at start") << QStringList{} << "Stopped";
    QTest::newRow("stop while stopped") << QStringList{"BtnStop"} << "Stopped";
    QTest::newRow("back while stopped") << QStringList{"BtnBack"} << "Stopped";
    QTest::newRow("play") << QStringList{"BtnPlay"} << "Flying";
    QTest::newRow("fast") << QStringList{"BtnPlay1"} << "Flying fast";
    QTest::newRow("back while flying") << QStringList{"BtnPlay", "BtnBack"} << "Flying";
    QTest::newRow("play after fast") << QStringList{"BtnPlay1", "BtnPlay"} << "Flying";
    QTest::newRow("fast after play") << QStringList{"BtnPlay", "BtnPlay1"} << "Flying fast";
    QTest::newRow("stop after fast") << QStringList{"BtnPlay1", "BtnStop"} << "Stopped";
}

void TestAccessibility::sceneDescribesTheFlight()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, description);

    for (const QString &button : clicks)
        control<QPushButton>(*m_window, qPrintable(button))->click();
    QCOMPARE(accessible(*m_window, "Panel1")->text(QAccessible::Description), description);
}

BUTTERFLY_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
