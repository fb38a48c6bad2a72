#ifndef ANIMATION_H
#define ANIMATION_H

// The animation as the tests know it, written once: the buttons in their Tab
// order with the Interval each click gives Timer1, the two frames, the
// butterfly's course and the scene.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

struct Button
{
    const char *name;
    // None for "<", whose click changes nothing.
    std::optional<quint32> interval;
};

inline constexpr Button Buttons[] = {
    {"BtnPlay", 200u},
    {"BtnPlay1", 100u},
    {"BtnBack", std::nullopt},
    {"BtnStop", 0u},
};

enum class Frame { None, Spread, Folded };

// The picture each frame is stored in.
inline const char *storeOf(Frame frame)
{
    return frame == Frame::Spread ? "Image1" : "Image2";
}

inline Frame otherFrame(Frame frame)
{
    return frame == Frame::Spread ? Frame::Folded : Frame::Spread;
}

// After n ticks counted from the start of the program: the wings spread when
// n is odd, folded when it is even; none before the first.
inline Frame frameAfter(qint64 ticks)
{
    if (ticks == 0)
        return Frame::None;
    return ticks % 2 ? Frame::Spread : Frame::Folded;
}

// The butterfly's box after n ticks, in the scene's logical pixels.
inline QPoint placeAfter(int ticks)
{
    return {8 + 10 * ticks, 160 - 5 * ticks};
}
inline constexpr QPoint Step(10, -5);
inline constexpr QSize Box(90, 90);

// The scene, Panel1, in its own logical pixels.
inline constexpr QRect Scene(0, 0, 370, 256);

#endif // ANIMATION_H
