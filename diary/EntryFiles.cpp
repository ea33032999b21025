#include "diary/EntryFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RunState.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "daytexts/Anniversaries.h"
#include "daytexts/TextTables.h"
#include "diary/Calendar.h"
#include "diary/EntryList.h"
#include "diary/Form1.h"
#include "diary/Form6.h"
#include "platform/DateText.h"
#include "platform/FileCommit.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

bool gSaveRunning = false;

// What a save writes, taken at once before anything can pause.
struct EntrySnapshot {
    QDate date;
    QByteArray rtf;
    QByteArray plainText;
};

// The entry file last loaded into the editor, as it was then: a second load
// of the same unchanged file into the unchanged editor (the start-up loads
// today's entry twice) would show the same and is left out.
struct LoadedEntry {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    int revision = -1;
    int caret = -1, anchor = -1, scroll = -1;
};
RunStatePart<LoadedEntry> gLoadedEntryState;
LoadedEntry& gLoadedEntry = gLoadedEntryState.value;

LoadedEntry entryStateOf(const QString& path, const RichTextBox& editor)
{
    const QFileInfo file(path);
    const QTextCursor cursor = editor.textCursor();
    return {path,          file.lastModified(), file.size(), editor.document()->revision(), cursor.position(),
            cursor.anchor(), editor.verticalScrollBar()->value()};
}

bool editorHoldsUnchanged(const QString& path, const RichTextBox& editor)
{
    const LoadedEntry now = entryStateOf(path, editor);
    const LoadedEntry& was = gLoadedEntry;
    return !was.path.isEmpty() && now.path == was.path && now.modified == was.modified && now.size == was.size &&
           now.revision == was.revision && now.caret == was.caret && now.anchor == was.anchor &&
           now.scroll == was.scroll && !IsWindowShown(form6());
}

int HalfPoints(double points)
{
    return static_cast<int>(std::lround(points * 2));
}

enum class Written { Stored, NotStored, LeaveUnsaved };

QString reasonOf(const CommitResult& failed)
{
    return FileErrorReason(failed.failure.reason, failed.failure.code);
}

QStringList notSavedLines(const CommitResult& failed)
{
    return {QStringLiteral("日記を保存できませんでした。"), failed.failedPath, reasonOf(failed), SaveAgainAdvice()};
}

// The rich text holds the entry, only its plain-text copy is behind.
void tellPlainTextBehind(const CommitResult& failed)
{
    MsgBox(ComposeMessage({QStringLiteral("日記は保存しましたが、文字だけを写したファイル（.txt）を保存できませんでした。"),
                           failed.failedPath, reasonOf(failed),
                           QStringLiteral("このファイルは次の起動時に日記から作り直します。")}),
           Msg::Exclamation);
}

// The pair goes in place together: a failure leaves both files as they were.
// When quitting, the failure box asks whether to end without saving.
Written WriteEntryFiles(const EntrySnapshot& entry, bool quitting)
{
    const int y = entry.date.year(), m = entry.date.month(), d = entry.date.day();
    const QString rtfPath = DayEntryFilePath(y, m, d, QStringLiteral(".rtf"));
    MakeFolderTree(FolderPartOf(rtfPath));
    const CommitResult written =
        CommitFiles({{rtfPath, entry.rtf}, {DayEntryFilePath(y, m, d, QStringLiteral(".txt")), entry.plainText}});
    if (written) return Written::Stored;
    if (written.keptNew.contains(rtfPath)) {
        tellPlainTextBehind(written);
        return Written::Stored;
    }
    QStringList lines = notSavedLines(written);
    if (!quitting) {
        MsgBox(ComposeMessage(lines), Msg::Exclamation);
        return Written::NotStored;
    }
    lines << QStringLiteral("保存しないで終了しますか？");
    gMsgAnswer = MsgBox(ComposeMessage(lines), Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    return gMsgAnswer == Msg::Yes ? Written::LeaveUnsaved : Written::NotStored;
}

void MarkEntrySaved(const QDate& date)
{
    const QString dateText = FormatDate(date, "yyyy/MM/dd");
    gDayIndex.set({date.year(), date.month(), date.day(), DayKindEntryFile}, 1);
    RefreshCalendarDay(dateText);
}

void BlinkSaveNotice()
{
    QLineEdit* notice = form1().Text4;
    notice->move(notice->x(), TwipsToPx(3200));
    HideWindow(form6());
    constexpr double steps[] = {0.2, 0.2, 0.2, 0.2, 0.4};
    bool shown = true;
    for (double seconds : steps) {
        notice->setVisible(shown);
        WaitSeconds(seconds, WaitMode::HoldUserInput);
        shown = !shown;
    }
    notice->hide();
    WaitSeconds(0.2, WaitMode::HoldUserInput);
}

}  // namespace

