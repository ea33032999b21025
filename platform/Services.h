#pragma once
// The seams between the diary and the machine: each is a small interface
// with the real implementation here and a double in tests/support.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() = 0;
};

// Message box styles and answers, as the message boxes of the diary use them.
// Plain integers, so that buttons and icon combine with "|".
namespace Msg {
constexpr int OKOnly = 0, OKCancel = 1, YesNo = 4, RetryCancel = 5;
constexpr int NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int OK = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7;
// The second button (No, Cancel) is the one Enter presses.
constexpr int DefaultButton2 = 256;
}  // namespace Msg

struct MessageBoxRequest {
    QString text;
    int style = Msg::OKOnly;  // buttons + icon
    QString title;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the answer code.
    virtual int show(const MessageBoxRequest& request) = 0;
};

class WaitService {
public:
    virtual ~WaitService() = default;
    // Lets window events run for about `ms` milliseconds (0: pending ones
    // once). Without user input, clicks and keys stay queued for later.
    virtual void runEventsFor(int ms, bool userInput) = 0;
};

class RandomService {
public:
    virtual ~RandomService() = default;
    virtual void seedFromClock() = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

// The codes a failed open reports, as the shell's "open" gives them.
namespace ShellCode {
constexpr int FileNotFound = 2, NoProgram = 31;
}  // namespace ShellCode

class ShellService {
public:
    virtual ~ShellService() = default;
    // Hands a web or mail address, or a file, to the user's default program.
    virtual bool open(const QUrl& target) = 0;
    // Opens a local file in the user's program for its kind; false when no
    // opener could be started. An opener that starts and then gives up (no
    // viewer, the file gone) calls `failed` later with its ShellCode, while
    // `context` lives.
    virtual bool openFile(const QString& path, QObject* context, std::function<void(int code)> failed)
    {
        (void)context;
        (void)failed;
        return open(QUrl::fromLocalFile(path));
    }
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // The chosen file's path, or an empty text when cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& startFolder) = 0;
    // The chosen folder, or an empty text when cancelled.
    virtual QString pickFolder(QWidget* parent, const QString& title) = 0;
    // The chosen colour as red + 256 green + 65536 blue, or nothing when cancelled.
    virtual std::optional<int> pickColour(QWidget* parent, int initial) = 0;
};

struct DriveSpace {
    double totalBytes = 0;
    double freeBytes = 0;
    bool valid = false;
    // The unit in which files take space there.
    qint64 blockBytes = 4096;
};

class SystemService {
public:
    virtual ~SystemService() = default;
    // COMPUTERNAME, else the host name.
    virtual QString computerName() = 0;
    virtual QStringList fontFamilies() = 0;
    // The volume that holds `path`.
    virtual DriveSpace driveSpace(const QString& path) = 0;
};

// The lock file that keeps a second instance from working on the same
// program folder.
struct InstanceLockAttempt {
    enum Outcome { Taken, HeldByAnother, Failed };
    Outcome outcome = Failed;
    int error = 0;  // the system's errno of a failure
};

class InstanceLockService {
public:
    virtual ~InstanceLockService() = default;
    // Takes the lock at `path`, once per process (a reload that holds it
    // succeeds). A lock whose process no longer runs is taken over; only a
    // running one counts as held by another.
    virtual InstanceLockAttempt tryLock(const QString& path) = 0;
    virtual void release() = 0;
};

// The outcome of one file step; on a failure the system's error number and
// its own words for it, taken at once so that later calls cannot change them.
struct FileResult {
    bool ok = true;
    int code = 0;
    QString reason;
    explicit operator bool() const { return ok; }
    static FileResult failure(int errnoValue);
};

// The steps of writing whole files, replaceable so that tests can make any
// one of them fail.
class FileService {
public:
    virtual ~FileService() = default;
    // Creates the file anew (one already at that name is removed first),
    // writes the bytes and flushes them to the disk.
    virtual FileResult writeNew(const QString& path, const QByteArray& bytes) = 0;
    // Puts `from` in the place of `to` in one step, replacing it.
    virtual FileResult rename(const QString& from, const QString& to) = 0;
    virtual FileResult remove(const QString& path) = 0;
    // The same steps without waiting for the disk, for a batch that then
    // waits once with syncFileSystem(). Steps that wait anyway leave nothing
    // to wait for.
    virtual FileResult writeNewUnsynced(const QString& path, const QByteArray& bytes) { return writeNew(path, bytes); }
    virtual FileResult renameUnsynced(const QString& from, const QString& to) { return rename(from, to); }
    // Waits until what was written on the file system that holds `path` is on the disk.
    virtual FileResult syncFileSystem(const QString& /*path*/) { return {}; }
    // Renames a folder within one volume.
    virtual FileResult moveFolder(const QString& from, const QString& to) = 0;
    // Swaps two entries in one step; EINVAL where the file system has no
    // such step.
    virtual FileResult exchange(const QString& a, const QString& b) = 0;
    // The whole file into `bytes`.
    virtual FileResult readAll(const QString& path, QByteArray& bytes);
};

// A progress window for long work that the user may cancel.
class ProgressService {
public:
    virtual ~ProgressService() = default;
    virtual void begin(const QString& title, int total) = 0;
    // Shows `done` of the total and lets window events run; false once the
    // user has cancelled.
    virtual bool advance(int done, const QString& text) = 0;
    // A new stage of the same work: its own text and count from 0, and
    // whether the user can still cancel (after the point of no return the
    // cancel button goes).
    virtual void setPhase(const QString& text, int total, bool cancellable) = 0;
    virtual void end() = 0;
};

struct Services {
    std::unique_ptr<ClockService> clock;
    std::unique_ptr<MessageBoxService> messageBox;
    std::unique_ptr<WaitService> wait;
    std::unique_ptr<RandomService> random;
    std::unique_ptr<ShellService> shell;
    std::unique_ptr<DialogService> dialogs;
    std::unique_ptr<SystemService> system;
    std::unique_ptr<InstanceLockService> instanceLock;
    std::unique_ptr<FileService> files;
    // Empty until a test installs a double: the folder copy then uses its own
    // progress window.
    std::unique_ptr<ProgressService> progress;
};

// The services in force; the real ones unless a test replaced them.
Services& services();
// Puts the real implementations back.
void InstallRealServices();
// The real file steps, for a double that passes steps on.
std::unique_ptr<FileService> MakeRealFileService();
std::unique_ptr<ShellService> MakeRealShellService();

// The folder of the program: every data path starts here. It ends with "/".
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Today and now, through the clock seam.
QDateTime Now();

// The message box of the diary: text, buttons + icon, title.
int MsgBox(const QString& text, int style = Msg::OKOnly, const QString& title = {});
