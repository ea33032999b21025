#pragma once
// The shell (app/) sits above every subsystem: start-up and reload, the page
// tabs, the frame's close. A routine below it that must ask for one of these
// calls it here; the shell sets them before anything runs
// (InstallShellRequests in app/ShellRequests.cpp). Nothing below app/
// includes app/.
#include <QString>
#include <functional>

struct ShellRequests {
    std::function<bool(int tab)> selectMenuTab;        // SelectMenuTab
    std::function<void()> startApplication;            // StartApplication
    std::function<bool(const QString& done)> reloadAfter;  // ReloadAfter
    std::function<void()> hideWorkForms;               // HideWorkForms
    std::function<void()> unloadAll;                   // MDIForm1_MDIForm_Unload
};
inline ShellRequests gShell;
