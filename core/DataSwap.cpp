#include "core/DataSwap.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileRoutines.h"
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

const QString kImportTitle = QStringLiteral("データのインポート");
const QString kOldData = QStringLiteral("古いデータを片付けています…");
const QString kHalfImported = QStringLiteral("途中まで取り込んだデータを片付けています…");
const QString kCompleting = QStringLiteral("前回中断されたデータのインポートを最後まで実行しています…");
const QString kRollingBack = QStringLiteral("前回中断されたデータのインポートを取り消しています…");
const QString kLeftOver = QStringLiteral("前回のデータのインポートで残ったデータを片付けています…");

// The progress window over work that cannot be cancelled.
class ShownWork {
public:
    explicit ShownWork(const QString& text) : window_(CopyProgress())
    {
        window_.begin(kImportTitle, 0);
        window_.setPhase(text, 0, false);
    }
    ~ShownWork() { window_.end(); }
    ShownWork(const ShownWork&) = delete;
    ShownWork& operator=(const ShownWork&) = delete;

private:
    ProgressService& window_;
};

// A flush takes seconds on a slow drive: it runs beside the event loop, so
// that the window stays drawn meanwhile.
bool flushShown(const QString& path)
{
    std::future<bool> flushed = std::async(std::launch::async, [path] { return bool(FlushVolume(path)); });
    while (flushed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        services().wait->runEventsFor(50, false);
    return flushed.get();
}

// Removes the tree, one step of the progress window per entry; what cannot
// be removed stays for the next start.
void removeTreeShown(const QString& root, const QString& text)
{
    QStringList entries;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        entries << it.next();
    // A folder's entries are longer paths than the folder: they go first.
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    ProgressService& window = CopyProgress();
    window.setPhase(text, int(entries.size()), false);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray name = QFile::encodeName(entries[i]);
        struct stat st;
        if (::lstat(name.constData(), &st) == 0) S_ISDIR(st.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData());
        window.advance(int(i + 1), entries[i].mid(entries[i].lastIndexOf(QLatin1Char('/')) + 1));
    }
    ::rmdir(QFile::encodeName(root).constData());
}

// The folder a link leads to, through every link on the way; empty when
// the path is no link.
QString linkTarget(const QString& path)
{
    QString place = path;
    for (int hops = 0; hops < 40 && QFileInfo(place).isSymLink(); ++hops) place = QFileInfo(place).symLinkTarget();
    return place == path ? QString() : QDir::cleanPath(place);
}

// A data folder that is a link to another disk stays a link: its new set is
// built, and its old set kept, beside the folder it leads to, and that
// folder is swapped instead.
class SwapPlaces {
public:
    explicit SwapPlaces(const QString& programFolder)
        : live_(QDir::cleanPath(programFolder)), work_(live_ + QLatin1Char('/') + DataSwapFolderName())
    {
        for (const QString& d : DataFolderNames()) {
            const QString target = linkTarget(live_ + QLatin1Char('/') + d);
            if (target.isEmpty()) {
                places_.append({live_ + QLatin1Char('/') + d, work_});
                continue;
            }
            const QFileInfo info(target);
            places_.append({target, info.absolutePath() + QStringLiteral("/.") + info.fileName() + DataSwapFolderName()});
            linkedWork_ << places_.back().work;
        }
    }
    QString live(const QString& d) const { return place(d).live; }
    QString fresh(const QString& d) const { return place(d).work + QStringLiteral("/new/") + d; }
    QString old(const QString& d) const { return place(d).work + QStringLiteral("/old/") + d; }
    const QString& work() const { return work_; }
    // The working folders beside linked data folders, then the program
    // folder's: made in the other order, so that a linked one is never left
    // without the program folder's.
    QStringList allWork() const { return linkedWork_ + QStringList{work_}; }
    const QStringList& linkedWork() const { return linkedWork_; }
    QString journal() const { return work_ + QStringLiteral("/journal"); }

private:
    struct Place {
        QString live, work;
    };
    const Place& place(const QString& d) const { return places_[DataFolderNames().indexOf(d)]; }
    QString live_, work_;
    QList<Place> places_;
    QStringList linkedWork_;
};

bool flushAllShown(const SwapPlaces& p)
{
    for (const QString& work : p.allWork())
        if (!flushShown(work)) return false;
    return true;
}

