#include "app/AppStart.h"

#include "app/MDIForm1.h"
#include "app/Shell.h"
#include "core/Form72.h"
#include "diary/EntryFileRepair.h"
#include "platform/QtSetup.h"

void InitTowaResources();

std::optional<int> StartDiaryProcess()
{
    StartFindingEntryFolderRepairs();
    InitTowaResources();
    StartDecodingSplashPicture();
    InstallFontSubstitutions();
    InstallQtTranslations();
    InstallShell();
    return MDIForm1_MDIForm_Load();
}
