#pragma once
// The state a run builds up, kept in parts (one struct per header that owns
// some) whose default member values are those of a new run, so that one call
// puts all of it back as the program has it at its start.
#include <functional>

// Puts every part of the run state back to its start values.
void ResetRunState();

// Called by each part as it is made; ResetRunState runs them all.
void RegisterRunStateReset(std::function<void()> reset);

template <class State>
struct RunStatePart {
    RunStatePart()
    {
        RegisterRunStateReset([this] { value = State{}; });
    }
    RunStatePart(const RunStatePart&) = delete;
    RunStatePart& operator=(const RunStatePart&) = delete;
    State value{};
};
