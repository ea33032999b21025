/*
 * Keeps the one installed ShellRequests pointer in a function-local static; TheShell ends the
 * program through qFatal when none is installed.
 */
#include "core/ShellRequests.h"

#include <QtGlobal>

namespace {

ShellRequests*& installed()
{
    static ShellRequests* shell = nullptr;
    return shell;
}

}  // namespace

ShellRequests& TheShell()
{
    if (!installed()) qFatal("A request was made of the shell, but no shell is installed.");
    return *installed();
}

bool ShellInstalled() { return installed() != nullptr; }

void InstallShellRequests(ShellRequests* shell) { installed() = shell; }
