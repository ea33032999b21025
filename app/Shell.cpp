/*
 * Answers the requests that lower layers make through ShellRequests by forwarding each to the app
 * layer's frame, page-tab, start-up, entry and window routines. DiaryShell overrides each request
 * with a one-line hand-off, and InstallShell gives a single instance of it to
 * InstallShellRequests.
 */
#include "app/Shell.h"

#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "daytexts/Form71.h"
#include "diary/EntryFiles.h"
#include "diary/EntryList.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/Form3.h"

namespace {

class DiaryShell final : public ShellRequests {
public:
    FrameWindow& createFrame() override { return mdiForm1(); }
    bool selectPageTab(int tab) override { return SelectMenuTab(tab); }
    // A reload replaces what the page shows: what is typed meanwhile waits for it.
    void settingsSaved() override
    {
        // The hold covers both steps: the diary tab is selected, then everything is reloaded.
        const UserInputHold hold;
        SelectMenuTab(PageTabDiary);
        StartApplication();
    }
    bool reloadAfter(const QString& done) override
    {
        const UserInputHold hold;
        return ReloadAfter(done);
    }
    bool saveOpenEntry() override { return SaveDiaryEntry(); }
    void diaryFileRebuilt() override { EmptyEntryList(); }
    void birthdayRead(const QString& birthday) override { form71().Label4->setText(birthday); }
    void settingsClosed() override
    {
        HideWindow(form2());
        ShowWindowMaximised(form3());
    }
    void hideWorkWindows() override { HideWorkForms(); }
    void quitProgram() override { MDIForm1_MDIForm_Unload(); }
    void showPageNotice(const QString& text) override
    {
        // The diary page's notice label stays shown above the page until hidePageNotice hides it.
        QLabel* notice = form1().コメント表示;
        notice->setText(text);
        notice->show();
        notice->raise();
    }
    void hidePageNotice() override { form1().コメント表示->hide(); }
};

}  // namespace

void InstallShell()
{
    // A function-local static, so the pointer handed on stays valid for the whole run.
    static DiaryShell shell;
    InstallShellRequests(&shell);
}
