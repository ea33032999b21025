#pragma once

// Installs the shell's answers to the requests of the layers below it
// (core/ShellRequests.h), so that each goes to its routine here. Runs
// before the frame loads.
void InstallShell();
