/*
 * Drives the photo clean-up behind the hub's Command20 button against a real store under Photo/
 * and the record file DataCabinet/添付画像.dat. Photos are added through the diary page's drop
 * handler, so their records and files match as they would in use; files put straight into the
 * store are the unused ones the run must find. A run compares store files with records, asks a
 * Yes/No question with the count, deletes on Yes and reports the result. Any doubt about the
 * records or the store ends the run with a refusal and no deletion. Doubles for the wait loop,
 * clock and message boxes let tests watch the button caption, control elapsed time and act while a
 * box is open.
 */
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/FileRoutines.h"
#include "diary/Form1.h"
#include "diary/PhotoStore.h"
#include "maintenance/Form3.h"
#include "maintenance/Maintenance.h"
#include "platform/Cp932.h"
#include "tests/diary/PhotoMemoFixture.h"
#include "tests/support/PointerInput.h"

namespace {

// The button's idle caption; every test checks that it is restored once a run ends.
const QString kCaption = QStringLiteral("未登録画像の削除");

// The texts below are built with the program's "\r  \r" separators, so the comparisons are exact.
QString nothingToDelete()
{
    return QStringLiteral("日記データベースに未登録の画像はありません。\r  \rシステムは正常です。\r  \r処理を終了します。\r  \r");
}

// The Yes/No question, with m being the number of unused files found.
QString question(int m)
{
    return QStringLiteral("日記データベースに登録されていない画像が\r  \r") + QString::number(m) +
           QStringLiteral("件　ありました。\r  \rシステムとしては不要なデータです。\r  \r"
                          "この画像を削除するとディスクの空容量が増えます。\r  \r実行しますか？\r  \r");
}

// The report after d files count as deleted.
QString finished(int d)
{
    return QString::number(d) + QStringLiteral("件の　未登録の画像削除を完了しました。 \r  \r");
}

// A photo record as another program may have written it: the path bytes as
// they are, blanks after them.
QByteArray photoRecordWithPathBytes(const QByteArray& path, int self)
{
    // Starts from an encoded blank record and overwrites its first bytes with the raw path.
    // Replacing exactly path.size() bytes keeps the record's length unchanged and skips the
    // program's own path encoding.
    PhotoRecord p;
    p.SelfRecNo = self;
    QByteArray bytes = EncodeRecord(p);
    bytes.replace(0, path.size(), path);
    return bytes;
}

// Records the button's caption at every pass of events; can act at a pass.
class CaptionWatch : public WaitService {
public:
    // Called each time the run yields: it records the caption, runs the hook once if set, then
    // processes events so clicks the hook queued are delivered in the middle of the run.
    void runEventsFor(int, bool) override
    {
        captions << form3().Command20->text();
        if (atPass) atPass();
        QCoreApplication::processEvents();
    }
    QStringList captions;
    std::function<void()> atPass;
};

// Time moves on by a fixed step at every look at the clock.
class SteppingClock : public ClockService {
public:
    // Each call advances the time by 50 ms, so elapsed time depends only on how often the program
    // reads the clock.
    QDateTime now() override { return t = t.addMSecs(stepMs); }
    QDateTime t{QDate(2024, 5, 15), QTime(10, 0)};
    int stepMs = 50;
};

// Runs an action when a box is shown, then answers from the queue.
class ActingBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& r) override
    {
        // std::exchange clears the hook before calling it, so the action runs only at the first
        // box.
        if (onShow) std::exchange(onShow, nullptr)();
        // Answers still come from the wrapped queue, so tests keep queuing answers as usual.
        return queue.show(r);
    }
    QueuedMessageBoxes queue;
    std::function<void()> onShow;
};

}  // namespace

