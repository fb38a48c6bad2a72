#include "TImage.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace {

// Where the widget itself stops; a box this far out is never on screen.
constexpr qint32 WidgetBound = QWIDGETSIZE_MAX;

// Splits a coordinate into the part the widget takes and the rest.
qint32 shownPart(qint32 coordinate)
{
    return std::clamp(coordinate, -WidgetBound, WidgetBound);
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QPixmap &picture)
{
    if (&picture == &m_picture)
        return;
    m_picture = picture;
    update();
    emit PictureChanged();
}

void TImage::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

void TImage::setLeft(qint32 left)
{
    moveTo(left, Top());
}

void TImage::setTop(qint32 top)
{
    moveTo(Left(), top);
}

void TImage::moveTo(qint32 left, qint32 top)
{
    const QPoint shown(shownPart(left), shownPart(top));
    m_leftBeyond = left - shown.x();
    m_topBeyond = top - shown.y();
    move(shown);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // On a screen of fractional scale the box may start half a device pixel
    // off the grid. Qt 6.8 draws a picture there in bands that round that
    // half differently, tearing it; drawn from the nearest whole pixel, halves
    // rounded up, it is one piece, where every Qt puts it.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF whole(std::floor(origin.x() + 0.5), std::floor(origin.y() + 0.5));
    if (whole != origin)
        painter.translate((whole - origin) / devicePixelRatioF());
    painter.drawPixmap(0, 0, m_stretch ? scaledPicture() : m_picture);
}

// The picture scaled to the box in device pixels, so that a high-density
// screen gets the detail of the full-size picture. Scaling is done once per
// picture, size and screen density and then taken from the cache.
QPixmap TImage::scaledPicture() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Built without QString::arg, which cost more than the cache saved.
    const QString key = u"TImage/" % QString::number(m_picture.cacheKey()) % u'/'
                        % QString::number(pixels.width()) % u'x'
                        % QString::number(pixels.height());
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}
