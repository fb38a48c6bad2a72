#ifndef SATURATINGADD_H
#define SATURATINGADD_H

#include <QtGlobal>

#include <limits>

// value + step, held at the limits of a 32-bit integer instead of overflowing.
constexpr qint32 SaturatingAdd(qint32 value, qint32 step) noexcept
{
    using Limits = std::numeric_limits<qint32>;
    if (step > 0 && value > Limits::max() - step)
        return Limits::max();
    if (step < 0 && value < Limits::min() - step)
        return Limits::min();
    return value + step;
}

#endif // SATURATINGADD_H
