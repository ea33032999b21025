#include "core/SettingsTable.h"

#include <QFileInfo>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "core/TextRoutines.h"
#include "platform/Controls.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

struct RowText {
    const char* category;
    const char* element;
    const char* item;
    const char* hint;
    const char* defaultValue;
};

const RowText kRows[18] = {
    {"項目", "要素", "項目", "備考", "設定値"},
    {"カレンダー", "文字大きさ", "当月", "入力してください", "15"},
    {"カレンダー", "文字大きさ", "前月、来月", "入力してください", "9"},
    {"カレンダー", "文字色", "日曜", "パレットから選択", "255"},
    {"カレンダー", "文字色", "土曜", "パレットから選択", "16711680"},
    {"カレンダー", "文字色", "平日", "パレットから選択", "0"},
    {"カレンダー", "背景色", "日曜日", "パレットから選択", "13093375"},
    {"カレンダー", "背景色", "土曜日", "パレットから選択", "15980231"},
    {"カレンダー", "背景色", "平日", "パレットから選択", "15527148"},
    {"カレンダーの設定", "カレンダーの表示期間", "開始年月日", "年月を入力してください", ""},
    {"カレンダーの設定", "カレンダーの表示期間", "終了年月日", "自動計算 開始年の10年後", ""},
    {"カレンダーの設定", "曜日表示", "日本語/英語", "選択してください", "1"},
    {"日記の設定", "見出文字色", "見出文字色", "パレットから選択", "255"},
    {"日記の設定", "見出文字大きさ", "見出文字大きさ", "入力してください", "14"},
    {"日記の設定", "背景色", "背景色", "パレットから選択", "16777215"},
    {"日記の設定", "文字色", "標準文字色", "パレットから選択", "0"},
    {"日記の設定", "文字大きさ", "標準文字大きさ", "入力してください", "11"},
    {"ユーザーの誕生日", "基数", "基数", "年月日を入力してください", ""},
};

const QString kSavePlace = QStringLiteral("Sub ユーザー設定保存 :  1557   ");

FlexGrid& grid() { return *form70().VSFlexGrid1; }

// Settings row r as the file stores it: the value and its default.
UserSettingRecord gridRecord(int r) { return {grid().text(r, kColStored), grid().text(r, kColDefault)}; }

void writeGridToFile(QString& rememberedStart)
{
    OpenUserSettingsFile();
    for (int r = 1; r <= 17; ++r) {
        const UserSettingRecord rec = gridRecord(r);
        WriteRecord(r, rec);
        if (r == 9) rememberedStart = rec.Value;
    }
    CloseSlot(UserSettingSlot);
}

}  // namespace

void CompleteSettingsFileUpTo(int last)
{
    for (int r = gUserSettingRecCount + 1; r <= last; ++r)
        WriteRecord(r, gridRecord(r));
    gUserSettingRecCount = qMax(gUserSettingRecCount, last);
}

