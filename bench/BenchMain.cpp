// The benchmark program: a headless application for the windows' code, and
// the ratio of each measured routine to the raw work it stands beside.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps the mean time of each run for the summary line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char *routine, *raw, *label;
        double aim;
    };
    for (const Pair& p : {Pair{"BM_IndexBuild", "BM_RawPass", "index build to raw pass", 2.0},
                          Pair{"BM_ExportBackup/iterations:1", "BM_RawRecursiveCopy/iterations:1",
                               "backup export to raw recursive copy", 1.5}}) {
        const double routine = reporter.times[p.routine], raw = reporter.times[p.raw];
        if (routine > 0 && raw > 0)
            std::printf("%s: %.3f ms to %.3f ms, ratio %.2f (aim: at most %.2f)\n", p.label, routine, raw, routine / raw,
                        p.aim);
    }
    benchmark::Shutdown();
    return 0;
}
