#include "core/DataSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

#include "core/ListFiles.h"
#include "core/Messages.h"
#include "core/StartupFailure.h"
#include "platform/Services.h"

// The working folder holds "new/" (the set being built), "old/" (the live
// set once it is moved aside) and "journal". The journal is written, and the
// new set is on the disk, before the first live folder moves; it says which
// way a cut-short swap goes: "forward" until a failure, "back" while the old
// set is put back. Without a journal the live folders were never touched.
//
// Each data folder moves in two steps, live to old/ and new/ to live, and
// every state between them can be told from which of the three is present,
// so both directions can be resumed from any point.

namespace {

std::function<bool(const QString&)>& probe()
{
    static std::function<bool(const QString&)> p;
    return p;
}

bool allowed(const QString& step)
{
    return !probe() || probe()(step);
}

class SwapPlaces {
public:
    explicit SwapPlaces(const QString& programFolder)
        : live_(QDir::cleanPath(programFolder)), work_(live_ + QLatin1Char('/') + DataSwapFolderName())
    {
    }
    QString live(const QString& d) const { return live_ + QLatin1Char('/') + d; }
    QString fresh(const QString& d) const { return freshRoot() + QLatin1Char('/') + d; }
    QString old(const QString& d) const { return oldRoot() + QLatin1Char('/') + d; }
    QString freshRoot() const { return work_ + QStringLiteral("/new"); }
    QString oldRoot() const { return work_ + QStringLiteral("/old"); }
    const QString& work() const { return work_; }
    QString journal() const { return work_ + QStringLiteral("/journal"); }

private:
    QString live_, work_;
};

bool present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool fail(FolderCopyOutcome& out, int error, const QString& path)
{
    out = FolderCopyFailure(error, path);
    return false;
}

bool moveSwapStep(const QString& step, const QString& from, const QString& to, FolderCopyOutcome& out)
{
    if (!allowed(step)) return fail(out, EIO, from);
    out = MoveFolder(from, to);
    return out.done();
}

bool swapFolderIn(const SwapPlaces& p, const QString& d, FolderCopyOutcome& out)
{
    if (!present(p.fresh(d))) return true;  // in place already
    if (present(p.live(d))) {
        if (present(p.old(d))) return fail(out, ENOTEMPTY, p.old(d));
        if (!moveSwapStep(QStringLiteral("old ") + d, p.live(d), p.old(d), out)) return false;
    }
    return moveSwapStep(QStringLiteral("new ") + d, p.fresh(d), p.live(d), out);
}

bool putFolderBack(const SwapPlaces& p, const QString& d, FolderCopyOutcome& out)
{
    // Every folder that was live or in the backup has a new set, so a live
    // folder without one is the new set moved in.
    if (!present(p.fresh(d)) && present(p.live(d)) &&
        !moveSwapStep(QStringLiteral("undo new ") + d, p.live(d), p.fresh(d), out))
        return false;
    return !present(p.old(d)) || moveSwapStep(QStringLiteral("undo old ") + d, p.old(d), p.live(d), out);
}

bool swapAllIn(const SwapPlaces& p, FolderCopyOutcome& out)
{
    for (const QString& d : DataFolderNames())
        if (!swapFolderIn(p, d, out)) return false;
    return true;
}

bool putAllBack(const SwapPlaces& p, FolderCopyOutcome& out)
{
    for (auto d = DataFolderNames().crbegin(); d != DataFolderNames().crend(); ++d)
        if (!putFolderBack(p, *d, out)) return false;
    return true;
}

bool writeJournal(const SwapPlaces& p, const QByteArray& way, FolderCopyOutcome& out)
{
    QString reason;
    if (!allowed(QStringLiteral("journal ") + QString::fromLatin1(way))) return fail(out, EIO, p.journal());
    if (!WriteWholeFile(p.journal(), way, &reason)) {
        out = {FolderCopyResult::Failed, p.journal(), FileErrorReason(reason)};
        return false;
    }
    return FlushVolume(p.work()) || fail(out, EIO, p.journal());
}

// The journal goes first, so that nothing is redone once the rest is being
// removed; while it cannot go, everything stays for the next start.
bool finish(const SwapPlaces& p, FolderCopyOutcome& out)
{
    FlushVolume(p.work());
    if (present(p.journal()) && !QFile::remove(p.journal())) return fail(out, EACCES, p.journal());
    QDir(p.work()).removeRecursively();
    return true;
}

// Abandons a new set that was never swapped in.
void discard(const SwapPlaces& p)
{
    if (!present(p.journal()) || QFile::remove(p.journal())) QDir(p.work()).removeRecursively();
}

FolderCopyOutcome buildNewSet(const SwapPlaces& p, const QString& backup)
{
    FolderCopyOutcome out;
    discard(p);
    for (const QString& folder : {p.work(), p.freshRoot(), p.oldRoot()})
        if (!QDir().mkpath(folder)) return FolderCopyFailure(EACCES, folder);
    FolderCopyPlan plan;
    for (const QString& d : DataFolderNames()) {
        const QString base = QFileInfo(p.live(d)).isDir() ? p.live(d) : QString();
        const QString over = DataFolderOf(backup, d);
        if (!base.isEmpty() || !over.isEmpty()) plan.mergeTrees(base, over, p.fresh(d));
    }
    if (!allowed(QStringLiteral("build"))) return FolderCopyFailure(EIO, p.freshRoot());
    out = plan.run(QStringLiteral("データのインポート"));
    if (out.done() && (!allowed(QStringLiteral("flush")) || !FlushVolume(p.work())))
        return FolderCopyFailure(EIO, p.work());
    return out;
}

void tellUnfinishedSwap(const FolderCopyOutcome& out)
{
    MsgBox(ComposeMessage({QStringLiteral("前回のデータのインポートが途中で中断されています。"),
                           QStringLiteral("その続きを実行できませんでした。"), out.path, out.cause,
                           QStringLiteral("日記のデータが混ざらないよう　起動を中止します。")}),
           Msg::OKOnly | Msg::Critical);
}

}  // namespace

