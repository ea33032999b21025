/*
 * Builds and carries out copies of folder trees. FolderCopyPlan::add walks one or two source
 * trees, keeping paths in the file system's own bytes, and records the folders to make and one
 * step per file. run then makes the folders and copies each file; a file only in the base tree is
 * hard-linked, moved under a journal, or copied, and a progress window can cancel. A listing
 * failure is kept in listing_, where later add calls and run return it. UndoJournalledMoves reads
 * the journal to put moved files back, and other helpers compare resolved paths, probe a folder
 * and pass moves, exchanges and flushes to the file service.
 */
#include "core/FolderCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DataSwap.h"
#include "core/FileRoutines.h"
#include "core/ListFiles.h"
#include "core/Messages.h"
#include "core/SingleInstance.h"
#include "platform/Services.h"

namespace {

// The default progress service: an application-modal dialog whose label shows the current phase
// text above the name of the step. advance and setPhase use dialog_ directly, so they must come
// between begin and end.
class ProgressWindow : public ProgressService {
public:
    void begin(const QString& title, int total) override
    {
        dialog_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("キャンセル"), 0, total,
                                                    QApplication::activeWindow());
        dialog_->setWindowTitle(title);
        // Nothing else of the program takes input while folders are copied.
        dialog_->setWindowModality(Qt::ApplicationModal);
        // Shown at once and left open at its maximum, so only end closes it.
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        phaseText_.clear();
        shown_.start();
        advance(0, QString());
    }
    bool advance(int done, const QString& text) override
    {
        // Drawn a few times a second only: thousands of small files would
        // otherwise spend more time on the window than on the copy.
        if (shown_.elapsed() < 80 && done != dialog_->maximum()) return !dialog_->wasCanceled();
        // Drawing restarts the 80 ms gate, and processEvents lets the window repaint and take a
        // press of the cancel button while the copy runs.
        shown_.restart();
        // With a phase set, its text stays on the first line and the step's name goes below it.
        dialog_->setLabelText(phaseText_.isEmpty() ? text : phaseText_ + QLatin1Char('\n') + text);
        dialog_->setValue(done);
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }
    // Starts a stage with its own total; a null cancel text hides the cancel button, so a stage
    // shown as not cancellable has no button.
    void setPhase(const QString& text, int total, bool cancellable) override
    {
        dialog_->setCancelButtonText(cancellable ? QStringLiteral("キャンセル") : QString());
        dialog_->setRange(0, total);
        dialog_->setValue(0);
        dialog_->setLabelText(text);
        phaseText_ = text;
        shown_.restart();
        QCoreApplication::processEvents();
    }
    void end() override { dialog_.reset(); }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    // The time since the window was last drawn, read by the gate in advance.
    QElapsedTimer shown_;
    QString phaseText_;
};


