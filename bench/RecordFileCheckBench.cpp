// The start's check of 日記.dat and 添付画像.dat against a raw pass over the
// same bytes: dates against their places, path bytes against control codes.
#include <QtEndian>
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "core/RecordFileCheck.h"
#include "core/RecordFiles.h"

namespace {

void BM_RecordFileCheck(benchmark::State& state)
{
    // Chosen once before the loop, so the folder's setup is not timed.
    UseGeneratedProgramFolder();
    for (auto _ : state) {
        const RecordFilesCheck c = CheckRecordFiles(kBenchStartYear);
        // The sum of all three fault lists is kept alive so the check cannot be optimised away.
        benchmark::DoNotOptimize(c.diaryFaults.size() + c.photoFaults.size() + c.linkFaults.size());
    }
}

void BM_RawRecordScan(benchmark::State& state)
{
    UseGeneratedProgramFolder();
    for (auto _ : state) {
        const QByteArray d = RawRecordFileBytes(QStringLiteral("日記.dat"));
        const QByteArray p = RawRecordFileBytes(QStringLiteral("添付画像.dat"));
        long odd = 0;
        for (qsizetype at = 0, n = 0; at + kDiaryRecordLength <= d.size(); at += kDiaryRecordLength, ++n) {
            const char* r = d.constData() + at;
            // The raw pass expects 372 records a year and 31 a month: record 400 belongs to the
            // year after kBenchStartYear, with day 400 % 31 + 1 = 29.
            odd += qFromLittleEndian<qint16>(r) != kBenchStartYear + n / 372;
            odd += qFromLittleEndian<qint16>(r + 4) != n % 31 + 1;
            // A negative 32-bit value at byte 10 counts as one more oddity.
            odd += qFromLittleEndian<qint32>(r + 10) < 0;
        }
        for (qsizetype at = 0; at + kPhotoRecordLength <= p.size(); at += kPhotoRecordLength)
            for (int i = 0; i < 512; ++i) odd += static_cast<unsigned char>(p[at + i]) < 0x20;
        benchmark::DoNotOptimize(odd);
    }
}

}  // namespace

// The bool exists only so that the pair is registered through AddBenchRatio during static
// initialisation, before any benchmark runs.
static const bool kCheckRatio = AddBenchRatio({"record file check", "BM_RecordFileCheck", "BM_RawRecordScan", 5.0});

BENCHMARK(BM_RecordFileCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRecordScan)->Unit(benchmark::kMillisecond);
