#include "StartUp.h"

#include "AccessibilityBus.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WindowSystem.h"

int runProgram(const StartUpHooks &hooks)
{
    // Both before Qt starts: a screen reader may come after the program, and
    // a missing window system ends the program with one line saying so; so,
    // once it has started, does one that Qt cannot draw on.
    stayOnAccessibilityBus();
    guardWindowSystemStart();
    TApplication Application;
    if (!windowSystemStarted())
        return NoWindowSystemStatus;
    if (hooks.applicationMade)
        hooks.applicationMade(Application);

    Application.CreateForm(FrmAnim);
    if (FrmAnim && hooks.windowMade)
        hooks.windowMade(Application, *FrmAnim);
    return Application.Run();
}
