#include "core/SingleInstance.h"

QString InstanceLockPath(const QString& programFolder)
{
    return programFolder + QStringLiteral("towatsuzuri.lock");
}

InstanceLockAttempt AcquireSingleInstanceLock(const QString& programFolder)
{
    return services().instanceLock->tryLock(InstanceLockPath(programFolder));
}

void ReleaseSingleInstanceLock()
{
    services().instanceLock->release();
}
