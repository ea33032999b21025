#pragma once
// The settings of Qt that every run of the program and of its tests needs.

// The Windows font names of the stored entries and of the windows, shown
// with the installed Japanese fonts; and the controls' own face one of them
// ("ＭＳ Ｐゴシック" at the toolkit's size), so that their Latin letters and
// digits are drawn in the same face as their kana and kanji, as on the
// system the program was made for, instead of a Latin face with the
// Japanese one looked up beside it.
void InstallJapaneseFonts();
// Qt's own dialogs (colours, files, folders) in Japanese; false when the
// translations are not installed, and the dialogs stay in English.
bool InstallQtTranslations();
