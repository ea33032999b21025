#pragma once
#include <QString>
#include <stdexcept>

// Thrown when another instance of the diary already runs: this one ends.
struct SecondInstance {};

// A step of the start-up sequence that could not be done: what failed, the
// file it concerns and the reason, as the user is told them.
struct StartupFailure : std::runtime_error {
    StartupFailure(const QString& what, const QString& path, const QString& reason);
    QString what;
    QString path;
    QString reason;
    bool alreadyTold = false;  // the failing step showed its own message
};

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
