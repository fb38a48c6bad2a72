// What one tick of the window costs, the repaint it causes included, drawn by
// Qt's offscreen platform; beside the floor: drawing the 90 x 90 picture once
// onto the scene.
//
//   bench_tick [--benchmark_... options]
//       nanoseconds, by Google Benchmark
//   bench_tick --instructions tick|floor FLIGHTS
//       that many flights of 30 ticks, or of 30 drawings of the floor, for
//       callgrind to count with --toggle-collect on flyTicks or drawFloor
//   bench_tick --smoke
//       checks that a tick repaints the butterfly, and times nothing

#include "TApplication.h"
#include "TImage.h"
#include "TTimer.h"
#include "Unit1.h"

#include <benchmark/benchmark.h>

#include <QBackingStore>
#include <QPainter>
#include <QTest>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// The ticks of a flight: the butterfly stays in view all the way, so every
// tick paints it.
constexpr int FlightTicks = 30;
const QPoint Start(8, 160);
const QPoint Step(10, -5);

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The window on screen, its butterfly flying from the start.
class Flight
{
public:
    Flight()
    {
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("bench_tick: the window was not exposed");
        m_timer = m_window.findChild<TTimer *>(QStringLiteral("Timer1"));
        m_butterfly = m_window.findChild<TImage *>(QStringLiteral("Image3"));
        restart();
    }

    // A tick, as the timer gives it, and the repaint it asks for, done now
    // instead of on the next pass of the event loop. All posted events go:
    // Qt only clears its queue of the delivered ones then, and a queue kept
    // growing would be timed instead of the tick.
    void tick()
    {
        emit m_timer->OnTimer();
        QCoreApplication::sendPostedEvents();
    }

    void restart()
    {
        m_butterfly->setLeft(Start.x());
        m_butterfly->setTop(Start.y());
        QCoreApplication::sendPostedEvents();
    }

    // Paints of the butterfly and of the scene in one flight.
    std::pair<int, int> paintsOfAFlight()
    {
        PaintCount butterfly;
        PaintCount scene;
        m_butterfly->installEventFilter(&butterfly);
        m_butterfly->parentWidget()->installEventFilter(&scene);
        for (int n = 0; n < FlightTicks; ++n)
            tick();
        QCoreApplication::processEvents();
        m_butterfly->removeEventFilter(&butterfly);
        m_butterfly->parentWidget()->removeEventFilter(&scene);
        restart();
        return {butterfly.paints, scene.paints};
    }

    const QWidget &window() const { return m_window; }
    const TImage &frame(int n) const
    {
        return *m_window.findChild<TImage *>(n % 2 ? QStringLiteral("Image2")
                                                   : QStringLiteral("Image1"));
    }

private:
    TFrmAnim m_window;
    TTimer *m_timer = nullptr;
    TImage *m_butterfly = nullptr;
};

// The least a tick can do: draw the picture, already scaled to the screen,
// once onto a scene of the window's own pixel format.
class Floor
{
public:
    explicit Floor(const Flight &flight)
    {
        const QWidget &window = flight.window();
        const qreal ratio = window.devicePixelRatioF();
        QImage::Format format = QImage::Format_RGB32;
        if (const auto *image = dynamic_cast<const QImage *>(window.backingStore()->paintDevice()))
            format = image->format();
        m_scene = QImage((QSizeF(window.size()) * ratio).toSize(), format);
        m_scene.setDevicePixelRatio(ratio);
        m_scene.fill(QColor(166, 202, 240));
        for (int n = 0; n < 2; ++n) {
            m_frames[n] = flight.frame(n).Picture().scaled((QSizeF(90, 90) * ratio).toSize(),
                                                           Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
            m_frames[n].setDevicePixelRatio(ratio);
        }
    }

    void draw(int n)
    {
        QPainter painter(&m_scene);
        painter.drawPixmap(Start + Step * (n + 1), m_frames[n % 2]);
    }

private:
    QImage m_scene;
    std::array<QPixmap, 2> m_frames;
};

// What callgrind counts, and Google Benchmark times.
Q_NEVER_INLINE void flyTicks(Flight &flight)
{
    for (int n = 0; n < FlightTicks; ++n)
        flight.tick();
}

Q_NEVER_INLINE void drawFloor(Floor &floor)
{
    for (int n = 0; n < FlightTicks; ++n)
        floor.draw(n);
}

// Google Benchmark's table, and the medians kept for the summary.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

int timeBoth(int argc, char *argv[], Flight &flight, Floor &floor)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("tick_and_repaint/30", [&flight](benchmark::State &state) {
        for (auto _ : state) {
            flyTicks(flight);
            state.PauseTiming();
            flight.restart();
            state.ResumeTiming();
        }
    })->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor_draw_picture/30", [&floor](benchmark::State &state) {
        for (auto _ : state)
            drawFloor(floor);
    })->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double tick = reporter.medians["tick_and_repaint/30"] * 1000 / FlightTicks;
    const double drawing = reporter.medians["floor_draw_picture/30"] * 1000 / FlightTicks;
    if (tick == 0 || drawing == 0)
        return 0;
    std::printf("\nOne tick, nanoseconds (median of 5 repetitions, scale factor %g)\n",
                flight.window().devicePixelRatioF());
    std::printf("%-40s %10.0f ns\n", "tick and its repaint", tick);
    std::printf("%-40s %10.0f ns\n", "floor: the picture drawn once (baseline)", drawing);
    std::printf("%-40s %10.2f\n", "ratio tick / floor", tick / drawing);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application;
    Flight flight;
    Floor floor(flight);

    // A tick that painted nothing would time nothing.
    const auto [butterflyPaints, scenePaints] = flight.paintsOfAFlight();
    if (butterflyPaints != FlightTicks) {
        std::fprintf(stderr, "bench_tick: %d ticks painted the butterfly %d times\n", FlightTicks,
                     butterflyPaints);
        return 1;
    }

    if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) {
        flyTicks(flight);
        drawFloor(floor);
        std::printf("%d ticks: %d paints of the butterfly, %d of the scene\n", FlightTicks,
                    butterflyPaints, scenePaints);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--instructions") == 0) {
        const bool ticks = std::strcmp(argv[2], "tick") == 0;
        const int flights = std::atoi(argv[3]);
        for (int n = 0; n < flights; ++n) {
            if (ticks) {
                flyTicks(flight);
                flight.restart();
            } else {
                drawFloor(floor);
            }
        }
        std::printf("%d\n", flights * FlightTicks);
        return 0;
    }
    return timeBoth(argc, argv, flight, floor);
}
