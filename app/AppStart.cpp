#include "app/AppStart.h"

#include "app/MDIForm1.h"
#include "app/ShellRequests.h"
#include "platform/QtSetup.h"

void InitTowaResources();

std::optional<int> StartDiaryProcess()
{
    InitTowaResources();
    InstallFontSubstitutions();
    InstallQtTranslations();
    InstallShellRequests();
    return MDIForm1_MDIForm_Load();
}
