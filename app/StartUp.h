#pragma once
#include <QString>

#include "core/StartupFailure.h"

// Loads and reloads everything; shows the diary page on today. Errors end it
// at the failing step and pass to the caller.
void StartApplication();
// StartApplication after a change whose first message line is `done`
// ("…しましたが、"): a failure is told and the diary page is put back in
// front, so the program goes on with what it has loaded. True when reloaded.
bool ReloadAfter(const QString& done);
void CheckSingleInstanceAndLayout();
void ShowStartupSplash();
void HideWorkForms();

// The frame's close: unloads every window, then ends the program.
void MDIForm1_MDIForm_Unload();
