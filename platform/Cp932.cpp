#include "platform/Cp932.h"

#include <QList>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at the first byte or
    // character that cannot be converted, leaving `in` pointing at it.
    bool run(char*& in, size_t& inLeft, QByteArray& out)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(handle_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t handle_;
};

Converter& encoder()
{
    static Converter c("CP932", "UTF-16LE");
    return c;
}

Converter& decoder()
{
    static Converter c("UTF-16LE", "CP932");
    return c;
}

}  // namespace

QByteArray Cp932Encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    while (!encoder().run(in, inLeft, out)) {
        // Skip one unconvertible character (a surrogate pair counts as one).
        const auto* ch = reinterpret_cast<const char16_t*>(in);
        const size_t units = (QChar::isHighSurrogate(ch[0]) && inLeft >= 4 &&
                              QChar::isLowSurrogate(ch[1]))
                                 ? 2
                                 : 1;
        out.append('?');
        in += units * 2;
        inLeft -= units * 2;
    }
    return out;
}

namespace {

constexpr char16_t kNoChar = 0xFFFF;  // CP932 maps nothing there

// The decoding of every single byte and every double-byte pair, taken from
// iconv once, so that a decode is a table lookup per character instead of an
// iconv pass per text: the same mapping and the same replacements.
class DecodeTable {
public:
    DecodeTable()
    {
        single_.fill(kNoChar);
        leadRow_.fill(kNoRow);
        for (int b = 0; b < 256; ++b) {
            const char one[1] = {static_cast<char>(b)};
            single_[b] = decodeOne(one, 1);
            if (single_[b] == kNoChar) leadRow_[b] = kRowNotBuilt;
        }
    }
    // Decodes the character at data[i], moving i past it.
    char16_t next(const unsigned char* data, qsizetype size, qsizetype& i)
    {
        const unsigned char b = data[i++];
        const char16_t one = single_[b];
        if (one != kNoChar) return one;
        if (leadRow_[b] == kNoRow || i >= size) return 0xFFFD;
        if (leadRow_[b] == kRowNotBuilt) buildRow(b);
        const char16_t two = pairs_[leadRow_[b] * 256 + data[i]];
        if (two == kNoChar) return 0xFFFD;  // the next byte starts afresh
        ++i;
        return two;
    }

private:
    static constexpr int kNoRow = -1, kRowNotBuilt = -2;

    // A lead byte's pairs are taken when it is first met: a text uses few.
    void buildRow(int lead)
    {
        leadRow_[lead] = static_cast<int>(pairs_.size() / 256);
        for (int t = 0; t < 256; ++t) {
            const char two[2] = {static_cast<char>(lead), static_cast<char>(t)};
            pairs_.push_back(decodeOne(two, 2));
        }
    }
    // The one UTF-16 unit that these bytes decode to as a whole, if any.
    static char16_t decodeOne(const char* bytes, size_t n)
    {
        char* in = const_cast<char*>(bytes);
        size_t inLeft = n;
        QByteArray out;
        if (!decoder().run(in, inLeft, out) || out.size() != 2) return kNoChar;
        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                    (static_cast<unsigned char>(out[1]) << 8));
        return unit == kNoChar ? char16_t(0xFFFD) : unit;
    }

    std::array<char16_t, 256> single_;
    std::array<int, 256> leadRow_;
    std::vector<char16_t> pairs_;
};

DecodeTable& decodeTable()
{
    static DecodeTable table;
    return table;
}

}  // namespace

qsizetype Cp932DecodeTo(const char* data, qsizetype size, char16_t* out)
{
    DecodeTable& table = decodeTable();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    qsizetype written = 0;
    for (qsizetype i = 0; i < size;) out[written++] = table.next(bytes, size, i);
    return written;
}

QString Cp932Decode(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    out.truncate(Cp932DecodeTo(data, size, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

QString Cp932Decode(const QByteArray& bytes)
{
    return Cp932Decode(bytes.constData(), bytes.size());
}

QString Cp932StoredForm(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        const QString c = QString::fromUcs4(&code, 1);
        const QByteArray bytes = Cp932Encode(c);
        out += bytes == "?" && code != U'?' ? c : Cp932Decode(bytes);
    }
    return out;
}

QByteArray Cp932CutToWidth(const QByteArray& encoded, int width)
{
    if (encoded.size() <= width) return encoded;
    int end = 0;
    while (end < width) {
        const int step = IsCp932LeadByte(static_cast<unsigned char>(encoded[end])) ? 2 : 1;
        if (end + step > width) break;
        end += step;
    }
    return encoded.left(end);
}