void removeWorkShown(const SwapPlaces& p, const QString& text)
{
    for (const QString& work : p.allWork()) removeTreeShown(work, text);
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
    if (!EntryIsPresent(p.fresh(d))) return true;  // in place already
    if (EntryIsPresent(p.live(d))) {
        if (EntryIsPresent(p.old(d))) return fail(out, ENOTEMPTY, p.old(d));
        if (!moveSwapStep(QStringLiteral("old ") + d, p.live(d), p.old(d), out)) return false;
    }
    return moveSwapStep(QStringLiteral("new ") + d, p.fresh(d), p.live(d), out);
}

bool putFolderBack(const SwapPlaces& p, const QString& d, FolderCopyOutcome& out)
{
    // Every folder that was live or in the backup has a new set, so a live
    // folder without one is the new set moved in.
    if (!EntryIsPresent(p.fresh(d)) && EntryIsPresent(p.live(d)) &&
        !moveSwapStep(QStringLiteral("undo new ") + d, p.live(d), p.fresh(d), out))
        return false;
    return !EntryIsPresent(p.old(d)) || moveSwapStep(QStringLiteral("undo old ") + d, p.old(d), p.live(d), out);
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
    return flushShown(p.work()) || fail(out, EIO, p.journal());
}

// The journal goes first, so that nothing is redone once the rest is being
// removed; while it cannot go, everything stays for the next start.
bool finish(const SwapPlaces& p, FolderCopyOutcome& out, const QString& leftOver)
{
    flushAllShown(p);
    if (EntryIsPresent(p.journal()) && ::unlink(QFile::encodeName(p.journal()).constData()) != 0)
        return fail(out, errno, p.journal());
    removeWorkShown(p, leftOver);
    return true;
}

// Abandons a new set that was never swapped in.
void discard(const SwapPlaces& p)
{
    if (EntryIsPresent(p.journal()) && !QFile::remove(p.journal())) return;
    if (!EntryIsPresent(p.work())) return;
    const ShownWork shown(kHalfImported);
    removeWorkShown(p, kHalfImported);
}

// What the next start does with the journal as the disk holds it now.
DataSwapOutcome::NextStart nextStartOf(const SwapPlaces& p)
{
    QFile file(p.journal());
    const QByteArray way = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (way == "forward") return DataSwapOutcome::CompletesImport;
    if (way == "back") return DataSwapOutcome::RollsBack;
    return DataSwapOutcome::Refuses;
}

FolderCopyOutcome addFiles(const SwapPlaces& p, const DataSetFiles& added)
{
    for (const auto& [relative, bytes] : added) {
        const QString folder = relative.section(QLatin1Char('/'), 0, 0);
        const QString path = p.fresh(folder) + QLatin1Char('/') + relative.section(QLatin1Char('/'), 1);
        if (QString reason; !WriteWholeFile(path, bytes, &reason)) return {FolderCopyResult::Failed, path, FileErrorReason(reason)};
    }
    return {};
}

FolderCopyOutcome buildNewSet(const SwapPlaces& p, const QString& backup, const DataSetFiles& added)
{
    FolderCopyOutcome out;
    discard(p);
    for (const QString& folder : {p.work() + QStringLiteral("/new"), p.work() + QStringLiteral("/old")})
        if (RoutineError made; !MakeFolderTreeReporting(folder, &made))
            return FolderCopyFailure(made.systemError, made.path);
    // Beside a linked folder only where its disk is there: the folder above
    // the one it leads to is not made.
    for (const QString& work : p.linkedWork())
        for (const QString& folder : {work, work + QStringLiteral("/new"), work + QStringLiteral("/old")})
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) return FolderCopyFailure(errno, folder);
    FolderCopyPlan plan;
    for (const QString& d : DataFolderNames()) {
        const QString base = QFileInfo(p.live(d)).isDir() ? p.live(d) : QString();
        const QString over = DataFolderOf(backup, d);
        if (!base.isEmpty() || !over.isEmpty()) plan.mergeTrees(base, over, p.fresh(d));
    }
    if (!allowed(QStringLiteral("build"))) return FolderCopyFailure(EIO, p.work());
    const FolderCopyOutcome built = plan.run(kImportTitle);
    return built.done() ? addFiles(p, added) : built;
}

