#pragma once
#include <QByteArray>
#include <QString>

// The Japanese ANSI code page of every stored text. A character CP932 cannot
// hold is written as "?"; bytes that are not valid CP932 decode to U+FFFD.
QByteArray Cp932Encode(const QString& text);
QString Cp932Decode(const QByteArray& bytes);
QString Cp932Decode(const char* data, qsizetype size);
// Decodes into `out`, room for `size` units (a byte never gives more than
// one), and returns how many it wrote.
qsizetype Cp932DecodeTo(const char* data, qsizetype size, char16_t* out);

// The text as it comes back from a CP932 file: a character that CP932 holds
// as another one (a wave dash as the full-width tilde, a minus sign as the
// full-width hyphen-minus) in that other form. A character CP932 cannot hold
// stays as it is rather than turning into "?".
QString Cp932StoredForm(const QString& text);

// True for the first byte of a double-byte CP932 character.
inline bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The encoded text cut to at most `width` bytes without splitting a
// double-byte character.
QByteArray Cp932CutToWidth(const QByteArray& encoded, int width);
