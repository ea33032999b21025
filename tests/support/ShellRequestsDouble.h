#pragma once
// The shell's part, recorded: a test of a layer below the shell installs it
// for its own lifetime and sees what was asked of the shell.
#include <QStringList>

#include "core/ShellRequests.h"

class RecordingShellRequests final : public ShellRequests {
public:
    // Installs itself in place of the shell installed before, which comes
    // back when it goes.
    RecordingShellRequests();
    ~RecordingShellRequests();
    RecordingShellRequests(const RecordingShellRequests&) = delete;
    RecordingShellRequests& operator=(const RecordingShellRequests&) = delete;

    // A bare frame window with a child area, deleted with the windows.
    FrameWindow& createFrame() override;
    bool selectPageTab(int tab) override;
    void settingsSaved() override;
    bool reloadAfter(const QString& done) override;
    bool saveOpenEntry() override;
    void diaryFileRebuilt() override;
    void birthdayRead(const QString& birthday) override;
    void settingsClosed() override;
    void hideWorkWindows() override;
    void quitProgram() override;
    void showPageNotice(const QString& text) override;
    void hidePageNotice() override;

    // Every request in order, as its name and argument: "selectPageTab 1",
    // "settingsSaved", "showPageNotice 環月…".
    QStringList requests;
    // What the requests that answer return.
    bool entrySaved = true;
    bool reloaded = true;
    bool tabSelected = true;

private:
    void record(const char* name, const QString& argument = {});
    ShellRequests* before_;
};
