#pragma once

// Everything main() needs before the event loop: resources, font names,
// the frame and its start-up. False when this process must end at once.
bool StartDiaryProcess();
// The Windows font names of the stored entries, shown with the installed
// Japanese fonts.
void InstallFontSubstitutions();
