/*
 * Shared file routines: folder creation, whole-file copies, size formatting, file dialogs,
 * wildcard search, picture sizes and stored photo paths. Failures surface in one of two ways:
 * FileRoutineError is thrown with an errno-based RoutineError, or a RoutineError is filled in and
 * false returned. Paths are built with '/', while stored photo paths use '\' and are converted at
 * the boundary. Name collisions are judged by case folding, and stored photo paths are also
 * resolved across Unicode normalisation forms, then confined to the photo folder by
 * PhotoPathInStore.
 */
#include "core/FileRoutines.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sys/stat.h>

#include "core/ListFiles.h"
#include "core/RecordFiles.h"
#include "platform/FileCommit.h"
#include "platform/Services.h"

// The message is the description, ": " and the path. error.path takes p only when the RoutineError
// carried no path of its own.
FileRoutineError::FileRoutineError(const RoutineError& e, const QString& p)
    : std::runtime_error((e.description + QStringLiteral(": ") + p).toStdString()), error(e), path(p)
{
    if (error.path.isEmpty()) error.path = p;
}

void ThrowFileError(int errnoValue, const QString& path)
{
    throw FileRoutineError(RoutineErrorFromErrno(errnoValue, path), path);
}

// Adds '/' unless the path already ends in '/' or '\'. An empty path becomes "/".
QString EnsureTrailingBackslash(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

// This overload also changes the caller's string and returns the new value.
QString EnsureTrailingBackslash(QString& path)
{
    path = EnsureTrailingBackslash(static_cast<const QString&>(path));
    return path;
}

void MakeFolderQuiet(const QString& path)
{
    // Any failure, an existing folder included, is ignored.
    QDir().mkdir(path);
}

// The trailing separator leaves an empty last part, which the loop skips. "a/b/c" makes "a/", then
// "a/b/", then "a/b/c/".
void MakeFolderTree(QString& path)
{
    EnsureTrailingBackslash(path);
    const QStringList parts = path.split(QLatin1Char('/'));
    QString accumulated;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        accumulated += parts[i] + QLatin1Char('/');
        MakeFolderQuiet(accumulated);
    }
}

void MakeFolderTree(const QString& path)
{
    QString copy = path;
    MakeFolderTree(copy);
}

// Stops at the first folder that cannot be made, leaving the folders made before it in place. A
// failed mkdir whose folder exists afterwards counts as success, and an errno of 0 is reported as
// EIO.
bool MakeFolderTreeReporting(const QString& path, RoutineError* error)
{
    const QStringList parts = EnsureTrailingBackslash(path).split(QLatin1Char('/'));
    QString accumulated;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        accumulated += parts[i] + QLatin1Char('/');
        if (QFileInfo(accumulated).isDir()) continue;
        errno = 0;
        if (::mkdir(QFile::encodeName(accumulated).constData(), 0777) == 0) continue;
        const int reason = errno ? errno : EIO;
        if (QFileInfo(accumulated).isDir()) continue;  // made meanwhile
        if (error) *error = RoutineErrorFromErrno(reason, accumulated);
        return false;
    }
    return true;
}

// The folder keeps its trailing '/'. A path without '/' gives an empty folder and the whole path
// as the name.
void SplitFolderAndFile(const QString& path, QString& folder, QString& name)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
    folder = path.left(cut);
    name = path.mid(cut);
}

QString FolderPartOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Only a regular file counts; a folder, a missing path or anything else gives false.
bool FileIsPresent(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

QString foldedCase(const QString& name)
{
    QString folded = name;
    // Folding per character makes "ABC.TXT" and "abc.txt" equal.
    for (QChar& c : folded) c = c.toCaseFolded();
    return folded;
}

// Covers files and folders, hidden and system entries included. A folder that cannot be listed
// gives an empty set.
QSet<QString> foldedNamesIn(const QString& folder)
{
    QSet<QString> names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.insert(foldedCase(name));
    return names;
}

}  // namespace

bool RefusedInPortableNames(QChar c)
{
    // '/' is not among these.
    return QStringView(u"\\:*?\"<>|").contains(c);
}

bool NameTakenIgnoringCase(const QString& folder, const QString& name)
{
    return foldedNamesIn(folder).contains(foldedCase(name));
}

QString NextNumberedFileName(const QString& folder, const QString& name)
{
    // The split is at the first dot, so "a.b.txt" yields "a_001.b.txt", "a_002.b.txt" and so on.
    // The result is the folder text followed directly by the name, so the folder must end with a
    // separator.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        MsgBox(QStringLiteral("拡張子がありません。"), Msg::OKOnly);
        return {};
    }
    const QString base = name.left(dot);
    const QString extension = name.mid(dot);
    const QSet<QString> taken = foldedNamesIn(folder);
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = base + QStringLiteral("_%1").arg(n, 3, 10, QLatin1Char('0')) + extension;
        if (!taken.contains(foldedCase(candidate))) return folder + candidate;
    }
    // When all of _001 to _999 are taken, the result is empty with no message, unlike the case
    // without an extension.
    return {};
}

