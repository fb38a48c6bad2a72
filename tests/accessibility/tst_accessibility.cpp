// The window's accessible interfaces, as Qt hands them to any assistive
// technology's bridge (AT-SPI on Linux, UI Automation on Windows): roles,
// names, descriptions, the children of the scene, where the butterfly is,
// the status bar and the scene's description through the changes of speed,
// and what the window announces of them, in English and in Russian. How the
// announcements reach a screen reader is checked on the AT-SPI bus
// (screen_reader.py) and by Orca (orca_session.py).

#include "TestMain.h"
#include "Translation.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"
#include "WindowProbe.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// The interface of the window or of its control of that name, or none.
QAccessibleInterface *accessible(QObject &window, const char *name)
{
    QObject *object = window.objectName() == QLatin1String(name) ? &window
                                                                 : control<QObject>(window, name);
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The window's status bar, its notification and the label in that, or
// nothing where the tree does not hold them.
struct StatusBar
{
    QAccessibleInterface *bar = nullptr;
    QAccessibleInterface *notification = nullptr;
    QAccessibleInterface *label = nullptr;
};

StatusBar statusBar(QObject &window)
{
    StatusBar status;
    QAccessibleInterface *frame = accessible(window, "FrmAnim");
    status.bar = frame ? frame->child(frame->childCount() - 1) : nullptr;
    status.notification = status.bar ? status.bar->child(0) : nullptr;
    status.label = status.notification ? status.notification->child(0) : nullptr;
    return status;
}

// Clicks the window's buttons of these names in turn.
void press(QObject &window, const QStringList &buttons)
{
    for (const QString &button : buttons)
        control<QPushButton>(window, qPrintable(button))->click();
}

// The window's texts in Russian while it lives; the window is built anew.
class InRussian
{
public:
    explicit InRussian(std::unique_ptr<TFrmAnim> &window)
        : m_translator(installTranslation(*QCoreApplication::instance(),
                                          QLocale(QLocale::Russian, QLocale::Russia)))
    {
        window = std::make_unique<TFrmAnim>();
    }
    ~InRussian() { QCoreApplication::removeTranslator(m_translator.get()); }
    bool installed() const { return bool(m_translator); }

private:
    std::unique_ptr<QTranslator> m_translator;
};

// The changes of an object's states as Qt hands them to the bridge to
// assistive technologies while this lives, each as the states changed and
// the object's states then ("invisible offscreen -> shown"), and its
// showings and hidings ("shown", "hidden"). From Qt 6.8
// the handler hears every change; before, only where the platform has an
// accessibility bridge to take the place of (not on the offscreen one).
class StateChanges
{
public:
    StateChanges(QObject &window, const char *name)
        : m_object(control<QObject>(window, name))
        , m_wasActive(QAccessible::isActive())
        , m_previous(QAccessible::installUpdateHandler(&record))
    {
        s_changes = this;
        QAccessible::setActive(true);
    }
    ~StateChanges()
    {
        QAccessible::installUpdateHandler(m_previous);
        QAccessible::setActive(m_wasActive);
        s_changes = nullptr;
    }
    StateChanges(const StateChanges &) = delete;
    StateChanges &operator=(const StateChanges &) = delete;

    static bool heard()
    {
        return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) || QAccessible::isActive();
    }

    // What was told since the last call.
    QStringList take() { return std::exchange(m_told, {}); }

private:
    static QString words(const QAccessible::State &state)
    {
        QStringList words;
        if (state.invisible)
            words << "invisible";
        if (state.offscreen)
            words << "offscreen";
        return words.isEmpty() ? QStringLiteral("shown") : words.join(u' ');
    }

    static void record(QAccessibleEvent *event)
    {
        if (event->object() != s_changes->m_object)
            return;
        if (event->type() == QAccessible::ObjectShow || event->type() == QAccessible::ObjectHide) {
            s_changes->m_told << (event->type() == QAccessible::ObjectShow ? "shown" : "hidden");
            return;
        }
        if (event->type() != QAccessible::StateChanged)
            return;
        const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
        s_changes->m_told << words(change->changedStates()) + " -> "
                                 + words(event->accessibleInterface()->state());
    }

    inline static StateChanges *s_changes = nullptr;
    QObject *m_object;
    bool m_wasActive;
    QAccessible::UpdateHandler m_previous;
    QStringList m_told;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The words of what the window announces while this lives: its handler
// stands in for the bridge that Qt hands its accessibility events to (from
// Qt 6.8 on, whether or not an assistive technology listens).
class Announcements
{
public:
    Announcements() : m_previous(QAccessible::installUpdateHandler(&record)) { s_heard = &m_heard; }
    ~Announcements()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_heard = nullptr;
    }
    Announcements(const Announcements &) = delete;
    Announcements &operator=(const Announcements &) = delete;

    QStringList heard() const { return m_heard; }

private:
    static void record(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Announcement)
            s_heard->append(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
    }

    inline static QStringList *s_heard = nullptr;
    QAccessible::UpdateHandler m_previous;
    QStringList m_heard;
};
#endif

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tree_data();
    void tree();
    void treeInRussian_data() { tree_data(); }
    void treeInRussian();
    void statusBar();
    void storedFramesAreNoPartOfTheScene();
    void butterflyAsShown_data();
    void butterflyAsShown();
    void butterflyTellsItsChanges();
    void imageTellsItsPicture();
    void flightIsTold_data();
    void flightIsTold();
    void flightIsToldInRussian_data() { flightIsTold_data(); }
    void flightIsToldInRussian();
    void flightIsAnnounced_data();
    void flightIsAnnounced();
    void flightIsAnnouncedInRussian_data() { flightIsAnnounced_data(); }
    void flightIsAnnouncedInRussian();
    void translationByLocale_data();
    void translationByLocale();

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
    QTest::addColumn<QString>("russianName");
    QTest::addColumn<QString>("russianDescription");
    // Whether it is on screen at start: the butterfly is not drawn before
    // its first tick.
    QTest::addColumn<bool>("shown");

    QTest::newRow("FrmAnim") << "FrmAnim" << QAccessible::Window << "Анимация" << "" << "" << -1
                             << "Анимация" << "" << true;
    QTest::newRow("Panel1") << "Panel1" << QAccessible::Pane << "Sky" << "Stopped" << "FrmAnim" << 0
                            << "Небо" << "Остановлена" << true;
    QTest::newRow("Image3") << "Image3" << QAccessible::Graphic << "Butterfly" << "" << "Panel1" << 0
                            << "Бабочка" << "" << false;
    QTest::newRow("BtnPlay") << "BtnPlay" << QAccessible::PushButton << "Play"
                             << "Fly at the normal speed" << "FrmAnim" << 1
                             << "Пуск" << "Лететь с обычной скоростью" << true;
    QTest::newRow("BtnPlay1") << "BtnPlay1" << QAccessible::PushButton << "Fast"
                              << "Fly at the fast speed" << "FrmAnim" << 2
                              << "Быстро" << "Лететь с большой скоростью" << true;
    QTest::newRow("BtnBack") << "BtnBack" << QAccessible::PushButton << "Back"
                             << "Does nothing; the butterfly only flies forward" << "FrmAnim" << 3
                             << "Назад" << "Ничего не делает: бабочка летит только вперёд" << true;
    QTest::newRow("BtnStop") << "BtnStop" << QAccessible::PushButton << "Stop"
                             << "Stop the butterfly where it is" << "FrmAnim" << 4
                             << "Стоп" << "Остановить бабочку на месте" << true;
}

