#include "Unit1.h"

#include "Exception.h"
#include "SaturatingAdd.h"
#include "TApplication.h"

TFrmAnim *FrmAnim = nullptr;
qint32 FrameToggle = 0;

namespace {

// Each speed: Timer1's Interval, and what the window says it is doing. A
// speed and its words live side by side, so that no one has to work out the
// one from the other.
struct SpeedSetting
{
    quint32 interval;
    const char *flight;
};

constexpr SpeedSetting Speeds[] = {
    {0, QT_TRANSLATE_NOOP("TFrmAnim", "Stopped")},
    {200, QT_TRANSLATE_NOOP("TFrmAnim", "Flying")},
    {100, QT_TRANSLATE_NOOP("TFrmAnim", "Flying fast")},
};

} // namespace

TFrmAnim::TFrmAnim(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    // A picture that does not decode leaves Qt with a null pixmap and
    // would fly an invisible butterfly.
    for (const TImage *frame : {Image1, Image2}) {
        if (frame->Picture().isNull())
            throw EInvalidGraphic(
                QStringLiteral("The picture of %1 cannot be decoded.").arg(frame->objectName()));
    }
}

QString TFrmAnim::Flight() const
{
    return tr(Speeds[m_speed].flight);
}

void TFrmAnim::BtnPlayClick()
{
    TApplication::Handle([this] { fly(Normal); });
}

void TFrmAnim::BtnPlay1Click()
{
    TApplication::Handle([this] { fly(Fast); });
}

void TFrmAnim::BtnStopClick()
{
    TApplication::Handle([this] { fly(Stopped); });
}

// A press of the button of the current speed changes nothing, as setting
// the Interval Timer1 already has does not.
void TFrmAnim::fly(Speed speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    emit FlightChanged();
    Timer1->setInterval(Speeds[speed].interval);
}

void TFrmAnim::Timer1Timer()
{
    if (FrameToggle == 0) {
        Image3->setPicture(Image1->Picture());
        FrameToggle = 1;
    } else {
        Image3->setPicture(Image2->Picture());
        FrameToggle = 0;
    }
    Image3->moveTo(SaturatingAdd(Image3->Left(), 10), SaturatingAdd(Image3->Top(), -5));
}
