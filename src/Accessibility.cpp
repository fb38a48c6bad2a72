#include "Accessibility.h"

#include "TImage.h"
#include "TPanel.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {

// The flight as Timer1's Interval holds it (Unit1.cpp): 0 stopped, 200 ms
// the normal speed, 100 ms the fast one.
QString flightState(quint32 interval)
{
    if (interval == 0)
        return QCoreApplication::translate("Accessibility", "Stopped");
    if (interval < 200)
        return QCoreApplication::translate("Accessibility", "Flying fast");
    return QCoreApplication::translate("Accessibility", "Flying");
}

// The timer of the window a widget is in, if it has one.
const TTimer *flightTimer(const QWidget *widget)
{
    return widget->window()->findChild<const TTimer *>();
}

// The window is a frame, as tools looking for a program's windows expect of
// a top-level window; Qt takes a plain QWidget for a window's client area.
// An assistive technology reaches the window before anything in it, so from
// the window's interface on the scene announces the changes of the flight.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
        const TTimer *timer = flightTimer(window);
        auto *scene = window->findChild<TPanel *>();
        if (!timer || !scene)
            return;
        m_announcing = QObject::connect(timer, &TTimer::IntervalChanged, scene, [scene] {
            QAccessibleEvent event(scene, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        });
    }
    ~WindowAccessible() override { QObject::disconnect(m_announcing); }

private:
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
        if (which == QAccessible::Description) {
            if (const TTimer *timer = flightTimer(widget()))
                return flightState(timer->Interval());
        }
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
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleInterface);
}
