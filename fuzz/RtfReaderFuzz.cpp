// The RTF reader on any bytes: it never crashes or hangs, and what it reads
// is written and read again to the same text.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

#include "platform/Rtf.h"

namespace {

// The text as the reader gives it, in the forms the writer keeps: a soft
// line break comes back as a paragraph's end, and control characters and
// object marks are not stored.
QString StoredText(const QTextDocument& doc, const RtfResult& read)
{
    QString out;
    for (const QChar c : doc.toRawText() + read.unshownText) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) out += QLatin1Char('\n');
        else if (c == QChar::ObjectReplacementCharacter || (c < QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))) continue;
        else out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);  // documents need the fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument first, second;
    const RtfResult read = ReadRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), first);
    if (!read) return 0;
    const RtfResult again = ReadRtf(WriteRtf(first, read.unshownText), second);
    const QString before = StoredText(first, read), after = StoredText(second, again);
    if (!again || before != after) {
        std::fprintf(stderr, "read again differs:\n%s\n----\n%s\n", qPrintable(before), qPrintable(after));
        std::abort();
    }
    return 0;
}
