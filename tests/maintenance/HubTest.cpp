/*
 * Exercises the maintenance hub: its manual button, its launch buttons and the help line that the
 * main window shows as the pointer moves. SetUp sizes the main window in twips and shows the hub
 * maximised inside it, so pointer positions land on real widgets. The manual button picks one of
 * two manual files in DataCabinet and hands its URL to the shell service. A recording shell, a
 * failing shell and the real opener run against a scripted xdg-open cover its success and error
 * paths.
 */
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/Form70.h"
#include "maintenance/Form3.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

// A shell double that records each URL it is given and always reports failure, so the hub's error
// box is reached without a real opener.
class FailingShell : public ShellService {
public:
    bool open(const QUrl& target) override
    {
        opened.push_back(target);
        return false;
    }
    std::vector<QUrl> opened;
};

}  // namespace

class HubTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        // The hub is shown maximised inside this geometry, giving its buttons real sizes for the
        // hover and click tests.
        mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
        ShowWindowMaximised(form3());
    }
    QString manual(int which) { return path(QStringLiteral("DataCabinet/")) + ManualFileName(which); }
    // The hub's help text appears on the main window's Label1, not on the hub itself.
    QString helpLine() { return mdiForm1().Label1->text(); }
};

TEST_F(HubTest, ManualOpensThePreferredFileThatIsPresent)
{
    struct Case {
        bool first, second;
        int opened;  // 0: none
    };
    // Only the second file present opens the second; with both present, or only the first, the
    // first is preferred.
    for (const Case c : {Case{false, true, 2}, Case{true, true, 1}, Case{true, false, 1}}) {
        // Both files are removed at the start of each case, so one case's files do not carry into
        // the next.
        QFile::remove(manual(1));
        QFile::remove(manual(2));
        if (c.first) WriteFileBytes(manual(1), "%PDF-1.4\n");
        if (c.second) WriteFileBytes(manual(2), "%PDF-1.4\n");
        shell->opened.clear();
        form3().Command13_Click();
        // Each click hands exactly one URL to the shell.
        ASSERT_EQ(shell->opened.size(), 1u);
        EXPECT_EQ(shell->opened[0], QUrl::fromLocalFile(manual(c.opened)));
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(HubTest, MissingManualNamesTheFirstPathAndOpensNothing)
{
    // The answer is queued before the click because the box service answers from its queue while
    // the handler runs.
    boxes->answer(Msg::OK);
    form3().Command13_Click();
    EXPECT_TRUE(shell->opened.empty());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text,
              QStringLiteral("選択されたファイルにアクセス出来ません。\r  \r") + manual(1) +
                  QStringLiteral("\r が存在しません。\r  \rお手数ですがファイル場所を確認して下さい。\r  \r"
                                 "処理を中止します\r  \r"));
    // A folder of the manual's name is no manual either.
    QDir().mkpath(manual(2));
    boxes->answer(Msg::OK);
    form3().Command13_Click();
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_EQ(boxes->shown().size(), 2u);
}

TEST_F(HubTest, ShellFailureIsReportedWithItsResult)
{
    auto failing = std::make_unique<FailingShell>();
    FailingShell* f = failing.get();
    services().shell = std::move(failing);
    WriteFileBytes(manual(2), "%PDF-1.4\n");
    boxes->answer(Msg::OK);
    form3().Command13_Click();
    ASSERT_EQ(f->opened.size(), 1u);
    ASSERT_EQ(boxes->shown().size(), 1u);
    // A failed open is reported with the path and "Res=31" in an OK-only box.
    EXPECT_EQ(boxes->shown()[0].text, manual(2) + QStringLiteral(" にアクセスができませんでした。   Res=31"));
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly);
}

