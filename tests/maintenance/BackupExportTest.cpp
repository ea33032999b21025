/*
 * Runs the backup export end to end against stubbed folder pickers, message boxes, free-space
 * readings, a clock, a progress stub and a file layer that can fail on chosen calls. ExportTest
 * seeds the program folder with data files and with files named like the program's own. Each test
 * queues the folder picks and box answers that ExportBackup consumes in order. It then checks the
 * boxes shown, the copy under the drive's backup folder, the record file and the import button.
 * ExportOverOlderTest starts from an older, larger backup on the drive and covers merging with it
 * on drives with or without hard links or room, kills, failures and cancels at each step of the
 * staged copy and swap, and the cleanup the next export runs first.
 */
#include <QDirIterator>
#include <cerrno>
#include <map>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "core/FolderCopy.h"
#include "core/Messages.h"
#include "core/SingleInstance.h"
#include "maintenance/Form3.h"
#include "tests/maintenance/BackupTestFixture.h"

namespace {

using Tree = std::map<QString, QByteArray>;

// Maps every file under root, hidden ones included and recursing into subfolders, to its bytes,
// keyed by its path relative to root, so two trees compare with one equality; folders themselves,
// empty ones included, are not entries.
Tree treeOf(const QString& root)
{
    Tree t;
    const QDir dir(root);
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        t[dir.relativeFilePath(file)] = ReadFileBytes(file);
    }
    return t;
}

// Thrown from the progress callback to stop ExportBackup at a chosen step, as if the process had
// been killed there.
struct SimulatedCrash {};

}  // namespace

class ExportTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // Three data files to be copied and four files named like the program's own, which the
        // export leaves out; each file holds its own name as content, so a copy can be checked
        // against it.
        for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg",
                                 "towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "トワツヅリ_J.exe"})
            WriteFileBytes(path(QString::fromUtf8(name)), QByteArray(name));
        // Starts with the import button off, so a test can see the export turn it back on.
        form3().Command10->setEnabled(false);
    }
    // Picks the drive and answers Yes to both questions.
    void exportToDrive(std::initializer_list<int> afterQuestions = {Msg::OK})
    {
        dialogs->folders = {drive};
        boxes->answer(Msg::Yes);
        boxes->answer(Msg::Yes);
        // Answers after the two questions are queued in order: the default OK dismisses the final
        // report, and callers working over an older copy pass an answer for the extra question
        // first.
        for (int answer : afterQuestions) boxes->answer(answer);
        ExportBackup();
    }
    bool nothingWritten() const
    {
        // True when the drive has no copy folder under destination, no record file exists and
        // Label4 is not shown on the form.
        return !QFileInfo::exists(destination() + QStringLiteral("トワツヅリ")) &&
               !QFileInfo::exists(BackupRecordPath()) && !form3().Label4->isVisibleTo(&form3());
    }
};

TEST_F(ExportTest, ExportWritesTheCopyAndTheRecordAndEnablesTheImport)
{
    // Free space is read twice, before and after the copy: 120.50 GB shows in the first box, and
    // the drop of 0.25 GB is reported as the amount moved.
    system->spaces = {FreeGb(120.5), FreeGb(120.25)};
    exportToDrive();

    EXPECT_EQ(dialogs->folderTitles, QStringList{QStringLiteral("データをエクスポートするフォルダーを\r選択してください")});
    ASSERT_EQ(boxes->shown().size(), 3u);
    // The seeded data files are a few bytes each, so the amount to transfer rounds to 0.00 GB.
    EXPECT_EQ(boxes->shown()[0].text,
              Lines({chosen() + QStringLiteral(" が選択されました。"), QStringLiteral("転送するデータは　約　0.00GB です。"),
                     QStringLiteral("選択されたデバイスの空容量は　120.50GB です。"),
                     QStringLiteral("このデバイスにエクスポート可能です。"), QStringLiteral("実行しますか？")}));
    EXPECT_EQ(boxes->shown()[0].style, Msg::YesNo | Msg::Information);
    EXPECT_EQ(boxes->shown()[1].text,
              Lines({QStringLiteral("エクスポートする容量が大きい場合や"), QStringLiteral("ファイル数が多い場合、エクスポート時間も"),
                     QStringLiteral("長くなります。　途中で中断しないでください。"), QStringLiteral("本当に実行しますか？")}));
    EXPECT_EQ(boxes->shown()[1].style, Msg::YesNo | Msg::Information);
    EXPECT_EQ(boxes->shown()[2].text, Lines({QStringLiteral("選択された　") + destination() + QStringLiteral(" へ"),
                                             QStringLiteral("エクスポートデータ　0.25GB の転送を実行しました。")}));
    EXPECT_EQ(boxes->shown()[2].style, Msg::OKOnly | Msg::Question);
    // Both measurements on the volume of the chosen folder.
    EXPECT_EQ(system->spacePaths, (QStringList{chosen(), chosen()}));

    // Data files reach the copy with their content, while the files named like the program's own
    // are left out.
    for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg"})
        EXPECT_EQ(ReadFileBytes(copy(QString::fromUtf8(name))), QByteArray(name)) << name;
    for (const char* name : {"towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "トワツヅリ_J.exe"})
        EXPECT_FALSE(QFileInfo::exists(copy(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});
    // The look at whether the drive takes files leaves nothing behind.
    EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリバックアップ")});
    // The record holds the clock's time at the export.
    EXPECT_EQ(ReadFileBytes(BackupRecordPath()), recordBytes(QStringLiteral("2024/05/15 10:00:00")));
    EXPECT_TRUE(form3().Command10->isEnabled());
    EXPECT_FALSE(form3().Label4->isVisibleTo(&form3()));
}

TEST_F(ExportTest, NoToAnyQuestionOrACancelledPickerWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"picker cancelled", [this] {
             boxes->answer(Msg::OK);
             ExportBackup();
             EXPECT_EQ(lastBox().text, QStringLiteral("キャンセルが押されたので処理を中止します。"));
             EXPECT_EQ(lastBox().style, Msg::OKOnly);
         }},
        {"no to the first question", [this] {
             dialogs->folders = {drive};
             boxes->answer(Msg::No);
             ExportBackup();
         }},
        {"no to the second question", [this] {
             dialogs->folders = {drive};
             boxes->answer(Msg::Yes);
             boxes->answer(Msg::No);
             ExportBackup();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        EXPECT_TRUE(nothingWritten());
        EXPECT_TRUE(form3().Command10->isEnabled());  // on whenever no backup runs
    }

    // Over an older copy the user is asked once more.
    exportToDrive();
    const QByteArray record = ReadFileBytes(BackupRecordPath());
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), "changed");
    clock->advanceMs(60000);
    // No to the added question about the older backup must leave the first copy's diary file and
    // the record as they were.
    exportToDrive({Msg::No});
    EXPECT_EQ(lastBox().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(lastBox().text, Lines({copy() + QStringLiteral(" には"), QStringLiteral("以前のバックアップがあります。"),
                                     QStringLiteral("同じ名前のファイルは　新しいバックアップが完成した時点で置き換えます。"),
                                     QStringLiteral("以前のバックアップにだけあるファイルは　そのまま残ります。"),
                                     QStringLiteral("続けますか？")}));
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
    EXPECT_EQ(ReadFileBytes(BackupRecordPath()), record);
}

TEST_F(ExportTest, VirtualFolderIsRefusedAndThePickerOpensAgain)
{
    // Neither pick is a usable drive folder, and no third pick is queued, so the picker opens a
    // third time and comes back cancelled; each box is dismissed with OK.
    dialogs->folders = {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), QStringLiteral("relative/place")};
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);  // the cancelled third picker
    ExportBackup();
    // Three picker titles show that each refusal opens the picker again.
    EXPECT_EQ(dialogs->folderTitles.size(), 3);
    ASSERT_EQ(boxes->shown().size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes->shown()[i].text, Lines({QStringLiteral("仮想ドライブは選択出来ません。お手数ですが"),
                                                 QStringLiteral("先頭が　C～Zで始まるドライブを選択してください。")}));
        EXPECT_EQ(boxes->shown()[i].style, Msg::OKOnly | Msg::Exclamation);
    }
    EXPECT_TRUE(nothingWritten());
}