// Paths stay in the file system's own bytes from the listing to the copy.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The reverse of native, for text that is shown to the user or stored in an outcome.
QString shown(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// Joins with "/"; an empty relative names the root itself, which is how walk refers to the top
// folder.
QByteArray under(const QByteArray& root, const QByteArray& relative)
{
    return relative.isEmpty() ? root : root + '/' + relative;
}

// Records the failure and returns false so callers can return its result directly; an errno of 0
// becomes EIO so the outcome always carries a code.
bool failWith(FolderCopyOutcome& out, int error, const QByteArray& path)
{
    out = FolderCopyFailure(error ? error : EIO, shown(path));
    return false;
}

// A new entry that a drive of the FAT family refuses for its name says so
// (it reports no such file, or an invalid argument).
bool failCreating(FolderCopyOutcome& out, int error, const QByteArray& path)
{
    // Only the last component is checked: for "a/b?.jpg" that is "b?.jpg".
    const QString name = shown(path.mid(path.lastIndexOf('/') + 1));
    const bool refusedName = std::any_of(name.begin(), name.end(), RefusedInPortableNames);
    // Other errors, and names without a refused character, keep the system's own reason.
    if (!refusedName || (error != ENOENT && error != EINVAL)) return failWith(out, error, path);
    out = {FolderCopyResult::Failed, shown(path),
           QStringLiteral("このドライブでは、ファイルやフォルダーの名前に \\ : * ? \" < > | の文字を使えません。")};
    return false;
}

// One listed entry; folder is true for a folder or for a link followed to one, and a link that is
// not followed counts as a file.
struct Entry {
    QByteArray name;
    bool folder = false;
};

// The entries of one folder by name; links into folders are followed only
// where asked (a data folder may be a link to another disk), and sockets,
// pipes and devices hold no diary data.
bool listFolder(const QByteArray& folder, QList<Entry>& out, FolderCopyOutcome& failure, bool followFolderLinks)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return failWith(failure, errno, folder);
    // errno is cleared before each readdir so that a null result can be told apart: at the end of
    // the listing it is still 0, and after a read failure it is set.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        // Where the entry gives no type, lstat decides; an entry whose lstat fails, or that is of
        // another kind, gets type 0 and is left out.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::lstat(under(folder, name).constData(), &st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : 0;
        }
        // A link whose target is a folder becomes a folder, so its contents are walked; a broken
        // link stays a link.
        if (type == DT_LNK && followFolderLinks) {
            struct stat st;
            if (::stat(under(folder, name).constData(), &st) == 0 && S_ISDIR(st.st_mode)) type = DT_DIR;
        }
        if (type == DT_DIR || type == DT_REG || type == DT_LNK) out.append({name, type == DT_DIR});
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error) return failWith(failure, error, folder);
    // Sorting by bytes makes the plan and the progress follow one fixed order, whatever order
    // readdir gives.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// Relative paths of the folders and files below `root`.
bool walk(const QByteArray& root, const QByteArray& relative, const QList<QByteArray>& leaveOut,
          QList<QByteArray>& folders, QList<QByteArray>& files, FolderCopyOutcome& failure)
{
    QList<Entry> entries;
    // Links to folders are followed only at the top level (relative empty); deeper links are
    // listed as files.
    if (!listFolder(under(root, relative), entries, failure, relative.isEmpty())) return false;
    for (const Entry& e : entries) {
        // leaveOut applies only to top-level entries, and sub-folders are walked with an empty
        // list.
        if (relative.isEmpty() && leaveOut.contains(e.name)) continue;
        const QByteArray path = relative.isEmpty() ? e.name : relative + '/' + e.name;
        if (!e.folder) {
            files << path;
            continue;
        }
        folders << path;
        // The first failure stops the whole walk, with `failure` filled. Each folder is listed
        // before its contents.
        if (!walk(root, path, {}, folders, files, failure)) return false;
    }
    return true;
}

// Copies from the current offsets to the end of the file, retrying calls cut short by a signal and
// writing each read in full; false on a read or write error, or on a write that makes no progress.
bool writeAll(int in, int out)
{
    char buffer[128 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out, buffer + written, size_t(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            written += w;
        }
    }
}

// The source's `size` bytes, its length when it was opened.
bool copyData(int in, int out, off_t size)
{
    // Each call moves up to 1 GiB at the current offsets; the loop stops when the count copied
    // equals size exactly, or when the source reports its end.
    for (off_t copied = 0;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) {
            copied += n;
            if (copied == size) return true;
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        // Between file systems that cannot copy this way: through a buffer.
        if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            return writeAll(in, out);
        return false;
    }
}

// A new file with the source's contents and time of change. The new file is
// never one that exists already, so no existing file is ever written into.
bool copyFileTo(const QByteArray& from, const QByteArray& to, FolderCopyOutcome& out)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failWith(out, errno, from);
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return failWith(out, error, from);
    }
    // O_EXCL makes the open fail with EEXIST when anything is already at the destination,
    // including a link.
    const int target = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (target < 0) {
        const int error = errno;
        ::close(in);
        return failCreating(out, error, to);
    }
    // An empty file needs no data copy.
    bool ok = st.st_size == 0 || copyData(in, target, st.st_size);
    // errno is kept here, before a close can change it.
    int error = errno;
    ::close(in);
    if (ok) {
        // The source's access and modification times are set only after a full copy.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(target, times);
    }
    // A close that reports an error turns an otherwise good copy into a failure.
    if (::close(target) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok || failWith(out, error, to);
}