void TestAccessibility::tree()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);
    QFETCH(QString, parent);
    QFETCH(int, index);
    QFETCH(bool, shown);

    QAccessibleInterface *object = accessible(*m_window, qPrintable(name));
    QVERIFY(object && object->isValid());
    QCOMPARE(object->role(), role);
    QCOMPARE(object->text(QAccessible::Name), accessibleName);
    QCOMPARE(object->text(QAccessible::Description), description);
    QCOMPARE(object->state().invisible, !shown);
    QCOMPARE(object->state().offscreen, !shown);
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

void TestAccessibility::treeInRussian()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, russianName);
    QFETCH(QString, russianDescription);

    const InRussian russian(m_window);
    QVERIFY(russian.installed());
    QAccessibleInterface *object = accessible(*m_window, qPrintable(name));
    QVERIFY(object && object->isValid());
    QCOMPARE(object->role(), role);
    QCOMPARE(object->text(QAccessible::Name), russianName);
    QCOMPARE(object->text(QAccessible::Description), russianDescription);
}

// The last child of the window, which the screen does not show: a status
// bar holding a notification, and in that a label with the state.
void TestAccessibility::statusBar()
{
    QAccessibleInterface *frame = accessible(*m_window, "FrmAnim");
    const StatusBar status = ::statusBar(*m_window);
    QVERIFY(status.bar && status.notification && status.label);
    const std::pair<QAccessibleInterface *, QAccessible::Role> parts[] = {
        {status.bar, QAccessible::StatusBar},
        {status.notification, QAccessible::Notification},
        {status.label, QAccessible::StaticText},
    };
    QAccessibleInterface *parent = frame;
    for (const auto &[part, role] : parts) {
        QVERIFY(part->isValid());
        QCOMPARE(part->role(), role);
        QCOMPARE(part->parent(), parent);
        QCOMPARE(parent->indexOfChild(part), parent == frame ? 5 : 0);
        QCOMPARE(part->object(), nullptr);
        QVERIFY(part->rect().isEmpty());
        QVERIFY(!part->state().invisible);
        QCOMPARE(part->text(QAccessible::Description), QString());
        parent = part;
    }
    QCOMPARE(status.bar->childCount(), 1);
    QCOMPARE(status.notification->childCount(), 1);
    QCOMPARE(status.label->childCount(), 0);
    QCOMPARE(status.label->child(0), nullptr);
    QCOMPARE(status.bar->text(QAccessible::Name), QString());
    QCOMPARE(status.notification->text(QAccessible::Name), QString());
    QCOMPARE(status.label->text(QAccessible::Name), "Stopped");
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
    // The scene, the four buttons and the status bar.
    QCOMPARE(accessible(*m_window, "FrmAnim")->childCount(), 6);
}

