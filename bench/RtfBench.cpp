// Writing and reading a typical diary entry as RTF: about 1,500 characters
// of mixed Japanese and ASCII over twenty lines, with a styled title and a
// few coloured and bold runs. Aim: at least 50 MB/s reading.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "platform/Rtf.h"

namespace {

// Fills the document with a formatted title paragraph and then body paragraphs until it holds at
// least 1,500 characters.
void BuildTypicalEntry(QTextDocument& doc)
{
    doc.setDefaultFont(QFont(QStringLiteral("Meiryo UI"), 11));
    const RtfRunFormat body{QStringLiteral("Meiryo UI"), 22, 0, false};
    const RtfRunFormat title{QStringLiteral("ＭＳ Ｐゴシック"), 28, 255, true};
    const RtfRunFormat red{QStringLiteral("Meiryo UI"), 22, 255, true};
    const RtfRunFormat blue{QStringLiteral("ＭＳ Ｐ明朝"), 24, 16711680, false};
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("五月九日　晴れのち曇り"), CharFormatOf(title));
    // The title paragraph's mark carries the title format as well.
    SetParagraphMarkFormat(c.block(), CharFormatOf(title));
    const QString line = QStringLiteral("朝は七時に起きて、近所の公園を散歩した。The weather was fine, 22℃。");
    // The count is checked only before each paragraph, so the entry can pass 1,500 by up to one
    // paragraph's length.
    while (doc.characterCount() < 1500) {
        c.insertBlock(QTextBlockFormat(), CharFormatOf(body));
        // The line is cut at 20 characters and the red run goes between the two halves, so each
        // paragraph mixes three formats before its trailing run.
        c.insertText(line.left(20), CharFormatOf(body));
        c.insertText(QStringLiteral("大切な予定"), CharFormatOf(red));
        c.insertText(line.mid(20), CharFormatOf(body));
        c.insertText(QStringLiteral("\t①～ｶﾞ{メモ}"), CharFormatOf(blue));
    }
}

void BM_RtfWriteEntry(benchmark::State& state)
{
    QTextDocument doc;
    BuildTypicalEntry(doc);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = WriteRtf(doc);
        // The document never changes, so the last size written stands for every iteration.
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    // Bytes processed are iterations times the RTF size, which the library reports as a rate per
    // second.
    state.SetBytesProcessed(state.iterations() * bytes);
    // kIsRate divides the iteration count by the elapsed time, giving entries per second.
    state.counters["entries/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RtfReadEntry(benchmark::State& state)
{
    QTextDocument source;
    BuildTypicalEntry(source);
    // Written once outside the loop, so only reading is timed; the same target document is reused
    // in every iteration.
    const QByteArray rtf = WriteRtf(source);
    QTextDocument doc;
    for (auto _ : state) {
        // A failed read marks the run with an error instead of timing a broken result.
        if (!ReadRtf(rtf, doc)) state.SkipWithError("the entry did not read back");
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["entries/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_RtfWriteEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtfReadEntry)->Unit(benchmark::kMicrosecond);
