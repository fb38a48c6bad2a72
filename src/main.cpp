#include "TApplication.h"
#include "Unit1.h"

int main(int, char **)
{
    TApplication Application;
    Application.CreateForm(FrmAnim);
    return Application.Run();
}
