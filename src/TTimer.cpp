#include "TTimer.h"

#include "Exception.h"

#ifdef Q_OS_LINUX
#include <QThread>
#else
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#endif

namespace {

[[noreturn]] void noTimersAvailable()
{
    throw EOutOfResources(QStringLiteral("No timers available"));
}

} // namespace

TTimer::TTimer(QObject *parent)
    : QObject(parent)
{
}

void TTimer::setInterval(quint32 milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    emit IntervalChanged(m_interval);
    restartTicks();
}

#ifdef Q_OS_LINUX

void TTimer::restartTicks()
{
    if (!m_ticks && m_interval == 0)
        return;
    // The event loop of the timer's own thread watches its descriptor; from
    // another thread it can be neither started nor stopped.
    if (thread() != QThread::currentThread())
        noTimersAvailable();
    m_ticks.reset();
    if (m_interval == 0)
        return;

    auto ticks = std::make_unique<TimerFd>(m_interval, this);
    if (!ticks->isActive())
        noTimersAvailable();
    connect(ticks.get(), &TimerFd::expired, this, &TTimer::OnTimer);
    m_ticks = std::move(ticks);
}

#else

void TTimer::restartTicks()
{
    m_ticks.stop();
    if (m_interval == 0)
        return;

    // A precise timer keeps each tick on the period's schedule; the coarse
    // default may shift ticks by up to 5 % and drifts over many of them.
    const quint32 period = std::min<quint32>(m_interval, std::numeric_limits<int>::max());
    m_ticks.start(static_cast<int>(period), Qt::PreciseTimer, this);
    // Qt only warns when it cannot register a timer.
    if (!m_ticks.isActive())
        noTimersAvailable();
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_ticks.timerId())
        emit OnTimer();
    else
        QObject::timerEvent(event);
}

#endif