class PhotoCleanUpTest : public PhotoDayTest {
protected:
    void SetUp() override
    {
        PhotoDayTest::SetUp();
        mdiForm1();
        // The hub is shown maximised so Command20 can take a real mouse click.
        ShowWindowMaximised(form3());
    }
    // A photo added to the day's slot the way the user adds one.
    void addPhoto(int slot, const QString& name, const QDate& day = QDate(2024, 5, 15))
    {
        // Opens the day and drops a picture on the slot as a user would, which puts the file under
        // Photo/PT<year>/ and writes its record.
        openDay(day);
        form1().Image1_OLEDragDrop(slot, sourcePicture(QStringLiteral("small.gif"), name));
    }
    // A file written straight into the store with no record: an unused file.
    void putInStore(const QString& relative) { WriteFileBytes(path(QStringLiteral("Photo/")) + relative, "picture"); }
    bool inStore(const QString& relative) const { return QFile::exists(path(QStringLiteral("Photo/")) + relative); }
    void writePhotoRecords(const QByteArray& bytes)
    {
        CloseAllSlots();
        WriteFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")), bytes);
    }
    void clickCleanUp() { QTest::mouseClick(form3().Command20, Qt::LeftButton); }
    const std::vector<MessageBoxRequest>& shown() const { return boxes->shown(); }
};

// Two recorded photos in different years' folders: only the information box appears, no question
// is asked, and both files stay.
TEST_F(PhotoCleanUpTest, StoreWhoseFilesAllBelongToRecordsIsReportedSound)
{
    addPhoto(1, QStringLiteral("a.gif"));
    addPhoto(2, QStringLiteral("b.gif"), QDate(2031, 2, 28));
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, nothingToDelete());
    EXPECT_EQ(shown()[0].style, Msg::OKOnly | Msg::Information);
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/a.gif")));
    EXPECT_TRUE(inStore(QStringLiteral("PT2031/b.gif")));
    EXPECT_EQ(form3().Command20->text(), kCaption);
}

// The replaced old.gif, x.jpg and .hidden.jpg make up the three counted and reported, yet
// .hidden.jpg stays on disk. NODOT and README, having no dot, are never counted.
TEST_F(PhotoCleanUpTest, YesDeletesTheUnusedFilesOnlyAndCountsTheHiddenOneItLeaves)
{
    addPhoto(1, QStringLiteral("old.gif"));
    addPhoto(1, QStringLiteral("new.gif"));  // replaces old.gif in the slot
    putInStore(QStringLiteral("misc/x.jpg"));
    putInStore(QStringLiteral("PT2024/.hidden.jpg"));
    putInStore(QStringLiteral("PT2024/NODOT"));
    putInStore(QStringLiteral("misc/README"));
    // Two answers are queued: Yes to the question and OK to the report.
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(3));
    // The question is Yes/No with the critical icon; the report is a plain OK box.
    EXPECT_EQ(shown()[0].style, Msg::YesNo | Msg::Critical);
    EXPECT_EQ(shown()[1].text, finished(3));
    EXPECT_EQ(shown()[1].style, Msg::OKOnly);
    EXPECT_FALSE(inStore(QStringLiteral("PT2024/old.gif")));
    EXPECT_FALSE(inStore(QStringLiteral("misc/x.jpg")));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/new.gif")));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/.hidden.jpg")));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/NODOT")));
    EXPECT_TRUE(inStore(QStringLiteral("misc/README")));
    // Folders stay, emptied ones too; the records are not touched.
    EXPECT_TRUE(QDir(path(QStringLiteral("Photo/misc"))).exists());
    EXPECT_EQ(form3().Command20->text(), kCaption);
}

// No deletes nothing and shows the abort message; the record file's bytes stay the same.
TEST_F(PhotoCleanUpTest, NoDeletesNothing)
{
    addPhoto(1, QStringLiteral("a.gif"));
    putInStore(QStringLiteral("PT2024/b.jpg"));
    const QByteArray records = photoFile();
    boxes->answer(Msg::No);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(1));
    EXPECT_EQ(shown()[1].text, QStringLiteral("未登録の画像削除を　中止しました。 \r  \r"));
    EXPECT_EQ(shown()[1].style, Msg::OKOnly);
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/b.jpg")));
    EXPECT_EQ(photoFile(), records);
    EXPECT_EQ(form3().Command20->text(), kCaption);
}

