// The start-up of the diary on the generated folder to its first idle
// moment, beside a minimal Qt window, both as whole processes.
#include <QProcess>
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"

namespace {

void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    const auto once = [&] {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) state.SkipWithError("the process failed");
    };
    once();  // warm: the month's greeting is taken, the files are in the page cache
    for (auto _ : state) once();
}

void BM_StartupProcess(benchmark::State& state)
{
    runProcess(state, QStringLiteral(TOWA_PROBE_DIR "/towa_startup_probe"), {UseGeneratedProgramFolder()});
}

void BM_MinimalWindowProcess(benchmark::State& state)
{
    runProcess(state, QStringLiteral(TOWA_PROBE_DIR "/towa_minimal_window"), {});
}

}  // namespace

static const bool kStartupRatio =
    AddBenchRatio({"start-up (whole process)", "BM_StartupProcess", "BM_MinimalWindowProcess", 2.0});

BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_MinimalWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
