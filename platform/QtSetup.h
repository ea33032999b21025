#pragma once
// The settings of Qt that every run of the program and of its tests needs.

// The Windows font names of the stored entries, shown with the installed
// Japanese fonts.
void InstallFontSubstitutions();
// Qt's own dialogs (colours, files, folders) in Japanese; false when the
// translations are not installed, and the dialogs stay in English.
bool InstallQtTranslations();
