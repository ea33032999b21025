#include "core/PageTabs.h"

#include "core/AppWindows.h"
#include "core/Form72.h"
#include "core/MDIForm1.h"
#include "core/Messages.h"
#include "core/ShellOpen.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "daytexts/Form71.h"
#include "daytexts/Numerology.h"
#include "diary/EntryFiles.h"
#include "diary/EntryOverview.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/QuickButtons.h"
#include "platform/Twips.h"

namespace {

const QColor kSelectedBack(169, 28, 8);
const QColor kUnselectedBack(208, 208, 208);

void setTabLook(Form1& f, int t, bool selected)
{
    SetBackColor(f.Picture1[t], selected ? kSelectedBack : kUnselectedBack);
    SetForeColor(f.Label1[t], selected ? QColor(255, 255, 255) : PaletteColor(0));
    QFont font = f.Label1[t]->font();
    font.setBold(selected);
    f.Label1[t]->setFont(font);
}

void showEntryList()
{
    Form72& splash = form72();
    splash.コメント表示->setText(QStringLiteral("表示期間全ての日記を読み込みます。表示まで少しお待ちください。"));
    splash.コメント表示->show();
    HideWindow(form1());
    DoEvents();
    FillEntryOverview();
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

void SetupPageTabs(Form1& f)
{
    const char* captions[] = {"日記/暦", "過去の日記", "環月数秘"};
    for (int t = 1; t <= 5; ++t) {
        if (t <= 3) f.Label1[t]->setText(QString::fromUtf8(captions[t - 1]));
        setTabLook(f, t, t == PageTabDiary);
    }
    for (int t = 2; t <= 5; ++t) SetForeColor(f.Label1[t], QColor(64, 64, 64));
}

bool SelectMenuTab(int t)
{
    if (t < 1 || t > 5) return false;
    Form1& f = form1();
    const int before = gCurrentPage;
    const bool beforeIsTab = before >= 1 && before <= 5;
    if (beforeIsTab) setTabLook(f, before, false);
    setTabLook(f, t, true);
    gCurrentPage = t;
    if (!SaveDiaryEntry()) {
        // The entry could not be written: the page stays as it was.
        setTabLook(f, t, false);
        if (beforeIsTab) setTabLook(f, before, true);
        gCurrentPage = before;
        return false;
    }
    switch (t) {
    case PageTabEntryList: showEntryList(); break;
    case PageTabNumerology: OpenNumerologyWindow(); break;
    case PageTabQuickLink1:
    case PageTabQuickLink2: openWebPage(t - 3); break;
    default: break;
    }
    return true;
}

void ShowMenuTabHint(int t)
{
    Form1& f = form1();
    QString text;
    switch (t) {
    case 1: text = QStringLiteral("暦と日記を表示します。クリックした日付の日記が表示され、書込が出来ます。"); break;
    case 2: text = QStringLiteral("書込済の日記をすべて表示します。　縦が月日で横が年になります。検索も可能です。"); break;
    case 3: text = QStringLiteral("誕生日から環月数秘の値と意味を表示します。"); break;
    case 4:
    case 5:
        text = QStringLiteral("登録されている　") + RemoveLineBreaks(f.Label1[t]->text()) +
               QStringLiteral(" のURLを起動します。URLは各種設定から変更可能です。");
        break;
    default: break;
    }
    ShowMouseHelp(text);
    for (int i = 1; i <= 5; ++i) SetForeColor(f.Label1[i], PaletteColor(i == gCurrentPage ? 15 : 0));
    if (t != -1 && t != gCurrentPage) SetForeColor(f.Label1[t], PaletteColor(9));
}
