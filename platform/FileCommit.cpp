/*
 * Writes files as one group or as one batch, with every step going through the shared file
 * service. CommitFiles works in three passes. First it reads the old content of every file but the
 * last. Then it writes every new content under its temporary name, and then it renames the
 * temporaries over the real paths in the given order. When a rename fails, it removes the
 * temporaries still waiting, writes the old contents back, and lists the files it could not
 * restore. FileBatch splits the same route into add(), which writes without syncing, and finish(),
 * which syncs once and then renames.
 */
#include "platform/FileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace {

FileService& files()
{
    return *services().files;
}

// read is false only when an existing file could not be opened, and failure then holds the reason;
// an empty bytes means there was no file, so putting it back means removing the new one.
struct Previous {
    bool read = true;
    std::optional<QByteArray> bytes;  // nothing: no file was there
    FileResult failure;
};

// A file's present content, to put back if a later file fails.
Previous previousContent(const QString& path)
{
    // A missing path, or anything that is not a regular file, gives the default: read true and no
    // bytes.
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {false, std::nullopt, {false, 0, f.errorString()}};
    return {true, f.readAll(), {}};
}

FileResult writeAndPlace(const QString& path, const QByteArray& bytes)
{
    const QString temporary = CommitTemporaryPath(path);
    FileResult r = files().writeNew(temporary, bytes);
    // The rename happens only after a complete write, and a failure at either step removes the
    // temporary.
    if (r) r = files().rename(temporary, path);
    if (!r) files().remove(temporary);
    return r;
}

// True when the file holds its old content (or is gone, when it had none) again.
bool putBack(const QString& path, const Previous& previous)
{
    // Old content goes back by the same temporary-then-rename route as new content.
    if (previous.bytes) return bool(writeAndPlace(path, *previous.bytes));
    return bool(files().remove(path));
}

}  // namespace

QString CommitTemporaryPath(const QString& path)
{
    return path + QLatin1String(kCommitTemporarySuffix);
}

CommitResult CommitFiles(const QList<FileToCommit>& group)
{
    const auto failed = [](const QString& path, const FileResult& why) {
        CommitResult r;
        r.failure = why;
        r.failedPath = path;
        return r;
    };
    // The last file never needs its old content: nothing after it can fail.
    std::vector<Previous> previous(group.size());
    // All old contents are read before anything is written, so a read failure returns with no file
    // touched. For a group of three, only files 0 and 1 are read.
    for (qsizetype i = 0; i + 1 < group.size(); ++i) {
        previous[i] = previousContent(group[i].path);
        if (!previous[i].read) return failed(group[i].path, previous[i].failure);
    }
    for (qsizetype i = 0; i < group.size(); ++i) {
        const FileResult written = files().writeNew(CommitTemporaryPath(group[i].path), group[i].bytes);
        if (written) continue;
        // The temporaries of the files already written are removed, and so is the failed file's
        // own.
        for (qsizetype j = 0; j <= i; ++j) files().remove(CommitTemporaryPath(group[j].path));
        return failed(group[i].path, written);
    }
    for (qsizetype i = 0; i < group.size(); ++i) {
        const FileResult placed = files().rename(CommitTemporaryPath(group[i].path), group[i].path);
        if (placed) continue;
        CommitResult r = failed(group[i].path, placed);
        // From i on, the failed temporary and those not yet renamed are removed. Files before i
        // get their old content back, and the result still names the rename that failed.
        for (qsizetype j = i; j < group.size(); ++j) files().remove(CommitTemporaryPath(group[j].path));
        for (qsizetype j = 0; j < i; ++j)
            if (!putBack(group[j].path, previous[j])) r.keptNew << group[j].path;
        return r;
    }
    return {};
}

void RemoveLeftoverCommits(const QString& folder, const QRegularExpression& names)
{
    const QByteArray suffix(kCommitTemporarySuffix);
    QStringList leftovers;
    ForEachFileName(folder, [&](const char* name, bool regular) {
        const QByteArrayView n(name);
        // The match is done on the raw bytes, so a name that does not decode cleanly is still
        // checked before it is decoded.
        if (!regular || !n.endsWith(suffix)) return;
        if (names.match(QFile::decodeName(n.chopped(suffix.size()).toByteArray())).hasMatch())
            leftovers << QFile::decodeName(name);
    });
    const QDir dir(folder);
    // Removal waits until the walk is over, so the folder is not changed while it is read. The
    // walk gives bare names, which are joined to the folder here.
    for (QString& name : leftovers) name = dir.filePath(name);
    RemoveCommitLeftovers(leftovers);
}

void RemoveCommitLeftovers(const QStringList& paths)
{
    // The link test is made again at removal time, so a link ending in the suffix stays even when
    // it leads to a regular file.
    for (const QString& path : paths)
        if (!QFileInfo(path).isSymLink()) files().remove(path);
}

FileBatch::~FileBatch()
{
    // After a finish() that synced, written_ is empty and this loop removes nothing.
    for (const QString& path : std::as_const(written_)) files().remove(CommitTemporaryPath(path));
}

bool FileBatch::add(const QString& path, const QByteArray& bytes)
{
    const QString temporary = CommitTemporaryPath(path);
    // A failed write may still leave a partial temporary, so it is removed and the path is not
    // recorded.
    if (files().writeNewUnsynced(temporary, bytes)) {
        written_ << path;
        return true;
    }
    files().remove(temporary);
    return false;
}

int FileBatch::finish(const std::function<void(int placed, int written)>& progress)
{
    // written_ is emptied first so that the destructor never removes the temporary of a file
    // already renamed. If the sync fails, the list is restored, so the temporaries are removed
    // later by the destructor or placed by another finish().
    const QStringList written = std::exchange(written_, {});
    // Nothing is put in place before its content is on the disk.
    if (!files().syncFileSystem(folder_)) {
        written_ = written;
        return 0;
    }
    int placed = 0, done = 0;
    const int count = static_cast<int>(written.size());
    for (const QString& path : written) {
        // The first number counts attempts, not successes. With three files the calls are (0,3),
        // (1,3), (2,3) and then (3,3), even when a rename fails.
        if (progress) progress(done++, count);
        if (files().renameUnsynced(CommitTemporaryPath(path), path))
            ++placed;
        else
            files().remove(CommitTemporaryPath(path));
    }
    if (progress) progress(count, count);
    return placed;
}
