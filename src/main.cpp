#include "AccessibilityBus.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int, char **)
{
    // Before Qt starts: a screen reader may come later (AccessibilityBus.h).
    stayOnAccessibilityBus();
    TApplication Application;
    Application.CreateForm(FrmAnim);
    return Application.Run();
}
