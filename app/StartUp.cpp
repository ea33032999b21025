#include "app/StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <exception>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/DataSwap.h"
#include "core/DayIndex.h"
#include "core/DeveloperMode.h"
#include "core/FileRoutines.h"
#include "core/ListFiles.h"
#include "core/Form70.h"
#include "core/Form72.h"
#include "core/Messages.h"
#include "core/RecordFileRepair.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/SingleInstance.h"
#include "daytexts/Anniversaries.h"
#include "daytexts/Form71.h"
#include "daytexts/TextTables.h"
#include "diary/BirthdayPanel.h"
#include "diary/Calendar.h"
#include "diary/DayPhotos.h"
#include "diary/EntryFileRepair.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "diary/Form5.h"
#include "diary/Form6.h"
#include "diary/Form7.h"
#include "diary/MemoPanel.h"
#include "diary/MonthStartMessage.h"
#include "diary/TopicPalette.h"
#include "maintenance/FontLists.h"
#include "maintenance/Form3.h"
#include "maintenance/Form4.h"
#include "maintenance/QuickButtons.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

void takeDisplayPeriod()
{
    gPeriodStart = gSettingValues[9];
    gPeriodEnd = gSettingValues[10];
    const auto start = ParseDateText(gPeriodStart);
    if (!start)
        throw StartupFailure(QStringLiteral("表示期間の開始日が日付になっていません。"),
                             RecordFilePath(QStringLiteral("ユーザー設定.dat")), gPeriodStart);
    gStartYear = start->year();
    gEndYear = gStartYear + 10;
}

void placeFreeWindows(int topOffset, QWidget& w)
{
    const MDIForm1& frame = mdiForm1();
    w.move(TwipsToPx(frame.leftTwips() + 2500), TwipsToPx(frame.topTwips() + topOffset));
}

void selectTodayCell()
{
    for (int k = 1; k <= 42; ++k) {
        if (gCalendarCellDates[k] == gToday.DateText) {
            PlaceSelectionFrame(k);
            gSelectedCell = k;
            return;
        }
    }
}

void placeColourMarkers()
{
    Form1& f = form1();
    for (int i = 1; i <= 3; ++i) {
        const QRect b = f.Command7[i]->geometry();
        f.Shape5[i]->setGeometry(b.adjusted(-2, -2, 2, 2));
        f.Shape5[i]->setVisible(i == 1);
    }
}

}  // namespace

void HideWorkForms()
{
    HideWindow(form1());
    // The entry list and the anniversary editor are built when first shown:
    // no step of the start uses them, and one not built is hidden already.
    if (WindowLoaded<Form2>()) HideWindow(form2());
    HideWindow(form3());
    if (WindowLoaded<Form4>()) HideWindow(form4());
    HideWindow(form5());
    HideWindow(form6());
    HideWindow(form70());
    HideWindow(form71());
}

void ShowStartupSplash()
{
    HideWorkForms();
    ShowWindowMaximised(form72());
    DoEvents();
}

void CheckSingleInstanceAndLayout()
{
    const InstanceLockAttempt lock = AcquireSingleInstanceLock(ProgramFolder());
    if (lock.outcome == InstanceLockAttempt::HeldByAnother) {
        MsgBox(QStringLiteral("このアプリケーションは　すでに起動されています。"), Msg::OKOnly);
        throw SecondInstance{};
    }
    if (lock.outcome == InstanceLockAttempt::Failed) {
        const QString lockPath = InstanceLockPath(ProgramFolder());
        throw StartupFailure(QStringLiteral("二重起動を防ぐためのファイルを作成できませんでした。"), lockPath,
                             FileErrorReason(RoutineErrorFromErrno(lock.error, lockPath)));
    }
    gComputerName = services().system->computerName();
    MDIForm1& frame = mdiForm1();
    frame.setGeometryTwips(90, 75, 15000, 10100);
    LoadDeveloperMachineName();
    if (IsDeveloperMachine(gComputerName)) {
        gDeveloperMode = true;
        frame.setGeometryTwips(33000, 2500, 15000, 10100);
        form1().Label11->show();
        form1().Command6->show();
        // The developer frame of the settings hub follows the same flag.
    }
}

