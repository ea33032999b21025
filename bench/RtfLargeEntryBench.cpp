// Opening large and crafted entry files in the editor, as the start-up
// does: read, shown and laid out to the end. Aim: each opens within a
// second. The first three still open with their formats (each at the
// reader's bounds); the crafted ones open as text only.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/RichTextBox.h"

namespace {

const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72;}}\r\n";
const QByteArray kKanji = "\\'93\\'fa";  // 日

QByteArray ColourTable(int colours)
{
    QByteArray table = "{\\colortbl ;";
    for (int i = 0; i < colours; ++i) table += "\\red" + QByteArray::number(i * 9) + "\\green0\\blue0;";
    return table + "}\r\n";
}

// Lines and characters at their bounds, distinct formats (sizes up to 12
// points, bold and colours) just below theirs.
QByteArray FormatsLinesAndCharactersAtTheBounds()
{
    constexpr int sizes = 9, colours = kRtfMaxFormats / (sizes * 2);
    QByteArray rtf = kHeader + ColourTable(colours);
    const int perLine = kRtfMaxCharacters / kRtfMaxParagraphs - 1;  // and the mark
    for (int i = 0; i < kRtfMaxParagraphs; ++i) {
        const int k = i % (sizes * 2 * colours);
        rtf += "\\fs" + QByteArray::number(16 + k % sizes) + (k / sizes % 2 ? "\\b" : "\\b0") + "\\cf" +
               QByteArray::number(1 + k / (sizes * 2)) + ' ' + kKanji.repeated(perLine) + "\\par\r\n";
    }
    return rtf + '}';
}

// One line as long as the bounds allow.
QByteArray OneLineAtTheCharacterBound()
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < kRtfMaxCharacters / 10; ++i)
        rtf += "\\fs" + QByteArray::number(20 + i % 2 * 4) + " abcde" + kKanji.repeated(3) + (i ? "x" : "");
    return rtf + '}';
}

// 200-point characters: as many as the bounds allow at that size.
QByteArray LargeCharactersAtTheBound()
{
    constexpr int halfPoints = 400, perLine = 9;
    const int lines = kRtfMaxCharacters * kRtfCharacterHalfPoints / halfPoints / (perLine + 1);
    QByteArray rtf = kHeader + "\\fs" + QByteArray::number(halfPoints) + ' ';
    for (int i = 0; i < lines; ++i) rtf += kKanji.repeated(perLine) + "\\par\r\n";
    return rtf + '}';
}

// About 580 KB: every run in a size of its own.
QByteArray ThirtyThousandFontSizes()
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < 30000; ++i) rtf += "\\fs" + QByteArray::number(2 + i) + ' ' + kKanji + QByteArray::number(i) + ' ';
    return rtf + '}';
}

// About 20 MB of short lines.
QByteArray EightHundredThousandParagraphs()
{
    QByteArray rtf = kHeader;
    rtf.reserve(21'000'000);
    for (int i = 0; i < 800000; ++i) rtf += "line " + QByteArray::number(i).rightJustified(7, '0') + ' ' + kKanji + "\\par\r\n";
    return rtf + '}';
}

void OpenInEditor(benchmark::State& state, const QByteArray& rtf, bool textOnly)
{
    RichTextBox editor;
    editor.resize(600, 400);
    editor.show();
    for (auto _ : state) {
        const RtfResult r = editor.setRtf(rtf);
        if (!r || r.textOnly != textOnly) state.SkipWithError("the entry did not open as expected");
        // Painted here rather than through the event loop, where timers of
        // other benchmarks' windows would be timed too.
        editor.viewport()->repaint();
        benchmark::DoNotOptimize(editor.document()->documentLayout()->documentSize());
    }
    state.counters["KB"] = double(rtf.size()) / 1024;
}

void BM_OpenEntryAtTheBounds(benchmark::State& state)
{
    OpenInEditor(state, FormatsLinesAndCharactersAtTheBounds(), false);
}

void BM_OpenEntryWithOneLineAtTheCharacterBound(benchmark::State& state)
{
    OpenInEditor(state, OneLineAtTheCharacterBound(), false);
}

void BM_OpenEntryWithLargeCharactersAtTheBound(benchmark::State& state)
{
    OpenInEditor(state, LargeCharactersAtTheBound(), false);
}

void BM_OpenEntryWithThirtyThousandFontSizes(benchmark::State& state)
{
    OpenInEditor(state, ThirtyThousandFontSizes(), true);
}

void BM_OpenEntryWithEightHundredThousandParagraphs(benchmark::State& state)
{
    OpenInEditor(state, EightHundredThousandParagraphs(), true);
}

}  // namespace

BENCHMARK(BM_OpenEntryAtTheBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithOneLineAtTheCharacterBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithLargeCharactersAtTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithThirtyThousandFontSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithEightHundredThousandParagraphs)->Unit(benchmark::kMillisecond);
