// A day selected in the month calendar of the shown diary page, with and
// without a photo, painted, beside the raw work: reading the day's entry
// into a document and its photos into pictures of the size their slots
// show, and one paint of the page.
#include <QDate>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "diary/DayPhotos.h"
#include "diary/DaySelection.h"
#include "diary/Form1.h"
#include "platform/DateText.h"
#include "platform/Rtf.h"
#include "platform/Services.h"

namespace {

// The calendar cells of this month with and without a photo.
struct Cells {
    int withPhoto = 0, withoutPhoto = 0;
};

Cells monthCells()
{
    UseStartedDiary();
    Cells found;
    for (int cell = 1; cell <= 42; ++cell) {
        const std::optional<QDate> d = ParseDateText(gCalendarCellDates[cell]);
        if (!d || d->month() != gToday.Month) continue;
        const bool photo = gDayIndex(d->year(), d->month(), d->day(), DayKindPhotoRecord) > 0;
        (photo ? found.withPhoto : found.withoutPhoto) = cell;
    }
    return found;
}

void selectCell(int cell)
{
    SelectCalendarCell(gCalendarCellPos[cell].Row, gCalendarCellPos[cell].Col);
    PaintPending();
}

// Each timed selection comes from the other kind of day.
void switchTo(benchmark::State& state, bool photo)
{
    const Cells cells = monthCells();
    if (!cells.withPhoto || !cells.withoutPhoto) return state.SkipWithError("no such days this month");
    for (auto _ : state) {
        state.PauseTiming();
        selectCell(photo ? cells.withoutPhoto : cells.withPhoto);
        state.ResumeTiming();
        selectCell(photo ? cells.withPhoto : cells.withoutPhoto);
    }
}

QImage decodedAtHeight(const QString& path, int height)
{
    QImageReader reader(path);
    const QSize stored = reader.size();
    if (stored.height() > height) reader.setScaledSize(stored.scaled(stored.width(), height, Qt::KeepAspectRatio));
    return reader.read();
}

void rawDayLoad(benchmark::State& state, bool photo)
{
    const Cells cells = monthCells();
    if (!cells.withPhoto || !cells.withoutPhoto) return state.SkipWithError("no such days this month");
    selectCell(photo ? cells.withPhoto : cells.withoutPhoto);
    const QDate day = *ParseDateText(gCalendarCellDates[photo ? cells.withPhoto : cells.withoutPhoto]);
    QFile rtf(DayEntryFilePath(day.year(), day.month(), day.day()));
    std::vector<std::pair<QString, int>> photos;  // path and its slot's height in pixels
    for (int slot = 1; slot <= 4; ++slot)
        if (!gDayPhotoPaths[slot].isEmpty())
            photos.emplace_back(gDayPhotoPaths[slot], form1().Image1[slot]->height());
    for (auto _ : state) {
        QTextDocument document;
        if (rtf.open(QIODevice::ReadOnly)) ReadRtf(rtf.readAll(), document);
        rtf.close();
        for (const auto& [p, height] : photos) benchmark::DoNotOptimize(decodedAtHeight(p, height).width());
        benchmark::DoNotOptimize(form1().grab().width());
    }
}

void BM_DaySwitchWithPhoto(benchmark::State& s) { switchTo(s, true); }
void BM_DaySwitchWithoutPhoto(benchmark::State& s) { switchTo(s, false); }
void BM_RawDayLoadWithPhoto(benchmark::State& s) { rawDayLoad(s, true); }
void BM_RawDayLoadWithoutPhoto(benchmark::State& s) { rawDayLoad(s, false); }

}  // namespace

static const bool kDayRatios =
    AddBenchRatio({"day switch, photo day (shown page), beside the raw day with its photos at slot size",
                   "BM_DaySwitchWithPhoto", "BM_RawDayLoadWithPhoto", 2.0}) &&
    AddBenchRatio({"day switch, no photo (shown page)", "BM_DaySwitchWithoutPhoto", "BM_RawDayLoadWithoutPhoto", 0});

BENCHMARK(BM_DaySwitchWithPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDayLoadWithPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaySwitchWithoutPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDayLoadWithoutPhoto)->Unit(benchmark::kMillisecond);
