#include "TPanel.h"

#include <QPaintEvent>

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
}

void TPanel::paintEvent(QPaintEvent *event)
{
    // The background is filled before this; inside the contents there is
    // nothing else of the panel to draw.
    if (!contentsRect().contains(event->rect()))
        QFrame::paintEvent(event);
}
