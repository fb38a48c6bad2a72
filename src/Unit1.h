#ifndef UNIT1_WINDOW_H
#define UNIT1_WINDOW_H

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TFrmAnim;
}

// The animation window. Its controls, their settings and the bindings of the
// handlers below all come from the window description (Unit1.ui).
class TFrmAnim : public QWidget
{
    Q_OBJECT
    // What the butterfly is doing at Timer1's Interval, in the user's
    // language: "Stopped", "Flying" or "Flying fast". Assistive
    // technologies tell it.
    Q_PROPERTY(QString Flight READ Flight NOTIFY FlightChanged)

public:
    // Throws EInvalidGraphic when a stored frame cannot be decoded.
    explicit TFrmAnim(QWidget *parent = nullptr);
    ~TFrmAnim() override;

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

private:
    // The controls, made from the description; the window owns them.
    std::unique_ptr<Ui::TFrmAnim> ui;
};

// The one window, created by the application at start.
extern TFrmAnim *FrmAnim;

// 0: the next tick shows the wings-spread frame; otherwise the wings-folded one.
extern qint32 FrameToggle;

#endif // UNIT1_WINDOW_H
