// The start-up of the diary on the generated folder as a user's X display
// sees it: the whole process, from its start until every thread has gone
// idle, beside a minimal Qt window of the same size measured the same way,
// in alternating rounds; and the same start after every entry was touched
// (as after a restore that did not keep file times, every plain-text copy
// is older than its entry), beside a normal start.
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/time.h>
#include <vector>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "bench/ProcessToIdle.h"

namespace {

QString startupProbe() { return QStringLiteral(TOWA_PROBE_DIR "/towa_startup_probe"); }
QString minimalWindow() { return QStringLiteral(TOWA_PROBE_DIR "/towa_minimal_window"); }

IdleRun startDiary() { return RunToIdle(startupProbe(), {UseGeneratedProgramFolder()}); }
IdleRun startMinimalWindow() { return RunToIdle(minimalWindow(), {}); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Rounds {
    std::vector<double> ms, cpu, mb;
    void add(const IdleRun& run)
    {
        ms.push_back(run.msToIdle);
        cpu.push_back(run.cpuMs);
        mb.push_back(run.peakMb);
    }
};

constexpr const char* kMinimalWindowName = "minimal window to idle";

void BM_StartupToIdleUnderX(benchmark::State& state)
{
    // Warm: the month's greeting is taken, the files are in the page cache.
    if (!startDiary().ok || !startMinimalWindow().ok) {
        state.SkipWithError("no X display, or a process failed or never went idle");
        return;
    }
    Rounds diary, minimal;
    bool diaryFirst = true;
    for (auto _ : state) {
        // Each in turn first, so that a machine whose load changes weighs on both alike.
        const IdleRun first = diaryFirst ? startDiary() : startMinimalWindow();
        const IdleRun second = diaryFirst ? startMinimalWindow() : startDiary();
        const IdleRun& d = diaryFirst ? first : second;
        const IdleRun& m = diaryFirst ? second : first;
        diaryFirst = !diaryFirst;
        if (!d.ok || !m.ok) {
            state.SkipWithError("a process failed or never went idle");
            return;
        }
        diary.add(d);
        minimal.add(m);
        state.SetIterationTime(d.msToIdle / 1000);
    }
    const double diaryMs = median(diary.ms), minimalMs = median(minimal.ms);
    state.counters["fastest_ms"] = *std::min_element(diary.ms.begin(), diary.ms.end());
    state.counters["slowest_ms"] = *std::max_element(diary.ms.begin(), diary.ms.end());
    state.counters["minimal_ms"] = minimalMs;
    state.counters["ratio"] = diaryMs / minimalMs;
    state.counters["cpu_ratio"] = median(diary.cpu) / median(minimal.cpu);
    state.counters["peak_MB"] = median(diary.mb);
    state.counters["minimal_peak_MB"] = median(minimal.mb);
    MeasuredTimes()["BM_StartupToIdleUnderX"] = diaryMs;
    MeasuredTimes()[kMinimalWindowName] = minimalMs;
}

// Every .rtf touched, so that its .txt is older and the start writes all of them again.
void touchEveryEntry(const QString& folder)
{
    QDirIterator it(folder + QStringLiteral("Database"), {QStringLiteral("T*.rtf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::utimes(QFile::encodeName(it.next()).constData(), nullptr);
}

void BM_StartupToIdleStaleTexts(benchmark::State& state)
{
    const QString folder = UseGeneratedProgramFolder();
    std::vector<double> ms;
    for (auto _ : state) {
        touchEveryEntry(folder);
        const IdleRun run = startDiary();
        if (!run.ok) {
            state.SkipWithError("the process failed or never went idle");
            return;
        }
        ms.push_back(run.msToIdle);
        state.SetIterationTime(run.msToIdle / 1000);
    }
    MeasuredTimes()["BM_StartupToIdleStaleTexts"] = median(ms);
}

}  // namespace

static const bool kStartupRatio =
    AddBenchRatio({"start-up to idle under X (whole process), beside a minimal window of a grid and an editor",
                   "BM_StartupToIdleUnderX", kMinimalWindowName, 2.0}) &&
    AddBenchRatio({"start-up writing every .txt again, beside a normal start", "BM_StartupToIdleStaleTexts",
                   "BM_StartupToIdleUnderX", 0});

BENCHMARK(BM_StartupToIdleUnderX)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartupToIdleStaleTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