// ---- file copy ----

namespace {

bool fail(RoutineError* error, int errnoValue, const QString& path)
{
    // An errno of 0 becomes EIO, so a failure never carries a success code.
    if (error) *error = RoutineErrorFromErrno(errnoValue ? errnoValue : EIO, path);
    return false;
}

// The whole source, or the errno of why it could not be read.
std::optional<QByteArray> readWhole(QFile& in, int& errnoValue)
{
    errno = 0;
    QByteArray bytes = in.readAll();
    // A read shorter than the file's size fails even when Qt reports no error.
    if (in.error() == QFileDevice::NoError && bytes.size() == in.size()) return bytes;
    errnoValue = errno ? errno : EIO;
    return std::nullopt;
}

}  // namespace

bool CopyFileComplete(const QString& source, const QString& destination, RoutineError* error)
{
    const QFileInfo from(source);
    if (!from.exists()) return fail(error, ENOENT, source);
    if (from.isDir()) return fail(error, EISDIR, source);
    const QFileInfo to(destination);
    // The destination folder must already exist; it is not created.
    if (to.isDir()) return fail(error, EISDIR, destination);
    if (!to.dir().exists()) return fail(error, ENOENT, destination);
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) return fail(error, errno, source);
    int readError = 0;
    const std::optional<QByteArray> bytes = readWhole(in, readError);
    if (!bytes) return fail(error, readError, source);
    // As every whole file is written: beside its name, on the disk, then in place.
    const CommitResult written = CommitFiles({{destination, *bytes}});
    // On a commit failure, the error takes the code and the path the commit reports.
    return written || fail(error, written.failure.code, written.failedPath);
}

bool CopyFile(const QString& source, const QString& destination)
{
    RoutineError error;
    if (CopyFileComplete(source, destination, &error)) return true;
    ShowSubroutineError(QStringLiteral("Sub CopyFile :  2142   "), error);
    return false;
}

// ---- sizes ----

QString FormatGigabytes(double bytes, bool leadingZero)
{
    // Gigabytes are 1024³ bytes, rounded to hundredths. 1610612736 bytes give "1.50", and 0.25 GB
    // without leadingZero gives ".25". A negative value that rounds to zero shows no minus sign.
    const double gb = bytes / 1024.0 / 1024.0 / 1024.0;
    const long long cents = std::llround(std::fabs(gb) * 100.0);
    const long long whole = cents / 100;
    QString digits = whole == 0 && !leadingZero ? QString() : QString::number(whole);
    // Inserts commas from the right: "1234567" becomes "1234,567", then "1,234,567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    const QString sign = gb < 0 && cents != 0 ? QStringLiteral("-") : QString();
    return sign + digits + QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

double GigabytesFromText(const QString& text)
{
    // Removing the commas lets FormatGigabytes text parse back. Unparsable text gives 0.
    return QString(text).remove(QLatin1Char(',')).toDouble();
}

// Sums files in every subfolder, hidden and system ones included. A path that is no folder, or
// cannot be read, throws.
QString FolderSizeGB(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir()) ThrowFileError(ENOTDIR, folder);
    if (!info.isReadable()) ThrowFileError(EACCES, folder);
    double bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += double(it.fileInfo().size());
    }
    return FormatGigabytes(bytes, false);
}

void GetDriveSpaceGB(const QString& path, QString& total, QString& free, QString& used, DriveSpace* measured)
{
    const DriveSpace space = services().system->driveSpace(path);
    if (!space.valid) ThrowFileError(ENODEV, path);
    if (measured) *measured = space;
    total = FormatGigabytes(space.totalBytes, true);
    free = FormatGigabytes(space.freeBytes, true);
    // Used space is total minus free, formatted the same way.
    used = FormatGigabytes(space.totalBytes - space.freeBytes, true);
}

// ---- dialogs ----

void BrowseForFolderPath(QString& path, const QString& title)
{
    path = services().dialogs->pickFolder(QApplication::activeWindow(), title);
    // A cancelled dialog leaves the path empty.
    if (!path.isEmpty()) EnsureTrailingBackslash(path);
}

QString PictureDialogFilter()
{
    return QStringLiteral("画像ファイル (*.jpg;*.bmp;*gif;*wmf;*ico;*jpeg)|*.jpg;*.bmp;*gif;*wmf;*ico;*jpeg|")
           + QStringLiteral("すべてのファイル (*.*)|*.*|");
}

