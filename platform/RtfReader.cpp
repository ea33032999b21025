// The RTF reader: a single pass over the bytes into paragraphs of runs,
// then the document is built only when the whole input was sound.
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Rtf.h"

namespace {

// Limit on group nesting. groupOpen refuses to push past this many levels, so a file of endless
// "{" fails instead of growing the stack without bound.
constexpr int kMaxDepth = 1000;

// What the user learns of a file that breaks the format: that it is
// damaged, with the place where reading stopped as a second line.
RtfResult damagedFile(const QString& detail)
{
    // The detail goes in parentheses after a carriage return, which makes it the second line.
    return RtfResult::failure(QStringLiteral("ファイルの中身が壊れているため、読み込めません。\r（") + detail +
                              QStringLiteral("）"));
}

// Where the bytes of the current group go. Text feeds the runs, FontTable and ColourTable build
// the tables, and Skip drops everything until the group closes. Nested groups inherit Skip because
// groupOpen copies the enclosing state.
enum class Destination { Text, FontTable, ColourTable, Skip };

// The formatting state of one group level. groupOpen pushes a copy of the enclosing level, so each
// "}" restores the format that held before the group.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    // An index into the colour table. runFormat reads 0, and any index outside the table, as the
    // automatic colour.
    int colour = 0;
    bool bold = false;
    int uc = 1;
    // Associated properties of double-byte text (\dbch with \af, \afs,
    // \ab), as LibreOffice and Word write them for Japanese runs.
    bool doubleByte = false;
    // While set, associatedWord ignores \af, \afs and \ab.
    bool rightToLeft = false;
    // -1 already means the default font, so -2 marks an associated font that was never given.
    int dbFont = -2;  // -2: not given
    // 0 means not given; effective() then falls back to halfPoints.
    int dbHalfPoints = 0;
    // -1 means not given; otherwise 0 or 1.
    int dbBold = -1;

    // Only these attributes decide how text looks. States with equal Effective values share a run,
    // a cached QTextCharFormat and one slot in the format count.
    struct Effective {
        int font, halfPoints, colour;
        bool bold;
        bool operator==(const Effective&) const = default;
    };
    struct EffectiveHash {
        size_t operator()(const Effective& e) const
        {
            return qHashMulti(0, e.font, e.halfPoints, e.colour, e.bold);
        }
    };
    // In double-byte mode, each associated value that was given overrides the main one. Example:
    // font 0 followed by \dbch\af2 gives font 2; without \af the font stays 0.
    Effective effective() const
    {
        if (!doubleByte) return {font, halfPoints, colour, bold};
        return {dbFont != -2 ? dbFont : font, dbHalfPoints > 0 ? dbHalfPoints : halfPoints, colour,
                dbBold >= 0 ? dbBold == 1 : bold};
    }
};

// The default charset 1 is absent from CodePageOfCharset's list, so an entry without \fcharset
// decodes in the \ansicpg code page.
struct FontEntry {
    QString name;
    int charset = 1;
};

// Text that shares one effective format. The whole group state is stored, but only effective() is
// compared.
struct Run {
    QString text;
    GroupState format;
};

struct Paragraph {
    std::vector<Run> runs;
    // The group state in force at the \par that ended the paragraph.
    GroupState mark;
};

// Windows character sets of the font table and their code pages.
int CodePageOfCharset(int charset, int ansiCodePage)
{
    // Any charset not listed, 0 and 1 included, falls back to the document's \ansicpg code page.
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 2: return 1252;  // symbol fonts: keep the byte values
    default: return ansiCodePage;
    }
}

// The converters opened so far, kept for the process's lifetime.
class CodePageConverters {
public:
    // Failed opens are cached as kNone and are never passed to iconv_close.
    ~CodePageConverters()
    {
        for (const iconv_t c : std::as_const(converters_))
            if (c != kNone) iconv_close(c);
    }
    // kNone when iconv has no such code page.
    iconv_t of(int codePage)
    {
        // A failed iconv_open is cached as kNone too, so each code page is tried only once.
        auto it = converters_.find(codePage);
        if (it == converters_.end())
            it = converters_.insert(codePage, iconv_open("UTF-16LE", QByteArray("CP" + QByteArray::number(codePage)).constData()));
        return *it;
    }
    // The value iconv_open returns when it cannot open a converter.
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

private:
    QHash<int, iconv_t> converters_;
};

