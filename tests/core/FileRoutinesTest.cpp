/*
 * Tests the file helpers: path splitting and trailing separators, the file-name pattern matcher,
 * gigabyte size texts, numbered free names, keeping stored photo paths inside the store, copies
 * that report failures in an error box, and the folder and picture dialogs. The fixture's doubles
 * stand in for the message box, the dialogs and the drive figures, and record what was shown. A
 * box that needs an answer gets one queued with boxes->answer before the call that shows it. Each
 * test works in its own program folder reached through path().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "core/FileRoutines.h"
#include "core/RecordFiles.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

TEST(FileRoutines, EnsureTrailingBackslashChangesTheCallersText)
{
    // Each pair is input and expected text; the second check shows the argument itself is
    // rewritten, not only the return value, and that an empty path becomes the root separator.
    for (const auto& [in, out] : {std::pair{"", "/"}, {"/", "/"}, {"/app", "/app/"}, {"/app/", "/app/"}}) {
        QString path = QString::fromUtf8(in);
        EXPECT_EQ(EnsureTrailingBackslash(path), QString::fromUtf8(out)) << in;
        EXPECT_EQ(path, QString::fromUtf8(out)) << in;
    }
}

TEST(FileRoutines, SplitFolderAndFileAndFolderPartOf)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // folder and name start as "old" so each case proves both outputs are overwritten; a bare name
    // yields an empty folder, and a folder keeps its trailing separator, so "/a" gives "/" and
    // "a".
    for (const Case& c : {Case{"IMG.JPG", "", "IMG.JPG"}, Case{"/pics/2024/", "/pics/2024/", ""},
                          Case{"/pics/2024/花.jpg", "/pics/2024/", "花.jpg"}, Case{"/a", "/", "a"}}) {
        QString folder = QStringLiteral("old"), name = QStringLiteral("old");
        SplitFolderAndFile(QString::fromUtf8(c.path), folder, name);
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(FolderPartOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
    }
}

TEST(FileRoutines, FilePatternLanguage)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // "*.*" needs a dot somewhere, so "noext" fails; '?' is one character, '#' one digit; "[!..]"
    // negates a set; an unclosed "[" is taken literally; letters compare without case; "*abd" on
    // "abcabd" needs the star to give back characters after a first false start.
    const Case cases[] = {
        {"IMG_0001.JPG", "*.*", true}, {"noext", "*.*", false},   {".x.jpg", "*.*", true},
        {"a.b", "a?b", true},          {"ab", "a?b", false},       {"t20240101.rtf", "t########.rtf", true},
        {"t2024010x.rtf", "t########.rtf", false}, {"b.jpg", "[a-c].jpg", true}, {"d.jpg", "[a-c].jpg", false},
        {"d.jpg", "[!a-c].jpg", true}, {"a.jpg", "[!abc].jpg", false}, {"[x", "[x", true},
        {"写真.JPG", "写真.jpg", true}, {"abcabd", "*abd", true},   {"abc", "*", true},
        {"", "*", true},               {"abc", "a*c*", true},     {"abc", "a*d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST(FileRoutines, SizeTexts)
{
    // The divisor is 2^30, so 0.5 * gb prints as .50.
    const double gb = 1024.0 * 1024 * 1024;
    struct Case {
        double bytes;
        const char* folderText;
        const char* driveText;
    };
    // The folder text drops the leading zero (".50") and the drive text keeps it ("0.50"); 999.999
    // rounds up into a new thousands group as "1,000.00", and 0.004 rounds down to zero.
    for (const Case& c : {Case{0, ".00", "0.00"}, Case{0.5 * gb, ".50", "0.50"}, Case{1234.5 * gb, "1,234.50", "1,234.50"},
                          Case{999.999 * gb, "1,000.00", "1,000.00"}, Case{1234567.891 * gb, "1,234,567.89", "1,234,567.89"},
                          Case{0.004 * gb, ".00", "0.00"}}) {
        EXPECT_EQ(FormatGigabytes(c.bytes, false), QString::fromUtf8(c.folderText)) << c.bytes;
        EXPECT_EQ(FormatGigabytes(c.bytes, true), QString::fromUtf8(c.driveText)) << c.bytes;
    }
}

TEST(FileRoutines, StoredPhotoPathsKeepTheirBackslash)
{
    // Stored paths use backslashes and local paths slashes; only the separator changes.
    EXPECT_EQ(LocalPathFromStored(QStringLiteral("PT2024\\IMG_001.JPG")), QStringLiteral("PT2024/IMG_001.JPG"));
    EXPECT_EQ(StoredPathFromLocal(QStringLiteral("PT2024/IMG_001.JPG")), QStringLiteral("PT2024\\IMG_001.JPG"));
}

TEST(FileRoutines, PictureFilterBecomesQtsForm)
{
    EXPECT_EQ(QtFilterFromCommonDialog(PictureDialogFilter()),
              QStringLiteral("画像ファイル (*.jpg *.bmp *gif *wmf *ico *jpeg);;すべてのファイル (*)"));
}

class FileRoutinesTest : public DiaryTest {
protected:
    // Writes the bytes at a path below the test folder and returns that full path, so tests can
    // use the result directly as a source or target.
    QString make(const QString& relative, const QByteArray& bytes = "x")
    {
        WriteFileBytes(path(relative), bytes);
        return path(relative);
    }
};

TEST_F(FileRoutinesTest, MakeFolderTreeCreatesTheMissingLevels)
{
    // Only A exists beforehand, so B and the last level must both be made; the path is also given
    // a trailing separator in place.
    QDir().mkpath(path(QStringLiteral("A")));
    QString tree = path(QStringLiteral("A/B/写真"));
    MakeFolderTree(tree);
    EXPECT_EQ(tree, path(QStringLiteral("A/B/写真/")));
    EXPECT_TRUE(QFileInfo(tree).isDir());

    // Below a file nothing can be made, and nothing is said.
    const QString file = make(QStringLiteral("plain.txt"));
    // A path that runs through a plain file cannot be made; the call neither creates anything nor
    // shows a box.
    MakeFolderTree(file + QStringLiteral("/sub/deeper"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("/sub")));
}

TEST_F(FileRoutinesTest, NextNumberedFileName)
{
    const QString folder = path(QStringLiteral("PT2024/"));
    make(QStringLiteral("PT2024/IMG.JPG"));
    make(QStringLiteral("PT2024/IMG_001.JPG"));
    // A folder named x_001.jpg blocks that number just as a file would, so x.jpg gets _002.
    QDir().mkpath(folder + QStringLiteral("x_001.jpg"));  // a folder takes the name as well
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("IMG.JPG")), folder + QStringLiteral("IMG_002.JPG"));
    // The number goes before the first dot, so a.b.jpg becomes a_001.b.jpg, and the given letter
    // case is kept in the result.
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("a.b.jpg")), folder + QStringLiteral("a_001.b.jpg"));
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("x.jpg")), folder + QStringLiteral("x_002.jpg"));
    // In any letter case, as a USB stick sees the names.
    make(QStringLiteral("PT2024/img_002.jpg"));
    // img_002.jpg in lower case now takes number 2 from IMG.JPG, so the next is _003.
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("IMG.JPG")), folder + QStringLiteral("IMG_003.JPG"));
    EXPECT_TRUE(NameTakenIgnoringCase(folder, QStringLiteral("Img_002.JPG")));
    EXPECT_FALSE(NameTakenIgnoringCase(folder, QStringLiteral("img_004.jpg")));

    // Numbers 1 to 998 are taken, leaving 999 as the last free three-digit number.
    for (int n = 1; n <= 998; ++n) make(QStringLiteral("PT2024/y_%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("y.jpg")), folder + QStringLiteral("y_999.jpg"));
    make(QStringLiteral("PT2024/y_999.jpg"));
    // With 999 taken too the result is empty, and no box is shown for running out of numbers.
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("y.jpg")), QString());
    EXPECT_TRUE(boxes->shown().empty());

    // A name with no extension shows an OK-only box, so its answer is queued first.
    boxes->answer(Msg::OK);
    EXPECT_EQ(NextNumberedFileName(folder, QStringLiteral("README")), QString());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("拡張子がありません。"));
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly);
}

TEST_F(FileRoutinesTest, StoredPhotoPathsThatLeaveTheStoreNameNothing)
{
    const QString store = path(QStringLiteral("Photo/"));
    make(QStringLiteral("Photo/PT2024/IMG_001.JPG"));
    const QString outside = make(QStringLiteral("DataCabinet/日記.dat"));
    QDir().mkpath(path(QStringLiteral("外")));
    make(QStringLiteral("外/a.jpg"));
    make(QStringLiteral("Photo2/a.jpg"));
    // Three links: a file link out of the store, a year folder linked out of the store, and a file
    // link that stays inside.
    ASSERT_TRUE(QFile::link(outside, store + QStringLiteral("PT2024/out.jpg")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("外")), store + QStringLiteral("PT2025")));
    ASSERT_TRUE(QFile::link(store + QStringLiteral("PT2024/IMG_001.JPG"), store + QStringLiteral("PT2024/in.jpg")));
    const struct {
        const char* stored;
        // Each stored path is checked against its real location after links and ".." are resolved;
        // only one that stays below the store gives a local path.
        const char* local;  // below the store; empty: nothing is opened
    } cases[] = {
        {"PT2024\\IMG_001.JPG", "PT2024/IMG_001.JPG"},
        {"PT2024\\in.jpg", "PT2024/in.jpg"},  // a link that stays inside
        {"PT2024\\..\\..\\DataCabinet\\日記.dat", ""},
        {"..\\DataCabinet\\日記.dat", ""},
        {"..\\Photo2\\a.jpg", ""},  // a sibling whose name begins with the store's
        {"PT2024/../../DataCabinet/日記.dat", ""},
        {"\\etc\\passwd", ""},
        {"/etc/passwd", ""},
        {"\\\\server\\share\\a.jpg", ""},
        {"C:\\Users\\a.jpg", ""},
        {"PT2024\\out.jpg", ""},  // a link to a file outside
        {"PT2025\\a.jpg", ""},    // a year folder that links outside
        {"PT2024\\missing.jpg", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString local = QString::fromUtf8(c.local);
        // Anything refused, missing or empty must give an empty string, never a path outside the
        // store.
        EXPECT_EQ(PhotoPathInStore(store, QString::fromUtf8(c.stored)), local.isEmpty() ? QString() : store + local)
            << c.stored;
    }
}

TEST_F(FileRoutinesTest, CopyFileReplacesTheDestination)
{
    const QString from = make(QStringLiteral("pics/花.jpg"), "new picture");
    const QString to = make(QStringLiteral("Photo/PT2024/花.jpg"), "old");
    // The destination already exists with other bytes; the copy replaces it and shows no box.
    EXPECT_TRUE(CopyFile(from, to));
    EXPECT_EQ(ReadFileBytes(to), QByteArray("new picture"));
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(FileRoutinesTest, FailedCopyShowsTheErrorBoxAndSaysSo)
{
    const QString from = make(QStringLiteral("pics/a.jpg"), "picture");
    struct Case {
        QString source, destination;
        QString errorNumber;
    };
    // A missing source and a missing destination folder each give their own error number in the
    // box text.
    const Case cases[] = {
        {path(QStringLiteral("pics/missing.jpg")), path(QStringLiteral("out.jpg")), QStringLiteral("53")},
        {from, path(QStringLiteral("no/such/folder/a.jpg")), QStringLiteral("76")},
    };
    for (const Case& c : cases) {
        boxes->answer(Msg::OK);
        EXPECT_FALSE(CopyFile(c.source, c.destination));
        // A failed copy leaves no partial destination behind.
        EXPECT_FALSE(QFileInfo::exists(c.destination));
        const QString text = boxes->shown().back().text;
        // The box text names the routine and a location number; both are matched exactly, spaces
        // included.
        EXPECT_TRUE(text.contains(QStringLiteral("エラーの場所： Sub CopyFile :  2142   "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("　エラー番号： ") + c.errorNumber)) << text.toStdString();
        EXPECT_EQ(boxes->shown().back().title, QStringLiteral("エラー発生表示"));
    }
}

TEST_F(FileRoutinesTest, CopyIntoAnUnwritableFolderLeavesTheOldFile)
{
    const QString from = make(QStringLiteral("pics/a.jpg"), "new");
    const QString to = make(QStringLiteral("Photo/PT2024/a.jpg"), "old");
    // ReadOnlyFolder locks the destination folder for this scope; where the file system cannot,
    // the test is skipped.
    ReadOnlyFolder locked(path(QStringLiteral("Photo/PT2024")));
    if (!locked.active()) GTEST_SKIP() << "the file system cannot make a folder read-only";
    boxes->answer(Msg::OK);
    EXPECT_FALSE(CopyFile(from, to));
    EXPECT_EQ(ReadFileBytes(to), QByteArray("old"));
    // Listing hidden files too shows no temporary file was left next to the old one.
    EXPECT_EQ(QDir(path(QStringLiteral("Photo/PT2024"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.jpg")});
}

TEST_F(FileRoutinesTest, ACopyCutShortByTheDiskIsRefusedAndLeavesTheOldFile)
{
    // The last part of the copy is smaller than a write buffer: it must not
    // be taken as written when the system took only some of it.
    const QString from = make(QStringLiteral("pics/big.jpg"), QByteArray(256 * 1024 + 1000, 'p'));
    const QString to = make(QStringLiteral("Photo/PT2024/big.jpg"), "old");
    RoutineError error;
    {
        // The limit is 500 bytes short of the source, so the last write of the copy can only be
        // partly taken; the limit is lifted when the scope ends, before the checks.
        const FileSizeLimit limit(256 * 1024 + 500);
        EXPECT_FALSE(CopyFileComplete(from, to, &error));
    }
    EXPECT_EQ(ReadFileBytes(to), QByteArray("old"));
    // The refusal carries the system's text for a file that grew too large.
    EXPECT_TRUE(error.description.contains(qt_error_string(EFBIG))) << error.description.toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("Photo/PT2024"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("big.jpg")});
}

TEST_F(FileRoutinesTest, FolderSizeCountsEverythingBelowTheFolder)
{
    QDir().mkpath(path(QStringLiteral("empty")));
    // An empty folder measures as ".00", the folder form without a leading zero.
    EXPECT_EQ(FolderSizeGB(path(QStringLiteral("empty/"))), QStringLiteral(".00"));

    for (const char* name : {"big/a.dat", "big/sub/.hidden", "big/sub/deeper/b.dat", "big/sub/deeper/c"}) {
        QFile f(path(QString::fromUtf8(name)));
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four files of 128 MiB each, one hidden and two nested, sum to 512 MiB, which is 0.5 GB
        // and prints as ".50".
        f.resize(512LL * 1024 * 1024 / 4);  // sparse: no disk space taken
    }
    EXPECT_EQ(FolderSizeGB(path(QStringLiteral("big/"))), QStringLiteral(".50"));

    // A folder that does not exist throws rather than measuring as zero.
    EXPECT_THROW(FolderSizeGB(path(QStringLiteral("missing/"))), FileRoutineError);
}

TEST_F(FileRoutinesTest, DriveSpaceOfTheVolumeThatHoldsThePath)
{
    QString total, free, used;
    // The drive figures come from the system double: 500 total and 120.5 free, so used is their
    // difference, 379.50.
    GetDriveSpaceGB(programFolder(), total, free, used);
    EXPECT_EQ(total, QStringLiteral("500.00"));
    EXPECT_EQ(free, QStringLiteral("120.50"));
    EXPECT_EQ(used, QStringLiteral("379.50"));

    // With empty drive figures the call throws, and the error number in the exception is checked.
    system->space = DriveSpace{};
    try {
        GetDriveSpaceGB(QStringLiteral("/no/volume"), total, free, used);
        ADD_FAILURE() << "a missing volume was measured";
    } catch (const FileRoutineError& e) {
        EXPECT_EQ(e.error.number, 68);
    }
}

TEST_F(FileRoutinesTest, BrowseForFolderPath)
{
    // The dialog double returns these in turn; the empty second one acts as a cancelled choice.
    dialogs->folders = {QStringLiteral("/media/usb"), QString()};
    QString chosen = QStringLiteral("old");
    BrowseForFolderPath(chosen, QStringLiteral("選択してください"));
    // A chosen folder gets a trailing separator, and a cancel empties the caller's string.
    EXPECT_EQ(chosen, QStringLiteral("/media/usb/"));
    BrowseForFolderPath(chosen, QStringLiteral("選択してください"));
    EXPECT_EQ(chosen, QString());
}

TEST_F(FileRoutinesTest, PictureDialogRemembersTheFolderOfTheLastChoice)
{
    QDir().mkpath(path(QStringLiteral("DataCabinet")));
    const QString remembered = path(QStringLiteral("DataCabinet/MyFileDir.csv"));
    OpenDiaryDb();

    dialogs->files = {QStringLiteral("/pics/2024/IMG.JPG"), QStringLiteral("/other/b.png")};
    QString chosen;
    // The first choice is remembered as its folder, written quoted and ending with CRLF.
    LadFileName(chosen);
    // Opening the remembered-folder file must not leave the diary's slot open, as the message
    // explains.
    EXPECT_FALSE(IsSlotOpen(DiarySlot)) << "the list file takes slot 1";
    EXPECT_EQ(chosen, QStringLiteral("/pics/2024/IMG.JPG"));
    EXPECT_EQ(ReadFileBytes(remembered), QByteArray("\"/pics/2024/\"\r\n"));
    LadFileName(chosen);
    // The first dialog starts in the program folder, the second in the folder remembered from the
    // first choice.
    EXPECT_EQ(dialogs->lastStartFolders, (QStringList{programFolder(), QStringLiteral("/pics/2024/")}));
    EXPECT_EQ(dialogs->lastFilters.front(), QtFilterFromCommonDialog(PictureDialogFilter()));

    const QByteArray before = ReadFileBytes(remembered);
    boxes->answer(Msg::OK);
    // The double has no third file, so this call is a cancel: the result is "**", an OK-only box
    // is shown, and the remembered folder is left as it was.
    LadFileName(chosen);
    EXPECT_EQ(chosen, QStringLiteral("**"));
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("キャンセルがクリックされたので処理を中止します。"));
    EXPECT_EQ(boxes->shown().back().style, Msg::OKOnly);
    EXPECT_EQ(ReadFileBytes(remembered), before);
}

TEST_F(FileRoutinesTest, PictureDialogReportsAnEmptyRememberedFolderFile)
{
    // An empty remembered-folder file is an error: the box names the routine and location, the
    // result is empty, and no dialog is opened.
    make(QStringLiteral("DataCabinet/MyFileDir.csv"), QByteArray());
    boxes->answer(Msg::OK);
    QString chosen;
    LadFileName(chosen);
    EXPECT_EQ(chosen, QString());
    EXPECT_TRUE(boxes->shown().back().text.contains(QStringLiteral("Sub LadFileName :  2355   ")));
    EXPECT_TRUE(boxes->shown().back().text.contains(
        QStringLiteral("エラー内容： 画像を選ぶ画面が最初に開くフォルダーの記録（MyFileDir.csv）が空か、読めません。")));
    EXPECT_TRUE(dialogs->lastStartFolders.isEmpty());
}

TEST_F(FileRoutinesTest, FindFilesRecursiveListsOwnFilesFirstIgnoringCase)
{
    const QString store = path(QStringLiteral("Photo/"));
    for (const char* name : {"Photo/PT2024/IMG_0001.JPG", "Photo/PT2024/noext", "Photo/PT2024/.x.jpg",
                             "Photo/z.txt", "Photo/PT2023/sub/a.png", "Photo/PT2023/b.gif"})
        make(QString::fromUtf8(name));
    // Each folder lists its own files before its subfolders, in name order; hidden names count,
    // and a name without a dot does not match "*.*".
    EXPECT_EQ(FindFilesRecursive(store, QStringLiteral("*.*")),
              (QStringList{store + QStringLiteral("z.txt"), store + QStringLiteral("PT2023/b.gif"),
                           store + QStringLiteral("PT2023/sub/a.png"), store + QStringLiteral("PT2024/.x.jpg"),
                           store + QStringLiteral("PT2024/IMG_0001.JPG")}));
    // '#' stands for one digit and the letter case of the pattern does not matter.
    EXPECT_EQ(FindFilesRecursive(store, QStringLiteral("IMG_####.jpg")),
              QStringList{store + QStringLiteral("PT2024/IMG_0001.JPG")});
    // A missing start folder throws.
    EXPECT_THROW(FindFilesRecursive(path(QStringLiteral("none/")), QStringLiteral("*.*")), FileRoutineError);
}

TEST_F(FileRoutinesTest, PictureSize)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("p.png"))));
    ASSERT_TRUE(picture.save(path(QStringLiteral("p.JPG")), "JPG"));
    int width = 0, height = 0;
    for (const char* name : {"p.png", "p.JPG"}) {
        // The same size must come back whether the picture is PNG or JPEG.
        GetPictureSizePixels(width, height, path(QString::fromUtf8(name)));
        EXPECT_EQ(width, 40) << name;
        EXPECT_EQ(height, 30) << name;
    }
    // A missing file gives -999 for both sides instead of throwing.
    GetPictureSizePixels(width, height, path(QStringLiteral("none.png")));
    EXPECT_EQ(width, -999);
    EXPECT_EQ(height, -999);
    // A file that exists but is not a picture throws.
    EXPECT_THROW(GetPictureSizePixels(width, height, make(QStringLiteral("bad.jpg"), "not a picture")),
                 FileRoutineError);
}
