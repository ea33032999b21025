#pragma once

#include <optional>

// Everything main() needs before the event loop: resources, font names,
// the frame and its start-up. The exit code when this process must end at
// once.
std::optional<int> StartDiaryProcess();
