#include "core/SingleInstance.h"

#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
}  // namespace

QString SingleInstanceLockName()
{
    return QStringLiteral("towatsuzuri.lock");
}

bool AcquireSingleInstanceLock(const QString& programFolder)
{
    auto& lock = heldLock();
    if (lock && lock->isLocked()) return true;  // a reload of this process
    lock = std::make_unique<QLockFile>(programFolder + SingleInstanceLockName());
    // Never stale by age: only a lock whose process no longer runs is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return true;
    lock.reset();
    return false;
}

void ReleaseSingleInstanceLock()
{
    heldLock().reset();
}
