#ifndef WINDOWPROBE_H
#define WINDOWPROBE_H

// The window as a test looks at it: its controls by name, and its pixels.

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRect>
#include <QtMath>

#include <algorithm>
#include <cstdlib>

template <typename T>
T *control(const QObject &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// The largest difference of one colour channel between two images.
inline int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Bounding box of the pixels in which two images differ.
inline QRect changedArea(const QImage &a, const QImage &b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// Where Qt's painter puts a point of logical pixels on a screen of scale
// ratio: halves round up, so -7.5 is drawn at -7. (QPoint * qreal rounds
// them away from zero, to -8.)
inline QPoint devicePoint(QPoint logical, qreal ratio)
{
    return {qFloor(logical.x() * ratio + 0.5), qFloor(logical.y() * ratio + 0.5)};
}

// The device pixels of a rectangle of logical pixels: from where its
// top-left corner is drawn to where the next one to its bottom right is.
inline QRect deviceRect(const QRect &logical, qreal ratio)
{
    return {devicePoint(logical.topLeft(), ratio),
            devicePoint(logical.bottomRight() + QPoint(1, 1), ratio) - QPoint(1, 1)};
}

// The scene with picture drawn unscaled at place (logical pixels), in the
// scene's device pixels.
inline QImage drawnAt(const QImage &scene, const QImage &picture, QPoint place)
{
    QImage result = scene;
    const qreal ratio = result.devicePixelRatio();
    result.setDevicePixelRatio(1);
    QPainter(&result).drawImage(devicePoint(place, ratio), picture);
    result.setDevicePixelRatio(ratio);
    return result;
}

// The scene with a frame of the butterfly in its 90 x 90 box at place,
// scaled smoothly from the full-size picture to the scene's device pixels.
inline QImage withFrame(const QImage &scene, const QImage &frame, QPoint place)
{
    const QSize box = QSize(90, 90) * scene.devicePixelRatio();
    return drawnAt(scene, frame.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                   place);
}

#endif // WINDOWPROBE_H