const QStringList& DataFolderNames()
{
    static const QStringList names = {QStringLiteral("DataCabinet"), QStringLiteral("Database"),
                                      QStringLiteral("Photo")};
    return names;
}

QString DataFolderOf(const QString& backup, const QString& name)
{
    const QDir dir(backup);
    if (QFileInfo(dir.filePath(name)).isDir()) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

QString DataSwapFolderName()
{
    return QStringLiteral(".data-swap");
}

DataSwapOutcome ShellCopyFolder(const QString& source, const QString& destination)
{
    const SwapPlaces p(destination);
    DataSwapOutcome result;
    // A swap still journalled is the next start's to finish.
    if (present(p.journal())) {
        fail(result, EBUSY, p.journal());
        return result;
    }
    static_cast<FolderCopyOutcome&>(result) = buildNewSet(p, source);
    if (!result.done()) {
        discard(p);
        return result;
    }
    if (!writeJournal(p, "forward", result)) {
        discard(p);
        return result;
    }
    if (swapAllIn(p, result)) {
        FolderCopyOutcome ignored;
        finish(p, ignored);
        return result;
    }
    // Put the old set back; a journal that cannot say so leaves "forward",
    // which the next start completes, a complete set either way.
    FolderCopyOutcome ignored;
    writeJournal(p, "back", ignored);
    result.restartNeeded = !putAllBack(p, ignored) || !finish(p, ignored);
    return result;
}

void FinishInterruptedDataSwap()
{
    const SwapPlaces p(ProgramFolder());
    if (!QFileInfo(p.work()).isDir()) return;
    FolderCopyOutcome out;
    bool ok = true;
    if (present(p.journal())) {
        QFile file(p.journal());
        const QByteArray way = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (way == "forward") ok = swapAllIn(p, out);
        else if (way == "back") ok = putAllBack(p, out);
        else ok = fail(out, EINVAL, p.journal());
    }
    if (ok) ok = finish(p, out);
    if (ok) return;
    tellUnfinishedSwap(out);
    StartupFailure failure(QStringLiteral("前回のデータのインポートの続きを実行できませんでした。"), out.path, out.cause);
    failure.alreadyTold = true;
    throw failure;
}

void SetDataSwapProbe(std::function<bool(const QString& step)> probe_)
{
    probe() = std::move(probe_);
}