namespace {

// The period a start falls back on when the stored one cannot be used: the
// years the diary record file is laid out for, which every period change
// rebuilds, so that the days keep their photos; else the first run's.
int fallbackPeriodStartYear()
{
    const auto laidOut = DiaryRecordFileFirstYear();
    if (laidOut && IsPeriodStartYear(*laidOut)) return *laidOut;
    return gRunToday.isValid() ? gRunToday.year() : Now().date().year();
}

QString periodStartText(int year) { return DateText(QDate(year, 1, 1)); }
QString periodEndText(int startYear) { return DateText(QDate(startYear + 10, 12, 31)); }

void firstRunDefaults()
{
    for (int r = 1; r <= 17; ++r) {
        grid().setText(r, kColStored, gSettingTable(6, r));
        grid().setText(r, kColDefault, gSettingTable(6, r));
    }
    // Today's year on a real first run; the layout of a diary record file
    // that outlived its settings file otherwise.
    const int y = fallbackPeriodStartYear();
    for (int c : {kColShown, kColStored, kColDefault}) {
        grid().setText(9, c, periodStartText(y));
        grid().setText(10, c, periodEndText(y));
    }
    grid().setText(17, kColStored, QString());
    grid().setText(17, kColDefault, QString());
    for (int r = 1; r <= 17; ++r)
        WriteRecord(r, gridRecord(r));
}

QString rowName(int r)
{
    const QString element = gSettingTable(2, r), item = gSettingTable(3, r);
    QString name = gSettingTable(1, r) + QLatin1Char(' ') + element;
    if (item != element) name += QLatin1Char(' ') + item;
    return name;
}

// Colour and language rows only ever hold what the program wrote there
// (the colour dialog, "1" or "2", a default): anything else is damage.
bool isValidChoice(int r, const QString& value)
{
    switch (SettingKindOf(gSettingTable(5, r), gSettingTable(2, r))) {
    case SettingKind::TextColour:
    case SettingKind::BackColour: return SettingColourNumber(value).has_value();
    case SettingKind::Language: return value == QLatin1String("1") || value == QLatin1String("2");
    default: return true;
    }
}

// One column (stored or default) of the period rows: a start that is no
// usable date takes the fallback year, and the end always follows the start.
// True when something was replaced.
bool repairPeriod(int col, int fallbackYear)
{
    const auto start = ParseDateText(grid().text(9, col));
    const bool startUsable = start && IsPeriodStartYear(start->year());
    const int year = startUsable ? start->year() : fallbackYear;
    if (!startUsable) grid().setText(9, col, periodStartText(year));
    const auto end = ParseDateText(grid().text(10, col));
    const bool endFollows = end && *end == QDate(year + 10, 12, 31);
    if (!endFollows) grid().setText(10, col, periodEndText(year));
    return !startUsable || !endFollows;
}

// Reads rows 1..17 from the file. Rows the file lacks, and values that no
// edit could have stored, are taken from the defaults in memory only: the
// file keeps its bytes until the user saves. Returns what was wrong.
QStringList loadFromFile()
{
    const int fallbackYear = fallbackPeriodStartYear();
    QStringList problems;
    const int present = qMin(gUserSettingRecCount, 17);
    if (present < 17)
        problems << QStringLiteral("ファイルが途中で切れています（17件のうち%1件しか読めません）。").arg(present);
    QStringList badRows;
    for (int r = 1; r <= 17; ++r) {
        grid().setText(r, kColRowNo, QString::number(r));
        UserSettingRecord rec;
        // A missing period is settled with the rest of the period below.
        if (r <= present) ReadRecord(r, rec);
        else if (r != 9 && r != 10 && r != 17) rec.Value = rec.DefaultValue = gSettingTable(6, r);
        QString value = TrimFixedString(rec.Value), def = TrimFixedString(rec.DefaultValue);
        if (!isValidChoice(r, value) || !isValidChoice(r, def)) badRows << rowName(r);
        if (!isValidChoice(r, value)) value = gSettingTable(6, r);
        if (!isValidChoice(r, def)) def = gSettingTable(6, r);
        grid().setText(r, kColStored, value);
        grid().setText(r, kColDefault, def);
    }
    if (!badRows.isEmpty())
        problems << QStringLiteral("次の項目の値が正しくありません：") + badRows.join(QStringLiteral("、"));
    repairPeriod(kColDefault, fallbackYear);
    if (repairPeriod(kColStored, fallbackYear)) {
        if (present >= 10) problems << QStringLiteral("表示期間（開始年月日と終了年月日）の値が正しくありません。");
        problems << QStringLiteral("表示期間は %1 から %2 までで起動します。")
                        .arg(grid().text(9, kColStored), grid().text(10, kColStored));
    }
    return problems;
}

void tellDamagedSettingsFile(const QStringList& problems)
{
    QStringList lines{QStringLiteral("ユーザー設定のファイルが壊れています。"),
                      QStringLiteral("ファイル： ") + RecordFilePath(QStringLiteral("ユーザー設定.dat"))};
    lines << problems;
    lines << QStringLiteral("読めなかった項目は初期値を使って起動します。ファイルはまだ書き換えていません。")
          << QStringLiteral("ユーザー設定の画面で保存すると、この内容でファイルを書き直します。");
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Exclamation);
}

}  // namespace

bool IsPeriodStartYear(int year)
{
    // The end, ten years on, must still be a date of four digits.
    return year >= 1 && year + 10 <= 9999;
}

std::optional<int> SettingColourNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || t.isEmpty() || !t[0].isDigit() || n > 0xFFFFFF) return std::nullopt;
    return n;
}

double SettingFontSize(int row)
{
    const double size = LeadingNumber(gSettingValues[row]);
    if (size >= 1 && size <= kMaxSettingFontSize) return size;
    return row >= 1 && row <= 17 ? LeadingNumber(QString::fromUtf8(kRows[row].defaultValue)) : 11;
}

