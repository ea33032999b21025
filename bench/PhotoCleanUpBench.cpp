// The clean-up's matching of the photo store against the photo records,
// beside a raw walk of the same store.
#include <QDateTime>
#include <QDirIterator>
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "maintenance/PhotoCleanUp.h"
#include "platform/Services.h"

namespace {

void BM_PhotoMatching(benchmark::State& state)
{
    UseGeneratedProgramFolder();
    for (auto _ : state) {
        // The window's caption pacing looks at the clock once per file.
        QDateTime last;
        const PhotoStoreSurvey s = SurveyPhotoStore([&](int, int) { last = Now(); });
        if (s.outcome != PhotoStoreSurvey::Ready || !s.unused.isEmpty()) state.SkipWithError("store not matched");
        benchmark::DoNotOptimize(s.files.size());
    }
}

void BM_RawPhotoWalk(benchmark::State& state)
{
    const QString photos = UseGeneratedProgramFolder() + QStringLiteral("Photo");
    for (auto _ : state) {
        QDirIterator it(photos, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        qsizetype files = 0;
        while (it.hasNext()) files += it.next().size();
        benchmark::DoNotOptimize(files);
    }
}

}  // namespace

BENCHMARK(BM_PhotoMatching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPhotoWalk)->Unit(benchmark::kMillisecond);
