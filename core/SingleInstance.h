#pragma once
#include <QString>

// Takes the program folder's instance lock, once per process; false when
// another running process holds it. A lock left by a crashed run is taken over.
bool AcquireSingleInstanceLock(const QString& programFolder);
// The lock's file name in the program folder.
QString SingleInstanceLockName();
// Gives the lock back (tests, end of run).
void ReleaseSingleInstanceLock();