QString QtFilterFromCommonDialog(const QString& filter)
{
    // "caption|p1;p2|..." becomes "caption (p1 p2);;..."; "*.*" means every file.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        if (open > 0) caption = caption.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        entries << caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

const QString& ladPlace()
{
    static const QString place = QStringLiteral("Sub LadFileName :  2355   ");
    return place;
}

QString myFileDirPath()
{
    return RecordFilePath(QStringLiteral("MyFileDir.csv"));
}

// The folder the dialog opens in; nothing when the remembered one is unreadable.
std::optional<QString> pictureStartFolder()
{
    const QString file = myFileDirPath();
    // Without a remembered folder, the dialog opens in the program folder. The remembered folder
    // is the first cell of the first row.
    if (!QFileInfo::exists(file)) return EnsureTrailingBackslash(ProgramFolder());
    const auto rows = ReadListFile(file);
    if (!rows || rows->isEmpty() || rows->front().isEmpty()) return std::nullopt;
    return rows->front().front();
}

}  // namespace

void LadFileName(QString& path)
{
    CloseSlot(DiarySlot);
    const auto start = pictureStartFolder();
    if (!start) {
        ShowSubroutineError(ladPlace(), RoutineError{62, QStringLiteral("画像を選ぶ画面が最初に開くフォルダーの記録（MyFileDir.csv）が空か、読めません。")});
        return;
    }
    const QString chosen = services().dialogs->openFile(QApplication::activeWindow(), QString(),
                                                        QtFilterFromCommonDialog(PictureDialogFilter()), *start);
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("キャンセルがクリックされたので処理を中止します。"), Msg::OKOnly);
        // On cancel the path becomes "**" rather than empty.
        path = QStringLiteral("**");
        return;
    }
    path = chosen;
    // Only a convenience: when it cannot be kept (a full disk, a read-only
    // folder) the next dialog opens where this one did, and the work on the
    // chosen file says once what stands in its way.
    WriteListFile(myFileDirPath(), {{FolderPartOf(path)}});
}

// ---- file search ----

namespace {

struct PatternToken {
    // '*' stands for any run of characters, '?' for any single one, '#' for one digit 0-9, and
    // '[...]' for a set; anything else is literal.
    enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind = Literal;
    QChar ch;
    bool negate = false;
    QList<std::pair<QChar, QChar>> ranges;

    bool matches(QChar c) const
    {
        switch (kind) {
        case Literal: return c == ch;
        case AnyOne: return true;
        case Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
            // Matches when c falls in any range, and a leading "!" inverts the result.
            return in != negate;
        }
        case AnyRun: break;
        }
        return false;
    }
};

PatternToken literal(QChar c)
{
    PatternToken t;
    t.ch = c;
    return t;
}

// A "[" without its "]" stands for itself.
qsizetype parseSet(const QString& p, qsizetype i, PatternToken& t)
{
    // Returns the index of the ']'. "a-z" is a range only when a character follows the '-' inside
    // the brackets: "[a-]" holds 'a' and '-'. "[]" matches nothing, and "[!]" matches any
    // character.
    const qsizetype close = p.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0) return -1;
    t.kind = PatternToken::Set;
    qsizetype k = i + 1;
    if (k < close && p[k] == QLatin1Char('!')) {
        t.negate = true;
        ++k;
    }
    for (; k < close; ++k) {
        if (k + 2 < close && p[k + 1] == QLatin1Char('-')) {
            t.ranges.append({p[k], p[k + 2]});
            k += 2;
        } else {
            t.ranges.append({p[k], p[k]});
        }
    }
    return close;
}

QList<PatternToken> tokenize(const QString& p)
{
    QList<PatternToken> tokens;
    for (qsizetype i = 0; i < p.size(); ++i) {
        PatternToken t;
        const QChar c = p[i];
        if (c == QLatin1Char('*')) t.kind = PatternToken::AnyRun;
        else if (c == QLatin1Char('?')) t.kind = PatternToken::AnyOne;
        else if (c == QLatin1Char('#')) t.kind = PatternToken::Digit;
        else if (c == QLatin1Char('[')) {
            const qsizetype close = parseSet(p, i, t);
            if (close < 0) t = literal(c);
            else i = close;
        } else t.ch = c;
        tokens.append(t);
    }
    return tokens;
}

}  // namespace

