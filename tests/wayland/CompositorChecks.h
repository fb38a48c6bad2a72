#ifndef COMPOSITORCHECKS_H
#define COMPOSITORCHECKS_H

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class TFrmAnim;

// What the Wayland compositor shows of the program's window, checked on its
// screenshots while the program runs: a Qt Test object that the program's
// event loop runs (see tst_wayland.cpp). It drives the window from inside,
// as weston's headless backend has no input devices.
//
// The flight rows follow one flight, in order.
class CompositorChecks : public QObject
{
    Q_OBJECT

public:
    // window: the program's window, shown; icons: the folder of the icon's
    // PNGs (butterfly-<size>.png); label: begins the names of the
    // screenshots kept.
    CompositorChecks(TFrmAnim &window, QString icons, QString label);

private slots:
    void initTestCase();

    void onWaylandPlatform();
    void titleAndAppId();
    void emptyScene();
    void decorationShowsIcon();
    void flight_data();
    void flight();

private:
    // Screenshots until one satisfies shows, for at most timeoutMs; the last
    // one taken. A null image when none could be taken (see m_failure).
    QImage awaitScreen(const std::function<bool(const QImage &)> &shows, int timeoutMs);
    QImage sceneOf(const QImage &screen) const { return screen.copy(m_scene); }
    // Writes the images beside each other's name into the evidence folder,
    // and returns where, for a failure message.
    QString keep(const QString &name, const QList<QPair<QString, QImage>> &images) const;

    TFrmAnim &m_window;
    QString m_icons;
    QString m_label;
    QString m_failure;
    // The scene's place on the screen, and how it looks before the first tick.
    QRect m_scene;
    QImage m_empty;
    int m_ticks = 0;
    int m_stopAt = -1;
};

#endif // COMPOSITORCHECKS_H
