/*
 * Tests the list-file text format: ParseListText splits CRLF rows into quoted or unquoted fields,
 * and WriteListFile writes every field quoted, in CP932, with CRLF endings. ReadListFile reads
 * such a file back, or gives no value when the file is missing. The write tests also check two
 * failures: a failed write leaves the earlier file in place, or leaves no file at all, and it
 * fills the reason text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/ListFiles.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

TEST(ListFiles, ParsesQuotedAndUnquotedFields)
{
    // Four CRLF lines give three rows. The empty third line is dropped, the unquoted " two " is
    // trimmed, a comma inside quotes stays in its field, and the empty quoted field becomes a null
    // QString.
    const ListRows rows = ParseListText(QStringLiteral("\"a,b\",\"c\"\r\n1, two ,\"\"\r\n\r\nlast"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("a,b"), QStringLiteral("c")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("1"), QStringLiteral("two"), QString()}));
    EXPECT_EQ(rows[2], QStringList{QStringLiteral("last")});
}

class ListFileWriteTest : public DiaryTest {};

TEST_F(ListFileWriteTest, WritesQuotedCp932WithCrLfAndReadsBack)
{
    const QString file = path(QStringLiteral("家族記念日.csv"));
    const ListRows rows = {{QStringLiteral("太郎"), QStringLiteral("誕生日")}, {QStringLiteral("say \"hi\""), QString()}};
    ASSERT_TRUE(WriteListFile(file, rows));
    // An ASCII double quote inside a field is written as the full-width quote, so the field reads
    // back with that character instead of the one written.
    EXPECT_EQ(ReadFileBytes(file),
              Cp932Encode(QStringLiteral("\"太郎\",\"誕生日\"\r\n\"say ＂hi＂\",\"\"\r\n")));
    const auto back = ReadListFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)[0], rows[0]);
    EXPECT_EQ((*back)[1][0], QStringLiteral("say ＂hi＂"));
}

TEST_F(ListFileWriteTest, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QString folder = path(QStringLiteral("ro"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/a.csv");
    ASSERT_TRUE(WriteListFile(file, {{QStringLiteral("old")}}));
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
        QString why;
        // Written only while the folder is read-only; the earlier write of "old" succeeded before
        // the hold began.
        EXPECT_FALSE(WriteListFile(file, {{QStringLiteral("new")}}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // The folder is writable again here, and the file still holds exactly the bytes of the first
    // write.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\"old\"\r\n"));
}

TEST_F(ListFileWriteTest, FailedFinalCommitSaysSoAndLeavesNoFile)
{
    const QString folder = path(QStringLiteral("lists"));
    QDir().mkpath(folder);
    // The bytes are written under the temporary name; putting them in place fails.
    files->failStep(1, ENOSPC);
    QString why;
    EXPECT_FALSE(WriteListFile(folder + QStringLiteral("/a.csv"), {{QStringLiteral("new")}}, &why));
    EXPECT_FALSE(why.isEmpty());
    // Hidden files are listed too, so a temporary file left beside the target would show up here;
    // no target existed before the write.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ListFileWriteTest, MissingFileReadsAsNothing)
{
    EXPECT_FALSE(ReadListFile(path(QStringLiteral("none.csv"))).has_value());
}
