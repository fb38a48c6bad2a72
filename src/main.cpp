#include "AccessibilityBus.h"
#include "PngPicture.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int, char **)
{
    // Both before Qt starts: a screen reader may come later, and the
    // window's frames decode while Qt starts (see their headers).
    stayOnAccessibilityBus();
    PngPreload frames(QStringLiteral(":/frames"));
    TApplication Application;
    Application.CreateForm(FrmAnim);
    return Application.Run();
}
