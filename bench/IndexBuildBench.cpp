// The start-up index build against the same work done raw: one read of each
// record file and one existence test per day slot.
#include <QFile>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "platform/Services.h"

namespace {

constexpr int kStartYear = kBenchStartYear;

void BM_IndexBuild(benchmark::State& state)
{
    UseGeneratedProgramFolder();
    for (auto _ : state) {
        // Each iteration starts from a reset index, so the whole build of both indexes is timed.
        ResetDayIndex();
        BuildDiaryDayIndex();
        BuildMemoDayIndex();
        CloseAllSlots();
        // Reading one entry keeps the build from being optimised away.
        benchmark::DoNotOptimize(gDayIndex(kStartYear, 1, 1, DayKindDiaryRecord));
    }
}

void BM_RawPass(benchmark::State& state)
{
    UseGeneratedProgramFolder();
    for (auto _ : state) {
        const QByteArray d = RawRecordFileBytes(QStringLiteral("日記.dat"));
        const QByteArray m = RawRecordFileBytes(QStringLiteral("付箋メモ.dat"));
        long found = 0;
        // Walks fixed-length records; a trailing partial record is ignored.
        for (qsizetype at = 0; at + kDiaryRecordLength <= d.size(); at += kDiaryRecordLength) {
            const char* r = d.constData() + at;
            // Year, month and day are little-endian 16-bit fields at offsets 0, 2 and 4.
            const int year = qFromLittleEndian<qint16>(r), month = qFromLittleEndian<qint16>(r + 2),
                      day = qFromLittleEndian<qint16>(r + 4);
            struct stat st;
            // One stat per diary record, impossible dates included, mirroring one existence test
            // per day slot.
            found += ::stat(QFile::encodeName(DayEntryFilePath(year, month, day)).constData(), &st) == 0;
            found += qFromLittleEndian<qint32>(r + 10);
        }
        for (qsizetype at = 0; at + kMemoRecordLength <= m.size(); at += kMemoRecordLength)
            found += qFromLittleEndian<qint16>(m.constData() + at);
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

static const bool kIndexRatio = AddBenchRatio({"index build", "BM_IndexBuild", "BM_RawPass", 2.0});

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPass)->Unit(benchmark::kMillisecond);

