#include "TimerFd.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

TimerFd::TimerFd(quint32 milliseconds, QObject *parent)
    : QObject(parent)
    , m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        return;
    timespec period{};
    period.tv_sec = time_t(milliseconds / 1000);
    period.tv_nsec = long(milliseconds % 1000) * 1000000;
    const itimerspec schedule{period, period};
    if (timerfd_settime(m_fd, 0, &schedule, nullptr) != 0)
        return;
    // A child, so that it moves along when the timer changes threads.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TimerFd::readExpirations);
}

TimerFd::~TimerFd()
{
    // The event loop stops watching the descriptor before it is closed.
    m_notifier.reset();
    if (m_fd >= 0)
        close(m_fd);
}

void TimerFd::readExpirations()
{
    std::uint64_t expirations = 0;
    // Reading resets the count; nothing to read means a spurious wake-up.
    if (read(m_fd, &expirations, sizeof expirations) == ssize_t(sizeof expirations)
        && expirations > 0)
        emit expired();
}
