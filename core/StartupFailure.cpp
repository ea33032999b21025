/*
 * The exception's what() text joins the step, path and reason with single spaces.
 */
#include "core/StartupFailure.h"

StartupFailure::StartupFailure(const QString& f, const QString& p, const QString& r)
    : std::runtime_error((f + QLatin1Char(' ') + p + QLatin1Char(' ') + r).toStdString()), failed(f), path(p), reason(r)
{
}
