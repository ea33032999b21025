#include "core/StartupFailure.h"

StartupFailure::StartupFailure(const QString& w, const QString& p, const QString& r)
    : std::runtime_error((w + QLatin1Char(' ') + p + QLatin1Char(' ') + r).toStdString()), what(w), path(p), reason(r)
{
}