void StartApplication()
{
    // Today is read once for the whole run.
    gRunToday = Now().date();
    const QDate today = gRunToday;
    MDIForm1& frame = mdiForm1();
    Form1& f = form1();
    // A memo panel left open would store into the period this run replaces.
    HideDayMemo();

    // The splash in front; the frame's first size, and the diary page learns
    // today as the date its open entry is saved to.
    ShowStartupSplash();
    frame.setGeometryTwips(90, 75, 15000, 9650);
    f.Label9[1]->setText(FormatDate(today, "yyyy年"));
    f.Label9[2]->setText(FormatDate(today, "MM月dd日"));
    gCurrentPage = PageTabDiary;
    gSideMenuSelected = SideMenuDiary;
    ShowWindow(f);
    // One instance only, the frame in its place (the developer's included),
    // an import cut short finished, the date formats and the photo folder.
    ShowStartupSplash();
    CheckSingleInstanceAndLayout();
    FinishInterruptedDataSwap();  // an import cut short, before any data file opens
    gDateFormat = QStringLiteral("yyyy/mm/dd");
    gMonthFormat = QStringLiteral("yyyy/mm");
    gPhotoFolder = EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("Photo/");
    // The data folders, today and the built-in texts, the settings and the
    // public holidays, each behind the splash.
    ShowStartupSplash();
    MakeFolderQuiet(ProgramFolder() + QStringLiteral("DataCabinet"));
    MakeFolderQuiet(ProgramFolder() + QStringLiteral("Database"));
    InitTodayAndTextTables();
    ShowStartupSplash();
    LoadSettingsGrid();
    ShowStartupSplash();
    LoadJapaneseAnniversaries();
    ShowStartupSplash();
    // The display period with an empty day index, and the photo viewer's place.
    takeDisplayPeriod();
    ResetDayIndex();
    placeFreeWindows(1000, form5());
    // What is stored for the days: family anniversaries, then the entry
    // folders and record files, checked and indexed.
    ShowStartupSplash();
    BuildFamilyAnniversaryLabels();
    ShowStartupSplash();
    // After the single-instance test: a running save's own files stay alone.
    RepairEntryFolders();
    RemoveLeftoverListFileSaves();
    CheckRecordFilesAtStart(gStartYear);
    BuildDiaryDayIndex();
    BuildMemoDayIndex();
    // The month messages of the period, the topic palette's template, the
    // entry viewer's place, the font lists and the quick buttons.
    ShowStartupSplash();
    LoadMonthlyMessages();
    ShowStartupSplash();
    LoadTemplateText();
    placeFreeWindows(2500, form7());
    ShowStartupSplash();
    LoadFontLists();
    ShowStartupSplash();
    LoadQuickButtons();
    ShowStartupSplash();
    // The diary page on today behind the splash: the no-entry overlays, the
    // period taken again, the calendar of this month and today's entry.
    f.Text3[1]->setText(FormatDate(today, "yyyy年MM月dd日"));
    f.Text3[2]->setText(QStringLiteral("この日の日記は登録されていません。"));
    f.Text3[1]->show();
    f.Text3[2]->show();
    takeDisplayPeriod();
    ShowStartupSplash();
    LayoutCalendarGrid();
    ShowStartupSplash();
    FillCalendarMonth(today.year(), today.month());
    ShowStartupSplash();
    ShowSelectedDayEntry();
    DoEvents();
    // The clock, the first advice and its rotation.
    f.RichTextBox1->setAcceptDrops(true);
    f.Timer1->setInterval(500);
    f.Timer1->start();
    services().random->seedFromClock();
    f.Label17->setText(gAdviceTexts[AdviceIndex(services().random->next())]);
    f.Timer2->setInterval(10000);
    f.Timer2->start();
    // The shown day set up once more without saving: its entry, its record
    // numbers, its texts and photos, and the second web button's caption.
    ShowStartupSplash();
    LoadShownDayEntryFile();
    if (const auto shown = ParseDateText(gShownDate.DateText)) {
        gShownDate.Year = shown->year();
        gShownDate.Month = shown->month();
        gShownDate.Day = shown->day();
    }
    gDiaryRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindDiaryRecord);
    gPhotoRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindPhotoRecord);
    gMemoRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindMemoRecord);
    ShowWindowMaximised(form72());
    DoEvents();
    ShowShownDayTexts();
    LoadShownDayPhotos();
    if (f.Label1[5]->text() == QStringLiteral("ファッションチェック"))
        f.Label1[5]->setText(QStringLiteral("ファッション\rチェック"));
    // Nothing typed yet; the diary page comes in front on today's month with
    // today selected, the month's greeting, the colour marker and, while no
    // birthday is stored, the birthday panel.
    SetEntryChangeCount(-1);
    ShowStartupSplash();
    DoEvents();
    ShowWindowMaximised(f);
    f.Text2->setPlainText(gMonthlyMessages(today.year(), today.month()));
    f.Label2[1]->setText(QString::number(today.year()));
    f.Label2[2]->setText(QString::number(today.month()));
    selectTodayCell();
    ShowMonthStartMessage();
    placeColourMarkers();
    if (gSettingValues[17].isEmpty()) ShowBirthdayInputPanel();
}

bool ReloadAfter(const QString& done)
{
    QString reason;
    try {
        StartApplication();
        return true;
    } catch (const FileRoutineError& e) {
        reason = FileErrorReason(e.error);
    } catch (const std::exception& e) {
        reason = FileErrorReason(QString::fromUtf8(e.what()));
    } catch (...) {
        reason = FileErrorReason(QString());
    }
    const QString text = ComposeMessage({done, QStringLiteral("データの読み込み中にエラーが発生しました。"), reason,
                                         QStringLiteral("プログラムを再起動してください。")});
    gMsgAnswer = MsgBox(text, Msg::OKOnly | Msg::Critical);
    ShowWindowMaximised(form1());
    return false;
}

void MDIForm1_MDIForm_Unload()
{
    UnloadAllWindows();
    QCoreApplication::quit();
}
