#include <QDirIterator>
#include <cerrno>
#include <map>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "core/FolderCopy.h"
#include "core/SingleInstance.h"
#include "maintenance/Form3.h"
#include "tests/maintenance/BackupTestFixture.h"

class ExportTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg",
                                 "towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "トワツヅリ_J.exe"})
            WriteFileBytes(path(QString::fromUtf8(name)), QByteArray(name));
        form3().Command10->setEnabled(false);
    }
    // Picks the drive and answers Yes to both questions.
    void exportToDrive(std::initializer_list<int> afterQuestions = {Msg::OK})
    {
        dialogs->folders = {drive};
        boxes->answer(Msg::Yes);
        boxes->answer(Msg::Yes);
        for (int answer : afterQuestions) boxes->answer(answer);
        ExportBackup();
    }
    bool nothingWritten() const
    {
        return !QFileInfo::exists(destination() + QStringLiteral("トワツヅリ")) &&
               !QFileInfo::exists(BackupRecordPath()) && !form3().Label4->isVisibleTo(&form3());
    }
};

TEST_F(ExportTest, ExportWritesTheCopyAndTheRecordAndEnablesTheImport)
{
    system->spaces = {FreeGb(120.5), FreeGb(120.25)};
    exportToDrive();

    EXPECT_EQ(dialogs->folderTitles, QStringList{QStringLiteral("データをエクスポートするフォルダーを\r選択してください")});
    ASSERT_EQ(boxes->shown().size(), 3u);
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

    for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg"})
        EXPECT_EQ(ReadFileBytes(copy(QString::fromUtf8(name))), QByteArray(name)) << name;
    for (const char* name : {"towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "トワツヅリ_J.exe"})
        EXPECT_FALSE(QFileInfo::exists(copy(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});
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
    dialogs->folders = {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), QStringLiteral("relative/place")};
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);  // the cancelled third picker
    ExportBackup();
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
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(nothingWritten());
    EXPECT_FALSE(QFileInfo::exists(destination()));
}

TEST_F(ExportTest, ReadOnlyDriveIsToldAsSuchNotAsAMissingFolder)
{
    ReadOnlyFolder locked(drive);
    if (!locked.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    exportToDrive();
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
    const QString text = lastBox().text;
    EXPECT_TRUE(text.startsWith(Lines({QStringLiteral("エクスポート中にエラーが発生しました。"), destination()})))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ファイルやフォルダーの読み書きが許可されていません。")) ||
                text.contains(QStringLiteral("読み取り専用の場所なので、書き込めません。")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("見つかりません"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(BackupRecordPath()));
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
    std::unique_ptr<ReadOnlyFolder> locked;
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    const Case cases[] = {
        {"read-only drive",
         [&] {
             locked = std::make_unique<ReadOnlyFolder>(destination());
             return locked->active();
         },
         [&] { locked.reset(); }},
        {"full drive",
         [&] {
             // Writes beyond 64 KiB fail as on a full disk, partway through a file.
             WriteFileBytes(path(QStringLiteral("Photo/PT2024/large.jpg")), QByteArray(256 * 1024, 'x'));
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{64 * 1024, normal.rlim_max};
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [&] { setrlimit(RLIMIT_FSIZE, &normal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form3().Command10->setEnabled(false);
        clock->advanceMs(60000);
        const bool broken = c.breakDrive();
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
    WriteFileBytes(destination() + QStringLiteral("トワツヅリ_作成中/DataCabinet/日記.dat"), "half");
    exportToDrive({Msg::OK});
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});
}

TEST_F(ExportTest, BackupFolderOnOrInsideTheProgramFolderIsRefused)
{
    const QString app = QDir::cleanPath(programFolder());
    // A program folder that is itself a backup copy, run from the drive.
    const QString fromDrive = chosen() + QStringLiteral("トワツヅリバックアップ/トワツヅリ");
    struct Case {
        QString programFolder, picked;
    };
    const Case cases[] = {{app, app}, {app, app + QStringLiteral("/Photo")}, {fromDrive, drive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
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
        if (c.programFolder == app) {
            EXPECT_FALSE(QFileInfo::exists(destinationOf));
        }
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("DataCabinet/バックアップ先.csv")));
        boxes->clearShown();
    }
}

namespace {

using Tree = std::map<QString, QByteArray>;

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

struct SimulatedCrash {};

}  // namespace

// An older, larger backup on the drive, as an export some years ago left it.
class ExportOverOlderTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
    }
    void TearDown() override
    {
        SetHardLinksAvailable(true);
        ExportTest::TearDown();
    }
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
};

TEST_F(ExportOverOlderTest, ExportKeepsEveryFileOnlyTheOlderBackupHad)
{
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "no hard links (exFAT, FAT32)");
        SetHardLinksAvailable(links);
        const Tree expected = mergedCopy();
        exportToDrive({Msg::Yes, Msg::OK});
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
        EXPECT_EQ(treeOf(copy()), expected);
        EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        QDir(copy()).removeRecursively();
        for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
    }
}

TEST_F(ExportOverOlderTest, KilledExportLeavesTheOlderCopyWholeForTheNextExport)
{
    exportToDrive({Msg::Yes, Msg::OK});
    const int steps = int(progress->steps.size());
    ASSERT_GT(steps, 5);
    QDir(copy()).removeRecursively();
    for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);

    for (const bool links : {true, false}) {
        // Killed at each step of the copy, and once more between the renames
        // that put a complete copy in place.
        for (int killedAt = 1; killedAt <= steps + 1; ++killedAt) {
            SCOPED_TRACE(std::string(links ? "hard links" : "no hard links") + ", killed at " + std::to_string(killedAt));
            SetHardLinksAvailable(links);
            progress->onAdvance = [&](int done) {
                if (done == std::min(killedAt, steps)) throw SimulatedCrash{};
            };
            dialogs->folders = {drive};
            for (int answer : {Msg::Yes, Msg::Yes, Msg::Yes}) boxes->answer(answer);
            EXPECT_THROW(ExportBackup(), SimulatedCrash);
            progress->onAdvance = {};
            boxes->clearShown();
            // Where the drive has links the older copy was never touched.
            if (links && killedAt <= steps) {
                EXPECT_EQ(treeOf(copy()), olderCopy());
            }
            if (killedAt > steps) {
                ASSERT_TRUE(QDir().rename(copy(), destination() + QStringLiteral("トワツヅリ_以前")));
            }

            ASSERT_TRUE(ClearBackupLeftovers(destination()).done());
            EXPECT_EQ(treeOf(copy()), olderCopy());
            EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
        }
    }
    // And the next export goes through as usual.
    const Tree expected = mergedCopy();
    exportToDrive({Msg::Yes, Msg::OK});
    EXPECT_EQ(treeOf(copy()), expected);
}

