// Ticks on schedule: how far each tick of the window lands from its due
// time after a click on a speed button, tick n being due n periods after the
// click; beside a default QTimer (Qt::CoarseTimer) at the same period.
//
//   bench_ticks [--ticks N]           runs every timer and period, each in a
//                                     process of its own, all at once, and
//                                     prints the table
//   bench_ticks window|coarse PERIOD TICKS
//                                     one of those processes: prints the
//                                     offsets of its ticks in milliseconds

#include "TApplication.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString Window = QStringLiteral("window");
const QString Coarse = QStringLiteral("coarse");

struct Run
{
    QString timer;
    int period;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    std::vector<double> offsets;
};

// Records when each tick comes, and ends the event loop after the last one.
class TickLog
{
public:
    explicit TickLog(int ticks) : m_ticks(ticks) {}

    void start() { m_clock.start(); }
    void tick()
    {
        m_arrivals.push_back(m_clock.nsecsElapsed());
        if (int(m_arrivals.size()) == m_ticks)
            QCoreApplication::quit();
    }
    void print(int period) const
    {
        std::printf("offsets:");
        for (std::size_t n = 0; n < m_arrivals.size(); ++n)
            std::printf(" %.4f", (m_arrivals[n] - qint64(n + 1) * period * 1000000) / 1e6);
        std::printf("\n");
    }

private:
    int m_ticks;
    QElapsedTimer m_clock;
    std::vector<qint64> m_arrivals;
};

// One process: the window flying at a period, or a default QTimer at it
// beside the same window standing still.
int measure(const QString &timer, int period, int ticks)
{
    TApplication application;
    TFrmAnim window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);

    TickLog log(ticks);
    QTimer coarse;
    if (timer == Window) {
        auto *timer1 = window.findChild<TTimer *>(QStringLiteral("Timer1"));
        QObject::connect(timer1, &TTimer::OnTimer, [&log] { log.tick(); });
        auto *button = window.findChild<QPushButton *>(
            period == 100 ? QStringLiteral("BtnPlay1") : QStringLiteral("BtnPlay"));
        // The click is when the button reports it, right after the window's
        // handler has set the speed.
        QObject::connect(button, &QPushButton::clicked, [&log] { log.start(); });
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        coarse.setInterval(period);
        QObject::connect(&coarse, &QTimer::timeout, [&log] { log.tick(); });
        log.start();
        coarse.start();
    }
    application.exec();
    log.print(period);
    return 0;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Figures
{
    double median, p99, largest, drift;
};

Figures figures(const std::vector<double> &offsets)
{
    std::vector<double> distances;
    for (double offset : offsets)
        distances.push_back(std::abs(offset));
    return {percentile(distances, 0.5), percentile(distances, 0.99),
            *std::max_element(distances.begin(), distances.end()), offsets.back()};
}

int driveAll(int argc, char *argv[], int ticks)
{
    QCoreApplication application(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    std::vector<Run> runs;
    for (int period : {100, 200})
        for (const QString &timer : {Window, Coarse})
            runs.push_back({timer, period, std::make_unique<QProcess>(), {}});
    for (Run &run : runs) {
        run.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.process->start(program, {run.timer, QString::number(run.period),
                                     QString::number(ticks)});
    }
    for (Run &run : runs) {
        run.process->waitForFinished(ticks * run.period + 60000);
        const QByteArray output = run.process->readAllStandardOutput().trimmed();
        if (run.process->exitCode() != 0 || !output.startsWith("offsets:")) {
            std::fprintf(stderr, "bench_ticks: the %s run at %d ms failed\n",
                         qPrintable(run.timer), run.period);
            return 1;
        }
        for (const QByteArray &field : output.mid(8).simplified().split(' '))
            run.offsets.push_back(field.toDouble());
    }

    std::printf("Ticks on schedule: |actual - scheduled| per tick, tick n due n periods\n"
                "after the start (the click, for the window), in ms; drift = signed\n"
                "offset of the last tick (negative: early)\n");
    std::printf("%-8s %-30s %5s %8s %8s %8s %8s\n", "period", "timer", "ticks", "median", "p99",
                "max", "drift");
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const Figures window = figures(runs[i].offsets);
        const Figures coarse = figures(runs[i + 1].offsets);
        const auto row = [&](const char *name, const Figures &f, const Run &run) {
            std::printf("%-8s %-30s %5zu %8.3f %8.3f %8.3f %+8.3f\n",
                        qPrintable(QStringLiteral("%1 ms").arg(run.period)), name,
                        run.offsets.size(), f.median, f.p99, f.largest, f.drift);
        };
        row("window, Timer1 (click)", window, runs[i]);
        row("QTimer, coarse (baseline)", coarse, runs[i + 1]);
        const auto ratio = [](double a, double b) { return b == 0 ? 0.0 : std::abs(a / b); };
        std::printf("%-8s %-30s %5s %8.3f %8.3f %8.3f %8.3f\n", "", "ratio window / baseline", "",
                    ratio(window.median, coarse.median), ratio(window.p99, coarse.p99),
                    ratio(window.largest, coarse.largest), ratio(window.drift, coarse.drift));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.size() == 3 && (arguments[0] == Window || arguments[0] == Coarse))
        return measure(arguments[0], arguments[1].toInt(), arguments[2].toInt());
    if (arguments.isEmpty())
        return driveAll(argc, argv, 100);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--ticks"))
        return driveAll(argc, argv, arguments[1].toInt());
    std::fprintf(stderr, "usage: bench_ticks [--ticks N] | window|coarse PERIOD TICKS\n");
    return 2;
}
