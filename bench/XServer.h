#pragma once
#include <QString>

// The X display the benchmark's processes show their windows on: the one
// the benchmark was started under, or an Xvfb of its own (1600×1000, 24-bit)
// started on first use and ended with the benchmark. Empty when neither is
// there (Xvfb not installed). The benchmark stays connected to it until it
// ends, so that the server never starts over between two measured starts.
QString BenchXDisplay();
