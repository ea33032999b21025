/*
 * Tests copying the program folder and merging two folder trees into a new one through a
 * FolderCopyPlan. The fixture fills a program folder whose files each hold their own name as
 * bytes, so a copy can be checked by content, and makes a folder beside it that does not overlap
 * it. CopyAppFolderTo leaves out the program's own top-level files; a plan built with mergeTrees
 * copies the overlay and links, copies or, with a journal, moves base-only files, then run reports
 * a FolderCopyOutcome. The progress double counts steps and can cancel, and inode numbers tell
 * links and moves from copies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FolderCopy.h"
#include "core/SingleInstance.h"
#include "tests/support/TestDoubles.h"

namespace {

// Gives 0 when stat fails, so a missing file reads as inode 0.
ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class FolderCopyTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // Each file holds its own name, so a copied file can be matched to its source by content;
        // the first three and the two names under Photo are data, the three names at the top level
        // belong to the program.
        for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                                 "towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "Photo/トワツヅリ.exe"})
            WriteFileBytes(path(QString::fromUtf8(name)), QByteArray(name));
        QDir().mkpath(path(QStringLiteral("Photo/PT2025")));  // empty folders come along
        // The outside folder sits beside the program folder, not inside it, so copying into it
        // does not overlap the source.
        outside = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/outside/");
        QDir().mkpath(outside);
    }
    QString outside;
};

TEST_F(FolderCopyTest, ProgramFolderIsCopiedWithoutTheProgramsOwnFiles)
{
    const QString target = outside + QStringLiteral("copy");
    // The start's .txt repair compares an entry's times, so copies keep them.
    const QDateTime written(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC);
    {
        QFile entry(path(QStringLiteral("Database/RT2024/T20240101.rtf")));
        // An old fixed time makes a kept modification time distinguishable from the time of the
        // copy.
        ASSERT_TRUE(entry.open(QIODevice::ReadWrite) && entry.setFileTime(written, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(CopyAppFolderTo(target).done());
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/Database/RT2024/T20240101.rtf")).lastModified(), written);
    // The executable under Photo/ is ordinary data and is copied; only top-level program files are
    // left out.
    for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                             "Photo/トワツヅリ.exe"})  // only the top level holds program files
        EXPECT_EQ(ReadFileBytes(target + QLatin1Char('/') + QString::fromUtf8(name)), QByteArray(name)) << name;
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Photo/PT2025")).isDir());
    // The lock file's name comes from SingleInstanceLockName, so it matches whatever name the
    // program uses.
    for (const QString& name : {QStringLiteral("towatsuzuri"), SingleInstanceLockName(), QStringLiteral("トワツヅリ.exe")})
        EXPECT_FALSE(QFileInfo::exists(target + QLatin1Char('/') + name)) << name.toStdString();
    // One progress step per copied file.
    int files = 0;
    // Counts every file in the copy, hidden ones and subfolders included, to compare with the
    // progress calls.
    for (QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(progress->total, files);
    EXPECT_EQ(int(progress->steps.size()), files);
    EXPECT_EQ(progress->ended, 1);
}

TEST_F(FolderCopyTest, MergeCopiesTheOverlayAndLinksTheRestWithoutTouchingEitherSide)
{
    const QString over = outside + QStringLiteral("over"), target = outside + QStringLiteral("merged");
    WriteFileBytes(over + QStringLiteral("/Database/RT2024/T20240101.rtf"), "from the backup");
    WriteFileBytes(over + QStringLiteral("/Database/RT2023/T20231231.rtf"), "only in the backup");
    const QString base = path(QStringLiteral("Database"));
    FolderCopyPlan plan;
    // The target is built from the Database folder as base and the backup's Database as overlay.
    plan.mergeTrees(base, over + QStringLiteral("/Database"), target);
    ASSERT_TRUE(plan.run(QStringLiteral("merge")).done());
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("from the backup"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2023/T20231231.rtf")), QByteArray("only in the backup"));
    // The base file with the overlay's name keeps its bytes: the merge writes only into the
    // target.
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("Database/RT2024/T20240101.rtf"));

    // A file only in the base is the same file, at no cost of space.
    WriteFileBytes(path(QStringLiteral("Database/RT2025/T20250101.rtf")), "newer");
    FolderCopyPlan again;
    again.mergeTrees(base, over + QStringLiteral("/Database"), target + QStringLiteral("2"));
    ASSERT_TRUE(again.run(QStringLiteral("merge")).done());
    // A file only in the base shares its inode with the target's entry, so it is a hard link; an
    // overlay file gets its own inode.
    EXPECT_EQ(inodeOf(target + QStringLiteral("2/RT2025/T20250101.rtf")), inodeOf(base + QStringLiteral("/RT2025/T20250101.rtf")));
    EXPECT_NE(inodeOf(target + QStringLiteral("2/RT2024/T20240101.rtf")), inodeOf(base + QStringLiteral("/RT2024/T20240101.rtf")));
}

TEST_F(FolderCopyTest, CancelFailureAndExistingFilesStopTheCopy)
{
    // The double cancels after two steps, so exactly two steps are recorded and the progress is
    // still ended once.
    progress->cancelAfter = 2;
    FolderCopyOutcome out = CopyAppFolderTo(outside + QStringLiteral("cancelled"));
    EXPECT_EQ(out.result, FolderCopyResult::Cancelled);
    EXPECT_EQ(progress->steps.size(), 2);
    EXPECT_EQ(progress->ended, 1);

    // Nothing is ever written into a file that is there already.
    progress->cancelAfter = -1;
    const QString target = outside + QStringLiteral("existing");
    // An existing file in the target stops the copy as Failed, naming that file and a cause, and
    // its bytes stay as they were.
    WriteFileBytes(target + QStringLiteral("/DataCabinet/日記.dat"), "keep");
    out = CopyAppFolderTo(target);
    EXPECT_EQ(out.result, FolderCopyResult::Failed);
    EXPECT_EQ(out.path.toStdString(), (target + QStringLiteral("/DataCabinet/日記.dat")).toStdString());
    EXPECT_FALSE(out.cause.isEmpty());
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/DataCabinet/日記.dat")), QByteArray("keep"));
}

TEST_F(FolderCopyTest, FolderThatCannotBeListedFailsTheCopyInsteadOfGoingMissing)
{
    // root can list a folder without read permission, so the failure could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    const QString folder = path(QStringLiteral("Photo/PT2024"));
    // Write-only permission makes the folder impossible to list; permissions are restored before
    // the checks so the fixture can remove the folder afterwards.
    QFile::setPermissions(folder, QFileDevice::WriteOwner);
    const FolderCopyOutcome out = CopyAppFolderTo(outside + QStringLiteral("unreadable"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(out.result, FolderCopyResult::Failed);
    // The outcome names the folder that could not be listed, not a file below it.
    EXPECT_EQ(out.path, folder);
}

TEST_F(FolderCopyTest, OverlapComparesResolvedPaths)
{
    const QString app = QDir::cleanPath(programFolder());
    const QString parent = QFileInfo(app).absolutePath();
    // A link beside the program folder that leads into it.
    ASSERT_TRUE(QFile::link(app, parent + QStringLiteral("/link")));
    struct Case {
        QString a, b;
        bool overlaps;
    };
    // Each pair is compared after resolving links and "..": a path inside that does not exist yet
    // still overlaps, a link into the folder overlaps, and a sibling whose name merely begins the
    // same does not.
    const Case cases[] = {
        {app, app + QStringLiteral("/"), true},
        {app + QStringLiteral("/Database/x"), app, true},  // inside, not there yet
        {parent, app, true},                             // contains
        {parent + QStringLiteral("/link/Photo"), app, true},
        {app + QStringLiteral("/Photo/../.."), app, true},
        {app + QStringLiteral("2"), app, false},  // a name that begins the same
        {outside, app, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldersOverlap(c.a, c.b), c.overlaps) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST_F(FolderCopyTest, LinkedDataFoldersAreCopiedAsTheFoldersTheyLeadTo)
{
    // Photo/ on another disk by an absolute link, Database/ by a relative one.
    const QString disk = outside + QStringLiteral("disk2/");
    QDir().mkpath(disk);
    // Photo is moved to another folder and replaced by an absolute link to it.
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("Photo")), disk + QStringLiteral("写真")));
    ASSERT_TRUE(QFile::link(disk + QStringLiteral("写真"), path(QStringLiteral("Photo"))));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("Database")), path(QStringLiteral("DatabaseOnDisk"))));
    // Database is replaced by a link given relative to the program folder.
    ASSERT_EQ(::symlink("DatabaseOnDisk", QFile::encodeName(path(QStringLiteral("Database"))).constData()), 0);

    const QString target = outside + QStringLiteral("copy");
    const FolderCopyOutcome out = CopyAppFolderTo(target);
    ASSERT_TRUE(out.done()) << out.path.toStdString() << ": " << out.cause.toStdString();
    for (const char* name : {"Photo/PT2024/.hidden.jpg", "Photo/トワツヅリ.exe", "Database/RT2024/T20240101.rtf"}) {
        const QString copied = target + QLatin1Char('/') + QString::fromUtf8(name);
        // Neither a copied file nor the folder holding it may be a link: the copy holds real
        // folders with the data the links lead to.
        EXPECT_FALSE(QFileInfo(QFileInfo(copied).absolutePath()).isSymLink()) << name;
        EXPECT_FALSE(QFileInfo(copied).isSymLink()) << name;
    }
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/Photo/PT2024/.hidden.jpg")), QByteArray("Photo/PT2024/.hidden.jpg"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/Database/RT2024/T20240101.rtf")),
              QByteArray("Database/RT2024/T20240101.rtf"));
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/Photo")).isSymLink());
    // The empty year folder is found through the link as well.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Photo/PT2025")).isDir());
    // The links are left as they are.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Photo"))).isSymLink());
    EXPECT_EQ(ReadFileBytes(disk + QStringLiteral("写真/PT2024/.hidden.jpg")), QByteArray("Photo/PT2024/.hidden.jpg"));
}

TEST_F(FolderCopyTest, AnOverlayEntryTakesThePlaceOfABaseEntryOfAnotherKind)
{
    const QString base = outside + QStringLiteral("base"), over = outside + QStringLiteral("over"),
                  target = outside + QStringLiteral("merged");
    // RT2022 is a file in the base and a folder in the overlay; notes is the reverse. In both
    // cases the overlay's kind wins in the target.
    WriteFileBytes(base + QStringLiteral("/RT2022"), "a file in the base");
    WriteFileBytes(over + QStringLiteral("/RT2022/T20220101.rtf"), "a folder in the overlay");
    WriteFileBytes(base + QStringLiteral("/notes/deep/x.txt"), "a folder in the base");
    WriteFileBytes(over + QStringLiteral("/notes"), "a file in the overlay");
    WriteFileBytes(base + QStringLiteral("/kept.txt"), "only in the base");
    FolderCopyPlan plan;
    plan.mergeTrees(base, over, target);
    const FolderCopyOutcome out = plan.run(QStringLiteral("merge"));
    ASSERT_TRUE(out.done()) << out.path.toStdString() << ": " << out.cause.toStdString();
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2022/T20220101.rtf")), QByteArray("a folder in the overlay"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/notes")), QByteArray("a file in the overlay"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/kept.txt")), QByteArray("only in the base"));
    // The base's own folder is not removed when the overlay replaces it in the target.
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/notes/deep/x.txt")), QByteArray("a folder in the base"));
}

class WithoutHardLinksTest : public FolderCopyTest {
protected:
    void SetUp() override
    {
        FolderCopyTest::SetUp();
        // Merges in this fixture behave as if hard links were not possible; TearDown turns them
        // back on so later tests see links again.
        SetHardLinksAvailable(false);
        base = outside + QStringLiteral("older");
        over = outside + QStringLiteral("newer");
        target = outside + QStringLiteral("staging");
        journal = outside + QStringLiteral("moves.journal");
        WriteFileBytes(base + QStringLiteral("/RT2014/T20140101.rtf"), "only in the older");
        WriteFileBytes(base + QStringLiteral("/RT2024/T20240101.rtf"), "older namesake");
        WriteFileBytes(base + QStringLiteral("/日記.dat"), "older diary");
        // The base has one file only in itself, one namesake of an overlay file and a diary at its
        // top level.
        WriteFileBytes(over + QStringLiteral("/RT2024/T20240101.rtf"), "newer");
    }
    void TearDown() override
    {
        SetHardLinksAvailable(true);
        FolderCopyTest::TearDown();
    }
    // With journalled set, files only in the base are moved into the target and recorded in the
    // journal; without it they are copied.
    FolderCopyOutcome merge(bool journalled)
    {
        FolderCopyPlan plan;
        plan.mergeTrees(base, over, target);
        if (journalled) plan.moveWhereNoLinks(journal);
        return plan.run(QStringLiteral("merge"));
    }
    QString base, over, target, journal;
};

TEST_F(WithoutHardLinksTest, FilesOnlyInTheBaseAreMovedUnderAJournalThatPutsThemBack)
{
    const ino_t older = inodeOf(base + QStringLiteral("/RT2014/T20140101.rtf"));
    ASSERT_TRUE(merge(true).done());
    // The same inode shows the file was moved, and it is gone from the base.
    EXPECT_EQ(inodeOf(target + QStringLiteral("/RT2014/T20140101.rtf")), older);  // moved, not copied
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/RT2014/T20140101.rtf")));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("newer"));
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("older namesake"));
    ASSERT_TRUE(QFileInfo::exists(journal));

    // Undoing puts each moved file back and deletes the journal; a second undo finds no journal
    // and still succeeds.
    ASSERT_TRUE(UndoJournalledMoves(journal).done());
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/RT2014/T20140101.rtf")), QByteArray("only in the older"));
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/日記.dat")), QByteArray("older diary"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/日記.dat")));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(UndoJournalledMoves(journal).done());  // nothing left to undo

    // Cut short after the first move: the one moved file goes back.
    QDir(target).removeRecursively();
    // Cancelling after the first step stops the merge partway through its moves.
    progress->cancelAfter = 1;
    EXPECT_EQ(merge(true).result, FolderCopyResult::Cancelled);
    // Counting top-level files in both folders shows the diary file is in exactly one place,
    // neither lost nor duplicated, before the journal puts back whatever was moved.
    EXPECT_EQ(QDir(base).entryList(QDir::Files).size() + QDir(target).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(UndoJournalledMoves(journal).done());
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/RT2014/T20140101.rtf")), QByteArray("only in the older"));
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/日記.dat")), QByteArray("older diary"));

    // Without a journal the base is never touched: its files are copied.
    QDir(target).removeRecursively();
    progress->cancelAfter = -1;
    ASSERT_TRUE(merge(false).done());
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/日記.dat")), QByteArray("older diary"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/日記.dat")), QByteArray("older diary"));
    // Without a journal the base file stays and the target holds a separate copy with its own
    // inode.
    EXPECT_NE(inodeOf(target + QStringLiteral("/日記.dat")), inodeOf(base + QStringLiteral("/日記.dat")));
}

TEST_F(FolderCopyTest, SpaceNeededRoundsEachCopiedFileUpToWholeBlocks)
{
    const QString source = outside + QStringLiteral("sized"), base = outside + QStringLiteral("linked");
    WriteFileBytes(source + QStringLiteral("/empty"), "");
    WriteFileBytes(source + QStringLiteral("/one"), "x");
    WriteFileBytes(source + QStringLiteral("/sub/block"), QByteArray(4096, 'x'));
    WriteFileBytes(source + QStringLiteral("/sub/more"), QByteArray(4097, 'x'));
    WriteFileBytes(source + QStringLiteral("/towatsuzuri"), QByteArray(100000, 'x'));  // left out
    // The file only in the base is linked, so it needs no data blocks, but its folders still
    // count.
    WriteFileBytes(base + QStringLiteral("/sub/other/kept"), QByteArray(50000, 'x'));  // linked: no data
    struct Case {
        qint64 block, bytes;
    };
    // Folders: the target, sub/ and sub/other/, a block each.
    const Case cases[] = {{4096, (0 + 1 + 1 + 2) * 4096 + 3 * 4096},
                          {512, (0 + 1 + 8 + 9) * 512 + 3 * 512},
                          {1, 1 + 4096 + 4097 + 3}};
    for (const Case& c : cases) {
        FolderCopyPlan plan;
        // The last argument leaves out the large file, so its 100000 bytes never appear in the
        // totals.
        plan.mergeTrees(base, source, outside + QStringLiteral("target"), {QStringLiteral("towatsuzuri")});
        EXPECT_EQ(plan.bytesNeeded(c.block), c.bytes) << c.block;
    }
}
