#include "Accessibility.h"

#include "TImage.h"
#include "TPanel.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>

#include <array>

namespace {

// The state of the flight as the window says it: "Stopped", "Flying" or
// "Flying fast".
QString flightOf(const QWidget *widget)
{
    const auto *window = qobject_cast<const TFrmAnim *>(widget->window());
    return window ? window->Flight() : QString();
}

// A part of the window that screen readers know and the screen does not
// show: it has no widget and takes no room. The window's interface makes
// and owns the three of them, the status bar, the notification in it and
// the label in that (see WindowAccessible).
class StatusPart : public QAccessibleInterface
{
public:
    StatusPart(QAccessible::Role role, QAccessibleInterface *parent, QWidget *window)
        : m_role(role), m_parent(parent), m_window(window)
    {
    }

    // The child, owned by the window's interface.
    void setChild(QAccessibleInterface *child) { m_child = child; }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_parent->window(); }
    QAccessibleInterface *parent() const override { return m_parent; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? m_child : nullptr;
    }
    int childCount() const override { return m_child ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == m_child ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Only the label has a name: the state of the flight.
    QString text(QAccessible::Text which) const override
    {
        if (m_role == QAccessible::StaticText && which == QAccessible::Name && m_window)
            return flightOf(m_window);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override { return QAccessible::State(); }

private:
    QAccessible::Role m_role;
    QAccessibleInterface *m_parent;
    QAccessibleInterface *m_child = nullptr;
    QPointer<QWidget> m_window;
};

// Tells assistive technologies that the flight has a new state: the scene's
// description and the status bar's label now say it, and the state is
// announced wherever the focus is. Screen readers that keep what they have
// read (Orca 48) learn the label's new name from its event.
//
// Where Qt can ask for an announcement (from Qt 6.8), that is the
// announcement: Orca 48 speaks it as the state alone and flashes it on the
// braille display. Before, the notification is shown anew: Orca 43 speaks a
// notification when it is shown, one in a status bar without its role, as
// the words of its labels ("Flying."), which it also flashes on the braille
// display; a change of a name or a description it speaks only for the
// focused object.
void tellFlight(QWidget *window, QAccessibleInterface *notification,
                QAccessibleInterface *label)
{
    if (auto *scene = window->findChild<TPanel *>()) {
        QAccessibleEvent described(scene, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    QAccessibleEvent renamed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    Q_UNUSED(notification)
    QAccessibleAnnouncementEvent announced(window, flightOf(window));
    QAccessible::updateAccessibility(&announced);
#else
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

// The window is a frame, as tools looking for a program's windows expect of
// a top-level window; Qt takes a plain QWidget for a window's client area.
//
// Besides its widgets, the window holds a status bar with a notification
// in it, and in that a label with the state of the flight, told anew at
// each real change (tellFlight). The scene's description tells the state
// too, for clients that read the scene itself.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
        auto *statusBar = new StatusPart(QAccessible::StatusBar, this, window);
        auto *notification = new StatusPart(QAccessible::Notification, statusBar, window);
        auto *label = new StatusPart(QAccessible::StaticText, notification, window);
        statusBar->setChild(notification);
        notification->setChild(label);
        m_statusBar = statusBar;
        m_parts = {QAccessible::registerAccessibleInterface(statusBar),
                   QAccessible::registerAccessibleInterface(notification),
                   QAccessible::registerAccessibleInterface(label)};

        // Qt may make this interface while the window is still being built,
        // before its scene exists (Qt 6.8 does, as the first controls are
        // added): the scene is looked up at each change, not here.
        const auto *animation = qobject_cast<const TFrmAnim *>(window);
        if (!animation)
            return;
        m_announcing = QObject::connect(animation, &TFrmAnim::FlightChanged, window,
                                        [window, notification, label] {
            tellFlight(window, notification, label);
        });
    }

    ~WindowAccessible() override
    {
        QObject::disconnect(m_announcing);
        for (const QAccessible::Id part : m_parts)
            QAccessible::deleteAccessibleInterface(part);
    }

    // The widgets first, in their order, then the status bar.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }

    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index == widgets)
            return m_statusBar;
        return index >= 0 && index < widgets ? QAccessibleWidget::child(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child == m_statusBar)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QAccessibleInterface *m_statusBar = nullptr;
    std::array<QAccessible::Id, 3> m_parts{};
    QMetaObject::Connection m_announcing;
};

// The scene: a panel described by the state of the flight. Its children are
// what is shown in it; the stored frames, hidden pictures the butterfly
// takes its wings from, are no part of it.
class SceneAccessible : public QAccessibleWidget
{
public:
    explicit SceneAccessible(QWidget *scene)
        : QAccessibleWidget(scene, QAccessible::Pane)
    {
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Description)
            return flightOf(widget());
        return QAccessibleWidget::text(which);
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QWidgetList shownChildren() const
    {
        QWidgetList shown;
        for (QWidget *child : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(widget()))
                shown << child;
        }
        return shown;
    }
};

// An image, seen as the screen shows it: invisible while it has no picture
// (it draws nothing), and off screen while its box lies wholly outside its
// parent's, where the parent clips it away. Both are off screen, so that UI
// Automation, which tells only that, calls it off screen too; AT-SPI shows
// neither as showing nor visible. Its box is told whole, wherever it is.
//
// Each change, the first picture and the move out of the scene, is told at
// once, for clients that keep what they have read (tellChange).
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(TImage *image)
        : QAccessibleWidget(image, QAccessible::Graphic), m_told(shown())
    {
        QObject::connect(image, &TImage::PictureChanged, &m_watcher, [this] { tellChange(); });
        image->installEventFilter(&m_watcher);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const Shown now = shown();
        state.invisible = state.invisible || !now.drawn;
        state.offscreen = !now.drawn || !now.inParent;
        return state;
    }

private:
    struct Shown
    {
        bool drawn;
        bool inParent;
    };

