/*
 * Tests the data swap that imports a backup folder into the program folder through
 * ShellCopyFolder, and the start-time recovery FinishInterruptedDataSwap that finishes or undoes a
 * swap cut short. Each case starts from reset(): an old live data set beside a program file, and a
 * backup in a sibling "usb" folder, optionally with Photo/ as a symbolic link to a folder on
 * another disk. A probe installed with SetDataSwapProbe is called with the name of each step.
 * Returning false fails that step, and throwing SimulatedCrash stops the swap as a crash would.
 * The cases record the steps of a clean swap, then fail or crash at each one. They check that the
 * live set ends as the whole old set or the whole merged new set, that the working folder is gone,
 * and what the start says.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <map>
#include <sys/stat.h>

#include "app/StartUp.h"
#include "core/DataSwap.h"
#include "tests/support/TestDoubles.h"

namespace {

using Tree = std::map<QString, QByteArray>;

// Thrown from the probe so ShellCopyFolder is left in the middle of a step, with whatever that
// step already did still on disk.
struct SimulatedCrash {};

// Returns 0 when stat fails, so a missing file never matches a real inode.
ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Each relative path is appended to root as it stands, so root must end with a separator, as
// programFolder() and backup do here.
void writeTree(const QString& root, const Tree& tree)
{
    for (const auto& [relative, bytes] : tree) WriteFileBytes(root + relative, bytes);
}

}  // namespace

class DataSwapTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // cleanPath drops the trailing slash, so absolutePath gives the folder that holds the
        // program folder, and the backup lands beside it rather than inside it.
        backup = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() +
                 QStringLiteral("/usb/トワツヅリバックアップ/トワツヅリ/");
        // Read before reset(), because reset() deletes DataCabinet, which holds this file, and
        // then writes it back from this copy.
        installed = ReadFileBytes(path(kInstalled));
        reset();
    }
    void TearDown() override
    {
        // Clears any probe a case left set, so it cannot fire in a later case.
        SetDataSwapProbe({});
        DiaryTest::TearDown();
    }

    // The live set and the backup as every case starts from them; with
    // `linkedPhoto`, Photo/ is a link to a folder on another disk.
    void reset()
    {
        // QFile::remove takes a linked data folder away as a link, without emptying the folder it
        // leads to; only a real folder, which it cannot remove, is removed recursively.
        for (const QString& d : DataFolderNames())
            if (!QFile::remove(path(d))) QDir(path(d)).removeRecursively();
        QDir(path(DataSwapFolderName())).removeRecursively();
        QDir(backup).removeRecursively();
        QDir(otherDisk()).removeRecursively();
        writeTree(programFolder(), oldSet());
        if (linkedPhoto) {
            ASSERT_TRUE(QDir().mkpath(otherDisk()));
            // Photo's files move to the other disk under another name, and Photo becomes a link to
            // them.
            ASSERT_TRUE(QDir().rename(path(QStringLiteral("Photo")), otherDisk() + QStringLiteral("写真")));
            ASSERT_TRUE(QFile::link(otherDisk() + QStringLiteral("写真"), path(QStringLiteral("Photo"))));
        }
        WriteFileBytes(path(kInstalled), installed);
        WriteFileBytes(path(QStringLiteral("towatsuzuri")), "program");
        // The backup also holds a program file and a readme; neither belongs to the data folders,
        // so neither should arrive.
        writeTree(backup, {{"DataCabinet/日記.dat", "backup diary"},
                           {"Database/RT2024/T20240101.rtf", "backup entry"},
                           {"Database/RT2023/T20230101.rtf", "backup only"},
                           {"photo/PT2023/b.jpg", "backup photo"},  // spelt as a system that ignores case may
                           {"towatsuzuri", "another program"},
                           {"readme.txt", "not diary data"}});
    }
    static Tree oldSet()
    {
        return {{"DataCabinet/日記.dat", "old diary"},
                {"DataCabinet/付箋メモ.dat", "old memo"},
                {"Database/RT2024/T20240101.rtf", "old entry"},
                {"Database/RT2024/T20240601.rtf", "newer entry"},
                {"Photo/PT2024/a.jpg", "old photo"}};
    }
    // The old set merged with the backup: backup files replace their namesakes, files only in the
    // old set stay, and the lower-case photo/ entry arrives under Photo/.
    static Tree newSet()
    {
        return {{"DataCabinet/日記.dat", "backup diary"},
                {"DataCabinet/付箋メモ.dat", "old memo"},
                {"Database/RT2023/T20230101.rtf", "backup only"},
                {"Database/RT2024/T20240101.rtf", "backup entry"},
                {"Database/RT2024/T20240601.rtf", "newer entry"},
                {"Photo/PT2023/b.jpg", "backup photo"},
                {"Photo/PT2024/a.jpg", "old photo"}};
    }
    QString otherDisk() const
    {
        return QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/disk2/");
    }
    // Everything in the program folder but the program itself; a linked
    // Photo/ must still be the link, and nothing of the swap be left beside
    // the folder it leads to.
    Tree liveSet() const
    {
        Tree t;
        if (linkedPhoto) {
            EXPECT_TRUE(QFileInfo(path(QStringLiteral("Photo"))).isSymLink());
            EXPECT_EQ(QDir(otherDisk()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{QStringLiteral("写真")});
        }
        const QDir root(programFolder());
        // FollowSymlinks makes a linked Photo/ list its files under Photo/ paths, so a linked and
        // an unlinked layout compare equal to the same Tree.
        for (QDirIterator it(programFolder(), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
             it.hasNext();) {
            const QString file = it.next();
            const QString relative = root.relativeFilePath(file);
            // The program file and the installed list are excluded, because neither set lists
            // them.
            if (relative != QLatin1String("towatsuzuri") && relative != kInstalled)
                t[relative] = ReadFileBytes(file);
        }
        return t;
    }
    // The names of the steps of a swap that goes through.
    QStringList stepsOfASwap()
    {
        QStringList steps;
        // The probe records each step and lets it pass; reset() afterwards hands the caller the
        // old set again.
        SetDataSwapProbe([&steps](const QString& step) {
            steps << step;
            return true;
        });
        EXPECT_TRUE(ShellCopyFolder(backup, programFolder()).done());
        SetDataSwapProbe({});
        reset();
        return steps;
    }
    // In the crash cases, a crash at any of these steps is expected to leave the old set and give
    // no message at the next start.
    static bool beforeTheJournal(const QString& step)
    {
        return step == QLatin1String("build") || step == QLatin1String("flush") || step == QLatin1String("journal forward");
    }
    // Read by reset() and liveSet(); a case that changes it must call reset() before using the
    // fixture.
    bool linkedPhoto = false;
    // The start after an import cut short: it finishes or rolls back under
    // the progress window and says in one message which it did.
    void startAfterTheCut(bool journalled, bool completes)
    {
        // The counts are taken first, so that only what FinishInterruptedDataSwap adds is checked.
        const size_t before = boxes->shown().size();
        const int windows = progress->begun;
        const bool leftOver = QFileInfo::exists(path(DataSwapFolderName()));
        // The start is expected to show one information box, so its answer is queued before the
        // call.
        if (journalled) boxes->answer(Msg::OK);
        FinishInterruptedDataSwap();
        EXPECT_EQ(liveSet(), completes ? newSet() : oldSet());
        EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
        // A progress window opens exactly when a working folder was left over, and every window
        // that opens is closed.
        EXPECT_EQ(progress->begun > windows, leftOver);
        EXPECT_EQ(progress->begun, progress->ended);
        if (leftOver) {
            EXPECT_FALSE(progress->cancellable);
        }
        // One message when the journal was written, none otherwise.
        ASSERT_EQ(boxes->shown().size(), before + (journalled ? 1 : 0));
        if (!journalled) return;
        const MessageBoxRequest& box = boxes->shown().back();
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Information);
        EXPECT_TRUE(box.text.startsWith(completes ? QStringLiteral("前回中断されたデータのインポートを、最後まで実行しました。")
                                                  : QStringLiteral("前回中断されたデータのインポートを取り消しました。")))
            << box.text.toStdString();
    }
    QString backup;
    // Installed with the program; the start needs it.
    const QString kInstalled = QStringLiteral("DataCabinet/日本の記念日.csv");
    QByteArray installed;
};

TEST_F(DataSwapTest, BackupFilesReplaceTheirNamesakesAndTheRestStaysAsTheSameFiles)
{
    // T20240601.rtf is only in the old set; its inode is taken before the swap so it can be
    // compared after it.
    const ino_t newer = inodeOf(path(QStringLiteral("Database/RT2024/T20240601.rtf")));
    const DataSwapOutcome out = ShellCopyFolder(backup, programFolder());
    ASSERT_TRUE(out.done()) << out.path.toStdString() << ": " << out.cause.toStdString();
    EXPECT_EQ(liveSet(), newSet());
    // Untouched files were linked, not copied.
    EXPECT_EQ(inodeOf(path(QStringLiteral("Database/RT2024/T20240601.rtf"))), newer);
    // Only the data folders come in; the program stays the running one.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("towatsuzuri"))), QByteArray("program"));
    EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
    // The swap only reads the backup; its files are unchanged afterwards.
    EXPECT_EQ(ReadFileBytes(backup + QStringLiteral("DataCabinet/日記.dat")), QByteArray("backup diary"));
}

TEST_F(DataSwapTest, LinkedDataFolderStaysALinkAndIsFilledWhereItLeads)
{
    linkedPhoto = true;
    reset();
    const DataSwapOutcome out = ShellCopyFolder(backup, programFolder());
    ASSERT_TRUE(out.done()) << out.path.toStdString() << ": " << out.cause.toStdString();
    EXPECT_EQ(liveSet(), newSet());
    // The backup photo arrives in the folder the link leads to, under its real name 写真.
    EXPECT_EQ(ReadFileBytes(otherDisk() + QStringLiteral("写真/PT2023/b.jpg")), QByteArray("backup photo"));
    EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
}

TEST_F(DataSwapTest, FailureAtEachStepLeavesTheOldSet)
{
    const QStringList steps = stepsOfASwap();
    // Guards the loop below: a short or empty step list would leave most failures untested.
    ASSERT_GE(steps.size(), 9);
    for (const bool linked : {false, true}) {
        for (const QString& failing : steps) {
            SCOPED_TRACE(failing.toStdString() + (linked ? ", Photo linked" : ""));
            linkedPhoto = linked;
            reset();
            // Every step passes except the chosen one.
            SetDataSwapProbe([failing](const QString& step) { return step != failing; });
            const DataSwapOutcome out = ShellCopyFolder(backup, programFolder());
            EXPECT_EQ(out.result, FolderCopyResult::Failed);
            // A failed step that has been undone needs no restart, and the outcome names the path
            // where it failed.
            EXPECT_FALSE(out.restartNeeded);
            EXPECT_FALSE(out.path.isEmpty());
            EXPECT_EQ(liveSet(), oldSet());
            EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
        }
    }
}

TEST_F(DataSwapTest, CrashAtEachStepIsFinishedOrUndoneAtTheNextStart)
{
    const QStringList steps = stepsOfASwap();
    for (const bool linked : {false, true}) {
        for (const QString& crashing : steps) {
            SCOPED_TRACE(crashing.toStdString() + (linked ? ", Photo linked" : ""));
            linkedPhoto = linked;
            reset();
            SetDataSwapProbe([crashing](const QString& step) {
                if (step == crashing) throw SimulatedCrash{};
                return true;
            });
            EXPECT_THROW(ShellCopyFolder(backup, programFolder()), SimulatedCrash);
            SetDataSwapProbe({});
            // For example, a crash at "flush" leaves the old set and no message, while a crash at
            // "new Database" is finished at the start, with one message.
            startAfterTheCut(!beforeTheJournal(crashing), !beforeTheJournal(crashing));
        }
    }
}

TEST_F(DataSwapTest, UndoCutShortIsCompletedAtTheNextStart)
{
    for (const bool crash : {false, true}) {
        // Steps before the journal have no undo to cut short, so they are skipped.
        for (const QString& failing : stepsOfASwap()) {
            if (beforeTheJournal(failing)) continue;
            SCOPED_TRACE(failing.toStdString() + (crash ? " then a crash" : " then a failure"));
            bool undoing = false, crashed = false;
            // The chosen step fails, and then each undo step fails or, with crash set, the first
            // one throws; undoing records that the undo was reached.
            SetDataSwapProbe([&, failing](const QString& step) {
                if (step == failing) return false;
                if (!step.startsWith(QLatin1String("undo"))) return true;
                undoing = true;
                if (crash) throw SimulatedCrash{};
                return false;
            });
            try {
                const DataSwapOutcome out = ShellCopyFolder(backup, programFolder());
                // A restart is needed exactly when the undo was reached and did not complete, and
                // the next start is then promised to roll back.
                EXPECT_EQ(out.restartNeeded, undoing);
                if (undoing) {
                    EXPECT_EQ(out.nextStart, DataSwapOutcome::RollsBack);
                }
            } catch (const SimulatedCrash&) {
                crashed = true;
            }
            EXPECT_EQ(crashed, crash && undoing);
            SetDataSwapProbe({});
            // Whether or not the undo ran, the start must end with the old set, and it says so
            // only when there was an undo to finish.
            startAfterTheCut(undoing, false);
            // stepsOfASwap() already reset the fixture before the first failure, so each later
            // failure needs this reset.
            reset();
        }
    }
}

TEST_F(DataSwapTest, AfterTheSwapAndItsUndoFailedTheNextStartDoesWhatTheOutcomePromises)
{
    // The undo fails too; the journal could or could not be turned round first.
    for (const bool journalTurned : {true, false}) {
        SCOPED_TRACE(journalTurned ? "journal says back" : "journal still says forward");
        // "new Database" fails and so does every undo step; with journalTurned false, "journal
        // back" fails as well, so the journal still points forward.
        SetDataSwapProbe([journalTurned](const QString& step) {
            if (step == QLatin1String("new Database") || step.startsWith(QLatin1String("undo"))) return false;
            return journalTurned || step != QLatin1String("journal back");
        });
        const DataSwapOutcome out = ShellCopyFolder(backup, programFolder());
        SetDataSwapProbe({});
        ASSERT_TRUE(out.restartNeeded);
        // The promised direction follows the journal: turned back means roll back, still forward
        // means complete the import.
        EXPECT_EQ(out.nextStart, journalTurned ? DataSwapOutcome::RollsBack : DataSwapOutcome::CompletesImport);
        startAfterTheCut(true, out.nextStart == DataSwapOutcome::CompletesImport);
        reset();
    }
}

TEST_F(DataSwapTest, WorkAfterTheCopyCannotBeCancelledAndSaysWhatItDoes)
{
    ASSERT_TRUE(ShellCopyFolder(backup, programFolder()).done());
    EXPECT_EQ(liveSet(), newSet());
    // Only the two phases after the copy are reported, in this order.
    EXPECT_EQ(progress->phases, (QStringList{QStringLiteral("コピーしたデータをディスクに書き込んでいます…"),
                                             QStringLiteral("古いデータを片付けています…")}));
    EXPECT_FALSE(progress->cancellable);
    // One step for each entry of the old set: its files, the installed list
    // file, and the folders (the two working folders and five data folders).
    EXPECT_EQ(progress->total, int(oldSet().size()) + 1 + 7);
    EXPECT_EQ(progress->begun, progress->ended);
}

TEST_F(DataSwapTest, StartFinishesTheSwapBeforeItOpensAnyDataFile)
{
    SetDataSwapProbe([](const QString& step) {
        if (step == QLatin1String("new Database")) throw SimulatedCrash{};
        return true;
    });
    EXPECT_THROW(ShellCopyFolder(backup, programFolder()), SimulatedCrash);
    SetDataSwapProbe({});
    boxes->answer(Msg::OK);  // the import was finished
    // The live set has no Database folder now; the start must not make one.
    ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("Database"))));
    boxes->answer(Msg::OK);  // the set's stand-in 付箋メモ.dat is told as damaged
    boxes->answer(Msg::OK);  // and so is its stand-in 日記.dat
    // A StartupFailure here is caught, because only the data files on disk are checked afterwards.
    try {
        StartApplication();
    } catch (const StartupFailure&) {
    }
    // These files show that the start finished the import into Database before anything could make
    // an empty Database folder.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("Database/RT2023/T20230101.rtf"))), QByteArray("backup only"));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("Database/RT2024/T20240601.rtf"))), QByteArray("newer entry"));
    EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
}

TEST_F(DataSwapTest, JournalThatSaysNothingKnownStopsTheStartAndTouchesNothing)
{
    // A working folder whose journal holds text the start cannot read.
    WriteFileBytes(path(DataSwapFolderName() + QStringLiteral("/journal")), "garbage");
    boxes->answer(Msg::OK);
    // The start stops with one critical box and changes no data.
    EXPECT_THROW(FinishInterruptedDataSwap(), StartupFailure);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("前回のデータのインポートが最後まで終わっていません。")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("インポートの作業の記録が読み取れない内容になっています。")));
    // The way out: the start is tried again once the cause is mended.
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("もう一度起動してください。続きはそのときに実行します。")));
    EXPECT_EQ(liveSet().at(QStringLiteral("DataCabinet/日記.dat")), QByteArray("old diary"));
    EXPECT_TRUE(QFileInfo::exists(path(DataSwapFolderName() + QStringLiteral("/journal"))));
    // No new import goes over one the start has yet to finish.
    const DataSwapOutcome refused = ShellCopyFolder(backup, programFolder());
    EXPECT_EQ(refused.result, FolderCopyResult::Failed);
    EXPECT_EQ(refused.cause, QStringLiteral("前回のデータのインポートがまだ完了していません。プログラムを起動し直すと、その続きを実行します。"));
    EXPECT_EQ(liveSet().at(QStringLiteral("DataCabinet/日記.dat")), QByteArray("old diary"));
    EXPECT_EQ(ReadFileBytes(path(DataSwapFolderName() + QStringLiteral("/journal"))), QByteArray("garbage"))
        << "the working folder is the next start's";
}
