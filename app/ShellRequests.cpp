/*
 * Points the request tables gShell and gSettingsLinks, the frame factory and the page-notice hook
 * at the app layer's routines, so lower layers reach the shell only through them. It must run
 * before any of these is called.
 */
#include "app/ShellRequests.h"

#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/SettingsTable.h"
#include "core/ShellRequests.h"
#include "daytexts/Form71.h"
#include "diary/EntryFiles.h"
#include "diary/EntryOverview.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/Form3.h"

void InstallShellRequests()
{
    gShell.selectMenuTab = SelectMenuTab;
    gShell.startApplication = StartApplication;
    gShell.reloadAfter = ReloadAfter;
    gShell.hideWorkForms = HideWorkForms;
    gShell.unloadAll = MDIForm1_MDIForm_Unload;
    // The frame is built on this first call, through mdiForm1.
    gCreateFrame = []() -> FrameWindow& { return mdiForm1(); };

    gSettingsLinks.saveOpenEntry = [] { return SaveDiaryEntry(); };
    gSettingsLinks.emptyEntryList = EmptyEntryOverview;
    gSettingsLinks.showBirthday = [](const QString& birthday) { form71().Label4->setText(birthday); };
    gSettingsLinks.leaveSettings = [] {
        HideWindow(form2());
        ShowWindowMaximised(form3());
    };
    gDiaryPageNotice = [] { return form1().コメント表示; };
}