// A process-wide switch set by SetHardLinksAvailable. When it is false, linkFile answers EPERM
// without trying, which noLinksHere reads as a file system without links.
bool& hardLinksAvailable()
{
    static bool available = true;
    return available;
}

// 0, or the reason the link was not made.
int linkFile(const QByteArray& from, const QByteArray& to)
{
    if (!hardLinksAvailable()) return EPERM;
    return ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The reasons of a file system that has no hard links at all.
bool noLinksHere(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Never over a file that is there already.
int renameFile(const QByteArray& from, const QByteArray& to)
{
    // RENAME_NOREPLACE refuses an existing destination in one call. Where it is not supported
    // (EINVAL, ENOSYS), an lstat check followed by a plain rename is used instead; these are two
    // separate steps.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) return EEXIST;
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

bool present(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// A folder that already exists, or a link to one, counts as made; any other entry at the path
// fails through failCreating.
bool makeFolder(const QByteArray& path, FolderCopyOutcome& out)
{
    if (::mkdir(path.constData(), 0777) == 0) return true;
    struct stat st;
    if (errno == EEXIST && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    return failCreating(out, errno, path);
}

// Compares whole components: "/a/bc" is not inside "/a/b", because the prefix tested is "/a/b/".
// The root already ends with the separator.
bool sameOrInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

}  // namespace

// The progress service from services() when one is set; otherwise one ProgressWindow shared for
// the life of the program.
ProgressService& CopyProgress()
{
    if (services().progress) return *services().progress;
    static ProgressWindow window;
    return window;
}

// Turns an errno into a failed outcome that holds the path, the system's reason text and the code.
FolderCopyOutcome FolderCopyFailure(int error, const QString& path)
{
    return {FolderCopyResult::Failed, path, FileErrorReason(RoutineErrorFromErrno(error, path)), error};
}

// A plain copy is a merge with no base, so every file is copied.
void FolderCopyPlan::copyTree(const QString& source, const QString& target, const QStringList& leaveOut)
{
    add(QString(), source, target, leaveOut);
}

// Files of `over` are copied; files found only in `base` become link steps, which placeBaseFile
// carries out.
void FolderCopyPlan::mergeTrees(const QString& base, const QString& over, const QString& target,
                                const QStringList& leaveOut)
{
    add(base, over, target, leaveOut);
}

namespace {

// The path or a folder above it is one of `files`.
bool belowAFile(const QByteArray& path, const QSet<QByteArray>& files)
{
    for (qsizetype slash = path.indexOf('/'); slash >= 0; slash = path.indexOf('/', slash + 1))
        if (files.contains(path.left(slash))) return true;
    return files.contains(path);
}

}  // namespace

void FolderCopyPlan::add(const QString& base, const QString& over, const QString& target, const QStringList& leaveOut)
{
    // Once a listing has failed, further adds are ignored and run returns that failure.
    if (!listing_.done()) return;
    // Cleaning makes "x/" and "x" give the same prefixes for under().
    const QByteArray to = native(QDir::cleanPath(target)), from = native(QDir::cleanPath(over)),
                     kept = native(QDir::cleanPath(base));
    QList<QByteArray> left;
    for (const QString& name : leaveOut) left << native(name);
    QList<QByteArray> overFolders, overFiles, baseFolders, baseFiles;
    // Either tree may be empty; copyTree passes an empty base, so only `over` is listed.
    if (!over.isEmpty() && !walk(from, {}, left, overFolders, overFiles, listing_)) return;
    if (!base.isEmpty() && !walk(kept, {}, left, baseFolders, baseFiles, listing_)) return;
    const QSet<QByteArray> replaced(overFiles.begin(), overFiles.end());
    const QSet<QByteArray> overFolderSet(overFolders.begin(), overFolders.end());
    // `folders` keeps each target folder once within this add. folders_ gathers folders across
    // adds, where a repeat is harmless because makeFolder accepts a folder that exists.
    QSet<QByteArray> folders{to};
    folders_ << to;
    auto addFolder = [&](const QByteArray& f) {
        if (folders.contains(under(to, f))) return;
        folders.insert(under(to, f));
        folders_ << under(to, f);
    };
    // A base folder is kept unless `over` has a file at its path or above it.
    for (const QByteArray& f : baseFolders)
        if (!belowAFile(f, replaced)) addFolder(f);
    for (const QByteArray& f : overFolders) addFolder(f);
    // A base file is dropped when `over` has a file at or above its path, or a folder at it. For
    // example, "a.txt" in both trees is taken only from `over`.
    for (const QByteArray& f : baseFiles)
        if (!belowAFile(f, replaced) && !overFolderSet.contains(f)) files_.append({under(kept, f), under(to, f), true});
    // Within one add, the base steps come before the over steps.
    for (const QByteArray& f : overFiles) files_.append({under(from, f), under(to, f), false});
}

// Each folder counts one block, and each copied file counts its size rounded up to whole blocks:
// 5000 bytes with 4096-byte blocks count 8192. Link steps and files that stat cannot read are left
// out.
qint64 FolderCopyPlan::bytesNeeded(qint64 blockBytes) const
{
    // A block size below 1 is taken as 1, so the rounding never divides by zero.
    const qint64 block = std::max<qint64>(blockBytes, 1);
    qint64 bytes = qint64(folders_.size()) * block;
    for (const FileStep& step : files_) {
        struct stat st;
        if (step.link || ::stat(step.from.constData(), &st) != 0) continue;
        bytes += (qint64(st.st_size) + block - 1) / block * block;
    }
    return bytes;
}

// The same rounded sizes, counted for the link steps only: the space they would take if copied.
qint64 FolderCopyPlan::baseBytes(qint64 blockBytes) const
{
    const qint64 block = std::max<qint64>(blockBytes, 1);
    qint64 bytes = 0;
    for (const FileStep& step : files_) {
        struct stat st;
        if (!step.link || ::stat(step.from.constData(), &st) != 0) continue;
        bytes += (qint64(st.st_size) + block - 1) / block * block;
    }
    return bytes;
}

qsizetype FolderCopyPlan::baseFileCount() const
{
    return std::count_if(files_.begin(), files_.end(), [](const FileStep& s) { return s.link; });
}

// The moves of the files only in the base, from step `from` on, written
// before the first of them is made: pairs of paths, each ended by NUL.
bool FolderCopyPlan::writeMoveJournal(qsizetype from, FolderCopyOutcome& out) const
{
    QByteArray bytes;
    for (qsizetype i = from; i < files_.size(); ++i)
        if (files_[i].link) bytes += files_[i].from + '\0' + files_[i].to + '\0';
    QString reason;
    if (!WriteWholeFile(journal_, bytes, &reason)) {
        out = {FolderCopyResult::Failed, journal_, FileErrorReason(reason)};
        return false;
    }
    // Not one file moves before the list of moves is on the disk.
    if (const FileResult flushed = FlushVolume(QFileInfo(journal_).absolutePath()); !flushed)
        return failWith(out, flushed.code, native(journal_));
    // Set once the journal is on the disk; run clears it at the start of each run.
    moved_ = true;
    return true;
}

// A file only in the base: linked, else moved under the journal or copied.
bool FolderCopyPlan::placeBaseFile(qsizetype i, bool& moving, FolderCopyOutcome& out) const
{
    const FileStep& step = files_[i];
    // Once one move has happened, linking is not tried again: EPERM sends every later base file
    // down the move path.
    const int error = moving ? EPERM : linkFile(step.from, step.to);
    if (error == 0) return true;
    // With no links and a journal set, files are moved. The journal for all remaining base steps
    // is written once, just before the first move.
    if (noLinksHere(error) && !journal_.isEmpty()) {
        if (!moving && !writeMoveJournal(i, out)) return false;
        moving = true;
        const int moved = renameFile(step.from, step.to);
        return moved == 0 || failWith(out, moved, step.from);
    }
    // With no journal, or across devices (EXDEV), or at the link limit (EMLINK), the file is
    // copied instead.
    if (noLinksHere(error) || error == EXDEV || error == EMLINK) return copyFileTo(step.from, step.to, out);
    return failWith(out, error, step.to);
}

FolderCopyOutcome FolderCopyPlan::run(const QString& title)
{
    if (!listing_.done()) return listing_;
    FolderCopyOutcome out;
    // Parents before their children.
    std::sort(folders_.begin(), folders_.end());
    for (const QByteArray& folder : folders_)
        if (!makeFolder(folder, out)) return out;
    ProgressService& window = CopyProgress();
    // The window counts files only; the folders are already made before it opens.
    window.begin(title, int(files_.size()));
    bool moving = false;
    moved_ = false;
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const FileStep& step = files_[i];
        const bool ok = step.link ? placeBaseFile(i, moving, out) : copyFileTo(step.from, step.to, out);
        if (!ok) break;
        // Cancel is checked after each file, so the file just shown is complete, and files already
        // placed stay in the target.
        if (!window.advance(int(i + 1), shown(step.to.mid(step.to.lastIndexOf('/') + 1)))) {
            out.result = FolderCopyResult::Cancelled;
            break;
        }
    }
    // The window closes on success, failure and cancel alike.
    window.end();
    return out;
}

namespace {

// The journal's bytes; nothing without a failure when there is none.
std::optional<QByteArray> readJournal(const QString& journal, FolderCopyOutcome& out)
{
    struct stat st;
    if (::lstat(native(journal).constData(), &st) != 0) {
        const int error = errno;
        // No journal only where its folder is there to say so.
        const QString folder = QFileInfo(journal).absolutePath();
        // A missing journal whose folder is present means there is nothing to undo. If the folder
        // itself is missing, the failure names the folder.
        if (error == ENOENT && ::stat(native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)) return QByteArray();
        out = FolderCopyFailure(error, error == ENOENT ? folder : journal);
        return std::nullopt;
    }
    QByteArray bytes;
    if (const FileResult read = services().files->readAll(journal, bytes); !read) {
        out = FolderCopyFailure(read.code, journal);
        return std::nullopt;
    }
    // Pairs of paths, each ended by NUL: anything else was cut short or damaged.
    if (bytes.isEmpty() || !bytes.endsWith('\0') || bytes.count('\0') % 2 != 0) {
        out = {FolderCopyResult::Failed, journal, QStringLiteral("ファイルを移した記録が、読み取れない内容になっています。"), EBADMSG};
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

FolderCopyOutcome UndoJournalledMoves(const QString& journal)
{
    FolderCopyOutcome out;
    const std::optional<QByteArray> bytes = readJournal(journal, out);
    if (!bytes) return out;
    if (bytes->isEmpty()) return {};
    QFile file(journal);
    const QList<QByteArray> paths = bytes->split('\0');
    for (qsizetype i = 0; i + 1 < paths.size(); i += 2) {
        const QByteArray &from = paths[i], &to = paths[i + 1];
        // A pair is skipped when the file is no longer at its new path, or when something is
        // already at its old path, so a second undo changes nothing.
        if (!present(to) || present(from)) continue;
        // Only the first failure is kept; the remaining pairs are still tried.
        if (const int error = renameFile(to, from); error != 0 && out.done()) out = FolderCopyFailure(error, shown(to));
    }
    // The journal is removed only when every move back worked, so a failed undo can be run again.
    if (out.done() && !file.remove()) out = FolderCopyFailure(EACCES, journal);
    return out;
}

void SetHardLinksAvailable(bool available)
{
    hardLinksAvailable() = available;
}

bool EntryIsPresent(const QString& path)
{
    return present(native(path));
}

// Resolves links in the longest part of the path that exists and appends the missing rest
// unchanged: for "/link/new/x" with only "/link" present, the result is the link's target plus
// "/new/x".
QString ResolvedPath(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString missing;
    while (!QFileInfo::exists(p) && p != QLatin1String("/")) {
        missing = QLatin1Char('/') + QFileInfo(p).fileName() + missing;
        p = QFileInfo(p).absolutePath();
    }
    const QString real = QFileInfo(p).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? p : real) + missing);
}

// True when one folder is the other or lies inside it after links are resolved, such as a folder
// and one of its own sub-folders.
bool FoldersOverlap(const QString& a, const QString& b)
{
    const QString x = ResolvedPath(a), y = ResolvedPath(b);
    return sameOrInside(x, y) || sameOrInside(y, x);
}

FolderCopyOutcome MoveFolder(const QString& from, const QString& to)
{
    if (const FileResult moved = services().files->moveFolder(from, to); !moved) return FolderCopyFailure(moved.code, from);
    return {};
}

std::optional<FolderCopyOutcome> ExchangeFolders(const QString& a, const QString& b)
{
    const FileResult swapped = services().files->exchange(a, b);
    if (swapped) return FolderCopyOutcome{};
    // EINVAL gives no outcome at all and leaves the choice to the caller; any other failure names
    // `a`.
    if (swapped.code == EINVAL) return std::nullopt;
    return FolderCopyFailure(swapped.code, a);
}

FileResult FlushVolume(const QString& path)
{
    return services().files->syncFileSystem(path);
}

// Finds out whether a new file can be written in the folder and whether a hard link to it can be
// made there.
FolderAbilities ProbeFolder(const QString& folder)
{
    FolderAbilities out;
    const QString probe = QDir(folder).filePath(QStringLiteral(".towatsuzuri-probe"));
    FileService& files = *services().files;
    if (const FileResult written = files.writeNew(probe, QByteArray()); !written) {
        out.writable = FolderCopyFailure(written.code, folder);
        return out;
    }
    const QByteArray linked = native(probe + QStringLiteral("-link"));
    // One left by a run that was cut short would answer for the drive.
    ::unlink(linked.constData());
    // After SetHardLinksAvailable(false) this gives EPERM, so hardLinks comes out false. A link
    // error that noLinksHere does not list leaves hardLinks true.
    const int error = linkFile(native(probe), linked);
    if (error == 0) ::unlink(linked.constData());
    out.hardLinks = !noLinksHere(error);
    files.remove(probe);
    return out;
}

// Errors that mean the drive itself is gone or has stopped answering, rather than a problem with
// one file.
bool DriveUnreachable(int error)
{
    return error == ENODEV || error == ENXIO || error == ENOTCONN || error == EIO || error == ENOMEDIUM ||
           error == ESHUTDOWN;
}

// Names left out of a copy of the program folder: the program files, the single-instance lock and
// the data swap folder. The running executable's own name is added only when it runs from the
// program folder.
QStringList ProgramOwnFileNames()
{
    QStringList names = {QStringLiteral("トワツヅリ.exe"), QStringLiteral("トワツヅリ_J.exe"),
                         QStringLiteral("towatsuzuri"), SingleInstanceLockName(), DataSwapFolderName()};
    const QFileInfo self(QCoreApplication::applicationFilePath());
    if (ResolvedPath(self.absolutePath()) == ResolvedPath(ProgramFolder())) names << self.fileName();
    return names;
}

// The program folder, minus those names, is copied into the target; there is no base tree, so
// every file is copied.
FolderCopyOutcome CopyAppFolderTo(const QString& target)
{
    FolderCopyPlan plan;
    plan.copyTree(ProgramFolder(), target, ProgramOwnFileNames());
    return plan.run(QStringLiteral("データのエクスポート"));
}
