#pragma once
#include <QString>
#include <QUrl>
#include <optional>

class Form1;
class QPushButton;

// The three text colours of the colour buttons of the editor and the topic
// palette, as the editor stores colours (red in the low byte).
inline constexpr int kTextBlack = 0;
inline constexpr int kTextRed = 255;
inline constexpr int kTextBlue = 16711680;
// A colour button: its caption in white on the colour it gives.
void SetColourButtonLook(QPushButton* button, int colour);

// Creates the entry editor's toolbar on the diary page and wires the editor's events.
void CreateEntryToolbar(Form1& page);

// Standard colour and size (settings rows 15 and 16), not bold, on the
// editor's selection; the size box shows the standard size.
void ApplyStandardTextStyle();

// The word around the editor's caret (at most 101 characters) and, in
// start, the 1-based position of its first character in the CR LF text.
QString GetWordAtCaret(int& start);
// The same on a given text and 0-based caret.
QString WordAtCaret(const QString& text, int caret, int& start);

// What a double-click on the word opens: an absolute http or https address,
// a mailto address with an empty subject, or nothing.
std::optional<QUrl> WordActionAddress(const QString& word);

// The mouse-help line over the editor at height y (twips).
QString EditorHelpText(int y);

// Shows the colour marker 1..3 alone.
void ShowColourMarker(int index);