void ShowUnreadableDayFile(const QString& unread, const QString& kept, const QString& path, const QString& reason)
{
    MsgBox(ComposeMessage({QStringLiteral("この日の%1を読み込めませんでした。").arg(unread), path, reason,
                           QStringLiteral("ファイルはそのまま残してあります。"
                                          "このファイルを守るため、この日の%1には書き込めないようにしています。")
                               .arg(kept)}),
           Msg::Exclamation);
}

namespace {

// An entry past the reader's bounds (distinct formats, lines, length) opens
// as its text only; unless the user saves, the file stays as it is.
const QString kPartShownLine =
    QStringLiteral("表示しているのは先頭の部分だけです。表示していない部分も、保存するときにはそのまま書き込まれます。");

void ShowTextOnlyEntry(const QString& path, bool partShown)
{
    QStringList lines = {QStringLiteral("この日の日記ファイルは書式や文字の量が多すぎるため、文字だけを表示しています。"), path};
    if (partShown) lines << kPartShownLine;
    lines << QStringLiteral("書き換えて保存すると、このファイルの書式（フォント・文字の大きさ・色・太字）はなくなります。"
                            "書き換えなければ、ファイルはそのまま残ります。");
    MsgBox(ComposeMessage(lines), Msg::Information);
}

// The format typing uses in an empty editor: the standard colour and size
// and the font box's font.
void SetStandardTypingFormat(Form1& f)
{
    const QString font = f.Combo1 && !f.Combo1->currentText().isEmpty()
                             ? f.Combo1->currentText()
                             : f.RichTextBox1->document()->defaultFont().family();
    f.RichTextBox1->setDefaultFormat(font, SettingFontSize(SettingRow::EntryTextSize), SettingColour(SettingRow::EntryTextColour));
}

void ShowNoEntry(Form1& f, bool overlays)
{
    f.RichTextBox1->clear();
    for (int i = 1; i <= 2; ++i) f.Text3[i]->setVisible(overlays);
}

}  // namespace

void ShowTextOnlyPaste(bool partShown)
{
    QStringList lines = {QStringLiteral("貼り付けた文章の量が多いため、この日の日記は文字だけを表示しています。")};
    if (partShown) lines << kPartShownLine;
    lines << QStringLiteral("このまま保存すると、この日の日記の書式（フォント・文字の大きさ・色・太字）はなくなります。");
    MsgBox(ComposeMessage(lines), Msg::Information);
}

bool EntrySaveInProgress()
{
    return gSaveRunning;
}

bool EntryIsModified()
{
    return gEntryChangeCount >= 0;
}

void SetEntryChangeCount(int count)
{
    gEntryChangeCount = count;
    form1().Label11->setText(QStringLiteral("Ed=%1 Pt=%2").arg(count).arg(gSelectedCell));
}

std::optional<QDate> OpenEntryDate()
{
    const Form1& f = form1();
    return ParseDateText(f.Label9[1]->text() + f.Label9[2]->text());
}

void ApplyHeadingLineStyle()
{
    RichTextBox* editor = form1().RichTextBox1;
    const QTextDocument* doc = editor->document();
    if (doc->isEmpty() || doc->blockCount() < 2) return;
    const QTextBlock first = doc->firstBlock();
    // 1-based position of the first line's CR: the line's length + 1.
    const int p = first.length();
    if (p <= 2) return;
    const double titleSize = SettingFontSize(SettingRow::TitleSize);
    const RtfRunFormat mark = ResolveRunFormat(ParagraphMarkFormat(first), *doc);
    if (mark.halfPoints == HalfPoints(titleSize)) return;
    const int colour = SettingColour(SettingRow::TitleColour);
    // The text and its break are styled apart: a format set across the break
    // would carry the title size into the next line typed.
    editor->select(0, p - 1);
    editor->setSelColor(colour);
    editor->setSelFontSize(titleSize);
    RtfRunFormat titleMark = mark;
    titleMark.colour = colour;
    titleMark.halfPoints = HalfPoints(titleSize);
    SetParagraphMarkFormat(first, CharFormatOf(titleMark));
}

