// The backup export of the generated eleven-year program folder (the copy
// into a staging folder under the progress window, the flush to the disk and
// the put-in-place), onto an empty drive and over an older copy there (which
// is merged into), against a raw recursive copy of the same tree. One run
// each: a second export would only merge into the first.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "maintenance/Backup.h"

namespace {

// A drive of its own for each run; what earlier runs left is on the disk
// first, so that the export's flush writes only its own files.
QString freshDrive(QTemporaryDir& drive)
{
    UseGeneratedProgramFolder();
    const QString destination = drive.path() + QStringLiteral("/トワツヅリバックアップ/");
    QDir().mkpath(destination);
    ::sync();
    return destination;
}

void BM_ExportBackup(benchmark::State& state)
{
    QTemporaryDir drive;
    const QString destination = freshDrive(drive);
    for (auto _ : state) {
        const FolderCopyOutcome out = WriteBackupFolder(destination);
        if (!out.done()) state.SkipWithError(qPrintable(out.path + QStringLiteral(": ") + out.cause));
    }
}

void BM_ExportOverOlderBackup(benchmark::State& state)
{
    QTemporaryDir drive;
    const QString destination = freshDrive(drive);
    if (!WriteBackupFolder(destination).done()) state.SkipWithError("the older copy could not be made");
    ::sync();
    for (auto _ : state) {
        const FolderCopyOutcome out = WriteBackupFolder(destination);
        if (!out.done()) state.SkipWithError(qPrintable(out.path + QStringLiteral(": ") + out.cause));
    }
}

void BM_RawRecursiveCopy(benchmark::State& state)
{
    QTemporaryDir drive;
    const QString destination = freshDrive(drive);
    for (auto _ : state)
        std::filesystem::copy(QFile::encodeName(UseGeneratedProgramFolder()).toStdString(),
                              QFile::encodeName(destination + QStringLiteral("トワツヅリ")).toStdString(),
                              std::filesystem::copy_options::recursive);
}

// The same copy written over the files of an older one, as a plain
// recursive copy does it.
void BM_RawCopyOverOlder(benchmark::State& state)
{
    QTemporaryDir drive;
    const QString destination = freshDrive(drive);
    const auto source = QFile::encodeName(UseGeneratedProgramFolder()).toStdString();
    const auto target = QFile::encodeName(destination + QStringLiteral("トワツヅリ")).toStdString();
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
    ::sync();
    for (auto _ : state)
        std::filesystem::copy(source, target,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

static const bool kBackupRatio =
    AddBenchRatio({"backup export", "BM_ExportBackup", "BM_RawRecursiveCopy", 1.5});
static const bool kMergeRatio =
    AddBenchRatio({"backup export over an older copy", "BM_ExportOverOlderBackup", "BM_RawCopyOverOlder", 1.5});

BENCHMARK(BM_RawRecursiveCopy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBackup)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCopyOverOlder)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOverOlderBackup)->Iterations(1)->Unit(benchmark::kMillisecond);