// The real opener, with an xdg-open of the test's own on the path that
// starts well and then ends with the status the case gives.
TEST_F(HubTest, AnOpenerThatGivesUpAfterStartingIsReportedWithItsCause)
{
    // The destructor puts PATH back even when an ASSERT leaves the test early.
    struct PathRestored {
        QByteArray before = qgetenv("PATH");
        ~PathRestored() { qputenv("PATH", before); }
    } pathRestored;
    struct Case {
        int exitStatus;
        const char* reported;  // nothing: no box
    } cases[] = {{3, "31"}, {4, "31"}, {2, "2"}, {0, nullptr}};
    WriteFileBytes(manual(1), "%PDF-1.4\n");
    services().shell = MakeRealShellService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitStatus);
        // Each case has its own bin folder, so the "handed" file from an earlier case cannot
        // satisfy this case's wait.
        const QString bin = path(QStringLiteral("bin%1/").arg(c.exitStatus));
        const QString handed = bin + QStringLiteral("handed");
        QDir().mkpath(bin);
        // The script stores its first argument in "handed" and then exits with the case's status.
        WriteFileBytes(bin + QStringLiteral("xdg-open"),
                       QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(handed).arg(c.exitStatus).toUtf8());
        // The owner needs execute permission for the script to be found and run through PATH.
        QFile::setPermissions(bin + QStringLiteral("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The case's folder comes first on PATH, so its xdg-open is found before any other;
        // /usr/bin and /bin keep sh available to the script.
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
        boxes->clearShown();
        if (c.reported) boxes->answer(Msg::OK);
        ClickAt(form3().Command13, QPoint(40, 18));
        // The box comes once the opener has ended, after the click returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(handed); }, 10000));
        if (c.reported) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->shown().empty(); }, 10000));
            EXPECT_EQ(boxes->shown()[0].text,
                      manual(1) + QStringLiteral(" にアクセスができませんでした。   Res=") + QString::fromUtf8(c.reported));
            EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly);
        } else {
            // For status 0, a late box gets 300 ms to appear before the test asserts that none
            // did.
            QTest::qWait(300);
            EXPECT_TRUE(boxes->shown().empty());
        }
        // The opener receives the plain local path, not a file URL.
        EXPECT_EQ(ReadFileBytes(handed), manual(1).toUtf8());
    }
}

// Each launcher is clicked once with frame 1 open and once with frame 2 open. Every launcher
// except the photo clean-up hides the open frame.
TEST_F(HubTest, LaunchersCloseTheOpenFrameExceptThePhotoCleanUp)
{
    Form3& hub = form3();
    struct Case {
        const char* name;
        std::function<void()> click;
        bool closesFrames;
    };
    const Case cases[] = {
        {"settings", [&] { hub.Command11_Click(); }, true},
        {"anniversaries", [&] { hub.Command17_Click(); }, true},
        {"export", [&] {
             boxes->answer(Msg::OK);  // the cancelled folder picker
             hub.Command9_Click();
         }, true},
        {"import", [&] {
             boxes->answer(Msg::OK);
             hub.Command10_Click();
         }, true},
        {"photo clean-up",
         [&] {
             boxes->answer(Msg::OK);  // nothing in the store to delete
             // click() goes through the button's signal rather than calling a handler directly.
             hub.Command20->click();
         },
         false},
    };
    for (const Case& c : cases) {
        for (int frame : {1, 2}) {
            if (frame == 1) hub.Command2_Click(); else hub.Command4_Click();
            // Guards that a frame really opened before the launcher is tried.
            ASSERT_FALSE(hub.Frame1->isHidden() && hub.Frame2->isHidden()) << c.name;
            c.click();
            QWidget* open = frame == 1 ? hub.Frame1 : hub.Frame2;
            EXPECT_EQ(open->isHidden(), c.closesFrames) << c.name << " frame " << frame;
        }
    }
}

TEST_F(HubTest, SettingsComeInFrontAndAnniversariesHideEveryWorkWindow)
{
    // Settings shows form70. After the hub is shown again, anniversaries hides both the hub and
    // the settings window.
    form3().Command11_Click();
    EXPECT_TRUE(IsWindowShown(form70()));
    ShowWindowMaximised(form3());
    form3().Command17_Click();
    EXPECT_FALSE(IsWindowShown(form3()));
    EXPECT_FALSE(IsWindowShown(form70()));
}