bool MatchesFilePattern(const QString& name, const QString& pattern)
{
    // Both sides are lowered, so the match ignores case.
    const QString text = name.toLower();
    const QList<PatternToken> tokens = tokenize(pattern.toLower());
    // Greedy match with one back-track point: the last "*" seen.
    qsizetype ti = 0, ni = 0, starToken = -1, starName = 0;
    // On a mismatch after a '*', the star takes one more character and matching restarts behind
    // it. With "ab*c" against "abxc", 'x' fails against 'c' and goes to the star, then 'c'
    // matches.
    while (ni < text.size()) {
        if (ti < tokens.size() && tokens[ti].kind == PatternToken::AnyRun) {
            starToken = ti++;
            starName = ni;
        } else if (ti < tokens.size() && tokens[ti].matches(text[ni])) {
            ++ti;
            ++ni;
        } else if (starToken >= 0) {
            ti = starToken + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == PatternToken::AnyRun) ++ti;
    return ti == tokens.size();
}

namespace {

void appendMatches(const QString& folder, const QString& pattern, QStringList& out)
{
    // A subfolder that is missing or unreadable throws as well, ending the whole search.
    const QDir dir(folder);
    if (!dir.exists()) ThrowFileError(ENOTDIR, folder);
    if (!QFileInfo(folder).isReadable()) ThrowFileError(EACCES, folder);
    // Each folder's own matches come before those of its subfolders, all in name order.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (MatchesFilePattern(f.fileName(), pattern)) out << f.filePath();
    const auto subFolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                          QDir::Name);
    // The system filter lets dangling links through as well: they are no
    // folders to walk (a file name among them was listed above).
    for (const QFileInfo& d : subFolders)
        if (!d.isSymLink() && d.isDir()) appendMatches(d.filePath(), pattern, out);
}

}  // namespace

// Returns the paths of the matching files, depth first. A throw anywhere discards what was found.
QStringList FindFilesRecursive(const QString& folder, const QString& pattern)
{
    QStringList out;
    appendMatches(folder, pattern.toLower(), out);
    return out;
}

// ---- pictures ----

void GetPictureSizePixels(int& width, int& height, const QString& path)
{
    if (!FileIsPresent(path)) {
        // A missing file gives -999 for both sizes instead of throwing.
        width = height = -999;
        return;
    }
    QImageReader reader(path);
    // Takes the size from the header when it can, and decodes the whole image only when the header
    // gives none.
    QSize size = reader.size();
    if (size.isEmpty()) {
        const QImage picture = reader.read();
        size = picture.isNull() ? QSize() : picture.size();
    }
    if (size.isEmpty())
        throw FileRoutineError(RoutineError{481, QStringLiteral("ピクチャが不正です。")}, path);
    width = size.width();
    height = size.height();
}

QString LocalPathFromStored(const QString& stored)
{
    return QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString StoredPathFromLocal(const QString& local)
{
    return QString(local).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

namespace {

// The entry of the folder whose name is `name` in another normalisation.
QString sameNameInFolder(const QString& folder, const QString& name)
{
    // A name stored in decomposed form matches a folder entry in composed form, and the other way
    // round.
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    // A name with one spelling only (plain ASCII among them) needs no listing.
    if (wanted == name && name.normalized(QString::NormalizationForm_D) == name) return {};
    const auto entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.normalized(QString::NormalizationForm_C) == wanted) return entry;
    return {};
}

}  // namespace

QString ResolveStoredPhotoPath(const QString& photoFolder, const QString& stored)
{
    const QString relative = LocalPathFromStored(stored);
    const QString full = EnsureTrailingBackslash(photoFolder) + relative;
    // An empty or existing path is returned as it stands.
    if (relative.isEmpty() || QFileInfo::exists(full)) return full;
    QString resolved = EnsureTrailingBackslash(photoFolder);
    const QStringList names = relative.split(QLatin1Char('/'));
    // Walks the path one component at a time, replacing each missing component with its
    // differently normalised twin. If a component is found in neither form, the unresolved path is
    // returned. Empty components are kept as they are.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QString found = name;
        if (!name.isEmpty() && !QFileInfo::exists(resolved + name)) {
            found = sameNameInFolder(resolved, name);
            if (found.isEmpty()) return full;
        }
        resolved += found;
        if (i + 1 < names.size()) resolved += QLatin1Char('/');
    }
    return resolved;
}

QString PhotoPathInStore(const QString& photoFolder, const QString& stored)
{
    // Nothing is stored, so there is no path.
    if (LocalPathFromStored(stored).isEmpty()) return {};
    const QString full = ResolveStoredPhotoPath(photoFolder, stored);
    // "..", a leading separator and links are all followed to where they
    // end; that place must still be inside the folder.
    const QString real = QFileInfo(full).canonicalFilePath();
    const QString root = QFileInfo(photoFolder).canonicalFilePath();
    // A missing file has no canonical path and so gives nothing. Adding '/' to the root stops a
    // sibling such as "Photo2" from passing for "Photo".
    if (real.isEmpty() || root.isEmpty() || !real.startsWith(EnsureTrailingBackslash(root))) return {};
    return full;
}
