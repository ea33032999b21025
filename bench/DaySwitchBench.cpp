// A day selected in the month calendar, with and without a photo, after a
// full start-up on the generated folder. Pauses end at once, so what is
// timed is the work beyond them.
#include <QDate>
#include <benchmark/benchmark.h>

#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "bench/BenchData.h"
#include "core/DayIndex.h"
#include "core/SharedState.h"
#include "core/SingleInstance.h"
#include "diary/DaySelection.h"
#include "platform/DateText.h"
#include "platform/Services.h"

namespace {

class NoPause : public WaitService {
public:
    void runEventsFor(int, bool) override {}
};

class AnswerOk : public MessageBoxService {
public:
    int show(const MessageBoxRequest&) override { return 1; }
};

// The calendar cells of this month with and without a photo.
struct Cells {
    int withPhoto = 0, withoutPhoto = 0;
};

Cells startedDiary()
{
    static const Cells cells = [] {
        UseGeneratedProgramFolder();
        services().wait = std::make_unique<NoPause>();
        services().messageBox = std::make_unique<AnswerOk>();
        MDIForm1_MDIForm_Load();
        ReleaseSingleInstanceLock();  // the start-up benchmark's processes take it
        Cells found;
        for (int cell = 1; cell <= 42; ++cell) {
            const std::optional<QDate> d = ParseDateText(gCalendarCellDates[cell]);
            if (!d || d->month() != gToday.Month) continue;
            const bool photo = gDayIndex(d->year(), d->month(), d->day(), DayKindPhotoRecord) > 0;
            (photo ? found.withPhoto : found.withoutPhoto) = cell;
        }
        return found;
    }();
    return cells;
}

void selectCell(int cell)
{
    SelectCalendarCell(gCalendarCellPos[cell].Row, gCalendarCellPos[cell].Col);
}

// Each timed selection comes from the other kind of day.
void switchTo(benchmark::State& state, bool photo)
{
    const Cells cells = startedDiary();
    if (!cells.withPhoto || !cells.withoutPhoto) return state.SkipWithError("no such days this month");
    for (auto _ : state) {
        state.PauseTiming();
        selectCell(photo ? cells.withoutPhoto : cells.withPhoto);
        state.ResumeTiming();
        selectCell(photo ? cells.withPhoto : cells.withoutPhoto);
    }
}

void BM_DaySwitchWithPhoto(benchmark::State& s) { switchTo(s, true); }
void BM_DaySwitchWithoutPhoto(benchmark::State& s) { switchTo(s, false); }

}  // namespace

BENCHMARK(BM_DaySwitchWithPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaySwitchWithoutPhoto)->Unit(benchmark::kMillisecond);