TEST_F(ExportTest, TooLittleSpaceRefusesBeforeAnythingIsCopied)
{
    // A 20 MiB file makes the data about 0.02 GB, which is more than the 0.01 GB free.
    QFile big(path(QStringLiteral("Photo/PT2024/big.jpg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(20 * 1024 * 1024));  // sparse: 0.02 GB for the size, no room on the disk
    big.close();
    system->space = FreeGb(0.01);
    dialogs->folders = {drive};
    boxes->answer(Msg::OK);
    ExportBackup();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(lastBox().text,
              Lines({chosen() + QStringLiteral(" が選択されました。"), QStringLiteral("転送するデータは　約　0.02GB です。"),
                     QStringLiteral("選択されたデバイスの空容量は　0.01GB です。"),
                     QStringLiteral("このデバイスでは容量が足りないので　エクスポート出来ません。"),
                     QStringLiteral("処理を中止します。")}));
    // Too little space is refused with a single critical box, before any question and before the
    // backup folder is made on the drive.
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(nothingWritten());
    EXPECT_FALSE(QFileInfo::exists(destination()));
}

TEST_F(ExportTest, DriveThatTakesNoFileIsRefusedWithItsReasonBeforeTheFirstQuestion)
{
    exportToDrive();  // an older copy, whose folder is the one written next
    const QByteArray record = ReadFileBytes(BackupRecordPath());
    // The reasons the file layer gives for these errno values, so the message is matched without
    // spelling them out.
    const QString permission = FileErrorReason(RoutineErrorFromErrno(EPERM)),
                  denied = FileErrorReason(RoutineErrorFromErrno(EACCES)),
                  readOnly = FileErrorReason(RoutineErrorFromErrno(EROFS));
    struct Case {
        const char* name;
        QString folder;  // made read-only; empty: the drive says so through the file steps
        QStringList reasons;
    };
    // A forced EROFS on the next write stands for a read-only mount; a folder made read-only may
    // be refused with either permission error, depending on the system.
    const Case cases[] = {
        {"mounted read-only", {}, {readOnly}},
        {"the chosen folder locked", drive, {permission, denied}},
        {"the older copy's folder locked", destination(), {permission, denied}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clearShown();
        std::unique_ptr<ReadOnlyFolder> locked;
        if (c.folder.isEmpty()) {
            files->failNext(FaultyFiles::Kind::Write, EROFS);
        } else {
            // Removes the copy; for the third case the export runs again so that the copy's folder
            // exists to be locked.
            QDir(destination()).removeRecursively();
            if (c.folder == destination()) exportToDrive();
            boxes->clearShown();
            locked = std::make_unique<ReadOnlyFolder>(c.folder);
            // Skips the rest of the test where the file system does not honour read-only folders.
            if (!locked->active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
        }
        // A snapshot of the drive, to show that the refused export changed no file on it.
        const Tree before = treeOf(drive);
        dialogs->folders = {drive};
        boxes->answer(Msg::OK);
        ExportBackup();
        // Unlocks the folder right after the export so that later steps and fixture cleanup can
        // write there.
        locked.reset();
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
        const QString text = lastBox().text;
        bool reasonGiven = false;
        // The message passes if it matches the expected layout with any one of the listed reasons.
        for (const QString& reason : c.reasons)
            reasonGiven = reasonGiven ||
                          text == Lines({chosen() + QStringLiteral(" が選択されました。"),
                                         QStringLiteral("このフォルダーには書き込めないので　エクスポート出来ません。"), reason,
                                         QStringLiteral("処理を中止します。")});
        EXPECT_TRUE(reasonGiven) << text.toStdString();
        EXPECT_EQ(treeOf(drive), before);
        EXPECT_TRUE(form3().Command10->isEnabled());
        EXPECT_FALSE(form3().Label4->isVisibleTo(&form3()));
    }
    EXPECT_EQ(ReadFileBytes(BackupRecordPath()), record);
}

TEST_F(ExportTest, FailedSecondExportKeepsTheFirstCopyAndTheRecord)
{
    exportToDrive();
    const QByteArray record = ReadFileBytes(BackupRecordPath());
    ASSERT_FALSE(record.isEmpty());
    struct Case {
        const char* name;
        std::function<bool()> breakDrive;  // false: not possible here
        std::function<void()> mend;
    };
    // The current file-size limits, kept both to restore them and as the hard limit of the lowered
    // one.
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    const Case cases[] = {
        {"full drive",
         [&] {
             // Writes beyond 64 KiB fail as on a full disk, partway through a file.
             WriteFileBytes(path(QStringLiteral("Photo/PT2024/large.jpg")), QByteArray(256 * 1024, 'x'));
             // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
             // the process.
             std::signal(SIGXFSZ, SIG_IGN);
             // A soft limit of 64 KiB keeps the 256 KiB file from being written whole, so the copy
             // fails in the middle of it.
             const rlimit small{64 * 1024, normal.rlim_max};
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [&] { setrlimit(RLIMIT_FSIZE, &normal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turned off again in each case, so the check after the failure shows the export turning
        // it back on.
        form3().Command10->setEnabled(false);
        // A minute later, so that any record written by the failed export would differ from the
        // saved one.
        clock->advanceMs(60000);
        const bool broken = c.breakDrive();
        // If the limit cannot be set, it is put back and the case is counted as failed instead of
        // run.
        if (!broken) {
            c.mend();
            ADD_FAILURE() << "could not prepare the drive";
            continue;
        }
        exportToDrive({Msg::Yes, Msg::OK});  // over the older copy, then the failure
        c.mend();
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
        EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("エクスポート中にエラーが発生しました。\r  \r")));
        EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポートは完了していません。"),
                                                   QStringLiteral("エクスポート先の以前のデータは変更していません。")})));
        EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
        // Nothing of the failed copy reaches the older copy's folder, and no staging folder is
        // left beside it.
        EXPECT_FALSE(QFileInfo::exists(copy(QStringLiteral("Photo/PT2024/large.jpg"))));
        EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("トワツヅリ")});
        EXPECT_EQ(ReadFileBytes(BackupRecordPath()), record);
        EXPECT_TRUE(form3().Command10->isEnabled());  // on whenever no backup runs
    }
}

TEST_F(ExportTest, CancelledCopyKeepsTheFirstCopy)
{
    exportToDrive();
    // The progress stub reports a cancel once one step is done, during the second export's copy.
    progress->cancelAfter = 1;
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), "changed");
    exportToDrive({Msg::Yes, Msg::OK});
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("エクスポートを中止しました。"),
                                     QStringLiteral("エクスポート先の以前のデータは変更していません。")}));
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});

    // An export that stopped between its two renames left the older copy
    // aside and its own folder half written: both are sorted out next time.
    ASSERT_TRUE(QDir().rename(copy(), destination() + QStringLiteral("トワツヅリ_以前")));
    // A partial file in the staging folder stands for a new copy that was half written.
    WriteFileBytes(destination() + QStringLiteral("トワツヅリ_作成中/DataCabinet/日記.dat"), "half");
    // The next export puts the set-aside copy back under its name and removes the staging folder;
    // the copy still holds its original diary file.
    exportToDrive({Msg::OK});
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});
}

