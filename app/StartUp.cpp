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
    HideWindow(form2());
    HideWindow(form3());
    HideWindow(form4());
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

    ShowStartupSplash();                                   // 1
    frame.setGeometryTwips(90, 75, 15000, 9650);           // 2
    f.Label9[1]->setText(FormatDate(today, "yyyy年"));     // 3
    f.Label9[2]->setText(FormatDate(today, "MM月dd日"));
    gCurrentPage = PageTabDiary;                           // 4
    gSideMenuSelected = SideMenuDiary;
    ShowWindow(f);                                         // 5
    ShowStartupSplash();                                   // 6
    CheckSingleInstanceAndLayout();                        // 7
    FinishInterruptedDataSwap();                           // an import cut short, before any data file opens
    gDateFormat = QStringLiteral("yyyy/mm/dd");            // 8
    gMonthFormat = QStringLiteral("yyyy/mm");
    gPhotoFolder = EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("Photo/");  // 9
    ShowStartupSplash();                                   // 10
    MakeFolderQuiet(ProgramFolder() + QStringLiteral("DataCabinet"));  // 11
    MakeFolderQuiet(ProgramFolder() + QStringLiteral("Database"));
    InitTodayAndTextTables();                              // 12
    ShowStartupSplash();                                   // 13
    LoadSettingsGrid();
    ShowStartupSplash();                                   // 14
    LoadJapaneseAnniversaries();
    ShowStartupSplash();                                   // 15
    takeDisplayPeriod();                                   // 16
    ResetDayIndex();
    placeFreeWindows(1000, form5());                       // 17
    ShowStartupSplash();                                   // 18
    BuildFamilyAnniversaryLabels();
    ShowStartupSplash();                                   // 19
    // After the single-instance test: a running save's own files stay alone.
    RepairEntryFolders();
    RemoveLeftoverListFileSaves();
    CheckRecordFilesAtStart(gStartYear);
    BuildDiaryDayIndex();
    BuildMemoDayIndex();
    ShowStartupSplash();                                   // 20
    LoadMonthlyMessages();
    ShowStartupSplash();                                   // 21
    LoadTemplateText();
    placeFreeWindows(2500, form7());                       // 22
    ShowStartupSplash();                                   // 23
    LoadFontLists();
    ShowStartupSplash();                                   // 24
    LoadQuickButtons();
    ShowStartupSplash();                                   // 25
    f.Text3[1]->setText(FormatDate(today, "yyyy年MM月dd日"));  // 26
    f.Text3[2]->setText(QStringLiteral("この日の日記は登録されていません。"));
    f.Text3[1]->show();
    f.Text3[2]->show();
    takeDisplayPeriod();                                   // 27
    ShowStartupSplash();                                   // 28
    LayoutCalendarGrid();
    ShowStartupSplash();                                   // 29
    FillCalendarMonth(today.year(), today.month());
    ShowStartupSplash();                                   // 30
    ShowSelectedDayEntry();
    DoEvents();
    f.RichTextBox1->setAcceptDrops(true);                  // 31
    f.Timer1->setInterval(500);                            // 32
    f.Timer1->start();
    services().random->seedFromClock();                    // 33
    f.Label17->setText(gAdviceTexts[AdviceIndex(services().random->next())]);
    f.Timer2->setInterval(10000);                          // 34
    f.Timer2->start();
    ShowStartupSplash();                                   // 35
    LoadShownDayEntryFile();                               // 36.1
    if (const auto shown = ParseDateText(gShownDate.DateText)) {  // 36.2
        gShownDate.Year = shown->year();
        gShownDate.Month = shown->month();
        gShownDate.Day = shown->day();
    }
    gDiaryRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindDiaryRecord);  // 36.3
    gPhotoRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindPhotoRecord);
    gMemoRecNo = gDayIndex(gShownDate.Year, gShownDate.Month, gShownDate.Day, DayKindMemoRecord);
    ShowWindowMaximised(form72());                         // 36.4
    DoEvents();
    ShowShownDayTexts();                                   // 36.5
    LoadShownDayPhotos();                                  // 37
    if (f.Label1[5]->text() == QStringLiteral("ファッションチェック"))  // 38
        f.Label1[5]->setText(QStringLiteral("ファッション\rチェック"));
    SetEntryChangeCount(-1);                               // 39
    ShowStartupSplash();                                   // 40
    DoEvents();
    ShowWindowMaximised(f);                                // 41
    f.Text2->setPlainText(gMonthlyMessages(today.year(), today.month()));  // 42
    f.Label2[1]->setText(QString::number(today.year()));
    f.Label2[2]->setText(QString::number(today.month()));
    selectTodayCell();                                     // 43
    ShowMonthStartMessage();                               // 44
    placeColourMarkers();                                  // 45
    if (gSettingValues[17].isEmpty()) ShowBirthdayInputPanel();  // 46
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
