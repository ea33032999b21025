/*
 * Replaces the program's services with fixed ones, so that runs for the manual's pictures come out
 * the same each time. InstallManualServices puts seven services into services(). These are a clock
 * standing at `now`, waits that move that clock on instead of sleeping, agreeing message boxes, a
 * constant random number, a shell that opens nothing, file dialogs that hand out queued files, and
 * a fixed system description. QueuePictureFiles fills the queue that openFile draws from, one file
 * per call.
 */
#include "tools/manual/ManualServices.h"

#include <QCoreApplication>
#include <deque>

#include "platform/Services.h"

namespace {

class FixedClock : public ClockService {
public:
    explicit FixedClock(const QDateTime& t) : now_(t) {}
    QDateTime now() override { return now_; }
    // Only InstantWait calls this; between waits now() keeps returning the same time.
    void advance(int ms) { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_;
};

// Waits move the clock on instead of waiting, so animations end at once.
class InstantWait : public WaitService {
public:
    explicit InstantWait(FixedClock* clock) : clock_(clock) {}
    void runEventsFor(int ms, bool userInput) override
    {
        QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // Events are still handled once, and the clock then jumps by `ms`, so code that times
        // itself by the clock sees the wait as over.
        if (ms > 0) clock_->advance(ms);
    }

private:
    FixedClock* clock_;
};

// Every question is answered as a user going along would: Yes, or OK.
class AgreeingBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& r) override
    {
        // The low four bits of the style pick the button set: YesNo is answered Yes, and every
        // other set OK.
        return (r.style & 0x0F) == Msg::YesNo ? Msg::Yes : Msg::OK;
    }
};

class SteadyRandom : public RandomService {
public:
    void seedFromClock() override {}
    // A constant value makes each random choice the same on every run; seedFromClock does nothing.
    double next() override { return 0.3; }
};

class NoShell : public ShellService {
public:
    bool open(const QUrl&) override { return true; }
};

std::deque<QString>& pictureQueue()
{
    // A function-local static is created on first use and shared by QueuePictureFiles and
    // openFile.
    static std::deque<QString> q;
    return q;
}

class QueuedDialogs : public DialogService {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        // An empty queue gives an empty path; otherwise the files come out in the order they were
        // queued.
        if (pictureQueue().empty()) return {};
        const QString f = pictureQueue().front();
        pictureQueue().pop_front();
        return f;
    }
    QString pickFolder(QWidget*, const QString&) override { return {}; }
    std::optional<int> pickColour(QWidget*, int) override { return std::nullopt; }
};

class ManualSystem : public SystemService {
public:
    QString computerName() override { return QStringLiteral("TOWA-PC"); }
    // A list of its own, so that the picture does not show the build machine's fonts.
    QStringList fontFamilies() override
    {
        return {QStringLiteral("DejaVu Sans"),       QStringLiteral("DejaVu Sans Mono"),
                QStringLiteral("DejaVu Serif"),      QStringLiteral("IPAexGothic"),
                QStringLiteral("IPAexMincho"),       QStringLiteral("Liberation Sans"),
                QStringLiteral("Noto Sans CJK JP"),  QStringLiteral("Noto Sans Mono CJK JP"),
                QStringLiteral("Noto Serif CJK JP"), QStringLiteral("VL Gothic")};
    }
    // 1 << 30 bytes per unit gives totals of 256 and 120 such units.
    DriveSpace driveSpace(const QString&) override { return {256.0 * (1 << 30), 120.0 * (1 << 30), true}; }
};

}  // namespace

void InstallManualServices(const QDateTime& now)
{
    Services& s = services();
    auto clock = std::make_unique<FixedClock>(now);
    // InstantWait takes the raw pointer before ownership moves into s.clock; the pointer stays
    // valid as long as s.clock holds the clock.
    s.wait = std::make_unique<InstantWait>(clock.get());
    s.clock = std::move(clock);
    s.messageBox = std::make_unique<AgreeingBoxes>();
    s.random = std::make_unique<SteadyRandom>();
    s.shell = std::make_unique<NoShell>();
    s.dialogs = std::make_unique<QueuedDialogs>();
    s.system = std::make_unique<ManualSystem>();
}

void QueuePictureFiles(const QStringList& files)
{
    for (const QString& f : files) pictureQueue().push_back(f);
}
