#pragma once
// Doubles of the seams, and the fixture that gives every test its own
// program folder with them installed.
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Services.h"

class FakeClock : public ClockService {
public:
    QDateTime now() override { return now_; }
    void set(const QDateTime& t) { now_ = t; }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_{QDate(2024, 5, 15), QTime(10, 0, 0)};
};

// Answers are queued by the test; a box that no answer waits for fails the
// test with its text.
class QueuedMessageBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override;
    void answer(int code) { answers_.push_back(code); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }
    size_t pendingAnswers() const { return answers_.size(); }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
};

// Waits end at once: the fake clock moves on by the wait and pending events
// run once, so order and event passes stay as in the program.
class InstantWait : public WaitService {
public:
    explicit InstantWait(FakeClock* clock) : clock_(clock) {}
    void runEventsFor(int ms, bool userInput) override;
    // How many waits ran with user input held back.
    int inputHeldWaits() const { return inputHeld_; }
    qint64 waitedMs() const { return waited_; }
    // Runs at the start of every wait, told whether the wait lets user input
    // through: what a user or a timer does meanwhile.
    std::function<void(bool userInput)> onWait;

private:
    FakeClock* clock_;
    qint64 waited_ = 0;
    int inputHeld_ = 0;
};

class QueuedRandom : public RandomService {
public:
    void seedFromClock() override { ++seeds; }
    double next() override;
    std::deque<double> values;
    int seeds = 0;
};

class RecordingShell : public ShellService {
public:
    bool open(const QUrl& target) override
    {
        opened.push_back(target);
        return true;
    }
    std::vector<QUrl> opened;
};

class ScriptedDialogs : public DialogService {
public:
    QString openFile(QWidget*, const QString& title, const QString& filter, const QString& start) override;
    QString pickFolder(QWidget*, const QString& title) override;
    std::optional<int> pickColour(QWidget*, int initial) override;

    std::deque<QString> files, folders;
    std::deque<std::optional<int>> colours;
    QStringList lastFilters, lastStartFolders, folderTitles;
};

class FakeSystem : public SystemService {
public:
    QString computerName() override { return name; }
    QStringList fontFamilies() override { return fonts; }
    // The queued measurements first, then `space`.
    DriveSpace driveSpace(const QString& path) override;
    QString name = QStringLiteral("TEST-PC");
    QStringList fonts = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝")};
    DriveSpace space{500.0 * 1024 * 1024 * 1024, 120.5 * 1024 * 1024 * 1024, true};
    std::deque<DriveSpace> spaces;
    // Called at each measurement, as the disk stands then.
    std::function<void(const QString& path)> onMeasure;
    QStringList spacePaths;
};

// The real file steps, recorded; any one of them can be made to fail with
// an errno value instead of running.
class FaultyFiles : public FileService {
public:
    // The unsynced steps of a batch and its one wait for the disk are steps too.
    enum class Kind { Write, Rename, Remove, WriteUnsynced, RenameUnsynced, Sync, MoveFolder, Exchange };
    struct Step {
        Kind kind;
        QString path;  // the file written, renamed or removed
    };
    FaultyFiles() : real_(MakeRealFileService()) {}
    FileResult writeNew(const QString& path, const QByteArray& bytes) override;
    FileResult rename(const QString& from, const QString& to) override;
    FileResult remove(const QString& path) override;
    FileResult writeNewUnsynced(const QString& path, const QByteArray& bytes) override;
    FileResult renameUnsynced(const QString& from, const QString& to) override;
    FileResult syncFileSystem(const QString& path) override;
    FileResult moveFolder(const QString& from, const QString& to) override;
    FileResult exchange(const QString& a, const QString& b) override;

    // Fails the step with this number, counted from 0 over the steps still to come.
    void failStep(int fromNow, int errnoValue);
    // Fails the coming step of that kind after passing over `passing` of them.
    void failNext(Kind kind, int errnoValue, int passing = 0);
    // Fails every write from now on (0: none).
    void failWrites(int errnoValue) { failWrites_ = errnoValue; }
    std::vector<Step> steps;

private:
    std::optional<FileResult> fault(Kind kind, const QString& path);
    std::unique_ptr<FileService> real_;
    std::vector<std::pair<size_t, int>> planned_;
    struct KindFault {
        Kind kind;
        int passing, code;
    };
    std::vector<KindFault> plannedKinds_;
    int failWrites_ = 0;
};

// Records the steps of long work; answers "cancelled" once `cancelAfter`
// steps are done (never when negative).
class RecordingProgress : public ProgressService {
public:
    void begin(const QString& t, int n) override
    {
        title = t;
        total = n;
        cancellable = true;
        ++begun;
    }
    bool advance(int done, const QString& text) override
    {
        steps << text;
        if (onAdvance) onAdvance(done);
        return cancelAfter < 0 || done < cancelAfter;
    }
    void setPhase(const QString& text, int n, bool canCancel) override
    {
        phases << text;
        total = n;
        cancellable = canCancel;
    }
    void end() override { ++ended; }
    QString title;
    QStringList phases;
    bool cancellable = true;
    int total = -1;
    int begun = 0;
    int ended = 0;
    int cancelAfter = -1;
    QStringList steps;
    // Called at each step, as the work stands then (may throw, for a crash).
    std::function<void(int done)> onAdvance;
};

// Every test in its own program folder (a name with Japanese characters),
// with the doubles installed and every window removed afterwards.
class DiaryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;  // ends with "/"
    QString path(const QString& relative) const { return programFolder() + relative; }

    FakeClock* clock = nullptr;
    QueuedMessageBoxes* boxes = nullptr;
    InstantWait* waits = nullptr;
    QueuedRandom* random = nullptr;
    RecordingShell* shell = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    FakeSystem* system = nullptr;
    RecordingProgress* progress = nullptr;
    FaultyFiles* files = nullptr;

private:
    QTemporaryDir root_;
};

// Makes a folder unwritable while it lives, also for root (through the
// immutable flag). active() is false when the file system allows neither.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool active() const { return active_; }

private:
    QString folder_;
    bool immutable_ = false;
    bool active_ = false;
};

// While it lives, the process cannot make a file longer than `bytes`: a
// write past it fails with EFBIG, as a write does on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long before_ = 0;
    void (*handler_)(int) = nullptr;
};

// Test data committed with the tests.
QString TestDataPath(const QString& relative);
QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
