#ifndef UNIT1_WINDOW_H
#define UNIT1_WINDOW_H

#include "ui_Unit1.h"

#include <QString>
#include <QWidget>

// The animation window. Its controls, their settings and the bindings of the
// handlers below all come from the window description (Unit1.ui).
class TFrmAnim : public QWidget, private Ui::TFrmAnim
{
    Q_OBJECT
    // What the butterfly is doing at Timer1's Interval, in the user's
    // language: "Stopped", "Flying" or "Flying fast". Assistive
    // technologies tell it.
    Q_PROPERTY(QString Flight READ Flight NOTIFY FlightChanged)

public:
    // Throws EInvalidGraphic when a stored frame cannot be decoded.
    explicit TFrmAnim(QWidget *parent = nullptr);

    QString Flight() const;

signals:
    // Emitted on each real change of speed and on each stop, before the
    // timer's new ticks start (so also when they cannot).
    void FlightChanged();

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
