// A 5 MB paste (60,000 lines) into the entry editor of the shown diary page,
// to its paint, with the notice it brings.
#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include "bench/BenchData.h"
#include "bench/BenchRatio.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"

namespace {

void BM_LargePaste(benchmark::State& state)
{
    UseStartedDiary();
    QStringList lines;
    for (int i = 0; i < 60000; ++i) lines << QStringLiteral("%1行目：貼り付けた長い文章の一行です。Pasted text, line by line.").arg(i);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    RichTextBox* editor = form1().RichTextBox1;
    for (auto _ : state) {
        state.PauseTiming();
        editor->setText(QStringLiteral("朝の記録"));
        SetEntryChangeCount(-1);
        PaintPending();
        state.ResumeTiming();
        editor->paste();
        PaintPending();
    }
    editor->setText(QString());
    SetEntryChangeCount(-1);
}

}  // namespace

static const bool kPasteLimit = AddBenchRatio({"paste of 60,000 lines (shown page)", "BM_LargePaste", "", 1000});

BENCHMARK(BM_LargePaste)->Unit(benchmark::kMillisecond);