// Single-byte and other double-byte code pages through iconv; a byte it
// cannot convert becomes U+FFFD, an unknown code page reads as Latin-1.
QString DecodeOtherCodePage(const QByteArray& bytes, int codePage)
{
    // Function-local static: it is built on first use, and its converters serve every later read.
    static CodePageConverters converters;
    const iconv_t converter = converters.of(codePage);
    if (converter == CodePageConverters::kNone) return QString::fromLatin1(bytes);
    // Resets the converter's shift state, so state left over from an earlier call cannot change
    // how this input decodes.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Room for two UTF-16 code units per input byte, plus 4 spare bytes.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (inLeft > 0) {
        // A call that does not fail has consumed all the input.
        if (iconv(converter, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        // Any other failure, such as an invalid or incomplete sequence, writes U+FFFD as the
        // little-endian bytes FD FF, steps over one input byte, resets the converter and retries.
        // So "A?B", where the middle byte cannot convert, reads as "A", U+FFFD, "B".
        if (errno == E2BIG || dstLeft < 2) break;
        *dst++ = char(0xFD), *dst++ = char(0xFF), dstLeft -= 2;
        ++in, --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // The byte count written, halved, gives the length in QChars.
    return QString(reinterpret_cast<const QChar*>(out.constData()), (dst - out.data()) / 2);
}

QString DecodeBytes(const QByteArray& bytes, int codePage)
{
    // Every Windows code page keeps ASCII as it is.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // CP932 goes through Cp932Decode instead of iconv.
    if (codePage == 932) return Cp932Decode(bytes);
    return DecodeOtherCodePage(bytes, codePage);
}

// Returns -1 for a non-hex character, so \'hh can reject a malformed escape.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Control words whose group holds nothing to show.
bool IsSkippedDestination(QByteArrayView word)
{
    // An exact-name lookup; any word here turns its group to Skip. "fldrslt" is not in the list,
    // so a field's result text is read as text while "fldinst" drops its instruction.
    static const QSet<QByteArray> words = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "xe", "tc",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "pgdsctbl", "fldinst",
        "private", "template", "userprops", "docvar", "nonshppict", "shp", "bkmkstart",
        "bkmkend", "atnid", "atnauthor", "filetbl", "pn", "mmathPr", "ftnsep", "ftnsepc",
        "aftnsep", "aftnsepc", "pnseclvl", "operator", "title", "author", "company",
    };
    return words.contains(word.toByteArray());
}

// Call parse() first; afterwards paragraphs(), or textOnly() and takeText(), hold the result.
// runFormat and charFormat resolve group states against the font and colour tables that were read.
class RtfParser {
public:
    explicit RtfParser(const QByteArray& in) : in_(in) {}

    RtfResult parse();
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    // Past the bounds: the whole text, "\n" between paragraphs, and no
    // paragraphs.
    bool textOnly() const { return textOnly_; }
    // Moves the text out, so a second call returns an empty string.
    QString takeText() { return std::move(text_); }
    RtfRunFormat runFormat(const GroupState& s, const QTextDocument& doc) const;
    QTextCharFormat charFormat(const GroupState& s, const QTextDocument& doc) const;

private:
    RtfResult groupOpen();
    RtfResult groupClose();
    RtfResult controlWord();
    RtfResult controlSymbol(char c);
    void word(QByteArrayView name, bool hasParam, int param);
    bool textWord(QByteArrayView name, bool hasParam, int param);
    void associatedWord(QByteArrayView name, bool hasParam, int param);
    void fontTableWord(QByteArrayView name, int param);
    void colourTableWord(QByteArrayView name, int param);
    // An escaped byte (\'hh) is always text: only a literal ";" ends a
    // table entry, so a font name may hold one.
    void textByte(char c, bool escaped = false);
    // The plain bytes from `from` up to the next one the syntax cares about.
    void textBytes(qsizetype from);
    void unicodeChar(int value);
    void appendText(const QString& s);
    void flushBytes();
    void endParagraph();
    void countFormat(const GroupState& s);
    void countCharacters(qsizetype n, const GroupState& s);
    void keepTextOnly();
    bool skipping() { return skip_ > 0 && skip_--; }
    int currentCodePage() const;
    GroupState& state() { return stack_.back(); }

    // Held by reference: the array given to the constructor must outlive the parser.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_;
    // Set by \* and cleared by the next control word, whatever that word is.
    bool ignorableNext_ = false;
    // Set when the outermost group closes; parse() stops there and ignores any bytes after it.
    bool done_ = false;
    int skip_ = 0;
    // Stays 1252 until \ansicpg is read.
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    // The font-table entry whose name is being collected; -1 between entries.
    int fontEntry_ = -1;
    // The raw name bytes. flushBytes decodes them into nameText_ in the entry's charset.
    QByteArray nameBytes_;
    QString nameText_;
    std::vector<int> colours_;
    // red_ of -1 means no colour word came since the last ";", so that entry is automatic.
    // Example: "{\colortbl;\red255\green0\blue0;}" gives colours_ {-1, 255}.
    int red_ = -1, green_ = 0, blue_ = 0;
    // Text bytes waiting to be decoded together. Every format change flushes them first, so they
    // decode and land in the format they were written in.
    QByteArray pendingBytes_;
    std::vector<Paragraph> paragraphs_;
    Paragraph current_;
    // These two decide, when the outermost group closes, whether the last line still needs a
    // paragraph end.
    bool lineHasText_ = false;
    bool sawPar_ = false;
    // UTF-16 units appended to runs; keepTextOnly uses it to size its reserve.
    qsizetype characters_ = 0;
    qint64 characterSizes_ = 0;  // in half-points, see kRtfCharacterHalfPoints
    // Distinct effective formats of runs and marks, bounded by kRtfMaxFormats.
    std::unordered_set<GroupState::Effective, GroupState::EffectiveHash> formatsSeen_;
    bool textOnly_ = false;
    QString text_;
    // Mutable so that the const charFormat can fill it; it lives as long as the parser.
    mutable std::unordered_map<GroupState::Effective, QTextCharFormat, GroupState::EffectiveHash> formatCache_;
};

RtfResult RtfParser::parse()
{
    // Only whitespace may come before "{\rtf"; anything else is refused.
    qsizetype start = 0;
    while (start < in_.size() && QChar::isSpace(uchar(in_[start]))) ++start;
    if (!in_.mid(start, 5).startsWith("{\\rtf"))
        return RtfResult::failure(QStringLiteral("RTF形式のファイルではありません。"));
    pos_ = start;
    // Braces and backslashes are dispatched. CR and LF between tokens show nothing, and any other
    // byte starts a run of plain text.
    while (pos_ < in_.size() && !done_) {
        const char c = in_[pos_++];
        if (c == '{' || c == '}' || c == '\\') {
            // The first failure ends the read, before the document is touched.
            const RtfResult r = c == '{' ? groupOpen() : c == '}' ? groupClose() : controlWord();
            if (!r) return r;
        } else if (c != '\r' && c != '\n') {
            textBytes(pos_ - 1);
        }
    }
    // The input ran out before the outermost group closed.
    if (!done_) return RtfResult::failure(QStringLiteral("ファイルが途中で切れています。"));
    return {};
}

RtfResult RtfParser::groupOpen()
{
    flushBytes();
    // Checked before the push, so the stack never holds more than kMaxDepth levels.
    if (int(stack_.size()) >= kMaxDepth) return RtfResult::failure(
            QStringLiteral("書式の重なりが複雑すぎるため、読み込めません。\r（書式の入れ子が %1 段を超えています）").arg(kMaxDepth));
    skip_ = 0;
    ignorableNext_ = false;
    // The outermost group starts from the defaults; each nested group starts from a copy of its
    // parent.
    stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
    return {};
}

RtfResult RtfParser::groupClose()
{
    flushBytes();
    skip_ = 0;
    // A "}" with no group open.
    if (stack_.empty()) return damagedFile(QStringLiteral("書式の括弧の対応が合っていません"));
    if (state().destination == Destination::FontTable && fontEntry_ >= 0) {
        // A font entry whose name lacks the closing ";".
        if (!nameText_.trimmed().isEmpty()) fonts_[fontEntry_].name = nameText_.trimmed();
        fontEntry_ = -1;
    }
    // Examples: "{\rtf1 a\par}" gives one paragraph "a"; "{\rtf1 a\par b}" gives two; "{\rtf1}"
    // gives one empty paragraph, so the document never ends up with no paragraph.
    if (stack_.size() == 1) {
        // A last \par ends the last paragraph rather than opening an empty one.
        if (lineHasText_ || !sawPar_) endParagraph();
        done_ = true;
    }
    stack_.pop_back();
    return {};
}

RtfResult RtfParser::controlWord()
{
    // The backslash was the last byte of the input.
    if (pos_ >= in_.size()) return RtfResult::failure(QStringLiteral("ファイルが書式の指定の途中で切れています。"));
    if (stack_.empty()) return damagedFile(QStringLiteral("文書の外に書式の指定があります"));
    const char first = in_[pos_];
    // A backslash followed by a non-letter is a one-character control symbol.
    if (!std::isalpha(uchar(first))) {
        ++pos_;
        return controlSymbol(first);
    }
    const qsizetype nameStart = pos_;
    while (pos_ < in_.size() && std::isalpha(uchar(in_[pos_])) && pos_ - nameStart < 32) ++pos_;
    const QByteArrayView name(in_.constData() + nameStart, pos_ - nameStart);
    bool negative = false, hasParam = false;
    long long value = 0;
    // A "-" is the parameter's sign only before a digit; otherwise it is
    // the delimiter, and text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && std::isdigit(uchar(in_[pos_ + 1]))) negative = true, ++pos_;
    while (pos_ < in_.size() && std::isdigit(uchar(in_[pos_]))) {
        // Once value reaches 1,000,000,000, further digits are consumed but no longer added.
        if (value < 1'000'000'000) value = value * 10 + (in_[pos_] - '0');
        hasParam = true;
        ++pos_;
    }
    // One space after a word is its delimiter and is consumed; any other delimiter stays in the
    // input.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    const int param = static_cast<int>(negative ? -value : value);
    // \bin skips its bytes whatever the destination. A negative length, or one running past the
    // end, is refused.
    if (name == "bin") {
        // Binary data of a picture: its length is given, its bytes are skipped.
        if (param < 0 || param > in_.size() - pos_) return damagedFile(QStringLiteral("埋め込まれたデータがファイルの終わりを越えています"));
        pos_ += param;
        return {};
    }
    word(name, hasParam, param);
    return {};
}

RtfResult RtfParser::controlSymbol(char c)
{
    switch (c) {
    case '\'': {
        // \' needs two more bytes.
        if (pos_ + 2 > in_.size()) return RtfResult::failure(QStringLiteral("ファイルが文字の指定の途中で切れています。"));
        const int high = HexDigit(in_[pos_]), low = HexDigit(in_[pos_ + 1]);
        if (high < 0 || low < 0) return damagedFile(QStringLiteral("文字の指定が正しくありません"));
        pos_ += 2;
        // Marked as escaped, so \'3b inside a table entry stays text instead of ending the entry.
        textByte(char(high * 16 + low), true);
        return {};
    }
    case '*': ignorableNext_ = true; return {};
    case '\\': case '{': case '}': textByte(c); return {};
    case '~': if (!skipping()) unicodeChar(0x00A0); return {};
    case '_': if (!skipping()) unicodeChar(0x2011); return {};
    // A backslash before CR or LF ends a paragraph in text, as \par does.
    case '\r': case '\n': if (!skipping() && state().destination == Destination::Text) endParagraph(); return {};
    default: skipping(); return {};  // \- \| \: and the like show nothing
    }
}

void RtfParser::word(QByteArrayView name, bool hasParam, int param)
{
    // std::exchange reads and clears the flag, so \* applies to exactly the next word.
    const bool ignorable = std::exchange(ignorableNext_, false);
    if (state().destination == Destination::Skip) return;
    // Any word after \* sends its group to Skip, so even a known destination marked ignorable is
    // dropped.
    if (ignorable) {
        // Optional destinations hold nothing we show.
        flushBytes();
        state().destination = Destination::Skip;
        return;
    }
    if (name == "u") {
        unicodeChar(param < 0 ? param + 65536 : param);
        skip_ = state().uc;
        return;
    }
    // Format and special-character words act only in text. In the tables only the words handled
    // below count.
    if (state().destination == Destination::Text) {
        if (skipping()) return;
        if (textWord(name, hasParam, param)) return;
    }
    if (IsSkippedDestination(name)) {
        flushBytes();
        state().destination = Destination::Skip;
        return;
    }
    if (name == "fonttbl") { state().destination = Destination::FontTable; return; }
    if (name == "colortbl") {
        state().destination = Destination::ColourTable;
        // The entry before the first ";" is usually empty, so it becomes automatic.
        red_ = -1;
        return;
    }
    if (state().destination == Destination::FontTable) fontTableWord(name, param);
    else if (state().destination == Destination::ColourTable) colourTableWord(name, param);
}

// False for a word that is not about the text.
bool RtfParser::textWord(QByteArrayView name, bool hasParam, int param)
{
    GroupState& s = state();
    // Bytes collected before a format change decode and go out in the old format.
    const auto flushThen = [&] { flushBytes(); };
    // \line and \row end a paragraph like \par, and \cell gives a tab like \tab.
    if (name == "par" || name == "line" || name == "row") endParagraph();
    else if (name == "tab" || name == "cell") unicodeChar('\t');
    else if (name == "plain") {
        // \plain resets every attribute to the defaults except uc.
        flushThen();
        const int uc = s.uc;
        s = GroupState{};
        s.uc = uc;
    }
    else if (name == "loch" || name == "hich") { flushThen(); s.doubleByte = false; }
    else if (name == "dbch") { flushThen(); s.doubleByte = true; }
    else if (name == "rtlch") s.rightToLeft = true;
    else if (name == "ltrch") s.rightToLeft = false;
    else if (name == "af" || name == "afs" || name == "ab") associatedWord(name, hasParam, param);
    else if (name == "f") { flushThen(); s.font = param; }
    else if (name == "fs") { flushThen(); if (param > 0) s.halfPoints = param; }
    else if (name == "cf") { flushThen(); s.colour = param; }
    else if (name == "b") { flushThen(); s.bold = !hasParam || param != 0; }
    else if (name == "uc") s.uc = qBound(0, param, 16);
    else if (name == "ansicpg") ansiCodePage_ = param;
    else if (name == "deff") defaultFont_ = param;
    else if (name == "emdash") unicodeChar(0x2014);
    else if (name == "endash") unicodeChar(0x2013);
    else if (name == "bullet") unicodeChar(0x2022);
    else if (name == "lquote") unicodeChar(0x2018);
    else if (name == "rquote") unicodeChar(0x2019);
    else if (name == "ldblquote") unicodeChar(0x201C);
    else if (name == "rdblquote") unicodeChar(0x201D);
    else if (name == "emspace") unicodeChar(0x2003);
    else if (name == "enspace") unicodeChar(0x2002);
    else return false;
    return true;
}

// Only the double-byte set is kept; the associated properties of other
// character sets repeat the main ones or concern scripts we do not show.
void RtfParser::associatedWord(QByteArrayView name, bool hasParam, int param)
{
    // Associated properties apply only in double-byte mode and not right-to-left.
    GroupState& s = state();
    if (s.rightToLeft || !s.doubleByte) return;
    flushBytes();
    if (name == "af") s.dbFont = param;
    else if (name == "afs" && param > 0) s.dbHalfPoints = param;
    else if (name == "ab") s.dbBold = (!hasParam || param != 0) ? 1 : 0;
}

void RtfParser::fontTableWord(QByteArrayView name, int param)
{
    // \f starts a new entry, replacing any earlier entry with the same number.
    if (name == "f") {
        flushBytes();
        fontEntry_ = param;
        fonts_[param] = FontEntry{};
        nameBytes_.clear();
        nameText_.clear();
    } else if (name == "fcharset" && fontEntry_ >= 0) {
        fonts_[fontEntry_].charset = param;
    }
}

void RtfParser::colourTableWord(QByteArrayView name, int param)
{
    // Colour components are clamped to 0..255.
    const int v = qBound(0, param, 255);
    // The first colour word of an entry starts from black, so any component not given stays 0.
    if (red_ < 0) red_ = 0, green_ = 0, blue_ = 0;
    if (name == "red") red_ = v;
    else if (name == "green") green_ = v;
    else if (name == "blue") blue_ = v;
}

int RtfParser::currentCodePage() const
{
    // Uses the effective font, so double-byte text decodes in the charset of its associated font.
    // An unknown font decodes with charset 1, which means \ansicpg.
    const int effective = stack_.back().effective().font;
    const int font = effective < 0 ? defaultFont_ : effective;
    const auto it = fonts_.constFind(font);
    return CodePageOfCharset(it == fonts_.cend() ? 1 : it->charset, ansiCodePage_);
}

void RtfParser::textByte(char c, bool escaped)
{
    // Text outside every group is dropped.
    if (stack_.empty()) return;
    switch (state().destination) {
    case Destination::Skip: return;
    case Destination::ColourTable:
        // A literal ";" ends an entry, packed with red in the low byte: \red0\green128\blue255;
        // gives 0xFF8000.
        if (c == ';' && !escaped) {
            colours_.push_back(red_ < 0 ? -1 : red_ | green_ << 8 | blue_ << 16);
            red_ = -1;
        }
        return;
    case Destination::FontTable:
        // Bytes before the entry's \f word are dropped.
        if (fontEntry_ < 0) return;
        if (c == ';' && !escaped) {
            flushBytes();
            // flushBytes first decodes name bytes still pending into nameText_.
            fonts_[fontEntry_].name = nameText_.trimmed();
            fontEntry_ = -1;
        } else if (!skipping()) {
            nameBytes_.append(c);
        }
        return;
    case Destination::Text:
        if (skipping()) return;
        // Control bytes below 0x20, other than tab, are dropped.
        if (uchar(c) < 0x20 && c != '\t') return;
        pendingBytes_.append(c);
        return;
    }
}

void RtfParser::textBytes(qsizetype from)
{
    // Runs to the next brace, backslash, CR or LF; pos_ ends there.
    const auto plain = [](char c) { return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n'; };
    while (pos_ < in_.size() && plain(in_[pos_])) ++pos_;
    if (stack_.empty() || state().destination == Destination::Skip) return;
    qsizetype i = from;
    // Bytes still to be skipped, and those of the tables, go one by one.
    for (; i < pos_ && (skip_ > 0 || state().destination != Destination::Text); ++i) textByte(in_[i]);
    for (; i < pos_; ++i)
        if (uchar(in_[i]) >= 0x20 || in_[i] == '\t') pendingBytes_.append(in_[i]);
}

void RtfParser::flushBytes()
{
    // Decoded in the charset of the entry being collected.
    if (!nameBytes_.isEmpty()) {
        const auto it = fonts_.constFind(fontEntry_);
        nameText_ += DecodeBytes(nameBytes_, CodePageOfCharset(it == fonts_.cend() ? 1 : it->charset, ansiCodePage_));
        nameBytes_.clear();
    }
    if (pendingBytes_.isEmpty()) return;
    // Moved out before appendText, which reads state() and may switch to text-only.
    const QByteArray bytes = std::move(pendingBytes_);
    pendingBytes_.clear();
    appendText(DecodeBytes(bytes, currentCodePage()));
}

void RtfParser::unicodeChar(int value)
{
    if (stack_.empty()) return;
    flushBytes();
    // Only 16 bits are kept.
    const QString s{QChar(char16_t(value))};
    // In the font table the character joins the entry's name; in Skip and the colour table it is
    // dropped.
    if (state().destination == Destination::FontTable) {
        if (fontEntry_ >= 0) nameText_ += s;
    } else if (state().destination == Destination::Text) {
        appendText(s);
    }
}

void RtfParser::appendText(const QString& s)
{
    if (s.isEmpty()) return;
    lineHasText_ = true;
    // Past the bounds, text is collected with no formats.
    if (textOnly_) {
        text_ += s;
        return;
    }
    const GroupState& f = state();
    auto& runs = current_.runs;
    // Text in the same effective format extends the last run. A new format opens a run and is
    // counted.
    if (!runs.empty() && runs.back().format.effective() == f.effective()) {
        runs.back().text += s;
    } else {
        runs.push_back(Run{s, f});
        countFormat(f);
    }
    characters_ += s.size();
    countCharacters(s.size(), f);
}

void RtfParser::endParagraph()
{
    flushBytes();
    lineHasText_ = false;
    sawPar_ = true;
    if (textOnly_) {
        text_ += QLatin1Char('\n');
        return;
    }
    // Counted once the paragraph is in place: past a bound it becomes text
    // with the rest.
    const GroupState mark = state();
    current_.mark = mark;
    paragraphs_.push_back(std::move(current_));
    current_ = Paragraph{};
    countFormat(mark);
    countCharacters(1, mark);
    // Reading switches to text-only at the 10,001st paragraph.
    if (paragraphs_.size() > size_t(kRtfMaxParagraphs)) keepTextOnly();
}

void RtfParser::countCharacters(qsizetype n, const GroupState& s)
{
    // Each character counts as max(24, size) half-points. Example: 100 characters at \fs48 count
    // 4,800, as 200 twelve-point characters do. The limit is 2,400,000.
    characterSizes_ += n * std::max(kRtfCharacterHalfPoints, s.effective().halfPoints);
    if (characterSizes_ > qint64(kRtfMaxCharacters) * kRtfCharacterHalfPoints) keepTextOnly();
}

void RtfParser::countFormat(const GroupState& s)
{
    // The 501st distinct format switches reading to text-only.
    formatsSeen_.insert(s.effective());
    if (formatsSeen_.size() > size_t(kRtfMaxFormats)) keepTextOnly();
}

// From here on only the text is kept; what was read so far becomes text.
void RtfParser::keepTextOnly()
{
    // Runs once; later calls return at once.
    if (textOnly_) return;
    textOnly_ = true;
    // No remaining input byte yields more than one UTF-16 unit.
    text_.reserve(characters_ + paragraphs_.size() + (in_.size() - pos_));  // no byte gives two characters
    // Each finished paragraph contributes its text and a "\n". The open paragraph gets no "\n", so
    // the text that follows continues its line.
    for (const Paragraph& p : paragraphs_) {
        for (const Run& r : p.runs) text_ += r.text;
        text_ += QLatin1Char('\n');
    }
    for (const Run& r : current_.runs) text_ += r.text;
    // Formats are dropped from here on, and formatsSeen_ is cleared with them.
    paragraphs_ = {};
    current_ = Paragraph{};
    formatsSeen_ = {};
}

QTextCharFormat RtfParser::charFormat(const GroupState& state, const QTextDocument& doc) const
{
    // States with the same effective format share one cached QTextCharFormat.
    const GroupState::Effective key = state.effective();
    const auto it = formatCache_.find(key);
    if (it != formatCache_.end()) return it->second;
    return formatCache_.emplace(key, CharFormatOf(runFormat(state, doc))).first->second;
}

RtfRunFormat RtfParser::runFormat(const GroupState& state, const QTextDocument& doc) const
{
    const GroupState::Effective s = state.effective();
    RtfRunFormat run;
    // Font lookup order: the run's font, then the \deff font, then the document's default family
    // when the entry is missing or has no name.
    auto it = fonts_.constFind(s.font < 0 ? defaultFont_ : s.font);
    if (it == fonts_.cend() || it->name.isEmpty()) it = fonts_.constFind(defaultFont_);
    run.family = it == fonts_.cend() || it->name.isEmpty() ? doc.defaultFont().family() : it->name;
    run.halfPoints = s.halfPoints;
    run.bold = s.bold;
    // Index 0, and any index outside the table, gives the automatic colour.
    run.colour = s.colour > 0 && s.colour < int(colours_.size()) ? colours_[s.colour] : -1;
    return run;
}

// Replaces the content in one edit: one layout pass, no undo step.
template <class Fill> void RefillDocument(QTextDocument& doc, Fill fill)
{
    // Undo is off while filling, so loading leaves no undo step; the earlier setting is restored
    // afterwards.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // clear() leaves one empty block, which the first paragraph reuses.
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

void BuildDocument(const RtfParser& parser, QTextDocument& doc)
{
    RefillDocument(doc, [&](QTextCursor& cursor) {
        bool first = true;
        for (const Paragraph& p : parser.paragraphs()) {
            const QTextCharFormat mark = parser.charFormat(p.mark, doc);
            // The mark format is stored in the block format, since QTextDocument has no character
            // for the paragraph end.
            const QTextBlockFormat block = ParagraphMarkBlockFormat(parser.runFormat(p.mark, doc));
            // An empty line types in its own mark format, as in rich-edit controls.
            if (first) cursor.setBlockCharFormat(mark), cursor.setBlockFormat(block);
            else cursor.insertBlock(block, mark);
            first = false;
            for (const Run& r : p.runs) cursor.insertText(r.text, parser.charFormat(r.format, doc));
        }
    });
}

// Cuts a text-only read to what the document shows in the given format:
// whole lines within the bounds, or the start of a line too long for them.
// Returns the shown part and leaves the rest in text (removing from the
// front moves nothing).
QString TakeShownPart(QString& text, const QTextCharFormat& format)
{
    // An unset point size reads as 0 and is raised to 24 half-points. Example: 18 pt is 36
    // half-points, which allows 100000 * 24 / 36 = 66,666 characters.
    const int halfPoints = static_cast<int>(format.fontPointSize() * 2);
    const qsizetype characters =
        qint64(kRtfMaxCharacters) * kRtfCharacterHalfPoints / std::max(kRtfCharacterHalfPoints, halfPoints);
    qsizetype cut = 0;
    int lines = 1;
    while (cut < text.size() && cut < characters) {
        if (text[cut] == QLatin1Char('\n') && ++lines > kRtfMaxParagraphs) break;
        ++cut;
    }
    // Steps back so a surrogate pair is never split.
    if (cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate()) --cut;
    QString shown = text.left(cut);
    text.remove(0, cut);
    return shown;
}

}  // namespace

RtfResult ReadRtf(const QByteArray& rtf, QTextDocument& document, const QTextCharFormat& textOnlyFormat)
{
    // The size is checked before parsing; the megabytes shown are rounded down.
    if (rtf.size() > kRtfMaxFileBytes)
        return RtfResult::failure(QStringLiteral("ファイルが大きすぎるため開けません（%1 MB）。").arg(rtf.size() >> 20));
    RtfParser parser(rtf);
    RtfResult result = parser.parse();
    if (!result) return result;
    // Within the bounds, the document is built with all its formats.
    if (!parser.textOnly()) {
        BuildDocument(parser, document);
        return result;
    }
    QString text = parser.takeText();
    // The final paragraph end leaves a trailing "\n" that would otherwise show as an empty last
    // line.
    text.chop(1);  // the last paragraph's end
    // Only unshownText is taken from FillTextOnly; ok and error come from the parse.
    const RtfResult filled = FillTextOnly(document, std::move(text), textOnlyFormat);
    result.textOnly = true;
    result.unshownText = filled.unshownText;
    return result;
}

RtfResult FillTextOnly(QTextDocument& document, QString text, const QTextCharFormat& format)
{
    // The shown part comes off the front, and what remains becomes unshownText.
    const QString shown = TakeShownPart(text, format);
    RtfResult result;
    result.textOnly = true;
    result.unshownText = std::move(text);
    RefillDocument(document, [&](QTextCursor& cursor) {
        // Also sets the block's char format, so an empty document types in that format.
        cursor.setBlockCharFormat(format);
        cursor.insertText(shown, format);
    });
    return result;
}

bool RtfTextExceedsBounds(qsizetype characters, qsizetype lines, const QTextCharFormat& format)
{
    // Uses the same weighting as countCharacters. Example: 50,000 characters at 24 pt (48
    // half-points) total exactly 2,400,000 and are within the bounds; 50,001 are past them.
    const int halfPoints = std::max(kRtfCharacterHalfPoints, static_cast<int>(format.fontPointSize() * 2));
    return lines > kRtfMaxParagraphs || qint64(characters) * halfPoints > qint64(kRtfMaxCharacters) * kRtfCharacterHalfPoints;
}