// Every registered photo survives whatever form its stored path has; only
// the unused copy beside it goes.
TEST_F(PhotoCleanUpTest, RegisteredPhotosAreKeptAcrossTheFormsOfTheirPaths)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString kept;  // below Photo/
    };
    // Each case leaves one registered photo whose stored path differs in form from the name on
    // disk, plus one unused file. The question must count only the unused file.
    const Case cases[] = {
        {"added with a wave dash and an accent", [&] { addPhoto(1, QStringLiteral("旅行〜café.gif")); },
         QStringLiteral("PT2024/") + StorablePhotoName(QStringLiteral("旅行〜café.gif"))},
        {"added with a full-width tilde", [&] { addPhoto(2, QStringLiteral("花見～Ｅ.gif")); },
         QStringLiteral("PT2024/花見～Ｅ.gif")},
        {"stored with \"/\" instead of \"\\\"",
         [&] {
             putInStore(QStringLiteral("PT2024/slash.jpg"));
             writePhotoRecords(photoRecordWithPathBytes("PT2024/slash.jpg", 1));
         },
         QStringLiteral("PT2024/slash.jpg")},
        {"a name an older program stored in CP932 that comes back changed",
         [&] {
             putInStore(QStringLiteral("PT2024/波〜.jpg"));  // U+301C on disk, read back as U+FF5E
             writePhotoRecords(photoRecordWithPathBytes(Cp932Encode(QStringLiteral("PT2024\\波〜.jpg")), 1));
         },
         QStringLiteral("PT2024/波〜.jpg")},
        {"a name the file system resolves apart from its text",
         [&] {
             // A case-insensitive disk finds PT2024/IMG.JPG under pt2024\img.jpg;
             // a linked folder gives the lookup that freedom here.
             putInStore(QStringLiteral("PT2024/img.jpg"));
             // Through the link, the lower-case folder name resolves to the same files as the real
             // folder.
             QFile::link(path(QStringLiteral("Photo/PT2024")), path(QStringLiteral("Photo/pt2024")));
             writePhotoRecords(photoRecordWithPathBytes("pt2024\\img.jpg", 1));
         },
         QStringLiteral("PT2024/img.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Between cases the slots are closed, the store and both data files removed, and the day
        // index rebuilt, so no earlier case's records count.
        CloseAllSlots();
        QDir(path(QStringLiteral("Photo"))).removeRecursively();
        QFile::remove(path(QStringLiteral("DataCabinet/添付画像.dat")));
        QFile::remove(path(QStringLiteral("DataCabinet/日記.dat")));
        ResetDayIndex();
        BuildDiaryDayIndex();
        c.arrange();
        putInStore(QStringLiteral("PT2024/unused.jpg"));
        boxes->answer(Msg::Yes);
        boxes->answer(Msg::OK);
        const size_t before = shown().size();
        clickCleanUp();
        ASSERT_EQ(shown().size(), before + 2);
        EXPECT_EQ(shown()[before].text, question(1));
        EXPECT_TRUE(inStore(c.kept)) << c.kept.toStdString();
        EXPECT_FALSE(inStore(QStringLiteral("PT2024/unused.jpg")));
    }
}

// With the program folder reached through a link, recorded photos must still match their files:
// only the unused one goes.
TEST_F(PhotoCleanUpTest, ProgramFolderReachedThroughALinkKeepsEveryPhoto)
{
    addPhoto(1, QStringLiteral("a.gif"));
    addPhoto(2, QStringLiteral("b.gif"));
    putInStore(QStringLiteral("PT2024/unused.jpg"));
    // The records' folder is the real one, the program folder a link to it.
    const QString link = path(QStringLiteral("../リンク"));
    ASSERT_TRUE(QFile::link(QDir(programFolder()).absolutePath(), link));
    // The program folder is switched to the link after the photos are added, so the records and
    // the store are read through different paths.
    SetProgramFolder(link);
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(1));
    EXPECT_TRUE(QFile::exists(gPhotoFolder + QStringLiteral("PT2024/a.gif")));
    EXPECT_TRUE(QFile::exists(gPhotoFolder + QStringLiteral("PT2024/b.gif")));
    EXPECT_FALSE(QFile::exists(gPhotoFolder + QStringLiteral("PT2024/unused.jpg")));
}

