#include "Unit1.h"

#include "Exception.h"
#include "SaturatingAdd.h"
#include "StandInFace.h"
#include "TApplication.h"
#include "ui_Unit1.h"

#include <iterator>

TFrmAnim *FrmAnim = nullptr;
qint32 FrameToggle = 0;

namespace {

// The butterfly's speeds: the Interval each one's button gives Timer1, and
// what the window says it is doing at it. A speed is written here alone, so
// that nothing has to work out its words from its period or repeat either.
enum Speed { Stopped, Normal, Fast };

struct Flight
{
    quint32 interval;
    const char *words;
};

// In the order of Speed.
constexpr Flight Flights[] = {
    {0, QT_TRANSLATE_NOOP("TFrmAnim", "Stopped")},
    {200, QT_TRANSLATE_NOOP("TFrmAnim", "Flying")},
    {100, QT_TRANSLATE_NOOP("TFrmAnim", "Flying fast")},
};
static_assert(std::size(Flights) == Fast + 1, "one flight for each speed");

} // namespace

TFrmAnim::TFrmAnim(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TFrmAnim>())
{
    ui->setupUi(this);
    useStandInFace(*this);
    // A picture that does not decode leaves Qt with a null pixmap and
    // would fly an invisible butterfly.
    for (const TImage *frame : {ui->Image1, ui->Image2}) {
        if (frame->Picture().isNull())
            throw EInvalidGraphic(
                QStringLiteral("The picture of %1 cannot be decoded.").arg(frame->objectName()));
    }
    // The timer tells of real changes only, and before its new ticks start.
    connect(ui->Timer1, &TTimer::IntervalChanged, this, &TFrmAnim::FlightChanged);
}

TFrmAnim::~TFrmAnim() = default;

QString TFrmAnim::Flight() const
{
    for (const auto &flight : Flights) {
        if (flight.interval == ui->Timer1->Interval())
            return tr(flight.words);
    }
    return QString();
}

void TFrmAnim::BtnPlayClick()
{
    TApplication::Handle([this] { ui->Timer1->setInterval(Flights[Normal].interval); });
}

void TFrmAnim::BtnPlay1Click()
{
    TApplication::Handle([this] { ui->Timer1->setInterval(Flights[Fast].interval); });
}

void TFrmAnim::BtnStopClick()
{
    TApplication::Handle([this] { ui->Timer1->setInterval(Flights[Stopped].interval); });
}

void TFrmAnim::Timer1Timer()
{
    if (FrameToggle == 0) {
        ui->Image3->setPicture(ui->Image1->Picture());
        FrameToggle = 1;
    } else {
        ui->Image3->setPicture(ui->Image2->Picture());
        FrameToggle = 0;
    }
    ui->Image3->moveTo(SaturatingAdd(ui->Image3->Left(), 10),
                       SaturatingAdd(ui->Image3->Top(), -5));
}
