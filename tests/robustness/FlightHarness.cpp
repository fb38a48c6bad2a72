// The real program's run with a user who clicks ">>" and closes the window
// after 50 ticks, for watching the whole run from outside (under valgrind).
// Everything else is as in main.cpp: the window comes from CreateForm and
// Run() shows it and runs the event loop until the window closes.
//
// Prints how many ticks it saw; the exit status is Run()'s, or 1 when the
// flight did not come to 50 ticks within a minute.

#include "TApplication.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int Ticks = 50;
constexpr int GiveUpAfterMs = 60'000;
} // namespace

int main(int, char **)
{
    TApplication Application;
    Application.CreateForm(FrmAnim);
    if (!FrmAnim)
        return Application.Run();

    auto *timer = FrmAnim->findChild<TTimer *>(QStringLiteral("Timer1"));
    auto *fast = FrmAnim->findChild<QPushButton *>(QStringLiteral("BtnPlay1"));
    if (!timer || !fast)
        return 1;
    int ticks = 0;
    QObject::connect(timer, &TTimer::OnTimer, FrmAnim, [&ticks] {
        if (++ticks == Ticks)
            FrmAnim->close();
    });
    // Once the window is up and the event loop runs.
    QTimer::singleShot(0, fast, [fast] { QTest::mouseClick(fast, Qt::LeftButton); });
    QTimer::singleShot(GiveUpAfterMs, FrmAnim, [] { FrmAnim->close(); });

    const int status = Application.Run();
    std::printf("ticks: %d\n", ticks);
    return ticks >= Ticks ? status : 1;
}