namespace {

bool saveOpenEntry(bool quitting)
{
    if (gSaveRunning) return false;
    if (!EntryIsModified()) return true;
    const RunningFlag saving(gSaveRunning);
    ApplyHeadingLineStyle();
    Form1& f = form1();
    if (f.RichTextBox1->text().isEmpty()) return true;
    const std::optional<QDate> date = OpenEntryDate();
    if (!date) return false;
    const EntrySnapshot entry{*date, f.RichTextBox1->rtf(), f.RichTextBox1->plainTextCp932()};
    gShownDate.DateText = FormatDate(entry.date, "yyyy/MM/dd");
    gShownDate.Year = entry.date.year();
    gShownDate.Month = entry.date.month();
    gShownDate.Day = entry.date.day();
    switch (WriteEntryFiles(entry, quitting)) {
    case Written::NotStored: return false;
    case Written::LeaveUnsaved:
        // The user chose to end without it: nothing later saves it either.
        SetEntryChangeCount(-1);
        return true;
    case Written::Stored: break;
    }
    MarkEntrySaved(entry.date);
    SetEntryChangeCount(-1);
    BlinkSaveNotice();
    FillEntryList();
    RefreshEntryListCell(FormatDate(entry.date, "yyyy/MM/dd"));
    return true;
}

}  // namespace

bool SaveDiaryEntry()
{
    return saveOpenEntry(false);
}

bool SaveDiaryEntryBeforeQuit()
{
    return saveOpenEntry(true);
}

void LoadShownDayEntryFile()
{
    Form1& f = form1();
    const std::optional<QDate> day = ParseDateText(gShownDate.DateText);
    const QString path = day ? DayEntryFilePath(gShownDate.Year, day->month(), day->day()) : QString();
    const bool present = !path.isEmpty() && FileIsPresent(path);
    const bool same = present && editorHoldsUnchanged(path, *f.RichTextBox1);
    gLoadedEntry = {};
    // Typing in an empty editor, and an entry read as its text only, take
    // the standard typing format.
    if (!same) SetStandardTypingFormat(f);
    f.RichTextBox1->setReadOnly(false);
    if (!present) {
        ShowNoEntry(f, true);
    } else if (const RtfResult loaded = same ? RtfResult{} : f.RichTextBox1->loadRtf(path)) {
        for (int i = 1; i <= 2; ++i) f.Text3[i]->hide();
        f.RichTextBox1->setBackColor(SettingColour(SettingRow::EntryBackColour));
        gLoadedEntry = entryStateOf(path, *f.RichTextBox1);
        if (loaded.textOnly) ShowTextOnlyEntry(path, !loaded.unshownText.isEmpty());
    } else {
        // The file stays as it is: nothing typed over the empty editor may
        // replace what could not be read.
        ShowNoEntry(f, false);
        f.RichTextBox1->setReadOnly(true);
        ShowUnreadableDayFile(QStringLiteral("日記ファイル"), QStringLiteral("日記"), path,
                              FileErrorReason(loaded.error));
    }
    // The load's own change notification is no change by the user.
    SetEntryChangeCount(-1);
}

void ShowShownDayTexts()
{
    Form1& f = form1();
    const int y = gShownDate.Year, m = gShownDate.Month, d = gShownDate.Day;
    const QString family = gAnniversaryText(y, m, d);
    f.Label7->setText(family.isEmpty() ? QStringLiteral("未登録") : family);
    f.Label8->setText(PublicDayName(y, m, d));
    f.Label4->setText(DailyTheme(m, d));
    f.Text2->setPlainText(gMonthlyMessages(y, m));
}

void ShowSelectedDayEntry()
{
    LoadShownDayEntryFile();
    DoEvents(WaitMode::HoldUserInput);
    if (const auto shown = ParseDateText(gShownDate.DateText)) {
        gShownDate.Year = shown->year();
        gShownDate.Month = shown->month();
        gShownDate.Day = shown->day();
    }
    gPhotoRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindPhotoRecord);
    ShowShownDayTexts();
}
