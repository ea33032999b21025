#pragma once
// The topic palette's template text, its keyword pick and its opening.
#include <QString>
#include <optional>

// Database/RT定型文/定型文.rtf below the program folder.
QString TemplateFilePath();

// Creates the template folder and loads the template file into the
// palette, when there is one; an unreadable file is reported and left as it is.
void LoadTemplateText();
// Creates the template folder and writes the palette's text to the template
// file; a failed write is reported and gives false.
bool SaveTemplateText();

// The diary page's "日記のネタ": shows the palette with the saved template,
// the diary page's fonts and the sizes 8 to 32, beside the frame window.
void Form1_Command3_Click();

// The keyword a click at `caret` (0-based, in the CR LF text) picks: from
// the word start through the delimiter that ends it, which must come within
// 201 characters. Nothing at the very start of the text or on a delimiter.
struct KeywordSelection {
    int start = 0;
    int length = 0;
};
std::optional<KeywordSelection> KeywordAtCaret(const QString& text, int caret);

// The mouse-help line over the palette's editor at height y (twips).
QString PaletteEditorHelpText(int y);