TEST_F(ExportTest, BackupFolderOnOrInsideTheProgramFolderIsRefused)
{
    // cleanPath drops any trailing separator, so the picked paths below can be built from it.
    const QString app = QDir::cleanPath(programFolder());
    // A program folder that is itself a backup copy, run from the drive.
    const QString fromDrive = chosen() + QStringLiteral("トワツヅリバックアップ/トワツヅリ");
    struct Case {
        QString programFolder, picked;
    };
    // The pick equal to the program folder, a folder inside it, and a drive whose backup folder
    // already holds the program folder.
    const Case cases[] = {{app, app}, {app, app + QStringLiteral("/Photo")}, {fromDrive, drive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        // Each case moves the program folder and writes a live diary file there, which must come
        // through untouched.
        SetProgramFolder(c.programFolder);
        WriteFileBytes(ProgramFolder() + QStringLiteral("DataCabinet/日記.dat"), "live");
        const QString destinationOf = c.picked + QStringLiteral("/トワツヅリバックアップ/");
        dialogs->folders = {c.picked};
        boxes->answer(Msg::OK);
        ExportBackup();
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(lastBox().text,
                  Lines({QStringLiteral("エクスポート先とこのアプリのフォルダーは、一方が他方の中にあるため、エクスポートできません。"),
                         QStringLiteral("エクスポート先： ") + destinationOf,
                         QStringLiteral("このアプリのフォルダー： ") + ProgramFolder(),
                         QStringLiteral("このアプリのフォルダーの外にある保存先を選んで、もう一度エクスポートしてください。")}));
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(ReadFileBytes(ProgramFolder() + QStringLiteral("DataCabinet/日記.dat")), QByteArray("live"));
        // Only when the program folder is the fixture's own can the new backup folder be expected
        // not to exist; in the drive case it already holds the program folder.
        if (c.programFolder == app) {
            EXPECT_FALSE(QFileInfo::exists(destinationOf));
        }
        // No record of the backup destination is written into the program's data folder.
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("DataCabinet/バックアップ先.csv")));
        boxes->clearShown();
    }
}


