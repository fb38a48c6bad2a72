#include "TApplication.h"
#include "Unit1.h"

int main()
{
    TApplication Application;
    Application.CreateForm(FrmAnim);
    return Application.Run();
}
