#pragma once

#include <optional>

// Everything main() needs before the event loop: resources, font names,
// the frame and its start-up. The exit code when this process must end at
// once.
std::optional<int> StartDiaryProcess();
// The Windows font names of the stored entries, shown with the installed
// Japanese fonts.
void InstallFontSubstitutions();
// Qt's own dialogs (colours, files, folders) in Japanese; false when the
// translations are not installed, and the dialogs stay in English.
bool InstallQtTranslations();
