#ifndef TIMERFD_H
#define TIMERFD_H

#include <QObject>

#include <memory>

class QSocketNotifier;

// A periodic Linux timer (timerfd) of nanosecond precision, watched by the
// event loop of its thread. The kernel keeps the schedule: the first
// expiration comes one full period after construction, then one every
// period. expired() is emitted once per wake-up of the event loop, however
// many periods have passed since the last one, so a late loop gets no burst.
class TimerFd : public QObject
{
    Q_OBJECT

public:
    explicit TimerFd(quint32 milliseconds, QObject *parent = nullptr);
    ~TimerFd() override;

    // False when the system gave no timer (for example out of descriptors).
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void expired();

private:
    void readExpirations();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

#endif // TIMERFD_H
