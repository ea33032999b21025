// The all-entries list opened for the first time in a run of the diary, as
// a user first meets it: the diary started on the generated folder (named
// by TOWA_BENCH_FOLDER), then the list's tab selected and the filled list
// painted. Prints the CPU time of that opening in nanoseconds.
#include <QApplication>
#include <cstdio>
#include <ctime>

#include "app/PageTabs.h"
#include "app/Shell.h"
#include "bench/BenchData.h"
#include "core/SharedState.h"

namespace {

long long threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallShell();
    UseStartedDiary();
    const long long start = threadCpuNs();
    SelectMenuTab(PageTabEntryList);
    PaintPending();
    std::printf("%lld\n", threadCpuNs() - start);
    return 0;
}
