#ifndef TPANEL_H
#define TPANEL_H

#include <QFrame>

// The scene's panel: a frame that draws its edge only when a repaint reaches
// the edge. QFrame draws the whole edge on every paint, which on each tick of
// the flight cost more than drawing the butterfly.
class TPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // TPANEL_H