// An older, larger backup on the drive, as an export some years ago left it.
class ExportOverOlderTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // Writes the older copy's five files into the copy folder on the drive before each test.
        for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
    }
    void TearDown() override
    {
        // Turns hard links back on, so a test that turned them off does not affect the next one.
        SetHardLinksAvailable(true);
        ExportTest::TearDown();
    }
    // Two files share names with the program folder's data, and three exist only here, which is
    // the count useDrive asserts.
    static Tree olderCopy()
    {
        return {{QStringLiteral("DataCabinet/日記.dat"), "older diary"},
                {QStringLiteral("Database/RT2014/T20140101.rtf"), "an entry of 2014"},
                {QStringLiteral("Database/RT2024/T20240101.rtf"), "older namesake"},
                {QStringLiteral("Photo/PT2014/old.jpg"), "a photo of 2014"},
                {QStringLiteral("メモ.txt"), "only in the backup"}};
    }
    // The older copy with the program folder's files, but the program's own,
    // over it.
    Tree mergedCopy() const
    {
        // A file is left out when the first part of its relative path is one of the program's own
        // names; the diary check shows that the new content replaced the namesake.
        Tree t = olderCopy();
        for (const auto& [name, bytes] : treeOf(programFolder()))
            if (!ProgramOwnFileNames().contains(name.section(QLatin1Char('/'), 0, 0))) t[name] = bytes;
        EXPECT_EQ(t.at(QStringLiteral("DataCabinet/日記.dat")), QByteArray("DataCabinet/日記.dat"));
        return t;
    }
    QStringList destinationEntries() const
    {
        return QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void restoreOlderCopy() const
    {
        // Removes whatever the last export left in the copy folder and writes the older copy
        // again, so each pass starts the same way.
        QDir(copy()).removeRecursively();
        for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
    }
    // The drives an export over the older copy meets.
    enum class Drive { HardLinks, NoLinksWithRoom, NoLinksWithoutRoom };
    static const char* nameOf(Drive d)
    {
        return d == Drive::HardLinks ? "hard links" : d == Drive::NoLinksWithRoom ? "no hard links, room for copies" : "no hard links, no room for copies";
    }
    // Without room: the free space takes the new files, but not copies of
    // the files only the older copy has (a block of 1 GiB for each file).
    void useDrive(Drive d)
    {
        // Hard links are on only for the first kind of drive; the first two kinds get 120.5 GB
        // free and return here.
        SetHardLinksAvailable(d == Drive::HardLinks);
        system->space = FreeGb(120.5);
        if (d != Drive::NoLinksWithoutRoom) return;
        const qint64 gib = qint64(1) << 30;
        BackupSpace space;
        ASSERT_TRUE(BackupSpaceNeeded(destination(), gib, space).done());
        ASSERT_EQ(space.olderOnlyFiles, 3);
        // Free space of space.bytes plus half a block holds the new files, but not the three extra
        // blocks that copies of the older-only files would need, one block each.
        system->space = {500.0 * gib, double(space.bytes) + 0.5 * gib, true, gib};
    }
    // The lines the question over the older copy adds where files are moved.
    QStringList moveLines() const
    {
        return {QStringLiteral("このドライブはハードリンクが使えず、以前のバックアップを残したままコピーする空き容量もないため、"),
                QStringLiteral("以前のバックアップにだけある 3 個のファイルは　コピーせずに ") + destination() +
                    QStringLiteral("トワツヅリ_作成中/ へ移します。"),
                QStringLiteral("エクスポートが途中で止まると、以前のバックアップは次のエクスポートまで トワツヅリ/（または "
                               "トワツヅリ_以前/）と トワツヅリ_作成中/ の二つのフォルダーに分かれたままになります。")};
    }
    // The next export, as far as its first question: it mends what the last one left.
    void startNextExport()
    {
        dialogs->folders = {drive};
        boxes->answer(Msg::No);
        ExportBackup();
    }
};

TEST_F(ExportOverOlderTest, ExportKeepsEveryFileOnlyTheOlderBackupHad)
{
    for (const Drive d : {Drive::HardLinks, Drive::NoLinksWithRoom, Drive::NoLinksWithoutRoom}) {
        SCOPED_TRACE(nameOf(d));
        useDrive(d);
        const Tree expected = mergedCopy();
        boxes->clearShown();
        exportToDrive({Msg::Yes, Msg::OK});
        // Over an older copy there are four boxes: the two questions, the question about the older
        // backup at index 2, and the report.
        ASSERT_EQ(boxes->shown().size(), 4u);
        // Only where the files must move does the question over the older copy say so.
        const QStringList moves = moveLines();
        // The three move lines must come together right before the closing question, and only on
        // the drive with neither links nor room.
        const bool told = boxes->shown()[2].text.contains(Lines({moves[0], moves[1], moves[2], QStringLiteral("続けますか？")}));
        EXPECT_EQ(told, d == Drive::NoLinksWithoutRoom) << boxes->shown()[2].text.toStdString();
        // A looser check that no other kind of drive mentions moving at all.
        EXPECT_EQ(boxes->shown()[2].text.contains(QStringLiteral("移します")), d == Drive::NoLinksWithoutRoom);
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
        // Whatever the drive, the result is the same merged tree, with no staging or aside folder
        // left behind.
        EXPECT_EQ(treeOf(copy()), expected);
        EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        restoreOlderCopy();
    }
}