QString SettingDateText(const QString& text)
{
    const auto d = ParseDateText(text);
    return d ? DateText(*d) : text;
}

QString SettingNumberText(const QString& text)
{
    return QString::number(LeadingNumber(text), 'g', 15);
}

SettingKind SettingKindOf(const QString& hint, const QString& element)
{
    if (hint == QStringLiteral("入力してください")) return SettingKind::Number;
    if (hint == QStringLiteral("年月を入力してください")) return SettingKind::PeriodStart;
    if (hint == QStringLiteral("自動計算 開始年の10年後")) return SettingKind::PeriodEnd;
    if (hint == QStringLiteral("年月日を入力してください")) return SettingKind::Birthday;
    if (hint == QStringLiteral("選択してください")) return SettingKind::Language;
    if (hint == QStringLiteral("パレットから選択")) {
        if (element == QStringLiteral("文字色") || element == QStringLiteral("見出文字色")) return SettingKind::TextColour;
        if (element == QStringLiteral("背景色")) return SettingKind::BackColour;
    }
    return SettingKind::Other;
}

void FillSettingTable()
{
    gSettingTable.clear();
    for (int r = 0; r <= 17; ++r) {
        gSettingTable.set({1, r}, QString::fromUtf8(kRows[r].category));
        gSettingTable.set({2, r}, QString::fromUtf8(kRows[r].element));
        gSettingTable.set({3, r}, QString::fromUtf8(kRows[r].item));
        gSettingTable.set({5, r}, QString::fromUtf8(kRows[r].hint));
        gSettingTable.set({6, r}, QString::fromUtf8(kRows[r].defaultValue));
    }
}

void SetupUserSettingsGrid()
{
    FlexGrid& g = grid();
    g.setRows(18);
    g.setCols(8);
    // The header row and the row numbers stay in view and out of editing.
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setCellFontSize({0, 0, 17, 7}, 9);
    const int header = 94 + 71 * 256 + 53 * 65536;
    const int white = NumberFromColor(PaletteColor(15));
    g.setCellBackColor({0, 0, 0, 7}, header);
    g.setCellBackColor({0, 0, 17, 0}, header);
    g.setCellBackColor({1, kColShown, 17, kColShown}, white);
    g.setCellForeColor({0, 0, 0, 7}, white);
    g.setCellForeColor({0, 0, 17, 0}, white);
    for (int r = 0; r <= 17; ++r)
        for (int c : {1, 2, 3, 5}) g.setText(r, c, gSettingTable(c, r));
    g.setText(0, kColShown, QStringLiteral("設定値"));
    g.setText(0, kColStored, QStringLiteral("設定値"));
    g.setText(0, kColDefault, QStringLiteral("デフォルト"));
    g.setEditable(true);
    g.autoSizeCols(1, 7, 50);
    const int widths[] = {500, 1800, 2100, 2100, 1800, 2500};
    for (int c = 0; c <= 5; ++c) g.setColWidth(c, widths[c]);
    for (int c = 0; c <= 7; ++c) g.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    g.setColAlignment(kColHint, Qt::AlignLeft | Qt::AlignVCenter);
    g.setCellAlignment({0, 1, 0, 7}, Qt::AlignCenter);
    g.setAllRowHeights(410);
    g.setRowHeight(0, 400);
    g.setColHidden(kColStored, true);
    g.setColHidden(kColDefault, true);
    g.resize(TwipsToPx(13500), g.height());
}

void RenderSettingValue(int r)
{
    FlexGrid& g = grid();
    const QString stored = g.text(r, kColStored);
    switch (SettingKindOf(g.text(r, kColHint), g.text(r, kColElement))) {
    case SettingKind::Number: g.setText(r, kColShown, SettingNumberText(stored)); break;
    case SettingKind::PeriodStart:
    case SettingKind::PeriodEnd:
    case SettingKind::Birthday: g.setText(r, kColShown, SettingDateText(stored)); break;
    case SettingKind::TextColour:
        g.setText(r, kColShown, QStringLiteral("文字色"));
        g.setCellForeColor({r, kColShown, r, kColShown}, SettingColourNumber(stored).value_or(0));
        break;
    case SettingKind::BackColour:
        g.setCellBackColor({r, kColShown, r, kColShown}, SettingColourNumber(stored).value_or(0));
        break;
    case SettingKind::Language: {
        const double v = LeadingNumber(stored);
        if (v == 1) g.setText(r, kColShown, QStringLiteral("日本語"));
        if (v == 2) g.setText(r, kColShown, QStringLiteral("英語"));
        break;
    }
    case SettingKind::Other: break;
    }
}