// Where the butterfly is and whether it is seen, tick by tick: not drawn
// before its first picture; in the scene, wholly or in part, while any of
// its box is inside the scene's 370 x 256 (its box at 8 + 10 n, 160 - 5 n
// there after n ticks); off screen once all of it is beyond the right edge.
// Its box is told whole, never cut at the scene's edge.
void TestAccessibility::butterflyAsShown_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<bool>("offscreen");

    QTest::newRow("at start, no picture") << 0 << true << true;
    QTest::newRow("tick 1") << 1 << false << false;
    QTest::newRow("tick 5") << 5 << false << false;
    QTest::newRow("tick 27, the last wholly in") << 27 << false << false;
    QTest::newRow("tick 28, partly out") << 28 << false << false;
    QTest::newRow("tick 36, two columns in") << 36 << false << false;
    QTest::newRow("tick 37, gone") << 37 << false << true;
    QTest::newRow("tick 60, far out") << 60 << false << true;
}

void TestAccessibility::butterflyAsShown()
{
    QFETCH(int, ticks);
    QFETCH(bool, invisible);
    QFETCH(bool, offscreen);

    QAccessibleInterface *butterfly = accessible(*m_window, "Image3");
    QVERIFY(butterfly);
    auto *timer = control<TTimer>(*m_window, "Timer1");
    for (int tick = 0; tick < ticks; ++tick)
        emit timer->OnTimer();
    const QPoint start = m_window->mapToGlobal(QPoint(16, 168));
    QCOMPARE(butterfly->rect(), QRect(start + ticks * QPoint(10, -5), QSize(90, 90)));
    QCOMPARE(butterfly->state().invisible, invisible);
    QCOMPARE(butterfly->state().offscreen, offscreen);
    // Still one of the scene's children, wherever it is.
    QCOMPARE(butterfly->parent()->indexOfChild(butterfly), 0);
}

// What a client that keeps the states it has read is told: one change when
// the first picture is drawn, one when the butterfly leaves the scene, each
// also as its showing or hiding (all that AT-SPI passes on), and nothing on
// any other tick, the frames and moves between included.
void TestAccessibility::butterflyTellsItsChanges()
{
    StateChanges changes(*m_window, "Image3");
    if (!StateChanges::heard())
        QSKIP("Qt before 6.8 hands changes on only to a platform's own bridge");
    QVERIFY(accessible(*m_window, "Image3"));  // as a screen reader reads the scene
    auto *timer = control<TTimer>(*m_window, "Timer1");
    QStringList told;
    for (int tick = 1; tick <= 45; ++tick) {
        emit timer->OnTimer();
        for (const QString &change : changes.take())
            told << QStringLiteral("tick %1: %2").arg(tick).arg(change);
    }
    QCOMPARE(told, QStringList({"tick 1: invisible offscreen -> shown", "tick 1: shown",
                                "tick 37: offscreen -> offscreen", "tick 37: hidden"}));
}

// An image that gets its first picture where it stands, with no move: the
// picture alone makes it seen, and a client is told.
void TestAccessibility::imageTellsItsPicture()
{
    QWidget scene;
    scene.resize(100, 100);
    auto *image = new TImage(&scene);
    image->setObjectName("image");
    image->setGeometry(10, 10, 20, 20);
    scene.show();
    StateChanges changes(scene, "image");
    if (!StateChanges::heard())
        QSKIP("Qt before 6.8 hands changes on only to a platform's own bridge");
    QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(image);
    QVERIFY(seen && seen->state().invisible);
    image->setPicture(control<TImage>(*m_window, "Image1")->Picture());
    QCOMPARE(changes.take(), QStringList({"invisible offscreen -> shown", "shown"}));
    QVERIFY(!seen->state().invisible && !seen->state().offscreen);
}

