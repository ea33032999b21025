// The start-up of the diary on the generated folder to its first idle
// moment, beside a minimal Qt window, both as whole processes; and the same
// start after every entry was touched (as after a restore that did not keep
// file times, every plain-text copy is older than its entry), beside a
// normal start.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"

namespace {

bool runOnce(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    // Warm: the month's greeting is taken, the files are in the page cache.
    if (!runOnce(program, arguments)) state.SkipWithError("the process failed");
    for (auto _ : state)
        if (!runOnce(program, arguments)) state.SkipWithError("the process failed");
}

QString startupProbe() { return QStringLiteral(TOWA_PROBE_DIR "/towa_startup_probe"); }

void BM_StartupProcess(benchmark::State& state)
{
    runProcess(state, startupProbe(), {UseGeneratedProgramFolder()});
}

void BM_MinimalWindowProcess(benchmark::State& state)
{
    runProcess(state, QStringLiteral(TOWA_PROBE_DIR "/towa_minimal_window"), {});
}

// Every .rtf touched, so that its .txt is older and the start writes all of them again.
void touchEveryEntry(const QString& folder)
{
    QDirIterator it(folder + QStringLiteral("Database"), {QStringLiteral("T*.rtf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::utimes(QFile::encodeName(it.next()).constData(), nullptr);
}

void BM_StartupProcessStaleTexts(benchmark::State& state)
{
    const QString folder = UseGeneratedProgramFolder();
    for (auto _ : state) {
        state.PauseTiming();
        touchEveryEntry(folder);
        state.ResumeTiming();
        if (!runOnce(startupProbe(), {folder})) state.SkipWithError("the process failed");
    }
}

}  // namespace

static const bool kStartupRatio =
    AddBenchRatio({"start-up (whole process)", "BM_StartupProcess", "BM_MinimalWindowProcess", 2.0}) &&
    AddBenchRatio({"start-up writing every .txt again, beside a normal start", "BM_StartupProcessStaleTexts",
                   "BM_StartupProcess", 0});

BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_MinimalWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_StartupProcessStaleTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