TEST_F(PhotoCleanUpTest, VanishedFilesCountAsDoneAndUndeletableOnesAreReported)
{
    addPhoto(1, QStringLiteral("a.gif"));
    putInStore(QStringLiteral("PT2024/gone.jpg"));
    putInStore(QStringLiteral("PT2024/also.jpg"));
    putInStore(QStringLiteral("locked/stuck.jpg"));
    // The acting box service replaces the default one.
    auto acting = std::make_unique<ActingBoxes>();
    ActingBoxes* b = acting.get();
    // boxes is pointed at the wrapped queue, so the test's queued answers and its shown() list
    // keep working.
    boxes = &b->queue;
    services().messageBox = std::move(acting);
    // Removed by hand while the question is open.
    b->onShow = [&] { QFile::remove(path(QStringLiteral("Photo/PT2024/gone.jpg"))); };
    ReadOnlyFolder locked(path(QStringLiteral("Photo/locked")));
    // The test is skipped where no folder can be made unwritable, because the undeletable case
    // cannot be built.
    if (!locked.active()) GTEST_SKIP() << "no folder here can be made unwritable";
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(3));
    // Two count as done, also.jpg and the vanished gone.jpg; stuck.jpg is reported by its full
    // path in an exclamation box.
    EXPECT_EQ(shown()[1].text,
              finished(2) + QStringLiteral("1件の画像は削除できませんでした。\r  \r") +
                  path(QStringLiteral("Photo/locked/stuck.jpg")) +
                  QStringLiteral("\r  \rファイルの読み書きが許可されているか、ほかのアプリで使われていないかを確かめてください。\r  \r"));
    EXPECT_EQ(shown()[1].style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_FALSE(inStore(QStringLiteral("PT2024/also.jpg")));
    EXPECT_TRUE(inStore(QStringLiteral("locked/stuck.jpg")));
    EXPECT_EQ(form3().Command20->text(), kCaption);
}

TEST_F(PhotoCleanUpTest, RefusesWhenTheRecordsCannotSayWhatIsUsed)
{
    const QString recordFile = path(QStringLiteral("DataCabinet/添付画像.dat"));
    PhotoRecord blank;
    blank.SelfRecNo = 1;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString reason;  // the first line of the refusal
    };
    // Missing, empty or unreadable records each give their own reason. Records that match no store
    // file, or have no path, are refused as well, because they could not be telling what is used.
    const Case cases[] = {
        {"missing", [&] { QFile::remove(recordFile); }, QStringLiteral("写真の登録データが見つかりません。")},
        {"empty", [&] { writePhotoRecords({}); }, QStringLiteral("写真の登録データが空です。")},
        {"a folder in its place",
         [&] {
             QFile::remove(recordFile);
             QDir().mkpath(recordFile);
         },
         QStringLiteral("写真の登録データを読み込めませんでした。")},
        {"records naming files that are not there",
         [&] { writePhotoRecords(photoRecordWithPathBytes("PT2019\\elsewhere.jpg", 1)); },
         QStringLiteral("写真の登録データが、写真フォルダーのどの画像とも一致しませんでした。")},
        {"records without a path", [&] { writePhotoRecords(EncodeRecord(blank)); },
         QStringLiteral("写真の登録データが、写真フォルダーのどの画像とも一致しませんでした。")},
    };
    putInStore(QStringLiteral("PT2024/a.jpg"));
    putInStore(QStringLiteral("PT2025/b.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder that an earlier case left at the record path, so later cases can write
        // the file.
        QDir(recordFile).removeRecursively();
        c.arrange();
        // Noted before the click, so the test can check that the run neither creates nor removes
        // the record file.
        const bool existed = QFileInfo::exists(recordFile);
        boxes->answer(Msg::OK);
        clickCleanUp();
        ASSERT_FALSE(shown().empty());
        EXPECT_TRUE(shown().back().text.startsWith(c.reason + QStringLiteral("\r  \r")))
            << shown().back().text.toStdString();
        EXPECT_TRUE(shown().back().text.endsWith(QStringLiteral("処理を中止します。\r  \r")));
        EXPECT_EQ(shown().back().style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_TRUE(inStore(QStringLiteral("PT2024/a.jpg")));
        EXPECT_TRUE(inStore(QStringLiteral("PT2025/b.jpg")));
        EXPECT_EQ(QFileInfo::exists(recordFile), existed) << "the clean-up never creates the record file";
        EXPECT_EQ(form3().Command20->text(), kCaption);
    }
}

// With an empty store, the nothing-to-delete box comes without any record file. The store folder
// is left in place and no record file is created.
TEST_F(PhotoCleanUpTest, EmptyStoreNeedsNoRecordFile)
{
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, nothingToDelete());
    EXPECT_TRUE(QDir(path(QStringLiteral("Photo"))).exists());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/添付画像.dat"))));
}