TEST_F(ExportOverOlderTest, SpaceFigureCountsCopiesOfTheOlderFilesWhereTheDriveHasNoLinks)
{
    const qint64 gib = qint64(1) << 30;
    BackupSpace space;
    // The figure for the fixture's files, measured once with 1 GiB blocks, the same for both kinds
    // of drive.
    ASSERT_TRUE(BackupSpaceNeeded(destination(), gib, space).done());
    for (const Drive d : {Drive::HardLinks, Drive::NoLinksWithRoom}) {
        SCOPED_TRACE(nameOf(d));
        SetHardLinksAvailable(d == Drive::HardLinks);
        // 1000 GiB free lets the export pass its space check and stop at the first question,
        // answered No.
        system->space = {500.0 * gib, 1000.0 * gib, true, gib};
        boxes->clearShown();
        dialogs->folders = {drive};
        boxes->answer(Msg::No);
        ExportBackup();
        // Without hard links the older-only files must be copied, which adds olderOnlyBytes; with
        // 1 GiB blocks that is one block for each of the three files, so the shown figure grows by
        // 3.
        const qint64 blocks = (d == Drive::HardLinks ? space.bytes : space.bytes + space.olderOnlyBytes) / gib;
        EXPECT_TRUE(lastBox().text.contains(QStringLiteral("転送するデータは　約　%1.00GB です。").arg(blocks)))
            << lastBox().text.toStdString();
    }
    EXPECT_EQ(space.olderOnlyBytes, 3 * gib);
}

TEST_F(ExportOverOlderTest, KilledExportLeavesTheOlderCopyWholeForTheNextExport)
{
    // A full run first counts the progress steps, so that each one can be used as a kill point.
    exportToDrive({Msg::Yes, Msg::OK});
    const int steps = int(progress->steps.size());
    ASSERT_GT(steps, 5);
    restoreOlderCopy();

    for (const Drive d : {Drive::HardLinks, Drive::NoLinksWithRoom, Drive::NoLinksWithoutRoom}) {
        // Killed at each step of the copy, and once more between the renames
        // that put a complete copy in place.
        for (int killedAt = 1; killedAt <= steps + 1; ++killedAt) {
            SCOPED_TRACE(std::string(nameOf(d)) + ", killed at " + std::to_string(killedAt));
            useDrive(d);
            // When killedAt is steps + 1 the throw still comes at the last step, and the test then
            // sets the copy aside itself to stand for the first rename having run.
            progress->onAdvance = [&](int done) {
                if (done == std::min(killedAt, steps)) throw SimulatedCrash{};
            };
            dialogs->folders = {drive};
            // Yes to both questions and to the one about the older backup.
            for (int answer : {Msg::Yes, Msg::Yes, Msg::Yes}) boxes->answer(answer);
            EXPECT_THROW(ExportBackup(), SimulatedCrash);
            progress->onAdvance = {};
            boxes->clearShown();
            // Unless its files had to move, the older copy is whole under its
            // name, as a stick taken elsewhere would show it.
            if (d != Drive::NoLinksWithoutRoom && killedAt <= steps) {
                EXPECT_EQ(treeOf(copy()), olderCopy());
            }
            // The state between the renames: the older copy set aside, and the new one not yet in
            // its place.
            if (killedAt > steps) {
                ASSERT_TRUE(QDir().rename(copy(), destination() + QStringLiteral("トワツヅリ_以前")));
            }

            // The next export must bring every such state back to the older copy alone, with no
            // staging or aside folder left.
            startNextExport();
            EXPECT_EQ(treeOf(copy()), olderCopy());
            EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        }
    }
    // And the next export goes through as usual.
    useDrive(Drive::HardLinks);
    const Tree expected = mergedCopy();
    exportToDrive({Msg::Yes, Msg::OK});
    EXPECT_EQ(treeOf(copy()), expected);
}

TEST_F(ExportOverOlderTest, JournalThatCannotBeFlushedStopsTheExportBeforeAnyOlderFileMoves)
{
    useDrive(Drive::NoLinksWithoutRoom);
    // The list of moves is the first thing written to the disk.
    files->failNext(FaultyFiles::Kind::Sync, EIO);
    bool wholeAtEveryStep = true;
    // Checked at every progress step, so the older copy must stay whole throughout and no older
    // file moves before the failure stops the export.
    progress->onAdvance = [&](int) { wholeAtEveryStep = wholeAtEveryStep && treeOf(copy()) == olderCopy(); };
    exportToDrive({Msg::Yes, Msg::OK});
    progress->onAdvance = {};
    EXPECT_TRUE(wholeAtEveryStep);
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポートは完了していません。"),
                                               QStringLiteral("エクスポート先の以前のデータは変更していません。")})))
        << lastBox().text.toStdString();
    EXPECT_EQ(treeOf(copy()), olderCopy());
    EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
    // No backup record is written.
    EXPECT_FALSE(QFileInfo::exists(BackupRecordPath()));
}

