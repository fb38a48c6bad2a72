#ifndef STARTUP_H
#define STARTUP_H

#include <functional>

class TApplication;
class TFrmAnim;

// What a harness that watches the program from outside does at two points
// of the start-up: once the application object exists, and once the window
// exists (not when making it failed). The program itself does nothing there.
struct StartUpHooks
{
    std::function<void(TApplication &)> applicationMade;
    std::function<void(TApplication &, TFrmAnim &)> windowMade;
};

// The program's start-up and run, as users get it: main() runs it, and so
// does every harness that starts the program. Returns the exit status.
int runProgram(const StartUpHooks &hooks = {});

#endif // STARTUP_H
