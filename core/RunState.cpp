/*
 * Keeps every registered reset in one list and runs them in registration order when ResetRunState
 * is called.
 */
#include "core/RunState.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace

void RegisterRunStateReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetRunState()
{
    for (const auto& reset : resets()) reset();
}