TEST_F(ExportOverOlderTest, FailedOrCancelledExportPutsTheMovedFilesBack)
{
    struct Case {
        const char* name;
        std::function<void()> prepare, mend;
        QString firstLine;
    };
    // The full-drive case keeps its FileSizeLimit here until its mend resets the pointer.
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"cancelled", [&] { progress->cancelAfter = 3; }, [&] { progress->cancelAfter = -1; },
         QStringLiteral("エクスポートを中止しました。")},
        {"full drive",
         [&] {
             WriteFileBytes(path(QStringLiteral("Photo/PT2024/large.jpg")), QByteArray(256 * 1024, 'x'));
             limit = std::make_unique<FileSizeLimit>(64 * 1024);
         },
         [&] { limit.reset(); }, QStringLiteral("エクスポート中にエラーが発生しました。")},
    };
    // Only drives without hard links run here, where older files are copied or moved into the
    // staging folder and must be back afterwards.
    for (const Drive d : {Drive::NoLinksWithRoom, Drive::NoLinksWithoutRoom}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(d));
            // prepare runs before useDrive, so the large file it writes is part of the measured
            // data.
            c.prepare();
            useDrive(d);
            exportToDrive({Msg::Yes, Msg::OK});
            c.mend();
            // The message starts with the reason for stopping and ends by saying the older data is
            // unchanged, whether its files were moved or copied.
            EXPECT_TRUE(lastBox().text.startsWith(c.firstLine + QStringLiteral("\r  \r")));
            EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポート先の以前のデータは変更していません。")})));
            EXPECT_EQ(treeOf(copy()), olderCopy());
            EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        }
    }
}

TEST_F(ExportTest, LeftoverStagingIsRemovedBeforeTheSpaceIsMeasured)
{
    // A cut-short export's staging folder, and a copy already there.
    exportToDrive();
    const QString staging = destination() + QStringLiteral("トワツヅリ_作成中");
    WriteFileBytes(staging + QStringLiteral("/Photo/PT2024/half.jpg"), QByteArray(1000, 'x'));
    bool stagingWhenMeasured = true;
    // Records whether the staging folder is still there at the moment the free space is measured.
    system->onMeasure = [&](const QString&) { stagingWhenMeasured = QFileInfo::exists(staging); };
    dialogs->folders = {drive};
    // No to the first question: the measurement comes before it, so the cleanup is checked without
    // another copy.
    boxes->answer(Msg::No);
    ExportBackup();
    EXPECT_FALSE(stagingWhenMeasured);
    EXPECT_FALSE(QFileInfo::exists(staging));
    // The copy already on the drive is untouched by the cleanup.
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
}

TEST_F(ExportTest, SpaceFigureCountsWholeBlocksOfWhatIsCopied)
{
    // With blocks of 1 GiB every copied file and folder takes 1 GB; the
    // program's own files, which are not copied, take nothing.
    const qint64 gib = qint64(1) << 30;
    qint64 blocks = 1;  // the copy's own folder
    // Counts each entry under the program folder, files and folders alike, unless its name is one
    // of the program's own or it is an empty file.
    for (QDirIterator it(programFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        // An empty file takes no block, so it adds nothing to the figure.
        const bool empty = it.fileInfo().isFile() && it.fileInfo().size() == 0;
        if (!ProgramOwnFileNames().contains(it.fileName()) && !empty) ++blocks;
    }
    // The three data files and their five folders, plus the copy's own folder, make 9 in the
    // seeded tree.
    ASSERT_GT(blocks, 8);
    struct Case {
        double freeGb;
        bool fits;
    };
    // Free space equal to the block count fits, and a thousandth of a GB less does not, so
    // equality counts as fitting.
    for (const Case c : {Case{double(blocks), true}, Case{blocks - 0.001, false}}) {
        SCOPED_TRACE(c.freeGb);
        boxes->clearShown();
        system->space = {500.0 * gib, c.freeGb * gib, true, gib};
        dialogs->folders = {drive};
        // A drive that fits gets No to its first question, and a refused one gets OK on its
        // refusal, so each run shows exactly one box.
        boxes->answer(c.fits ? Msg::No : Msg::OK);
        ExportBackup();
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("転送するデータは　約　%1.00GB です。").arg(blocks)));
        EXPECT_EQ(boxes->shown()[0].text.contains(QStringLiteral("このデバイスにエクスポート可能です。")), c.fits);
        EXPECT_EQ(boxes->shown()[0].style, c.fits ? Msg::YesNo | Msg::Information : Msg::OKOnly | Msg::Critical);
    }
}

TEST_F(ExportTest, MovedAmountIsNeverBelowZero)
{
    // Free space rises by 0.13 GB during the export, and the reported amount is held at 0.00
    // instead of going negative.
    system->spaces = {FreeGb(10.0), FreeGb(10.13)};
    exportToDrive();
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("選択された　") + destination() + QStringLiteral(" へ"),
                                     QStringLiteral("エクスポートデータ　0.00GB の転送を実行しました。")}));
}

