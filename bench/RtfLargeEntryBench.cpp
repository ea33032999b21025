// Opening large and crafted entry files in the editor, as the start-up
// does: read and shown. Aim: each opens within a second.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/RichTextBox.h"

namespace {

const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72;}}\r\n";

// About 580 KB: every run in a size of its own.
QByteArray ThirtyThousandFontSizes()
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < 30000; ++i) rtf += "\\fs" + QByteArray::number(2 + i) + " \\'93\\'fa" + QByteArray::number(i) + ' ';
    return rtf + '}';
}

// About 20 MB of short lines.
QByteArray EightHundredThousandParagraphs()
{
    QByteArray rtf = kHeader;
    rtf.reserve(21'000'000);
    for (int i = 0; i < 800000; ++i) rtf += "line " + QByteArray::number(i).rightJustified(7, '0') + " \\'93\\'fa\\par\r\n";
    return rtf + '}';
}

// The heaviest entry that still opens with its formats: every bound of the
// reader reached, formats spread over the lines.
QByteArray AtTheBounds(int formats = kRtfMaxFormats, int firstSize = 2)
{
    QByteArray rtf = kHeader;
    const int perLine = kRtfMaxCharacters / kRtfMaxParagraphs - 1;
    for (int i = 0; i < kRtfMaxParagraphs; ++i) {
        rtf += "\\fs" + QByteArray::number(firstSize + i % (formats - 1)) + ' ';
        for (int c = 0; c < perLine; ++c) rtf += "\\'93\\'fa";
        rtf += "\\par\r\n";
    }
    return rtf + '}';
}

// One line as long as the bounds allow, in alternating sizes.
QByteArray OneLineAtTheCharacterBound()
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < kRtfMaxCharacters / 10; ++i) rtf += "\\fs" + QByteArray::number(20 + i % 2 * 2) + " abcde\\'93\\'fa\\'82\\'a0xyz";
    return rtf + '}';
}

void OpenInEditor(benchmark::State& state, const QByteArray& rtf)
{
    RichTextBox editor;
    editor.resize(600, 400);
    editor.show();
    for (auto _ : state) {
        if (!editor.setRtf(rtf)) state.SkipWithError("the entry did not open");
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor.document()->documentLayout()->documentSize());
    }
    state.counters["KB"] = double(rtf.size()) / 1024;
}

void BM_OpenEntryWithThirtyThousandFontSizes(benchmark::State& state)
{
    OpenInEditor(state, ThirtyThousandFontSizes());
}

void BM_OpenEntryWithEightHundredThousandParagraphs(benchmark::State& state)
{
    OpenInEditor(state, EightHundredThousandParagraphs());
}

void BM_OpenEntryAtTheBounds(benchmark::State& state)
{
    OpenInEditor(state, AtTheBounds(state.range(0), state.range(1)));
}

void BM_OpenEntryWithOneLineAtTheCharacterBound(benchmark::State& state)
{
    OpenInEditor(state, OneLineAtTheCharacterBound());
}

}  // namespace

BENCHMARK(BM_OpenEntryAtTheBounds)->Unit(benchmark::kMillisecond)->Args({100, 2})->Args({100, 200})->Args({100, 3000})->Args({100, 30000})->Args({200, 200})->Iterations(1);
BENCHMARK(BM_OpenEntryWithOneLineAtTheCharacterBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithThirtyThousandFontSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEntryWithEightHundredThousandParagraphs)->Unit(benchmark::kMillisecond);
