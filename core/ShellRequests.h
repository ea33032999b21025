#pragma once
// The shell (app/) sits above every subsystem: start-up and reload, the page
// tabs, the frame window, the diary page. A routine below it that needs one
// of these asks the shell through this interface; the shell installs its
// answer before anything runs (InstallShell in app/Shell.cpp), and tests
// may install a recording double. Nothing below app/ includes app/.
#include <QString>

class FrameWindow;

class ShellRequests {
public:
    // The frame window, made when a window first needs it.
    virtual FrameWindow& createFrame() = 0;
    // Selects page tab `tab` (a PageTab) and carries out its action; false,
    // with the page left as it was, when the open entry could not be saved.
    virtual bool selectPageTab(int tab) = 0;
    // Everything loaded again after the user settings were written, on the
    // diary page; errors pass to the caller.
    virtual void settingsSaved() = 0;
    // Everything loaded again after a change; a failure is told with `done`
    // ("…しましたが、") as its first line. True when reloaded.
    virtual bool reloadAfter(const QString& done) = 0;
    // The open entry written before a reload replaces it; false when it
    // could not be.
    virtual bool saveOpenEntry() = 0;
    // The diary record file was laid out again: the entry list's rows are gone.
    virtual void diaryFileRebuilt() = 0;
    // The stored birthday, for the numerology window.
    virtual void birthdayRead(const QString& birthday) = 0;
    // The settings window closed with "戻る": the settings hub in front.
    virtual void settingsClosed() = 0;
    // The work windows hidden before a maintenance window opens.
    virtual void hideWorkWindows() = 0;
    // Every window unloaded and the program ended.
    virtual void quitProgram() = 0;
    // The diary page's notice box.
    virtual void showPageNotice(const QString& text) = 0;
    virtual void hidePageNotice() = 0;

protected:
    ~ShellRequests() = default;
};

// The installed shell; a request made before one is installed stops the
// program with a message, as it is a fault of the start-up order.
ShellRequests& TheShell();
bool ShellInstalled();
// Installs `shell` (nullptr: none); it must outlive its use.
void InstallShellRequests(ShellRequests* shell);
