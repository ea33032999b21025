#pragma once
#include <map>
#include <string>
#include <vector>

// A benchmark and its raw counterpart, whose ratio the program prints at the
// end of the run beside its aim (none when 0). Without a raw counterpart,
// the aim is a time in milliseconds.
struct BenchRatio {
    std::string label, work, raw;
    double aim;
};
std::vector<BenchRatio>& BenchRatios();
// Times in milliseconds that a benchmark took itself, by name (the median of
// rounds that alternate two processes); the summary takes them before the
// reporter's mean.
std::map<std::string, double>& MeasuredTimes();

// Registers a pair at static initialisation: `static const bool r = AddBenchRatio({...});`
inline bool AddBenchRatio(BenchRatio ratio)
{
    BenchRatios().push_back(std::move(ratio));
    return true;
}
