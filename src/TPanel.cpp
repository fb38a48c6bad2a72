#include "TPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
}

void TPanel::paintEvent(QPaintEvent *event)
{
    // The background is filled before this; inside the contents there is
    // nothing else of the panel to draw.
    if (contentsRect().contains(event->rect()))
        return;
    // The edge of a panel, whatever the style: the style of Windows 11
    // draws its own frame instead, two pixels wide on the right and at the
    // bottom, into the scene.
    QPainter painter(this);
    qDrawShadePanel(&painter, frameRect(), palette(), frameShadow() == QFrame::Sunken, lineWidth());
}