TEST_F(ExportOverOlderTest, FailedOrCancelledExportPutsTheMovedFilesBack)
{
    SetHardLinksAvailable(false);
    struct Case {
        const char* name;
        std::function<void()> prepare, mend;
        QString firstLine;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        exportToDrive({Msg::Yes, Msg::OK});
        c.mend();
        EXPECT_TRUE(lastBox().text.startsWith(c.firstLine + QStringLiteral("\r  \r")));
        EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポート先の以前のデータは変更していません。")})));
        EXPECT_EQ(treeOf(copy()), olderCopy());
        EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
    }
}

TEST_F(ExportTest, LeftoverStagingIsRemovedBeforeTheSpaceIsMeasured)
{
    // A cut-short export's staging folder, and a copy already there.
    exportToDrive();
    const QString staging = destination() + QStringLiteral("トワツヅリ_作成中");
    WriteFileBytes(staging + QStringLiteral("/Photo/PT2024/half.jpg"), QByteArray(1000, 'x'));
    bool stagingWhenMeasured = true;
    system->onMeasure = [&](const QString&) { stagingWhenMeasured = QFileInfo::exists(staging); };
    dialogs->folders = {drive};
    boxes->answer(Msg::No);
    ExportBackup();
    EXPECT_FALSE(stagingWhenMeasured);
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("DataCabinet/日記.dat"))), QByteArray("DataCabinet/日記.dat"));
}

