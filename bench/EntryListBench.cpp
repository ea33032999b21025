// The all-entries list fill (its first opening in a run and a refill) and
// its keyword search through the shown window, painted, each beside the
// same work done raw plus one paint of the same list: reading and decoding
// every plain-text entry, and scanning the decoded texts for the word.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench/BenchData.h"
#include "app/PageTabs.h"
#include "bench/BenchRatio.h"
#include "core/AppWindows.h"
#include "core/SharedState.h"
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

// The list page opened from the diary page's tab, as the user opens it:
// the wait notice, the fill and the shown list with its paint.
void BM_EntryListFill(benchmark::State& state)
{
    UseStartedDiary();
    for (auto _ : state) {
        state.PauseTiming();
        SelectMenuTab(PageTabDiary);
        EmptyEntryList();
        PaintPending();
        state.ResumeTiming();
        SelectMenuTab(PageTabEntryList);
        PaintPending();
    }
    benchmark::DoNotOptimize(form2().VSFlexGrid1->text(1, 1));
}

// The list's first opening in a new run, where its cells take new memory:
// each a run of its own (the probe), timed by the CPU time of the opening.
void BM_EntryListFirstOpening(benchmark::State& state)
{
    const QString folder = UseGeneratedProgramFolder();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOWA_BENCH_FOLDER"), QFileInfo(QDir(folder).absolutePath()).path());
    const auto openOnce = [&]() -> double {
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(TOWA_PROBE_DIR "/towa_list_probe"), {});
        if (!probe.waitForFinished(120000) || probe.exitCode() != 0) return -1;
        return probe.readAllStandardOutput().trimmed().toDouble() / 1e9;
    };
    openOnce();  // the files in the page cache, as for the warm fill
    for (auto _ : state) {
        const double seconds = openOnce();
        if (seconds < 0) return state.SkipWithError("the probe failed");
        state.SetIterationTime(seconds);
    }
}

// The shown list, filled, as the fill leaves it.
Form2& shownList()
{
    UseStartedDiary();
    SelectMenuTab(PageTabEntryList);
    PaintPending();
    return form2();
}

void BM_RawReadDecode(benchmark::State& state)
{
    const QStringList paths = entryTextPaths();
    Form2& window = shownList();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (const QString& p : paths) chars += readDecoded(p).size();
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(window.grab().width());
    }
}

// A click on 検索 in the shown list with its notices and the paint of the
// result; the list is shown in full again before each search.
void searchFor(benchmark::State& state, const QString& word)
{
    Form2& window = shownList();
    window.検索箱->setText(word);
    for (auto _ : state) {
        state.PauseTiming();
        window.再表示2->click();
        PaintPending();
        state.ResumeTiming();
        window.全検索->click();
        PaintPending();
    }
}

// The scan of the same texts, and one paint of the list as the search leaves it.
void rawScanFor(benchmark::State& state, const QString& word)
{
    std::vector<QString> texts;
    for (const QString& p : entryTextPaths()) texts.push_back(readDecoded(p));
    Form2& window = shownList();
    window.再表示2->click();
    window.検索箱->setText(word);
    window.全検索->click();
    PaintPending();
    for (auto _ : state) {
        int hits = 0;
        for (const QString& t : texts) hits += t.contains(word);
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(window.grab().width());
    }
}
void BM_SearchRare(benchmark::State& s) { searchFor(s, QString::fromUtf16(kBenchRareWord)); }
void BM_SearchCommon(benchmark::State& s) { searchFor(s, QString::fromUtf16(kBenchCommonWord)); }
void BM_RawScanRare(benchmark::State& s) { rawScanFor(s, QString::fromUtf16(kBenchRareWord)); }
void BM_RawScanCommon(benchmark::State& s) { rawScanFor(s, QString::fromUtf16(kBenchCommonWord)); }

}  // namespace

static const bool kListRatios = AddBenchRatio({"list fill (shown list)", "BM_EntryListFill", "BM_RawReadDecode", 2.0}) &&
                                AddBenchRatio({"list's first opening in a run (shown list)", "BM_EntryListFirstOpening",
                                               "BM_RawReadDecode", 2.0}) &&
                                AddBenchRatio({"search, rare word (shown list)", "BM_SearchRare", "BM_RawScanRare", 3.0}) &&
                                AddBenchRatio({"search, common word (shown list)", "BM_SearchCommon", "BM_RawScanCommon", 3.0});

BENCHMARK(BM_EntryListFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryListFirstOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_RawReadDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawScanRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawScanCommon)->Unit(benchmark::kMillisecond);
