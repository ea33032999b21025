#pragma once
#include <QString>

#include "platform/Services.h"

// The program folder's instance lock file.
QString InstanceLockPath(const QString& programFolder);
// Takes the program folder's instance lock, once per process; a lock left by
// a crashed run is taken over.
InstanceLockAttempt AcquireSingleInstanceLock(const QString& programFolder);
// The lock's file name in the program folder.
QString SingleInstanceLockName();
// Gives the lock back (tests, end of run).
void ReleaseSingleInstanceLock();
