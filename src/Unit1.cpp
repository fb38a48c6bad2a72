#include "Unit1.h"

#include "Exception.h"
#include "SaturatingAdd.h"
#include "TApplication.h"

TFrmAnim *FrmAnim = nullptr;
qint32 FrameToggle = 0;

namespace {

// What the window says it is doing at each Interval its buttons give Timer1.
// A speed and its words live side by side, so that nothing has to work out
// the one from the other.
struct Flight
{
    quint32 interval;
    const char *words;
};

constexpr Flight Flights[] = {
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
    // The timer tells of real changes only, and before its new ticks start.
    connect(Timer1, &TTimer::IntervalChanged, this, &TFrmAnim::FlightChanged);
}

QString TFrmAnim::Flight() const
{
    for (const auto &flight : Flights) {
        if (flight.interval == Timer1->Interval())
            return tr(flight.words);
    }
    return QString();
}

void TFrmAnim::BtnPlayClick()
{
    TApplication::Handle([this] { Timer1->setInterval(200); });
}

void TFrmAnim::BtnPlay1Click()
{
    TApplication::Handle([this] { Timer1->setInterval(100); });
}

void TFrmAnim::BtnStopClick()
{
    TApplication::Handle([this] { Timer1->setInterval(0); });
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