TEST_F(PhotoCleanUpTest, CaptionShowsProgressAtAReadablePaceAndASecondClickIsIgnored)
{
    // 4 recorded plus 60 unused make n = 64 files to match. The number format gives names x00 to
    // x59.
    for (int i = 1; i <= 4; ++i) addPhoto(i, QStringLiteral("p%1.gif").arg(i));
    for (int i = 0; i < 60; ++i) putInStore(QStringLiteral("misc/x%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    const int n = 64;
    auto watch = std::make_unique<CaptionWatch>();
    CaptionWatch* w = watch.get();
    services().wait = std::move(watch);
    services().clock = std::make_unique<SteppingClock>();  // 50 ms per look: a caption every fourth file
    // The hook clears itself, so the second click is made only once, between the first run's
    // steps.
    w->atPass = [&] {
        w->atPass = nullptr;
        clickCleanUp();  // while the first run is between its steps
    };
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    // Only the first run's two boxes appear, so the click made during the run started nothing.
    ASSERT_EQ(shown().size(), 2u) << "the second click started nothing";
    EXPECT_EQ(shown()[0].text, question(60));
    EXPECT_EQ(shown()[1].text, finished(60));

    QStringList matching, deleting;
    for (const QString& c : w->captions)
        (c.startsWith(QStringLiteral("照合中 ")) ? matching : deleting) << c;
    ASSERT_FALSE(matching.isEmpty());
    EXPECT_EQ(matching.first(), QStringLiteral("照合中 1/%1").arg(n));
    EXPECT_EQ(matching.last(), QStringLiteral("照合中 %1/%1").arg(n));
    // At 50 ms per clock read and one caption per 200 ms, matching shows about n/4 captions; the
    // ±2 allows for the first and last ones.
    EXPECT_LE(matching.size(), n / 4 + 2);
    EXPECT_GE(matching.size(), n / 4 - 2);
    ASSERT_FALSE(deleting.isEmpty());
    // The deleting captions count only the 60 unused files and end on 60/60.
    EXPECT_EQ(deleting.last(), QStringLiteral("削除中です。　60/60"));
    EXPECT_LE(deleting.size(), 60 / 4 + 2);
    EXPECT_EQ(form3().Command20->text(), kCaption);
}

// The hub's backup buttons take clicks while the clean-up lets events in.
// An import started then would swap the photos under the list of unused
// files, which the clean-up then deletes; neither backup task starts.
TEST_F(PhotoCleanUpTest, BackupButtonsClickedWhileTheCleanUpRunsStartNothing)
{
    // Export and import buttons clicked in the middle of the run open no folder picker, and the
    // clean-up finishes normally.
    addPhoto(1, QStringLiteral("p1.gif"));
    putInStore(QStringLiteral("misc/x.jpg"));
    mdiForm1().show();
    ShowWindowMaximised(form3());
    auto watch = std::make_unique<CaptionWatch>();
    CaptionWatch* w = watch.get();
    services().wait = std::move(watch);
    int clicked = 0;
    w->atPass = [&] {
        w->atPass = nullptr;
        for (QPushButton* button : {form3().Command9, form3().Command10}) {
            // Only visible, enabled buttons are clicked. clicked == 2 shows that both still took
            // the click, so neither task was blocked by disabling its button.
            if (!button->isVisible() || !button->isEnabled()) continue;
            ClickAt(button);
            ++clicked;
        }
    };
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(clicked, 2) << "both buttons took the click";
    EXPECT_TRUE(dialogs->folderTitles.isEmpty()) << "no folder picker opened";
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(1));
    EXPECT_EQ(shown()[1].text, finished(1));
    EXPECT_FALSE(inStore(QStringLiteral("misc/x.jpg")));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/p1.gif")));
    // The import button is enabled again after the run.
    EXPECT_TRUE(form3().Command10->isEnabled());
}

// Records that cannot be read whole and sound may hide used photos: the
// clean-up names the file, says so, and deletes nothing.
TEST_F(PhotoCleanUpTest, RefusesADamagedPhotoRecordFileAndDeletesNothing)
{
    const QString recordFile = path(QStringLiteral("DataCabinet/添付画像.dat"));
    const QString diaryFilePath = path(QStringLiteral("DataCabinet/日記.dat"));
    auto overwrite = [](const QString& file, int offset, const QByteArray& bytes) {
        QByteArray b = ReadFileBytes(file);
        WriteFileBytes(file, b.replace(offset, bytes.size(), bytes));
    };
    // The fixed seed makes the 520 damaging bytes the same on every run.
    QByteArray random(520, '\0');
    QRandomGenerator generator(520);
    for (char& c : random) c = char(generator.bounded(256));
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short by 100 bytes",
         [&] { WriteFileBytes(recordFile, ReadFileBytes(recordFile).chopped(100)); }},
        {"520 random bytes over record 1", [&] { overwrite(recordFile, 0, random); }},
        {"a control character in a path", [&] { overwrite(recordFile, 520 + 128 + 3, "\x1b"); }},
        {"bytes that are no CP932 text", [&] { overwrite(recordFile, 9, "\xfd\xfe"); }},
        {"a day linked to another day's photo record",
         [&] {
             // Overwrites the 17th's diary record so that it names photo record 2, which another
             // day's photos already use.
             const int day = gDayIndex(2024, 5, 17, DayKindDiaryRecord);
             DiaryRecord r{2024, 5, 17, day, 2};
             // Records are numbered from 1, so record n starts at (n - 1) × kDiaryRecordLength.
             overwrite(diaryFilePath, (day - 1) * kDiaryRecordLength, EncodeRecord(r));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllSlots();
        QDir(path(QStringLiteral("Photo"))).removeRecursively();
        QFile::remove(recordFile);
        QFile::remove(diaryFilePath);
        ResetDayIndex();
        BuildDiaryDayIndex();
        // Four photos on the 15th, two on the 16th and one unused file: the seven files counted
        // below.
        for (int slot = 1; slot <= 4; ++slot) addPhoto(slot, QStringLiteral("d%1.gif").arg(slot));
        addPhoto(1, QStringLiteral("e1.gif"), QDate(2024, 5, 16));
        addPhoto(3, QStringLiteral("e3.gif"), QDate(2024, 5, 16));
        putInStore(QStringLiteral("PT2024/unused.jpg"));
        CloseAllSlots();
        c.damage();
        const QStringList before = FindFilesRecursive(path(QStringLiteral("Photo")), QStringLiteral("*"));
        // The baseline for proving that a refused run removes nothing.
        ASSERT_EQ(before.size(), 7);
        boxes->clearShown();
        boxes->answer(Msg::OK);
        clickCleanUp();
        // A damaged record file gives a single refusal naming the file, with no question asked.
        ASSERT_EQ(shown().size(), 1u) << "no question is asked";
        const QString text = shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("写真の登録データが壊れていて、全部を正しく読めません。\r  \rファイル： ") +
                                    recordFile + QStringLiteral("\r  \r")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("使われている画像を確かめられないので、画像は１枚も削除していません。\r  \r"
                                                 "処理を中止します。\r  \r")))
            << text.toStdString();
        EXPECT_EQ(FindFilesRecursive(path(QStringLiteral("Photo")), QStringLiteral("*")), before);
        EXPECT_EQ(form3().Command20->text(), kCaption);
    }
}

