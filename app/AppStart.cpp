#include "app/AppStart.h"

#include "app/MDIForm1.h"
#include "app/Shell.h"
#include "platform/QtSetup.h"

void InitTowaResources();

std::optional<int> StartDiaryProcess()
{
    InitTowaResources();
    InstallFontSubstitutions();
    InstallQtTranslations();
    InstallShell();
    return MDIForm1_MDIForm_Load();
}
