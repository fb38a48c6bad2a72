#include "TPanel.h"

#include "DesktopLook.h"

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
    // bottom, into the scene. Its shades are the look's, made to show
    // against the scene and the window around it in every look.
    const QColor outside = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                          : palette().color(QPalette::Window);
    QPainter painter(this);
    qDrawShadePanel(&painter, frameRect(), raisedEdgePalette(palette(), outside),
                    frameShadow() == QFrame::Sunken, lineWidth());
}
