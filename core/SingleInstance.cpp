/*
 * Builds the lock path by appending the fixed file name to the program folder, so the folder needs
 * a trailing separator; locking itself goes to the platform service.
 */
#include "core/SingleInstance.h"

QString SingleInstanceLockName()
{
    return QStringLiteral("towatsuzuri.lock");
}

QString InstanceLockPath(const QString& programFolder)
{
    return programFolder + SingleInstanceLockName();
}

InstanceLockAttempt AcquireSingleInstanceLock(const QString& programFolder)
{
    return services().instanceLock->tryLock(InstanceLockPath(programFolder));
}

void ReleaseSingleInstanceLock()
{
    services().instanceLock->release();
}
