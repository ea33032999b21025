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
        for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                                 "towatsuzuri", "towatsuzuri.lock", "トワツヅリ.exe", "Photo/トワツヅリ.exe"})
            WriteFileBytes(path(QString::fromUtf8(name)), QByteArray(name));
        QDir().mkpath(path(QStringLiteral("Photo/PT2025")));  // empty folders come along
        outside = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/outside/");
        QDir().mkpath(outside);
    }
    QString outside;
};

TEST_F(FolderCopyTest, ProgramFolderIsCopiedWithoutTheProgramsOwnFiles)
{
    const QString target = outside + QStringLiteral("copy");
    ASSERT_TRUE(CopyAppFolderTo(target).done());
    for (const char* name : {"DataCabinet/日記.dat", "Database/RT2024/T20240101.rtf", "Photo/PT2024/.hidden.jpg",
                             "Photo/トワツヅリ.exe"})  // only the top level holds program files
        EXPECT_EQ(ReadFileBytes(target + QLatin1Char('/') + QString::fromUtf8(name)), QByteArray(name)) << name;
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Photo/PT2025")).isDir());
    for (const QString& name : {QStringLiteral("towatsuzuri"), SingleInstanceLockName(), QStringLiteral("トワツヅリ.exe")})
        EXPECT_FALSE(QFileInfo::exists(target + QLatin1Char('/') + name)) << name.toStdString();
    // One progress step per copied file.
    int files = 0;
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
    plan.mergeTrees(base, over + QStringLiteral("/Database"), target);
    ASSERT_TRUE(plan.run(QStringLiteral("merge")).done());
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("from the backup"));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/RT2023/T20231231.rtf")), QByteArray("only in the backup"));
    EXPECT_EQ(ReadFileBytes(base + QStringLiteral("/RT2024/T20240101.rtf")), QByteArray("Database/RT2024/T20240101.rtf"));

    // A file only in the base is the same file, at no cost of space.
    WriteFileBytes(path(QStringLiteral("Database/RT2025/T20250101.rtf")), "newer");
    FolderCopyPlan again;
    again.mergeTrees(base, over + QStringLiteral("/Database"), target + QStringLiteral("2"));
    ASSERT_TRUE(again.run(QStringLiteral("merge")).done());
    EXPECT_EQ(inodeOf(target + QStringLiteral("2/RT2025/T20250101.rtf")), inodeOf(base + QStringLiteral("/RT2025/T20250101.rtf")));
    EXPECT_NE(inodeOf(target + QStringLiteral("2/RT2024/T20240101.rtf")), inodeOf(base + QStringLiteral("/RT2024/T20240101.rtf")));
}

TEST_F(FolderCopyTest, CancelFailureAndExistingFilesStopTheCopy)
{
    progress->cancelAfter = 2;
    FolderCopyOutcome out = CopyAppFolderTo(outside + QStringLiteral("cancelled"));
    EXPECT_EQ(out.result, FolderCopyResult::Cancelled);
    EXPECT_EQ(progress->steps.size(), 2);
    EXPECT_EQ(progress->ended, 1);

    // Nothing is ever written into a file that is there already.
    progress->cancelAfter = -1;
    const QString target = outside + QStringLiteral("existing");
    WriteFileBytes(target + QStringLiteral("/DataCabinet/日記.dat"), "keep");
    out = CopyAppFolderTo(target);
    EXPECT_EQ(out.result, FolderCopyResult::Failed);
    EXPECT_EQ(out.path.toStdString(), (target + QStringLiteral("/DataCabinet/日記.dat")).toStdString());
    EXPECT_FALSE(out.cause.isEmpty());
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/DataCabinet/日記.dat")), QByteArray("keep"));
}

TEST_F(FolderCopyTest, FolderThatCannotBeListedFailsTheCopyInsteadOfGoingMissing)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    const QString folder = path(QStringLiteral("Photo/PT2024"));
    QFile::setPermissions(folder, QFileDevice::WriteOwner);
    const FolderCopyOutcome out = CopyAppFolderTo(outside + QStringLiteral("unreadable"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(out.result, FolderCopyResult::Failed);
    EXPECT_EQ(out.path, folder);
}

TEST_F(FolderCopyTest, OverlapComparesResolvedPaths)
{
    const QString app = QDir::cleanPath(programFolder());
    const QString parent = QFileInfo(app).absolutePath();
    ASSERT_TRUE(QFile::link(app, parent + QStringLiteral("/link")));
    struct Case {
        QString a, b;
        bool overlaps;
    };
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
