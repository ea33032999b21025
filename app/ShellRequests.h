#pragma once

// Sets every request that the layers below the shell make of the layers
// above them (core/ShellRequests.h and the few hooks of single windows), so
// that each goes to its routine here. Runs before the frame loads.
void InstallShellRequests();
