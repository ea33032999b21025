#include "bench/ProcessToIdle.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/XServer.h"

namespace {

// Short slices of time: one counts as busy when its threads ran or waited
// to run for at least a third of it, so the clock's tick of a label repaint
// does not, and the process is idle after kQuietMs without a busy slice.
constexpr double kSliceMs = 10, kBusyShare = 0.3, kQuietMs = 300, kGiveUpMs = 60000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The text of a small file of /proc, empty when it is gone.
std::string readProcFile(const std::string& path)
{
    char buffer[512];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Time each thread has run or waited for a processor, in ns; a thread that
// ended keeps what it had, so the total never goes back.
class BusyTime {
public:
    explicit BusyTime(qint64 pid) : tasks_("/proc/" + std::to_string(pid) + "/task") {}

    // Run or waited for a processor.
    double totalMs()
    {
        read();
        unsigned long long sum = 0;
        for (const auto& [tid, t] : perThread_) sum += t.run + t.wait;
        return sum / 1e6;
    }
    double runMs() const
    {
        unsigned long long sum = 0;
        for (const auto& [tid, t] : perThread_) sum += t.run;
        return sum / 1e6;
    }

private:
    struct Times {
        unsigned long long run = 0, wait = 0;
    };
    void read()
    {
        if (DIR* dir = ::opendir(tasks_.c_str())) {
            while (const dirent* e = ::readdir(dir)) {
                if (e->d_name[0] == '.') continue;
                Times t;
                const std::string stat = readProcFile(tasks_ + "/" + e->d_name + "/schedstat");
                if (std::sscanf(stat.c_str(), "%llu %llu", &t.run, &t.wait) == 2) perThread_[e->d_name] = t;
            }
            ::closedir(dir);
        }
    }

    std::string tasks_;
    std::map<std::string, Times> perThread_;
};

double peakResidentMb(qint64 pid)
{
    const std::string status = readProcFile("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::strtod(status.c_str() + at + 6, nullptr) / 1024;
}

// Not ended: the process has not exited (as a zombie waiting to be reaped).
bool running(qint64 pid)
{
    const std::string stat = readProcFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

// Waits for the quiet; the moment the last busy slice ended, or a negative number.
double lastBusyMoment(QProcess& process, double start, BusyTime& busy)
{
    double sliceStart = nowMs(), sliceBusy = 0, lastSeen = busy.totalMs(), lastRun = sliceStart, lastBusy = -1;
    for (;;) {
        ::usleep(1000);
        const double now = nowMs(), total = busy.totalMs();
        if (total > lastSeen) lastRun = now;
        sliceBusy += total - lastSeen;
        lastSeen = total;
        if (now - sliceStart >= kSliceMs) {
            if (sliceBusy >= kBusyShare * (now - sliceStart)) lastBusy = lastRun;
            sliceStart = now;
            sliceBusy = 0;
        }
        if (lastBusy > 0 && now - lastBusy >= kQuietMs) return lastBusy;
        if (now - start > kGiveUpMs || !running(process.processId())) return -1;
    }
}

}  // namespace

IdleRun RunToIdle(const QString& program, const QStringList& arguments)
{
    const QString display = BenchXDisplay();
    if (display.isEmpty()) return {};
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double start = nowMs();
    process.start(program, arguments);
    IdleRun run;
    if (process.waitForStarted(10000)) {
        BusyTime busy(process.processId());
        const double end = lastBusyMoment(process, start, busy);
        run = {end > 0, end - start, busy.runMs(), peakResidentMb(process.processId())};
    }
    process.kill();
    process.waitForFinished(10000);
    return run;
}