TEST_F(ExportTest, LinkedDataFoldersAreExportedAsTheirContents)
{
    // A sibling folder of the program folder takes the moved data folders, and the original names
    // become symbolic links to them.
    const QString disk = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/disk2/");
    QDir().mkpath(disk);
    for (const QString& d : {QStringLiteral("Photo"), QStringLiteral("Database")}) {
        ASSERT_TRUE(QDir().rename(path(d), disk + d));
        ASSERT_TRUE(QFile::link(disk + d, path(d)));
    }
    exportToDrive();
    for (const char* name : {"Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg"})
        EXPECT_EQ(ReadFileBytes(copy(QString::fromUtf8(name))), QByteArray(name)) << name;
    // The copy has a real folder where the source has a link.
    EXPECT_FALSE(QFileInfo(copy(QStringLiteral("Photo"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Photo"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(BackupRecordPath()));
}

TEST_F(ExportTest, CopyThatCannotBeMovedIntoPlaceIsToldNotDone)
{
    // The move of the finished staging folder into its place fails with EACCES.
    files->failNext(FaultyFiles::Kind::MoveFolder, EACCES);
    exportToDrive();
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(lastBox().text.startsWith(Lines({QStringLiteral("エクスポート中にエラーが発生しました。"),
                                                 destination() + QStringLiteral("トワツヅリ_作成中")})));
    EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポートは完了していません。"),
                                               QStringLiteral("エクスポート先の以前のデータは変更していません。")})));
    EXPECT_TRUE(nothingWritten());
    EXPECT_TRUE(QDir(destination()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The new copy takes the older one's place by an exchange in one step, or,
// on drives without it, by setting the older copy aside first.
TEST_F(ExportOverOlderTest, OlderCopyStaysUnderItsNameWhateverStepOfTheSwapFails)
{
    using Kind = FaultyFiles::Kind;
    // A folder another program holds open refuses the rename (an error of
    // the drive itself is told as its own case).
    const QString unchanged = QStringLiteral("エクスポート先の以前のデータは変更していません。");
    // done means the export still completes; kept is the expected last line, and keptWithoutLinks
    // replaces it on the drive with neither links nor room when it is set.
    struct Case {
        const char* name;
        std::function<void()> plan;
        bool done;
        QString kept, keptWithoutLinks;  // the second only where it differs
    };
    // EINVAL on the exchange means the drive has none, so the export falls back to setting the
    // older copy aside and still completes; EBUSY fails the step instead.
    const Case cases[] = {
        {"no exchange on this drive", [&] { files->failNext(Kind::Exchange, EINVAL); }, true, {}, {}},
        {"exchange fails", [&] { files->failNext(Kind::Exchange, EBUSY); }, false, unchanged, {}},
        {"older copy cannot be set aside",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             files->failNext(Kind::MoveFolder, EBUSY);
         },
         false, unchanged, {}},
        {"new copy cannot move in",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             // The last argument counts the calls of that kind let through first: 1 lets the
             // setting aside pass and fails the new copy's move, and 2 then also fails moving the
             // older copy back.
             files->failNext(Kind::MoveFolder, EBUSY, 1);
         },
         false, unchanged, {}},
        {"neither the new copy nor the older one can move",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             files->failNext(Kind::MoveFolder, EBUSY, 1);
             files->failNext(Kind::MoveFolder, EBUSY, 2);
         },
         false, QStringLiteral("以前のバックアップは トワツヅリ_以前 に残っています。次回のエクスポートの開始時に元に戻します。"),
         QStringLiteral("以前のバックアップは トワツヅリ_以前 と トワツヅリ_作成中 に残っています。次回のエクスポートの開始時に元に戻します。")},
    };
    for (const Drive d : {Drive::HardLinks, Drive::NoLinksWithRoom, Drive::NoLinksWithoutRoom}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(d));
            useDrive(d);
            const Tree merged = mergedCopy();
            c.plan();
            exportToDrive({Msg::Yes, Msg::OK});
            // On success the record and the merged copy are removed and the older copy is written
            // again for the next pass.
            if (c.done) {
                EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
                EXPECT_EQ(treeOf(copy()), merged);
                EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
                EXPECT_TRUE(QFile::remove(BackupRecordPath()));
                QDir(copy()).removeRecursively();
                for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
                continue;
            }
            // The general line applies unless the case has its own line for drives with neither
            // links nor room and the drive is one.
            const QString kept = d != Drive::NoLinksWithoutRoom || c.keptWithoutLinks.isEmpty() ? c.kept : c.keptWithoutLinks;
            EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
            EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポートは完了していません。"), kept})))
                << lastBox().text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(BackupRecordPath()));
            // Only when the message says nothing changed must the copy already be whole; otherwise
            // it lies aside until the cleanup.
            if (kept == unchanged) {
                EXPECT_EQ(treeOf(copy()), olderCopy());
                EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
            }
            // What is left aside comes back before anything else is done there.
            ASSERT_TRUE(ClearBackupLeftovers(destination()).done());
            EXPECT_EQ(treeOf(copy()), olderCopy());
            EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        }
    }
}

TEST_F(ExportOverOlderTest, OlderCopyThatCannotComeBackFromAsideStopsTheNextExport)
{
    const QString aside = destination() + QStringLiteral("トワツヅリ_以前");
    // Leaves the older copy aside, as an export stopped between its renames would.
    ASSERT_TRUE(QDir().rename(copy(), aside));
    // The first folder move, the one bringing it back, fails, so the cleanup at the start of the
    // export stops everything.
    files->failNext(FaultyFiles::Kind::MoveFolder, EBUSY);
    dialogs->folders = {drive};
    boxes->answer(Msg::OK);
    ExportBackup();
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(lastBox().text.startsWith(Lines({QStringLiteral("前回のエクスポートの後片付け中にエラーが発生しました。"), aside})));
    EXPECT_TRUE(lastBox().text.endsWith(
        Lines({QStringLiteral("以前のバックアップは トワツヅリ_以前 に残っています。次回のエクスポートの開始時に元に戻します。")})));
    // Nothing was written in its place, and it is whole.
    EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ_以前")});
    EXPECT_EQ(treeOf(aside), olderCopy());

    // With the fault used up, a later export first puts the aside copy back and then merges over
    // it.
    const Tree merged = mergedCopy();
    exportToDrive({Msg::Yes, Msg::OK});
    EXPECT_EQ(treeOf(copy()), merged);
    EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
}

