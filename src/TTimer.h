#ifndef TTIMER_H
#define TTIMER_H

#include <QBasicTimer>
#include <QObject>

// A periodic timer driven by its Interval alone: 0 means no ticks, any other
// value a tick every Interval milliseconds on a fixed schedule.
//
// Unlike QTimer, setting the value it already has does not restart the
// period, and 0 stops the timer instead of ticking on every pass of the
// event loop. IntervalChanged tells of real changes only.
class TTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 Interval READ Interval WRITE setInterval NOTIFY IntervalChanged)

public:
    explicit TTimer(QObject *parent = nullptr);

    quint32 Interval() const { return m_interval; }
    // Throws EOutOfResources when no system timer can be started; the new
    // value is kept all the same, so a later change tries again.
    void setInterval(quint32 milliseconds);

signals:
    void OnTimer();
    // Emitted before the new ticks start, so also when they cannot.
    void IntervalChanged(quint32 milliseconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Starts the ticks of the current Interval in place of any running ones.
    void restartTicks();

    QBasicTimer m_ticks;
    quint32 m_interval = 0;
};

#endif // TTIMER_H