// A file copied back from another system keeps its name in the other Unicode
// normalisation: it is still the photo its record names.
TEST_F(PhotoCleanUpTest, FileNamedInAnotherNormalisationIsKept)
{
    const QString nfc = QStringLiteral("ガイドブック.gif");
    // The same name decomposed: NFC and NFD spellings are different strings for the same text.
    const QString nfd = nfc.normalized(QString::NormalizationForm_D);
    addPhoto(1, nfc);
    addPhoto(2, QStringLiteral("パン.gif"));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("Photo/PT2024/")) + nfc, path(QStringLiteral("Photo/PT2024/")) + nfd));
    // Beside a name the record finds exactly, its other spelling is a file
    // of its own that nothing uses.
    putInStore(QStringLiteral("PT2024/") + QStringLiteral("パン.gif").normalized(QString::NormalizationForm_D));
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, question(1));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/") + nfd));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/パン.gif")));
    EXPECT_FALSE(inStore(QStringLiteral("PT2024/") + QStringLiteral("パン.gif").normalized(QString::NormalizationForm_D)));
}

// A dangling link is an unused file: offered and removed like one, and the
// clean-up goes on over the rest of the store.
TEST_F(PhotoCleanUpTest, DanglingLinksAreUnusedFilesAndDoNotStopTheRun)
{
    // Three dangling links: link.jpg and folder.link are counted with unused.jpg for three, while
    // PT2023 has no dot and stays.
    addPhoto(1, QStringLiteral("a.gif"));
    putInStore(QStringLiteral("PT2024/unused.jpg"));
    const QString store = path(QStringLiteral("Photo/"));
    ASSERT_TRUE(QFile::link(store + QStringLiteral("PT2024/gone.jpg"), store + QStringLiteral("PT2024/link.jpg")));
    ASSERT_TRUE(QFile::link(store + QStringLiteral("nowhere"), store + QStringLiteral("PT2023")));
    ASSERT_TRUE(QFile::link(store + QStringLiteral("nowhere.d"), store + QStringLiteral("folder.link")));
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 2u) << shown()[0].text.toStdString();
    EXPECT_EQ(shown()[0].text, question(3));
    EXPECT_EQ(shown()[1].text, finished(3));
    EXPECT_TRUE(inStore(QStringLiteral("PT2024/a.gif")));
    // isSymLink is checked because QFile::exists follows links and is false for a dangling one
    // either way.
    EXPECT_FALSE(QFileInfo(store + QStringLiteral("PT2024/link.jpg")).isSymLink());
    EXPECT_FALSE(QFileInfo(store + QStringLiteral("folder.link")).isSymLink());
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("PT2023")).isSymLink()) << "a name without a dot is never offered";
    EXPECT_FALSE(inStore(QStringLiteral("PT2024/unused.jpg")));
}

// A folder that cannot be listed is named as a folder, and nothing goes.
TEST_F(PhotoCleanUpTest, FolderThatCannotBeListedIsNamed)
{
    // With Photo replaced by a plain file, the refusal names the folder with a trailing slash,
    // deletes nothing and leaves the file's content untouched.
    addPhoto(1, QStringLiteral("a.gif"));
    QDir(path(QStringLiteral("Photo"))).removeRecursively();
    WriteFileBytes(path(QStringLiteral("Photo")), "no folder");
    boxes->answer(Msg::OK);
    clickCleanUp();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, QStringLiteral("写真フォルダーか、その中のフォルダーを読み込めません。\r  \rフォルダー： ") +
                                   path(QStringLiteral("Photo/")) +
                                   QStringLiteral("\r  \r使われている画像を確かめられないので、画像は１枚も削除していません。"
                                                  "\r  \r処理を中止します。\r  \r"));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("Photo"))), QByteArray("no folder"));
    EXPECT_EQ(form3().Command20->text(), kCaption);
}