    // Watches the image's moves and sizes (the scene keeps its size).
    class Watcher : public QObject
    {
    public:
        explicit Watcher(ImageAccessible &image) : m_image(image) {}

        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                m_image.tellChange();
            return false;
        }

    private:
        ImageAccessible &m_image;
    };

    Shown shown() const
    {
        const auto *image = static_cast<const TImage *>(widget());
        const QWidget *parent = image->parentWidget();
        return {!image->Picture().isNull(),
                !parent || parent->rect().intersects(image->geometry())};
    }

    // The change as a state change; and, where the image comes onto the
    // screen or leaves it, as its showing or hiding: Qt's AT-SPI bridge
    // passes on no change of invisible or off screen, but tells a showing or
    // a hiding as a change of "showing".
    void tellChange()
    {
        const Shown now = shown();
        if (now.drawn == m_told.drawn && now.inParent == m_told.inParent)
            return;
        const bool wasOnScreen = m_told.drawn && m_told.inParent;
        const bool onScreen = now.drawn && now.inParent;
        QAccessible::State changed;
        changed.invisible = now.drawn != m_told.drawn;
        changed.offscreen = onScreen != wasOnScreen;
        m_told = now;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        if (onScreen != wasOnScreen) {
            QAccessibleEvent shownOrHidden(this, onScreen ? QAccessible::ObjectShow
                                                          : QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&shownOrHidden);
        }
    }

    Shown m_told;
    Watcher m_watcher{*this};
};

// Qt asks with the name of each class of the object in turn, the object's
// own first, and takes the first interface it gets.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(TFrmAnim::staticMetaObject.className()))
        return new WindowAccessible(widget);
    if (className == QLatin1String(TPanel::staticMetaObject.className()))
        return new SceneAccessible(widget);
    if (className == QLatin1String(TImage::staticMetaObject.className()))
        return new ImageAccessible(static_cast<TImage *>(widget));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleInterface);
}