TEST_F(ExportTest, SpaceFigureCountsWholeBlocksOfWhatIsCopied)
{
    // With blocks of 1 GiB every copied file and folder takes 1 GB; the
    // program's own files, which are not copied, take nothing.
    const qint64 gib = qint64(1) << 30;
    qint64 blocks = 1;  // the copy's own folder
    for (QDirIterator it(programFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        const bool empty = it.fileInfo().isFile() && it.fileInfo().size() == 0;
        if (!ProgramOwnFileNames().contains(it.fileName()) && !empty) ++blocks;
    }
    ASSERT_GT(blocks, 8);
    struct Case {
        double freeGb;
        bool fits;
    };
    for (const Case c : {Case{double(blocks), true}, Case{blocks - 0.001, false}}) {
        SCOPED_TRACE(c.freeGb);
        boxes->clearShown();
        system->space = {500.0 * gib, c.freeGb * gib, true, gib};
        dialogs->folders = {drive};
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
    system->spaces = {FreeGb(10.0), FreeGb(10.13)};
    exportToDrive();
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("選択された　") + destination() + QStringLiteral(" へ"),
                                     QStringLiteral("エクスポートデータ　0.00GB の転送を実行しました。")}));
}

TEST_F(ExportTest, LinkedDataFoldersAreExportedAsTheirContents)
{
    const QString disk = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/disk2/");
    QDir().mkpath(disk);
    for (const QString& d : {QStringLiteral("Photo"), QStringLiteral("Database")}) {
        ASSERT_TRUE(QDir().rename(path(d), disk + d));
        ASSERT_TRUE(QFile::link(disk + d, path(d)));
    }
    exportToDrive();
    for (const char* name : {"Database/RT2024/T20240101.rtf", "Photo/PT2024/a.jpg"})
        EXPECT_EQ(ReadFileBytes(copy(QString::fromUtf8(name))), QByteArray(name)) << name;
    EXPECT_FALSE(QFileInfo(copy(QStringLiteral("Photo"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Photo"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(BackupRecordPath()));
}

TEST_F(ExportTest, CopyThatCannotBeMovedIntoPlaceIsToldNotDone)
{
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
    const QString unchanged = QStringLiteral("エクスポート先の以前のデータは変更していません。");
    struct Case {
        const char* name;
        std::function<void()> plan;
        bool done;
        QString kept, keptWithoutLinks;  // the second only where it differs
    };
    const Case cases[] = {
        {"no exchange on this drive", [&] { files->failNext(Kind::Exchange, EINVAL); }, true, {}, {}},
        {"exchange fails", [&] { files->failNext(Kind::Exchange, EIO); }, false, unchanged, {}},
        {"older copy cannot be set aside",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             files->failNext(Kind::MoveFolder, EIO);
         },
         false, unchanged, {}},
        {"new copy cannot move in",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             files->failNext(Kind::MoveFolder, EIO, 1);
         },
         false, unchanged, {}},
        {"neither the new copy nor the older one can move",
         [&] {
             files->failNext(Kind::Exchange, EINVAL);
             files->failNext(Kind::MoveFolder, EIO, 1);
             files->failNext(Kind::MoveFolder, EIO, 2);
         },
         false, QStringLiteral("以前のバックアップは トワツヅリ_以前 に残っています。次回のエクスポートの開始時に元に戻します。"),
         QStringLiteral("以前のバックアップは トワツヅリ_以前 と トワツヅリ_作成中 に残っています。次回のエクスポートの開始時に元に戻します。")},
    };
    for (const bool links : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (links ? ", hard links" : ", no hard links"));
            SetHardLinksAvailable(links);
            const Tree merged = mergedCopy();
            c.plan();
            exportToDrive({Msg::Yes, Msg::OK});
            if (c.done) {
                EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
                EXPECT_EQ(treeOf(copy()), merged);
                EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
                EXPECT_TRUE(QFile::remove(BackupRecordPath()));
                QDir(copy()).removeRecursively();
                for (const auto& [name, bytes] : olderCopy()) WriteFileBytes(copy(name), bytes);
                continue;
            }
            const QString kept = links || c.keptWithoutLinks.isEmpty() ? c.kept : c.keptWithoutLinks;
            EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
            EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("エクスポートは完了していません。"), kept})))
                << lastBox().text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(BackupRecordPath()));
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
    ASSERT_TRUE(QDir().rename(copy(), aside));
    files->failNext(FaultyFiles::Kind::MoveFolder, EIO);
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

    const Tree merged = mergedCopy();
    exportToDrive({Msg::Yes, Msg::OK});
    EXPECT_EQ(treeOf(copy()), merged);
    EXPECT_EQ(destinationEntries(), QStringList{QStringLiteral("トワツヅリ")});
}