TEST_F(HubTest, HoverHelpOfTheLaunchButtonsAndClearingOverTheBackground)
{
    Form3& hub = form3();
    const std::pair<QWidget*, QString> cases[] = {
        {hub.Command11, QStringLiteral("ユーザーが設定できる項目を変更します。")},
        {hub.Command17, QStringLiteral("家族の記念日を登録します。　暦に★マークが表示されます。")},
        {hub.Command9, QStringLiteral("日記と登録した画像などのファイルおよび関連ファイルを指定のデバイスに保存します。")},
        {hub.Command10, QStringLiteral("エクスポートで保存したファイルを指定の場所へ読み込みます。")},
        {hub.Command13, QStringLiteral("このアプリの取扱説明を起動します。PDFファイルを表示できるアプリが必要です。")},
        {hub.Command20, QStringLiteral("日記データベースに未登録の画像があれば削除してディスクの容量を増やします。")},
        {hub.Command4, QStringLiteral("クイックボタン名を登録します。接続したいURLを定義します。")},
        {hub.Command2, QStringLiteral("日記と日記のネタで使用するフォント名を一覧から選択します。")},
    };
    for (const auto& [widget, text] : cases) {
        // Each button's help appears on hover, and moving onto the hub's own background clears the
        // line.
        MovePointerTo(widget, QPoint(2, 2));
        EXPECT_EQ(helpLine(), text);
        MovePointerTo(&hub, QPoint(2, 2));
        EXPECT_EQ(helpLine(), QString());
    }
}

TEST_F(HubTest, HoverHelpInsideTheFramesAndClearingOverTheirBackground)
{
    Form3& hub = form3();
    struct Case {
        QWidget* frame;
        QWidget* control;
        QString text;
    };
    const Case cases[] = {
        {hub.Frame1, hub.Command3, QStringLiteral("右側に表示されたフォントが日記のフォントリストに転送されます。")},
        {hub.Frame1, hub.List1->viewport(),
         QStringLiteral("日記のフォント欄に転送するフォントにチェックを入れてください。保存ボタンで確定します。")},
        {hub.Frame1, hub.List2->viewport(),
         QStringLiteral("現在選択されているフォント名を表示しています。保存ボタンで選択確定します。")},
        {hub.Frame1, hub.Label1, QStringLiteral("左のフォント名クリックでこの文字が装飾されます。")},
        {hub.Frame2, hub.Text1[2], QStringLiteral("クイックボタンに表示する名前を入力してください。")},
        {hub.Frame2, hub.Text2[1],
         QStringLiteral("クイックボタンをクリックしたとき接続するURLを入力またはコピーしてください。")},
        {hub.Frame2, hub.Command7[2], QStringLiteral("保存ボタンをクリックすると確定します。")},
        {hub.Frame2, hub.Command5[1],
         QStringLiteral("日記画面にあるクイックボタンです。　ボタン名とURLを登録してください。")},
    };
    for (const Case& c : cases) {
        // The right frame is opened first, because its controls are hidden until then.
        if (c.frame == hub.Frame1) hub.Command2_Click(); else hub.Command4_Click();
        MovePointerTo(c.control, QPoint(2, 2));
        EXPECT_EQ(helpLine(), c.text);
        MovePointerTo(c.frame, QPoint(2, 2));
        EXPECT_EQ(helpLine(), QString());
    }
}

TEST_F(HubTest, LaunchCaptionsAndTheHelpPicture)
{
    Form3& hub = form3();
    const std::pair<QPushButton*, QString> cases[] = {
        {hub.Command11, QStringLiteral("ユーザー設定変更")},   {hub.Command17, QStringLiteral("家族の記念日")},
        {hub.Command9, QStringLiteral("データのエクスポート")}, {hub.Command10, QStringLiteral("データのインポート")},
        {hub.Command2, QStringLiteral("フォントの選択")},     {hub.Command4, QStringLiteral("クイックボタン登録")},
        {hub.Command20, QStringLiteral("未登録画像の削除")},
    };
    for (const auto& [button, caption] : cases) EXPECT_EQ(button->text(), caption);
    // The manual button carries an 85×37 picture instead of a caption; one pixel near its top is
    // checked to be bluish (blue above 150, red below 100).
    EXPECT_EQ(hub.Command13->picture().size(), QSize(85, 37));
    const QColor centre = hub.Command13->picture().toImage().pixelColor(60, 3);
    EXPECT_GT(centre.blue(), 150);
    EXPECT_LT(centre.red(), 100);
}