// The stick pulled, or its connection lost, once the copy is complete and
// before it is on the disk: the flush fails with the device's reason, and
// so does every later look at the drive until it is back.
TEST_F(ExportOverOlderTest, PulledDriveIsToldAsSuchWithWhereTheOlderFilesAre)
{
    using Kind = FaultyFiles::Kind;
    const QString lost = QStringLiteral("エクスポート先のドライブにアクセスできなくなりました。取り外されたか、接続が切れた可能性があります。");
    const QString staging = destination() + QStringLiteral("トワツヅリ_作成中");
    const QString pulled = drive + QStringLiteral("-pulled");
    // The journal of moved files sits beside the staging folder, under its name with a .journal
    // suffix.
    const QString journal = staging + QStringLiteral(".journal");
    enum class Pull { DeviceError, Unmounted, JournalCutShort };
    struct Case {
        const char* name;
        Drive drive;
        Pull pull;
        int error;  // the device's reason
    };
    // Three device errors, an unmount shown by renaming the drive folder away, a journal left half
    // written, and the two kinds of drive that move no files.
    const Case cases[] = {
        {"no such device", Drive::NoLinksWithoutRoom, Pull::DeviceError, ENODEV},
        {"input/output error", Drive::NoLinksWithoutRoom, Pull::DeviceError, EIO},
        {"connection lost", Drive::NoLinksWithoutRoom, Pull::DeviceError, ENOTCONN},
        {"unmounted: the drive's folder gone", Drive::NoLinksWithoutRoom, Pull::Unmounted, ENOENT},
        {"journal cut short", Drive::NoLinksWithoutRoom, Pull::JournalCutShort, EIO},
        {"older files copied, not moved", Drive::NoLinksWithRoom, Pull::DeviceError, ENODEV},
        {"hard links", Drive::HardLinks, Pull::DeviceError, ENODEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDrive(c.drive);
        const bool moves = c.drive == Drive::NoLinksWithoutRoom;
        if (c.pull == Pull::DeviceError) {
            // The journal's flush passes; the flush of the complete copy and
            // the read of the journal meet the pulled drive.
            files->failNext(Kind::Sync, c.error, moves ? 1 : 0);
            // The journal's read during the put-back fails too, so the export cannot confirm the
            // older files went back.
            if (moves) files->failNext(Kind::Read, c.error);
        } else {
            // The complete copy's flush fails with EIO, and at the last step the journal is cut to
            // half its length, with trailing zero bytes dropped, so it cannot be read back.
            if (c.pull == Pull::JournalCutShort) files->failNext(Kind::Sync, c.error, 1);
            progress->onAdvance = [&](int done) {
                // Acts only once progress reaches its total, when the copy is complete.
                if (done < progress->total) return;
                if (c.pull == Pull::Unmounted) {
                    // Renaming the drive folder away makes every path on it vanish, as an unmount
                    // would; it is renamed back after the export.
                    ASSERT_TRUE(QDir().rename(drive, pulled));
                    return;
                }
                QByteArray cut = ReadFileBytes(journal);
                cut.truncate(cut.size() / 2);
                while (cut.endsWith('\0')) cut.chop(1);
                WriteFileBytes(journal, cut);
            };
        }
        boxes->clearShown();
        exportToDrive({Msg::Yes, Msg::OK});
        progress->onAdvance = {};
        if (c.pull == Pull::Unmounted) {
            ASSERT_TRUE(QDir().rename(pulled, drive));
        }
        // At least the two questions, the question about the older copy and the failure.
        ASSERT_GE(boxes->shown().size(), 4u);

        const QString reason = FileErrorReason(RoutineErrorFromErrno(c.error));
        QStringList lines = {QStringLiteral("エクスポート中にエラーが発生しました。"), lost, staging, reason,
                             QStringLiteral("エクスポートは完了していません。")};
        if (!moves)
            lines << QStringLiteral("エクスポート先の以前のデータは変更していません。");
        else if (c.pull == Pull::JournalCutShort)
            lines << QStringLiteral("以前のデータの一部は トワツヅリ_作成中 に残っています。移した記録が読めないため、自動では元に戻せません。");
        else
            lines << QStringLiteral("以前のバックアップのファイルを元の場所に戻せたかどうか、確かめられませんでした。")
                  << QStringLiteral("以前のバックアップのファイルは ") + staging + QStringLiteral("/ に残っている可能性があります。")
                  << QStringLiteral("ドライブをつなぎ直してから、もう一度エクスポートすると元に戻します。");
        QString expected;
        // Every line, the last one included, is followed by the same separator that the message
        // uses.
        for (const QString& line : lines) expected += line + QStringLiteral("\r  \r");
        EXPECT_EQ(lastBox().text, expected);
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
        EXPECT_FALSE(QFileInfo::exists(BackupRecordPath()));
        if (!moves) {
            EXPECT_EQ(treeOf(copy()), olderCopy());
            continue;
        }
        // What the copy left: the older files in the staging folder, under the journal.
        EXPECT_NE(treeOf(copy()), olderCopy());
        EXPECT_TRUE(QFileInfo::exists(journal));
        boxes->clearShown();
        if (c.pull == Pull::JournalCutShort) {
            // Nothing is put back, or written over, from a list that cannot be read.
            dialogs->folders = {drive};
            boxes->answer(Msg::OK);
            ExportBackup();
            ASSERT_EQ(boxes->shown().size(), 1u);
            EXPECT_TRUE(lastBox().text.startsWith(
                Lines({QStringLiteral("前回のエクスポートの後片付け中にエラーが発生しました。"), journal,
                       QStringLiteral("ファイルを移した記録が、読み取れない内容になっています。")})))
                << lastBox().text.toStdString();
            // The unreadable journal is kept, not removed.
            EXPECT_TRUE(QFileInfo::exists(journal));
            // By hand, as the user would once the files are sorted out.
            QFile::remove(journal);
            QDir(staging).removeRecursively();
            restoreOlderCopy();
            continue;
        }
        // Plugged in again, the next export puts the older files back first.
        startNextExport();
        EXPECT_EQ(treeOf(copy()), olderCopy());
        EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
    }
}
