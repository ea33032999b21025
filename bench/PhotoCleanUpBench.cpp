// The clean-up's matching of the photo store against the photo records,
// beside a raw walk of the same store.
#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "core/SharedState.h"
#include "maintenance/PhotoCleanUp.h"
#include "platform/Services.h"

namespace {

constexpr int kStartYear = 2024;

// The generated store of eleven years, made once for all runs.
QString generatedFolder()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString f = root.path() + QStringLiteral("/トワツヅリ/");
        GenerateProgramFolder(f, kStartYear);
        return f;
    }();
    SetProgramFolder(folder);
    gPhotoFolder = folder + QStringLiteral("Photo/");
    return folder;
}

void BM_PhotoMatching(benchmark::State& state)
{
    generatedFolder();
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
    const QString photos = generatedFolder() + QStringLiteral("Photo");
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
