// The benchmark program: a headless application for the windows' code, and
// the ratio of the index build to its raw pass.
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
    const double build = reporter.times["BM_IndexBuild"], raw = reporter.times["BM_RawPass"];
    if (build > 0 && raw > 0)
        std::printf("index build %.3f ms, raw pass %.3f ms, ratio %.2f (aim: at most 2.00)\n", build, raw,
                    build / raw);
    const double matching = reporter.times["BM_PhotoMatching"], walk = reporter.times["BM_RawPhotoWalk"];
    if (matching > 0 && walk > 0)
        std::printf("photo matching %.3f ms (aim: under 100 ms), raw walk of the store %.3f ms\n", matching, walk);
    benchmark::Shutdown();
    return 0;
}
