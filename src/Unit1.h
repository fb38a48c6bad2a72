#ifndef UNIT1_WINDOW_H
#define UNIT1_WINDOW_H

#include "ui_Unit1.h"

#include <QWidget>

// The animation window. Its controls, their settings and the bindings of the
// handlers below all come from the window description (Unit1.ui).
class TFrmAnim : public QWidget, private Ui::TFrmAnim
{
    Q_OBJECT

public:
    // Throws EInvalidGraphic when a stored frame cannot be decoded.
    explicit TFrmAnim(QWidget *parent = nullptr);

private slots:
    void BtnPlay1Click();
    void BtnPlayClick();
    void BtnStopClick();
    void Timer1Timer();
};

// The one window, created by the application at start.
extern TFrmAnim *FrmAnim;

// 0: the next tick shows the wings-spread frame; otherwise the wings-folded one.
extern qint32 FrameToggle;

#endif // UNIT1_WINDOW_H
