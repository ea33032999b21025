// The .rtf and the .txt of a day go in place together: a failure at any
// step leaves the old pair (or, when only the old .rtf could not be put
// back, a new .rtf whose .txt the next start writes again), the box says
// which, and the system's reason reaches the user every time.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <map>
#include <gtest/gtest.h>

#include "core/DataSwap.h"
#include "core/Form72.h"
#include "core/Messages.h"
#include "diary/EntryFileRepair.h"
#include "platform/Cp932.h"
#include "platform/FileCommit.h"
#include "platform/Rtf.h"
#include "platform/Services.h"
#include "tests/diary/EntryTestFixture.h"

namespace {

using Kind = FaultyFiles::Kind;

struct Pair {
    QByteArray rtf, txt;
    bool rtfExists = false, txtExists = false;
};

}  // namespace

class EntryPairTest : public EntryTest {
protected:
    QString rtfPath() const { return entryPath(2024, 5, 15); }
    QString txtPath() const { return entryPath(2024, 5, 15, ".txt"); }
    QString folder() const { return QFileInfo(rtfPath()).path(); }
    Pair stored() const
    {
        return {ReadFileBytes(rtfPath()), ReadFileBytes(txtPath()), QFileInfo::exists(rtfPath()),
                QFileInfo::exists(txtPath())};
    }
    QStringList temporaries() const
    {
        return QDir(folder()).entryList({QStringLiteral("*") + QLatin1String(kCommitTemporarySuffix)}, QDir::Files);
    }
    // An old pair on disk, its .txt a little older than its .rtf.
    void putOldPair()
    {
        WriteFileBytes(rtfPath(), "{\\rtf1\\ansi old\\par}");
        WriteFileBytes(txtPath(), "old");
        setModified(txtPath(), -3600);
    }
    static void setModified(const QString& path, int secondsFromNow)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow), QFileDevice::FileModificationTime));
    }
};

