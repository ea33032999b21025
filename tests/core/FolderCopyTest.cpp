#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "core/FolderCopy.h"
#include "tests/support/TestDoubles.h"

class FolderCopyTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                                 "towatsuzuri"})
            WriteFileBytes(path(QString::fromUtf8(name)), QByteArray(name));
        QDir().mkpath(path(QStringLiteral("Photo/PT2025")));  // empty folders come along
        backup = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/backup/トワツヅリバックアップ/");
        QDir().mkpath(backup);
    }
    QString copied(const QString& relative) const { return backup + QStringLiteral("トワツヅリ/") + relative; }
    QString backup;
};

TEST_F(FolderCopyTest, ProgramFolderLandsUnderItsOwnNameInTheDestination)
{
    EXPECT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Done);
    for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                             "towatsuzuri"})
        EXPECT_EQ(ReadFileBytes(copied(QString::fromUtf8(name))), QByteArray(name)) << name;
    EXPECT_TRUE(QFileInfo(copied(QStringLiteral("Photo/PT2025"))).isDir());
    // One progress step per file of the program folder (the installed list included).
    int files = 0;
    for (QDirIterator it(programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(progress->total, files);
    EXPECT_EQ(int(progress->steps.size()), files);
    EXPECT_EQ(progress->ended, 1);
}

TEST_F(FolderCopyTest, CopyOverAnEarlierCopyAsksFirst)
{
    ASSERT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Done);
    WriteFileBytes(copied(QStringLiteral("towatsuzuri")), "older copy");

    boxes->answer(Msg::No);
    EXPECT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Cancelled);
    EXPECT_EQ(ReadFileBytes(copied(QStringLiteral("towatsuzuri"))), QByteArray("older copy"));
    EXPECT_EQ(boxes->shown().back().style, Msg::YesNo | Msg::Question);

    boxes->answer(Msg::Yes);
    EXPECT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Done);
    EXPECT_EQ(ReadFileBytes(copied(QStringLiteral("towatsuzuri"))), QByteArray("towatsuzuri"));
}

TEST_F(FolderCopyTest, CancelledCopyStopsAndSaysSo)
{
    progress->cancelAfter = 2;
    EXPECT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Cancelled);
    EXPECT_EQ(progress->steps.size(), 2);
    EXPECT_EQ(progress->ended, 1);
}

TEST_F(FolderCopyTest, OverlappingFoldersAreRefused)
{
    const QString app = QDir::cleanPath(programFolder());
    const QString parent = QFileInfo(app).absolutePath();
    struct Case {
        QString source, destination;
        bool overlaps;
    };
    const Case cases[] = {
        {app, app, true},                                     // onto itself
        {app, app + QStringLiteral("/Database"), true},       // into itself, without end
        {app, parent, true},                                  // the target is the source
        {app + QStringLiteral("/Photo"), app + QStringLiteral("/.."), false},
        {app + QStringLiteral("/Photo/PT2024"), parent, false},  // import of a folder below a copy
        {app + QStringLiteral("/Photo/PT2024"), app + QStringLiteral("/Photo/PT2024/../.."), false},
        {app + QStringLiteral("/Photo/x/Photo"), app, true},  // the source lies inside the target
        {app, backup, false},
        {app + QStringLiteral("/./"), app + QStringLiteral("/Database/"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderCopyOverlaps(c.source, c.destination), c.overlaps)
            << c.source.toStdString() << " -> " << c.destination.toStdString();

    const QByteArray before = ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat")));
    boxes->answer(Msg::OK);
    EXPECT_EQ(ShellCopyFolder(app, app + QStringLiteral("/Database")), FolderCopyResult::Refused);
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/Database/トワツヅリ")));
    boxes->answer(Msg::OK);
    EXPECT_EQ(ShellCopyFolder(app + QStringLiteral("/DataCabinet"), app), FolderCopyResult::Refused);
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat"))), before);
}

TEST_F(FolderCopyTest, MissingSourceOrFailedFileIsReported)
{
    boxes->answer(Msg::OK);
    EXPECT_EQ(ShellCopyFolder(path(QStringLiteral("none")), backup), FolderCopyResult::Failed);

    ASSERT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Done);
    ReadOnlyFolder locked(copied(QStringLiteral("Database/RT2024")));
    if (!locked.active()) GTEST_SKIP() << "the file system cannot make a folder read-only";
    boxes->answer(Msg::Yes);  // copy over the earlier copy
    boxes->answer(Msg::OK);   // the failure
    EXPECT_EQ(CopyAppFolderTo(backup), FolderCopyResult::Failed);
    EXPECT_EQ(boxes->shown().back().style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(boxes->shown().back().text.contains(QStringLiteral("アクセスする権限がありません。")))
        << boxes->shown().back().text.toStdString();
}
