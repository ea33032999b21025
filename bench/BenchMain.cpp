// The benchmark program: a headless application for the windows' code, and
// the ratio of each piece of work to its raw counterpart.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "app/Shell.h"
#include "bench/BenchRatio.h"

namespace {

// Keeps the CPU time of each run for the summary line (on a busy machine it
// varies far less than the wall time), the wall time of whole processes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.run_name.function_name] = r.run_name.time_type.empty() ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

std::vector<BenchRatio>& BenchRatios()
{
    static std::vector<BenchRatio> ratios;
    return ratios;
}

std::map<std::string, double>& MeasuredTimes()
{
    static std::map<std::string, double> times;
    return times;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows' code asks the shell above it, as in the program.
    InstallShell();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, ms] : MeasuredTimes()) reporter.times[name] = ms;
    for (const BenchRatio& r : BenchRatios()) {
        const double work = reporter.times[r.work], raw = reporter.times[r.raw];
        if (!(work > 0)) continue;
        if (r.raw.empty())
            std::printf("%s: %.3f ms (aim: under %.0f ms)\n", r.label.c_str(), work, r.aim);
        else if (raw > 0 && r.aim > 0)
            std::printf("%s: %.3f ms, raw %.3f ms, ratio %.2f (aim: at most %.2f)\n", r.label.c_str(), work, raw,
                        work / raw, r.aim);
        else if (raw > 0)
            std::printf("%s: %.3f ms, raw %.3f ms, ratio %.2f\n", r.label.c_str(), work, raw, work / raw);
    }
    const double matching = reporter.times["BM_PhotoMatching"], walk = reporter.times["BM_RawPhotoWalk"];
    if (matching > 0 && walk > 0)
        std::printf("photo matching %.3f ms (aim: under 100 ms), raw walk of the store %.3f ms\n", matching, walk);
    benchmark::Shutdown();
    return 0;
}
