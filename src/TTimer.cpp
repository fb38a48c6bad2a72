#include "TTimer.h"

#include "Exception.h"

#include <QTimerEvent>

#include <algorithm>
#include <limits>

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

void TTimer::restartTicks()
{
    m_ticks.stop();
    if (m_interval == 0)
        return;

    // A precise timer keeps each tick on the period's schedule; the coarse
    // default may shift ticks by up to 5 % and drifts over many of them.
    const quint32 period = std::min<quint32>(m_interval, std::numeric_limits<int>::max());
    m_ticks.start(static_cast<int>(period), Qt::PreciseTimer, this);
    // Qt only warns when it cannot register a timer (for one thing, from a
    // thread other than the timer's own).
    if (!m_ticks.isActive())
        throw EOutOfResources(QStringLiteral("No timers available"));
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_ticks.timerId())
        emit OnTimer();
    else
        QObject::timerEvent(event);
}
