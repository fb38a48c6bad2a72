// The real program's run with a user who clicks ">>", then "Stop" after 50
// ticks and closes the window, for watching the whole run from outside (under valgrind).
// The start-up is the program's own (runProgram).
//
// Prints how many ticks it saw; the exit status is the program's, or 1 when
// the flight did not come to exactly 50 ticks within a minute.

#include "StartUp.h"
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
    int ticks = 0;
    bool found = true;
    StartUpHooks hooks;
    hooks.windowMade = [&](TApplication &, TFrmAnim &window) {
        auto *timer = window.findChild<TTimer *>(QStringLiteral("Timer1"));
        auto *fast = window.findChild<QPushButton *>(QStringLiteral("BtnPlay1"));
        auto *stop = window.findChild<QPushButton *>(QStringLiteral("BtnStop"));
        found = timer && fast && stop;
        if (!found)
            return;
        // Stopped, no tick can come between the close and the end of the loop.
        QObject::connect(timer, &TTimer::OnTimer, &window, [&ticks, &window, stop] {
            if (++ticks == Ticks) {
                QTest::mouseClick(stop, Qt::LeftButton);
                window.close();
            }
        });
        // Once the window is up and the event loop runs.
        QTimer::singleShot(0, fast, [fast] { QTest::mouseClick(fast, Qt::LeftButton); });
        QTimer::singleShot(GiveUpAfterMs, &window, [&window] { window.close(); });
    };

    const int status = runProgram(hooks);
    std::printf("ticks: %d\n", ticks);
    return found && ticks == Ticks ? status : 1;
}
