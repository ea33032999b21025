#include "app/PageTabs.h"

#include "core/AppWindows.h"
#include "core/Form72.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/ShellOpen.h"
#include "daytexts/Form71.h"
#include "daytexts/Numerology.h"
#include "diary/EntryFiles.h"
#include "diary/EntryList.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "diary/MemoPanel.h"
#include "diary/PageTabStrip.h"
#include "maintenance/QuickButtons.h"
#include "platform/Twips.h"

namespace {

void showEntryList()
{
    Form72& splash = form72();
    splash.コメント表示->setText(QStringLiteral("表示期間全ての日記を読み込みます。表示まで少しお待ちください。"));
    splash.コメント表示->show();
    HideWindow(form1());
    DoEvents();
    FillEntryList();
    ShowWindowMaximised(form2());
    DoEvents();
    splash.コメント表示->hide();
}

void openWebPage(int k)
{
    Form1& f = form1();
    f.コメント表示->setText(gQuickButton(k, 1) + QStringLiteral(" を起動します。"));
    f.コメント表示->show();
    f.コメント表示->raise();
    DoEvents();
    // Only a web address is handed on; a failure to open is not reported.
    OpenWebAddress(gQuickButton(k, 2), true);
    WaitSeconds(3);
    f.コメント表示->hide();
    SelectMenuTab(PageTabDiary);
}

}  // namespace

bool SelectMenuTab(int t)
{
    if (t < 1 || t > 5) return false;
    Form1& f = form1();
    const int before = gCurrentPage;
    const bool beforeIsTab = before >= 1 && before <= 5;
    if (beforeIsTab) SetPageTabLook(f, before, false);
    SetPageTabLook(f, t, true);
    gCurrentPage = t;
    if (!StoreOpenMemo(false) || !SaveDiaryEntry()) {
        // The memo or the entry could not be written: the page stays as it was.
        SetPageTabLook(f, t, false);
        if (beforeIsTab) SetPageTabLook(f, before, true);
        gCurrentPage = before;
        return false;
    }
    switch (t) {
    case PageTabEntryList: showEntryList(); break;
    case PageTabNumerology:
        OpenNumerologyWindow();
        // Refused for want of a birthday: the diary page stays in front, and its tab selected.
        if (!IsWindowShown(form71())) SelectMenuTab(PageTabDiary);
        break;
    case PageTabQuickLink1:
    case PageTabQuickLink2: openWebPage(t - 3); break;
    default: break;
    }
    return true;
}