void TestAccessibility::flightIsTold_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("toldInRussian");

    const QString stopped = "Stopped", flying = "Flying", fast = "Flying fast";
    const QString stoppedRu = "Остановлена", flyingRu = "Летит", fastRu = "Летит быстро";
    QTest::newRow("at start") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("stop while stopped") << QStringList{"BtnStop"} << QStringList{} << QStringList{};
    QTest::newRow("back while stopped") << QStringList{"BtnBack"} << QStringList{} << QStringList{};
    QTest::newRow("play") << QStringList{"BtnPlay"} << QStringList{flying} << QStringList{flyingRu};
    QTest::newRow("play twice") << QStringList{"BtnPlay", "BtnPlay"} << QStringList{flying}
                                << QStringList{flyingRu};
    QTest::newRow("fast") << QStringList{"BtnPlay1"} << QStringList{fast} << QStringList{fastRu};
    QTest::newRow("back while flying") << QStringList{"BtnPlay", "BtnBack"} << QStringList{flying}
                                       << QStringList{flyingRu};
    QTest::newRow("play after fast") << QStringList{"BtnPlay1", "BtnPlay"} << QStringList{fast, flying}
                                     << QStringList{fastRu, flyingRu};
    QTest::newRow("fast after play") << QStringList{"BtnPlay", "BtnPlay1"} << QStringList{flying, fast}
                                     << QStringList{flyingRu, fastRu};
    QTest::newRow("stop after fast") << QStringList{"BtnPlay1", "BtnStop"} << QStringList{fast, stopped}
                                     << QStringList{fastRu, stoppedRu};
    QTest::newRow("stop twice") << QStringList{"BtnPlay", "BtnStop", "BtnStop"}
                                << QStringList{flying, stopped} << QStringList{flyingRu, stoppedRu};
}

// What the window says it does, what the scene's description and the status
// bar's label say, and how often the window tells of a change: the same
// state everywhere, and a change only when there is one.
void TestAccessibility::flightIsTold()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, told);

    const QString flight = told.isEmpty() ? "Stopped" : told.last();
    QSignalSpy changed(m_window.get(), &TFrmAnim::FlightChanged);
    press(*m_window, clicks);
    QCOMPARE(m_window->Flight(), flight);
    QCOMPARE(accessible(*m_window, "Panel1")->text(QAccessible::Description), flight);
    QCOMPARE(::statusBar(*m_window).label->text(QAccessible::Name), flight);
    QCOMPARE(changed.count(), told.size());
}

void TestAccessibility::flightIsToldInRussian()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, toldInRussian);

    const InRussian inRussian(m_window);
    QVERIFY(inRussian.installed());
    press(*m_window, clicks);
    const QString flight = toldInRussian.isEmpty() ? "Остановлена" : toldInRussian.last();
    QCOMPARE(m_window->Flight(), flight);
    QCOMPARE(accessible(*m_window, "Panel1")->text(QAccessible::Description), flight);
    QCOMPARE(::statusBar(*m_window).label->text(QAccessible::Name), flight);
}

// What the window hands Qt's bridge to screen readers, in English and in
// Russian: an announcement of each new state in the label's words (on
// Windows, UI Automation's notification event), nothing for a press that
// changes nothing. Before Qt 6.8, which has no announcements, Qt hands its
// bridge nothing while no assistive technology listens: there the window
// shows its notification anew, as the AT-SPI bus shows (screen_reader.py).
void TestAccessibility::flightIsAnnounced_data()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt before 6.8 has no announcements");
#endif
    flightIsTold_data();
}

void TestAccessibility::flightIsAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, told);

    const Announcements announcements;
    QVERIFY(accessible(*m_window, "FrmAnim"));  // as a screen reader reads the window
    press(*m_window, clicks);
    QCOMPARE(announcements.heard(), told);
#endif
}

void TestAccessibility::flightIsAnnouncedInRussian()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, toldInRussian);

    const InRussian inRussian(m_window);
    QVERIFY(inRussian.installed());
    const Announcements announcements;
    QVERIFY(accessible(*m_window, "FrmAnim"));
    press(*m_window, clicks);
    QCOMPARE(announcements.heard(), toldInRussian);
#endif
}

// English is the sources' own language; a language without a translation
// gets it too. Russian is found by its language, whatever the country.
void TestAccessibility::translationByLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << false;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << false;
    QTest::newRow("C") << QLocale::c() << false;
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << true;
    QTest::newRow("ru_UA") << QLocale(QLocale::Russian, QLocale::Ukraine) << true;
}

void TestAccessibility::translationByLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);

    QTranslator *translator = installTranslation(*QCoreApplication::instance(), locale);
    QCOMPARE(bool(translator), translated);
    m_window = std::make_unique<TFrmAnim>();
    QCOMPARE(control<QWidget>(*m_window, "BtnPlay")->accessibleName(),
             translated ? "Пуск" : "Play");
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

BUTTERFLY_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
