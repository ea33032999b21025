#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>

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

QString Cp932Decode(const char* data, qsizetype size)
{
    QByteArray out;
    out.reserve(size * 2);
    char* in = const_cast<char*>(data);
    size_t inLeft = static_cast<size_t>(size);
    while (!decoder().run(in, inLeft, out)) {
        // A lead byte at the very end or a bad pair: one replacement per byte.
        out.append("\xFD\xFF", 2);
        ++in;
        --inLeft;
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

QString Cp932Decode(const QByteArray& bytes)
{
    return Cp932Decode(bytes.constData(), bytes.size());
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
