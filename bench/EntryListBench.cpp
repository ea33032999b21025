// The all-entries list fill and its keyword search, each beside the same work
// done raw: reading and decoding every plain-text entry, and scanning the
// decoded texts for the word.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "core/AppWindows.h"
#include "diary/EntryList.h"
#include "diary/EntrySearch.h"
#include "diary/Form2.h"
#include "platform/Cp932.h"
#include "platform/FlexGrid.h"

namespace {

QStringList entryTextPaths()
{
    QStringList paths;
    const QString base = UseGeneratedProgramFolder() + QStringLiteral("Database/");
    for (int y = kBenchStartYear; y <= kBenchStartYear + 10; ++y) {
        const QDir folder(base + QStringLiteral("RT%1").arg(y));
        for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            paths << folder.filePath(name);
    }
    return paths;
}

QString readDecoded(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return {};
    char buffer[16384];
    QByteArray bytes;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(fd);
    return Cp932Decode(bytes);
}

void BM_EntryListFill(benchmark::State& state)
{
    UseGeneratedProgramFolder();
    FlexGrid& grid = *form2().VSFlexGrid1;
    for (auto _ : state) {
        state.PauseTiming();
        grid.clear();
        state.ResumeTiming();
        FillEntryList();
    }
    benchmark::DoNotOptimize(grid.text(1, 1));
}

void BM_RawReadDecode(benchmark::State& state)
{
    const QStringList paths = entryTextPaths();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (const QString& p : paths) chars += readDecoded(p).size();
        benchmark::DoNotOptimize(chars);
    }
}

// The filled list, shown again in full before each search.
void searchFor(benchmark::State& state, const QString& word)
{
    UseGeneratedProgramFolder();
    FillEntryList();
    Form2& window = form2();
    FlexGrid& grid = *window.VSFlexGrid1;
    window.検索箱->setText(word);
    for (auto _ : state) {
        state.PauseTiming();
        grid.setAllRowsHidden(false);
        grid.setAllColsHidden(false);
        state.ResumeTiming();
        SearchEntryList();
    }
}

void rawScanFor(benchmark::State& state, const QString& word)
{
    std::vector<QString> texts;
    for (const QString& p : entryTextPaths()) texts.push_back(readDecoded(p));
    for (auto _ : state) {
        int hits = 0;
        for (const QString& t : texts) hits += t.contains(word);
        benchmark::DoNotOptimize(hits);
    }
}

void BM_SearchRare(benchmark::State& s) { searchFor(s, QString::fromUtf16(kBenchRareWord)); }
void BM_SearchCommon(benchmark::State& s) { searchFor(s, QString::fromUtf16(kBenchCommonWord)); }
void BM_RawScanRare(benchmark::State& s) { rawScanFor(s, QString::fromUtf16(kBenchRareWord)); }
void BM_RawScanCommon(benchmark::State& s) { rawScanFor(s, QString::fromUtf16(kBenchCommonWord)); }

}  // namespace

static const bool kListRatios = AddBenchRatio({"list fill", "BM_EntryListFill", "BM_RawReadDecode", 1.5}) &&
                                AddBenchRatio({"search, rare word", "BM_SearchRare", "BM_RawScanRare", 3.0}) &&
                                AddBenchRatio({"search, common word", "BM_SearchCommon", "BM_RawScanCommon", 3.0});

BENCHMARK(BM_EntryListFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawScanRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawScanCommon)->Unit(benchmark::kMillisecond);