TEST_F(EntryPairTest, AFailureAtAnyStepKeepsThePairTogetherAndTheBoxSaysWhatWasSaved)
{
    // The steps of a save: both written under their temporary names, then
    // each put in place, then (when the .txt fails) the old .rtf put back.
    insertText(QStringLiteral("first"));
    ASSERT_TRUE(SaveDiaryEntry());
    const size_t stepsBefore = files->steps.size();
    insertText(QStringLiteral(" again"));
    ASSERT_TRUE(SaveDiaryEntry());
    std::vector<Kind> kinds;
    for (size_t i = stepsBefore; i < files->steps.size(); ++i) kinds.push_back(files->steps[i].kind);
    ASSERT_EQ(kinds, (std::vector<Kind>{Kind::Write, Kind::Write, Kind::Rename, Kind::Rename}));

    enum class After { OldPair, NewRtfOldTxt, NewRtfNoTxt, NoFiles };
    struct Case {
        const char* name;
        bool oldPair;
        std::vector<int> failing;  // step numbers of this save
        After after;
        const char* failedSuffix;
    };
    const Case cases[] = {
        {"writing the .rtf", true, {0}, After::OldPair, ".rtf"},
        {"writing the .txt", true, {1}, After::OldPair, ".txt"},
        {"putting the .rtf in place", true, {2}, After::OldPair, ".rtf"},
        {"putting the .txt in place", true, {3}, After::OldPair, ".txt"},
        {"putting the .txt in place, first save", false, {3}, After::NoFiles, ".txt"},
        // Steps 4.. put the old .rtf back: remove the .txt's temporary, then
        // write the old .rtf and put it in place (or, with none, remove the new one).
        {"and writing the old .rtf back", true, {3, 5}, After::NewRtfOldTxt, ".txt"},
        {"and putting the old .rtf back", true, {3, 6}, After::NewRtfOldTxt, ".txt"},
        {"and removing the new .rtf, first save", false, {3, 5}, After::NewRtfNoTxt, ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(rtfPath());
        QFile::remove(txtPath());
        if (c.oldPair) putOldPair();
        const Pair old = stored();
        insertText(QStringLiteral(" 新"));
        const QByteArray newTxt = editor->plainTextCp932();
        for (int step : c.failing) files->failStep(step, ENOSPC);
        const size_t boxesBefore = boxes->shown().size();
        boxes->answer(Msg::OK);
        const bool saved = SaveDiaryEntry();

        ASSERT_EQ(boxes->shown().size(), boxesBefore + 1);
        const QString box = boxes->shown().back().text;
        EXPECT_TRUE(box.contains(entryPath(2024, 5, 15, c.failedSuffix))) << box.toStdString();
        EXPECT_TRUE(box.contains(FileErrorReason(QString(), ENOSPC))) << box.toStdString();
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
        const Pair now = stored();
        switch (c.after) {
        case After::OldPair:
        case After::NoFiles:
            EXPECT_FALSE(saved);
            EXPECT_TRUE(EntryIsModified());
            EXPECT_TRUE(box.contains(SaveAgainAdvice()));
            EXPECT_EQ(now.rtfExists, old.rtfExists);
            EXPECT_EQ(now.txtExists, old.txtExists);
            EXPECT_EQ(now.rtf, old.rtf);
            EXPECT_EQ(now.txt, old.txt);
            break;
        case After::NewRtfOldTxt:
        case After::NewRtfNoTxt:
            // The entry itself is stored; only its copy for the list is behind.
            EXPECT_TRUE(saved);
            EXPECT_FALSE(EntryIsModified());
            EXPECT_TRUE(box.contains(QStringLiteral("日記は保存しましたが、文字だけを写したファイル（.txt）を保存できませんでした。")));
            EXPECT_TRUE(box.contains(QStringLiteral("このファイルは次の起動時に日記から作り直します。")));
            EXPECT_EQ(now.rtf, editor->rtf());
            EXPECT_EQ(now.txtExists, c.after == After::NewRtfOldTxt);
            if (c.after == After::NewRtfOldTxt) {
                EXPECT_EQ(now.txt, old.txt);
            }
            RepairEntryFolders();
            EXPECT_EQ(ReadFileBytes(txtPath()), newTxt);
            break;
        }
        SetEntryChangeCount(0);  // the next case saves the editor again
    }
}

// Either way the start looks for stale copies: the repair itself, or a
// search begun on a thread of its own as the process starts.
class EntryFolderRepairTest : public EntryPairTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(LookedAt, EntryFolderRepairTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FromTheProcessStart" : "ByTheRepair"; });

TEST_P(EntryFolderRepairTest, TheStartPutsTheEntryFoldersInOrderAndTouchesNothingElse)
{
    // Entries of 10..12 and 31 May saved as usual.
    for (const int d : {10, 11, 12, 31}) {
        ASSERT_TRUE(openDay(2024, 5, d));
        insertText(QStringLiteral("%1日の日記\n二行目").arg(d));
    }
    ASSERT_TRUE(openDay(2024, 5, 13));
    const auto rtf = [&](int d) { return entryPath(2024, 5, d); };
    const auto txt = [&](int d) { return entryPath(2024, 5, d, ".txt"); };
    const QByteArray written10 = ReadFileBytes(txt(10));
    // 10: the .txt fell behind its .rtf; 11: the .txt is gone; 12: a newer .txt stays as it is.
    WriteFileBytes(txt(10), "stale");
    setModified(txt(10), -3600);
    QFile::remove(txt(11));
    QFile::remove(txt(31));  // the month's last day
    WriteFileBytes(txt(12), "newer, kept");
    setModified(txt(12), 60);
    // 14: an .rtf that cannot be read keeps its missing .txt missing.
    WriteFileBytes(rtf(14), "{\\rtf1 broken");
    // 20: an entry too long to show whole gets its whole text back.
    QByteArray longEntry = "{\\rtf1\\ansi ";
    QStringList longLines;
    for (int i = 0; i < kRtfMaxParagraphs + 3; ++i) {
        longEntry += "line" + QByteArray::number(i) + "\\par\r\n";
        longLines << QStringLiteral("line%1").arg(i);
    }
    WriteFileBytes(rtf(20), longEntry + '}');

    const QString year = QFileInfo(rtf(10)).path() + QLatin1Char('/');
    const QString db = path(QStringLiteral("Database/"));
    const QString cabinet = path(QStringLiteral("DataCabinet/"));
    const QStringList leftovers = {year + "T20240510.rtf.saving", year + "T20240516.txt.saving",
                                   db + "RT定型文/定型文.rtf.saving", cabinet + "家族記念日.csv.saving",
                                   cabinet + "MyFont.csv.saving"};
    const QStringList others = {
        year + "T20240510.rtf.bak",         year + "T2024051.rtf.saving",   year + "notes.saving",
        year + "T20240510.doc.saving",      db + "T20240510.rtf.saving",    db + "RT定型文/T20240510.rtf.saving",
        db + "RTX/T20240510.rtf.saving",    cabinet + "T20240510.rtf.saving", cabinet + "日記.dat.saving",
        cabinet + "家族記念日.csv.bak",     path("Photo/PT2024/T20240510.rtf.saving"),
    };
    for (const QString& f : leftovers + others) WriteFileBytes(f, "x");
    QDir().mkpath(year + "T20240517.rtf.saving");

    if (GetParam()) StartFindingEntryFolderRepairs();
    StartApplication();

    EXPECT_EQ(ReadFileBytes(txt(10)), written10);
    for (const int d : {11, 31}) EXPECT_EQ(Cp932Decode(ReadFileBytes(txt(d))), QStringLiteral("%1日の日記\r\n二行目").arg(d));
    EXPECT_EQ(ReadFileBytes(txt(12)), QByteArray("newer, kept"));
    EXPECT_FALSE(QFileInfo::exists(txt(14)));
    EXPECT_EQ(ReadFileBytes(rtf(14)), QByteArray("{\\rtf1 broken"));
    EXPECT_EQ(Cp932Decode(ReadFileBytes(txt(20))), longLines.join(QStringLiteral("\r\n")));
    for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : others) EXPECT_EQ(ReadFileBytes(f), QByteArray("x")) << f.toStdString();
    EXPECT_TRUE(QFileInfo(year + "T20240517.rtf.saving").isDir());
}

TEST_F(EntryPairTest, ASearchBegunAtTheProcessStartServesOnlyTheNextRepairOfItsOwnFolder)
{
    putOldPair();
    const auto stale = [&] {
        WriteFileBytes(txtPath(), "stale");
        setModified(txtPath(), -7200);
    };
    const auto rebuilt = [&] { return ReadFileBytes(txtPath()) == QByteArray("old"); };
    // Made stale after the search was begun and taken: the next repair (as
    // after an import) looks again.
    StartFindingEntryFolderRepairs();
    RepairEntryFolders();
    EXPECT_TRUE(rebuilt());
    stale();
    RepairEntryFolders();
    EXPECT_TRUE(rebuilt());

    // Begun for another program folder: not taken for this one.
    stale();
    const QString here = ProgramFolder();
    SetProgramFolder(path(QStringLiteral("elsewhere/")));
    StartFindingEntryFolderRepairs();
    SetProgramFolder(here);
    RepairEntryFolders();
    EXPECT_TRUE(rebuilt());
}

TEST_F(EntryPairTest, AnImportCutShortIsFinishedBeforeTheFoldersAreLookedAt)
{
    putOldPair();
    RepairEntryFolders();
    // The swap of a cut-short import is still to be undone or finished, and
    // it may bring another set; no search is begun at the process start.
    QDir().mkpath(path(DataSwapFolderName()));
    StartFindingEntryFolderRepairs();
    WriteFileBytes(txtPath(), "stale");
    setModified(txtPath(), -7200);
    QDir(path(DataSwapFolderName())).removeRecursively();
    RepairEntryFolders();
    EXPECT_EQ(ReadFileBytes(txtPath()), QByteArray("old"));
}

// Notes the splash window's notice at every event pass.
class SplashNoticeWait : public InstantWait {
public:
    using InstantWait::InstantWait;
    void runEventsFor(int ms, bool userInput) override
    {
        const QLabel* notice = form72().コメント表示;
        if (notice->isVisibleTo(&form72())) notices << notice->text();
        InstantWait::runEventsFor(ms, userInput);
    }
    QStringList notices;
};

// A restore that did not keep file times: every .txt is older than its .rtf.
TEST_F(EntryPairTest, ManyStaleCopiesAreWrittenAgainWithOneWaitForTheDiskBehindANotice)
{
    constexpr int kCount = 250;
    std::vector<QDate> days;
    for (QDate d(2023, 12, 1); days.size() < size_t(kCount); d = d.addDays(1)) days.push_back(d);
    const auto txt = [&](const QDate& d) { return entryPath(d.year(), d.month(), d.day(), ".txt"); };
    const auto putStaleFolder = [&] {
        for (const QDate& d : days) {
            WriteFileBytes(entryPath(d.year(), d.month(), d.day()), "{\\rtf1\\ansi " + d.toString("yyyyMMdd").toLatin1() + "\\par}");
            WriteFileBytes(txt(d), "stale");
            setModified(txt(d), -3600);
        }
    };
    const auto rebuilt = [&](const QDate& d) { return ReadFileBytes(txt(d)) == d.toString("yyyyMMdd").toLatin1(); };
    auto wait = std::make_unique<SplashNoticeWait>(clock);
    SplashNoticeWait* recorder = wait.get();
    services().wait = std::move(wait);
    const auto kindsSince = [&](size_t from) {
        std::map<Kind, int> kinds;
        for (size_t i = from; i < files->steps.size(); ++i) ++kinds[files->steps[i].kind];
        return kinds;
    };

    putStaleFolder();
    size_t before = files->steps.size();
    RepairEntryFolders();
    for (const QDate& d : days) EXPECT_TRUE(rebuilt(d)) << d.toString().toStdString();
    EXPECT_EQ(kindsSince(before), (std::map<Kind, int>{{Kind::WriteUnsynced, kCount}, {Kind::Sync, 1},
                                                       {Kind::RenameUnsynced, kCount}}));
    // Nothing is put in place before the wait for the disk.
    const auto sync = std::find_if(files->steps.begin() + before, files->steps.end(),
                                   [](const FaultyFiles::Step& s) { return s.kind == Kind::Sync; });
    EXPECT_TRUE(std::all_of(files->steps.begin() + before, sync, [](auto& s) { return s.kind == Kind::WriteUnsynced; }));
    EXPECT_TRUE(std::all_of(sync + 1, files->steps.end(), [](auto& s) { return s.kind == Kind::RenameUnsynced; }));
    const QString making = QStringLiteral("日記の一覧と検索に使うファイルを作り直しています。%1/250");
    const QString placing = QStringLiteral("作り直したファイルを保存しています。%1/250");
    EXPECT_EQ(recorder->notices, (QStringList{making.arg(0), making.arg(100), making.arg(200), making.arg(250),
                                              placing.arg(0), placing.arg(100), placing.arg(200), placing.arg(250)}));
    EXPECT_FALSE(form72().コメント表示->isVisibleTo(&form72()));
    EXPECT_TRUE(temporaries().isEmpty());

    // The next start finds the copies in order: no step, no notice.
    recorder->notices.clear();
    before = files->steps.size();
    RepairEntryFolders();
    EXPECT_EQ(files->steps.size(), before);
    EXPECT_TRUE(recorder->notices.isEmpty());

    // A failed write leaves that copy for the next start; a failed wait for
    // the disk puts none in place. No temporary file stays either way.
    struct Case { const char* name; int failingStep; int rebuiltCount; };
    const Case cases[] = {{"a write", 7, kCount - 1}, {"the wait for the disk", kCount, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putStaleFolder();
        files->failStep(c.failingStep, EIO);
        RepairEntryFolders();
        EXPECT_EQ(std::count_if(days.begin(), days.end(), rebuilt), c.rebuiltCount);
        for (const QDate& d : {days.front(), QDate(2024, 1, 1)})
            EXPECT_TRUE(QDir(QFileInfo(txt(d)).path()).entryList({QStringLiteral("*.saving")}, QDir::Files).isEmpty());
        RepairEntryFolders();
        EXPECT_EQ(std::count_if(days.begin(), days.end(), rebuilt), kCount);
    }
}

TEST_F(EntryPairTest, EntryFileThatIsAFolderIsToldInJapanese)
{
    QDir().mkpath(rtfPath());
    insertText(QStringLiteral("x"));
    boxes->answer(Msg::OK);
    EXPECT_FALSE(SaveDiaryEntry());
    ASSERT_EQ(boxes->shown().size(), 1u);
    const QString text = boxes->shown().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("ファイルではなく、フォルダーになっています。"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("directory"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(QFileInfo(rtfPath()).isDir());
}

TEST_F(EntryPairTest, EveryFailedSaveGivesTheSystemsReason)
{
    // Real writes that the system refuses, each after a part was written.
    {
        const FileSizeLimit limit(8);
        for (const char* text : {"one", " two"}) {
            insertText(QString::fromLatin1(text));
            boxes->answer(Msg::OK);
            EXPECT_FALSE(SaveDiaryEntry());
        }
    }
    ASSERT_EQ(boxes->shown().size(), 2u);
    for (const MessageBoxRequest& box : boxes->shown())
        EXPECT_TRUE(box.text.contains(FileErrorReason(qt_error_string(EFBIG), EFBIG))) << box.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(rtfPath()));
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_EQ(editor->text(), QStringLiteral("one two"));
}