void tellFinishedSwap(DataSwapOutcome::NextStart way)
{
    const QStringList lines =
        way == DataSwapOutcome::CompletesImport
            ? QStringList{QStringLiteral("前回中断されたデータのインポートを、最後まで実行しました。"),
                          QStringLiteral("バックアップから取り込んだデータで日記を開きます。")}
            : QStringList{QStringLiteral("前回中断されたデータのインポートを取り消しました。"),
                          QStringLiteral("日記のデータはインポートを始める前の状態に戻っています。")};
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Information);
}

void tellUnfinishedSwap(const FolderCopyOutcome& out)
{
    MsgBox(ComposeMessage({QStringLiteral("前回のデータのインポートが最後まで終わっていません。"),
                           QStringLiteral("続きを実行しようとしましたが、できませんでした。"), out.path, out.cause,
                           QStringLiteral("日記のデータが混ざらないよう、起動を中止します。"),
                           QStringLiteral("ディスクの空き容量やファイルの読み書きの許可など、上の原因を確かめてから、"
                                          "もう一度起動してください。続きはそのときに実行します。")}),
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

DataSwapOutcome ShellCopyFolder(const QString& source, const QString& destination, const DataSetFiles& added)
{
    const SwapPlaces p(destination);
    DataSwapOutcome result;
    // A swap still journalled is the next start's to finish.
    if (EntryIsPresent(p.journal())) {
        static_cast<FolderCopyOutcome&>(result) = {
            FolderCopyResult::Failed, p.journal(),
            QStringLiteral("前回のデータのインポートがまだ完了していません。プログラムを起動し直すと、その続きを実行します。")};
        return result;
    }
    static_cast<FolderCopyOutcome&>(result) = buildNewSet(p, source, added);
    if (!result.done()) {
        discard(p);
        return result;
    }
    // From here on the work cannot be cancelled, but it says what it does.
    std::optional<ShownWork> shown(std::in_place, QStringLiteral("コピーしたデータをディスクに書き込んでいます…"));
    if (!allowed(QStringLiteral("flush")) || !flushAllShown(p)) {
        fail(result, EIO, p.work());
        shown.reset();
        discard(p);
        return result;
    }
    if (!writeJournal(p, "forward", result)) {
        shown.reset();
        discard(p);
        return result;
    }
    if (swapAllIn(p, result)) {
        FolderCopyOutcome ignored;
        finish(p, ignored, kOldData);
        return result;
    }
    // Put the old set back; a journal that cannot say so leaves "forward",
    // which the next start completes, a complete set either way.
    CopyProgress().setPhase(QStringLiteral("元のデータに戻しています…"), 0, false);
    FolderCopyOutcome ignored;
    writeJournal(p, "back", ignored);
    result.restartNeeded = !putAllBack(p, ignored);
    // Once the old set is back, a working folder that cannot go yet is the
    // next start's to remove.
    if (!result.restartNeeded) finish(p, ignored, kHalfImported);
    result.nextStart = nextStartOf(p);
    return result;
}

bool DataSwapCutShort() { return QFileInfo(SwapPlaces(ProgramFolder()).work()).isDir(); }

void FinishInterruptedDataSwap()
{
    if (!DataSwapCutShort()) return;
    const SwapPlaces p(ProgramFolder());
    FolderCopyOutcome out;
    bool ok = true;
    const bool journalled = EntryIsPresent(p.journal());
    const DataSwapOutcome::NextStart way = journalled ? nextStartOf(p) : DataSwapOutcome::Refuses;
    {
        const ShownWork shown(way == DataSwapOutcome::CompletesImport ? kCompleting
                              : way == DataSwapOutcome::RollsBack ? kRollingBack
                                                                  : kLeftOver);
        if (way == DataSwapOutcome::CompletesImport) ok = swapAllIn(p, out);
        else if (way == DataSwapOutcome::RollsBack) ok = putAllBack(p, out);
        else if (journalled) {
            out = {FolderCopyResult::Failed, p.journal(), QStringLiteral("インポートの作業の記録が読み取れない内容になっています。")};
            ok = false;
        }
        if (ok) ok = finish(p, out, way == DataSwapOutcome::CompletesImport ? kOldData : kLeftOver);
    }
    if (ok) {
        if (journalled) tellFinishedSwap(way);
        return;
    }
    tellUnfinishedSwap(out);
    StartupFailure failure(QStringLiteral("前回のデータのインポートの続きを実行できませんでした。"), out.path, out.cause);
    failure.alreadyTold = true;
    throw failure;
}

void SetDataSwapProbe(std::function<bool(const QString& step)> probe_)
{
    probe() = std::move(probe_);
}
