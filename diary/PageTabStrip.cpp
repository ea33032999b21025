/*
 * Draws the diary page's five page tabs. SetPageTabLook sets one tab's back colour, caption colour
 * and boldness. SetupPageTabs captions the first three tabs and selects PageTabDiary.
 * ShowMenuTabHint shows a tab's help line and recolours every caption against gCurrentPage.
 */
#include "diary/PageTabStrip.h"

#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "diary/Form1.h"
#include "platform/Controls.h"

namespace {

const QColor kSelectedBack(169, 28, 8);
const QColor kUnselectedBack(208, 208, 208);

}  // namespace

void SetPageTabLook(Form1& f, int t, bool selected)
{
    SetBackColor(f.Picture1[t], selected ? kSelectedBack : kUnselectedBack);
    SetForeColor(f.Label1[t], selected ? QColor(255, 255, 255) : PaletteColor(0));
    QFont font = f.Label1[t]->font();
    font.setBold(selected);
    f.Label1[t]->setFont(font);
}

void SetupPageTabs(Form1& f)
{
    const char* captions[] = {"日記/暦", "過去の日記", "環月数秘"};
    for (int t = 1; t <= 5; ++t) {
        if (t <= 3) f.Label1[t]->setText(QString::fromUtf8(captions[t - 1]));
        SetPageTabLook(f, t, t == PageTabDiary);
    }
    // This runs after the loop, so tabs 2 to 5 end with this grey caption whatever colour
    // SetPageTabLook gave them.
    for (int t = 2; t <= 5; ++t) SetForeColor(f.Label1[t], QColor(64, 64, 64));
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
    // Resetting all five first drops the hover colour of a tab the pointer left; a t of -1 gets
    // only this and an empty help line.
    for (int i = 1; i <= 5; ++i) SetForeColor(f.Label1[i], PaletteColor(i == gCurrentPage ? 15 : 0));
    if (t != -1 && t != gCurrentPage) SetForeColor(f.Label1[t], PaletteColor(9));
}