void LoadSettingsGrid()
{
    FillSettingTable();
    SetupUserSettingsGrid();
    const qint64 size = QFileInfo(RecordFilePath(QStringLiteral("ユーザー設定.dat"))).size();
    OpenUserSettingsFile();
    QStringList problems;
    // Only a file with nothing in it is a first run; any other gets no write here.
    if (size == 0)
        firstRunDefaults();
    else
        problems = loadFromFile();
    CloseSlot(UserSettingSlot);
    FlexGrid& g = grid();
    for (int r = 1; r < 17; ++r) {
        if (g.text(r, kColItem) == QStringLiteral("開始年月日")) {
            g.setCellBackColor({r + 1, kColShown, r + 1, kColShown}, 245 + 245 * 256 + 245 * 65536);
            break;
        }
    }
    for (int r = 1; r <= 17; ++r) RenderSettingValue(r);
    for (int r = 1; r <= 17; ++r) gSettingValues[r] = g.text(r, kColStored);
    gSettingsLinks.showBirthday(gSettingValues[17]);
    if (!problems.isEmpty()) tellDamagedSettingsFile(problems);
}

namespace {

bool periodStartChanged(const QString& start)
{
    return SettingDateText(start).trimmed() != SettingDateText(gPeriodStart).trimmed();
}

QString periodText(int startYear)
{
    return periodStartText(startYear) + QStringLiteral(" – ") + periodEndText(startYear);
}

// The lines of the save's question. A new display period is shown as it
// will be stored, so that a mistyped year is seen, with the days whose
// photos it would leave out of the diary for good.
QStringList saveQuestionLines(int& photoDaysLost)
{
    photoDaysLost = 0;
    const QString question = QStringLiteral("ユーザー設定データを保存しますか？");
    const QString start = grid().text(9, kColStored);
    const auto newStart = ParseDateText(start);
    const auto oldStart = ParseDateText(gPeriodStart.trimmed());
    if (!periodStartChanged(start) || !newStart || !oldStart) return {question};
    const int year = newStart->year();
    photoDaysLost = PhotoDaysOutsideYears(year, year + 10);
    QStringList lines{QStringLiteral("表示期間を変更します。"),
                      QStringLiteral("変更前： ") + periodText(oldStart->year()),
                      QStringLiteral("変更後： ") + periodText(year)};
    if (photoDaysLost > 0)
        lines << QStringLiteral("変更後の表示期間に入らない %1 日分の写真が日記から外れます。").arg(photoDaysLost)
              << QStringLiteral("表示期間を元に戻しても、外れた写真は日記に戻りません。");
    lines << question;
    return lines;
}

// Asks whether to save; No is the default when photos would be left out.
bool askToSave()
{
    int photoDaysLost = 0;
    QStringList lines;
    try {
        lines = saveQuestionLines(photoDaysLost);
    } catch (const FileRoutineError& e) {
        ShowSubroutineError(kSavePlace, e.error);
        return false;
    }
    int style = Msg::YesNo | Msg::Question;
    if (photoDaysLost > 0) style |= Msg::DefaultButton2;
    gMsgAnswer = MsgBox(ComposeMessage(lines), style);
    return gMsgAnswer == Msg::Yes;
}

}  // namespace

bool ユーザー設定保存()
{
    if (!askToSave()) return false;
    // The reload replaces the open entry: it is written before anything else,
    // and when it cannot be, the settings are neither written nor reloaded.
    if (!gSettingsLinks.saveOpenEntry()) return false;
    bool written = false;
    try {
        QString start;
        writeGridToFile(start);
        written = true;
        if (periodStartChanged(start)) {
            Form70& w = form70();
            w.コメント表示->setText(QStringLiteral("表示期間が変更になったのでDBを再構築します。"));
            w.コメント表示->show();
            DoEvents();
            RebuildDiaryRecordFile();
            gSettingsLinks.emptyEntryList();
            WaitSeconds(0.2);
            w.コメント表示->hide();
        }
        gSettingsChangeCount = 0;
        gShell.selectMenuTab(1);
        gShell.startApplication();
    } catch (const FileRoutineError& e) {
        ShowSubroutineError(kSavePlace, e.error);
    } catch (const std::exception& e) {
        ShowSubroutineError(kSavePlace, {5, QString::fromUtf8(e.what())});
    }
    return written;
}
