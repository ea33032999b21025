#pragma once
#include <QString>

// Upper case, then every full-width character that has a half-width form to
// that form (voiced katakana become two characters).
QString ConvertToHalfWidthUpper(const QString& text);

// Cuts the text at its first NUL (the argument keeps that change) and returns
// it without leading and trailing ASCII spaces.
QString TrimFixedString(QString& text);
QString TrimFixedString(const QString& text);

// The number at the start of the text (spaces skipped, 0 when there is none):
// "15" and "15abc" give 15, "abc" and "" give 0.
double LeadingNumber(const QString& text);

// The text without CR and LF.
QString RemoveLineBreaks(const QString& text);
