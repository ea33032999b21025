/*
 * Provides the real implementations behind the service interfaces: each Real class adapts one
 * interface to Qt or to POSIX calls, and all of them are held in one function-local Services
 * object. services() fills that object on first use, and InstallRealServices() replaces every
 * member except progress, which it leaves as it was. File steps call POSIX directly and turn each
 * errno into a FileResult at once through FileResult::failure. The program folder sits in its own
 * static string, is set lazily from the application's directory, and always ends with a slash.
 * Now() and MsgBox() are entry points that go through whatever services are in force.
 */
#include "platform/Services.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLockFile>
#include <QSysInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

class RealClock : public ClockService {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

class RealMessageBox : public MessageBoxService {
public:
    int show(const MessageBoxRequest& r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        // The icon lives in bits 0x70 of the style: Exclamation | YesNo is 52, which masks to 48
        // and gets the warning icon, while any value other than the four named ones gets no icon.
        switch (r.style & 0x70) {
        case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
        case Msg::Question: box.setIcon(QMessageBox::Question); break;
        case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Msg::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct Choice { QString caption; QMessageBox::ButtonRole role; int answer; };
        std::vector<Choice> choices;
        // The low four bits choose the buttons; every other value, OKOnly included, gives the
        // single OK button, so the button list is never empty and front() below is valid.
        switch (r.style & 0x0F) {
        case Msg::OKCancel:
            choices = {{"OK", QMessageBox::AcceptRole, Msg::OK},
                       {"キャンセル", QMessageBox::RejectRole, Msg::Cancel}};
            break;
        case Msg::YesNo:
            choices = {{"はい(&Y)", QMessageBox::YesRole, Msg::Yes},
                       {"いいえ(&N)", QMessageBox::NoRole, Msg::No}};
            break;
        case Msg::RetryCancel:
            choices = {{"再試行(&R)", QMessageBox::AcceptRole, Msg::Retry},
                       {"キャンセル", QMessageBox::RejectRole, Msg::Cancel}};
            break;
        default: choices = {{"OK", QMessageBox::AcceptRole, Msg::OK}}; break;
        }
        std::vector<QAbstractButton*> buttons;
        for (const auto& c : choices) buttons.push_back(box.addButton(c.caption, c.role));
        // DefaultButton2 takes effect only when there are two buttons; with the lone OK button it
        // is ignored instead of reaching for a second one.
        const bool second = (r.style & Msg::DefaultButton2) && buttons.size() > 1;
        box.setDefaultButton(static_cast<QPushButton*>(second ? buttons[1] : buttons.front()));
        box.exec();
        // Choices and buttons are filled in the same order, so the index of the clicked button
        // gives its answer.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return choices[i].answer;
        // Closed with Esc or the close box: the rejecting answer.
        return choices.size() > 1 ? choices.back().answer : Msg::OK;
    }
};

class RealWait : public WaitService {
public:
    void runEventsFor(int ms, bool userInput) override
    {
        const auto flags = userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
        // With no positive duration the pending events are processed once and no loop starts;
        // otherwise a local loop runs until the timer quits it.
        if (ms <= 0) {
            QCoreApplication::processEvents(flags);
            return;
        }
        QEventLoop loop;
        // The loop is the timer's context, so the quit goes to this loop only.
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(flags);
    }
};

class RealRandom : public RandomService {
public:
    void seedFromClock() override
    {
        generator_.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    }
    double next() override { return generator_.generateDouble(); }

private:
    // Seeded at construction the same way as seedFromClock(), from the epoch milliseconds cut to
    // 32 bits, so next() works even if seedFromClock() is never called.
    QRandomGenerator generator_{static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())};
};

class RealShell : public ShellService {
public:
    bool open(const QUrl& target) override { return QDesktopServices::openUrl(target); }
    // The opener is watched to its end, since it may start well and then find
    // no viewer. It has no parent: a viewer that it keeps in front must
    // outlive the diary rather than be stopped with it.
    bool openFile(const QString& path, QObject* context, std::function<void(int)> failed) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // Without xdg-open the file goes to QDesktopServices as a file URL, and `failed` is never
        // called.
        if (opener.isEmpty()) return open(QUrl::fromLocalFile(path));
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        // The process deletes itself when it finishes; because it is its own receiver here, this
        // happens even after `context` is gone, while the next connection reaches `failed` only
        // while `context` lives.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(process, &QProcess::finished, context,
                         [failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                             // Only a normal exit with code 0 is success; exit code 2 maps to
                             // FileNotFound, and a crash or any other code, such as 3, maps to
                             // NoProgram.
                             if (status == QProcess::NormalExit && exitCode == 0) return;
                             // xdg-open's 2: the file does not exist; the rest: nothing could show it.
                             failed(status == QProcess::NormalExit && exitCode == 2 ? ShellCode::FileNotFound
                                                                                   : ShellCode::NoProgram);
                         });
        process->start(opener, {path});
        // When the opener cannot be started, the process object is deleted here and false is
        // returned.
        if (process->waitForStarted()) return true;
        delete process;
        return false;
    }
};

class RealDialogs : public DialogService {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& startFolder) override
    {
        QFileDialog dialog(parent, title, startFolder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The pattern list is matched without regard to letter case.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        // A cancelled dialog or one with nothing selected yields an empty string; otherwise the
        // first selected path is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }
    QString pickFolder(QWidget* parent, const QString& title) override
    {
        return QFileDialog::getExistingDirectory(parent, title);
    }
    std::optional<int> pickColour(QWidget* parent, int initial) override
    {
        // The colour integer holds red in the low byte, green in the next and blue in the third:
        // 0x123456 gives red 0x56, green 0x34 and blue 0x12. The return below packs it the same
        // way, so an unchanged colour comes back as the same number, and bits above the third byte
        // are dropped.
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor c = QColorDialog::getColor(start, parent);
        if (!c.isValid()) return std::nullopt;
        return c.red() + 256 * c.green() + 65536 * c.blue();
    }
};

class RealSystem : public SystemService {
public:
    QString computerName() override
    {
        const QString name = qEnvironmentVariable("COMPUTERNAME");
        // An unset or empty COMPUTERNAME falls back to the host name.
        return name.isEmpty() ? QSysInfo::machineHostName() : name;
    }
    QStringList fontFamilies() override { return QFontDatabase::families(); }
    DriveSpace driveSpace(const QString& path) override
    {
        QStorageInfo info(path);
        // An invalid or unready volume gives the default DriveSpace: valid false and blockBytes
        // 4096.
        if (!info.isValid() || !info.isReady()) return {};
        // A reported block size of zero or less becomes 1.
        return {double(info.bytesTotal()), double(info.bytesAvailable()), true, std::max(info.blockSize(), 1)};
    }
};

// QLockFile tells only that it failed: the same creation and write, tried
// once more beside the lock, gives the system's reason (a full disk fails
// only at the write).
int lockFailureReason(const QString& lockPath)
{
    const QByteArray probe = QFile::encodeName(lockPath + QStringLiteral(".probe"));
    errno = 0;
    // The probe is created beside the lock, truncated and readable only by its owner, and is
    // removed again once the write has been tried.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed open that leaves errno at 0 reports EIO, so the reason is never 0.
    if (fd < 0) return errno ? errno : EIO;
    const QByteArray bytes(64, 'x');
    errno = 0;
    // A short write counts as a failure.
    const bool written = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    const int error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    // When the write succeeded or set no errno, the probe could not reproduce the failure and EIO
    // stands in; otherwise the write's errno is returned, for example ENOSPC on a full disk.
    return written || error == 0 ? EIO : error;
}

class RealInstanceLock : public InstanceLockService {
public:
    InstanceLockAttempt tryLock(const QString& path) override
    {
        // A lock this process already holds counts as taken without touching the file again,
        // whatever path is passed this time.
        if (lock_ && lock_->isLocked()) return {InstanceLockAttempt::Taken};
        lock_ = std::make_unique<QLockFile>(path);
        // Never stale by age: only a lock whose process no longer runs is taken over.
        lock_->setStaleLockTime(0);
        if (lock_->tryLock(0)) return {InstanceLockAttempt::Taken};
        // LockFailedError means another running process holds it; any other error is Failed with
        // the probe's reason. Both failing paths drop the QLockFile, so the next attempt starts
        // afresh.
        const bool held = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        if (held) return {InstanceLockAttempt::HeldByAnother};
        return {InstanceLockAttempt::Failed, lockFailureReason(path)};
    }
    void release() override { lock_.reset(); }

private:
    std::unique_ptr<QLockFile> lock_;
};

// POSIX calls, so that each failure keeps its own errno.
class RealFiles : public FileService {
public:
    FileResult writeNew(const QString& path, const QByteArray& bytes) override { return write(path, bytes, true); }
    FileResult writeNewUnsynced(const QString& path, const QByteArray& bytes) override
    {
        return write(path, bytes, false);
    }
    FileResult rename(const QString& from, const QString& to) override
    {
        FileResult r = renameUnsynced(from, to);
        // The folder is synced only after a successful rename, and its own failure is ignored, so
        // the result is the rename's alone.
        if (r) syncFolderOf(to);
        return r;
    }
    FileResult renameUnsynced(const QString& from, const QString& to) override
    {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return FileResult::failure(errno);
        return {};
    }
    FileResult syncFileSystem(const QString& path) override
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return FileResult::failure(errno);
        FileResult result;
        // syncfs flushes the whole file system that holds the path; the descriptor is closed
        // either way and close's result is not checked.
        if (::syncfs(fd) != 0) result = FileResult::failure(errno);
        ::close(fd);
        return result;
    }
    FileResult remove(const QString& path) override
    {
        if (::unlink(QFile::encodeName(path).constData()) != 0) return FileResult::failure(errno);
        return {};
    }
    // A plain rename, so it fails with EXDEV when the two paths lie on different volumes.
    FileResult moveFolder(const QString& from, const QString& to) override { return renameUnsynced(from, to); }
    FileResult exchange(const QString& a, const QString& b) override
    {
        if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                        RENAME_EXCHANGE) != 0)
            return FileResult::failure(errno == ENOSYS || errno == EOPNOTSUPP ? EINVAL : errno);
        return {};
    }

private:
    static FileResult write(const QString& path, const QByteArray& bytes, bool sync)
    {
        const QByteArray name = QFile::encodeName(path);
        // Removing the old name first, with a missing one not counted as an error, lets the O_EXCL
        // open succeed; a file that appears in between makes the open fail with EEXIST.
        if (::unlink(name.constData()) != 0 && errno != ENOENT) return FileResult::failure(errno);
        // A new name only: nothing placed there beforehand is written through.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return FileResult::failure(errno);
        FileResult result = writeAll(fd, bytes);
        // fsync runs only when every byte was written and syncing was asked for.
        if (result && sync && ::fsync(fd) != 0) result = FileResult::failure(errno);
        // A close error is kept only when nothing failed before it, so the first failure's errno
        // is the one reported.
        if (::close(fd) != 0 && result) result = FileResult::failure(errno);
        return result;
    }
    static FileResult writeAll(int fd, const QByteArray& bytes)
    {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
            if (n < 0) {
                // An interrupted write is tried again from the same position.
                if (errno == EINTR) continue;
                return FileResult::failure(errno);
            }
            // A write of zero bytes with bytes still left is reported as ENOSPC, so the loop
            // cannot spin.
            if (n == 0) return FileResult::failure(ENOSPC);
            data += n;
            left -= n;
        }
        return {};
    }
    // The rename reaches the disk before the next one, so that files put in
    // place one after another arrive in that order.
    static void syncFolderOf(const QString& path)
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened is skipped without a report, and the fsync result is
        // ignored as well.
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }
};

QString& programFolderStorage()
{
    static QString folder;
    return folder;
}

Services& storage()
{
    static Services s;
    return s;
}

}  // namespace

Services& services()
{
    Services& s = storage();
    // An empty clock is the sign that nothing is installed; a Services whose clock is null gets
    // every real service installed here, which replaces any doubles already in its other members.
    if (!s.clock) InstallRealServices();
    return s;
}

void InstallRealServices()
{
    Services& s = storage();
    s.clock = std::make_unique<RealClock>();
    s.messageBox = std::make_unique<RealMessageBox>();
    s.wait = std::make_unique<RealWait>();
    s.random = std::make_unique<RealRandom>();
    s.shell = MakeRealShellService();
    s.dialogs = std::make_unique<RealDialogs>();
    s.system = std::make_unique<RealSystem>();
    s.instanceLock = std::make_unique<RealInstanceLock>();
    s.files = MakeRealFileService();
}

std::unique_ptr<ShellService> MakeRealShellService()
{
    return std::make_unique<RealShell>();
}

std::unique_ptr<FileService> MakeRealFileService()
{
    return std::make_unique<RealFiles>();
}

FileResult FileResult::failure(int errnoValue)
{
    // The C library's words, in the user's language: the messages recognise
    // a condition by them (Qt keeps English words for some conditions).
    return {false, errnoValue, QString::fromLocal8Bit(std::strerror(errnoValue))};
}

QString ProgramFolder()
{
    QString& folder = programFolderStorage();
    // An empty folder means it is unset, so the first call takes the application's directory.
    if (folder.isEmpty()) SetProgramFolder(QCoreApplication::applicationDirPath());
    return folder;
}

void SetProgramFolder(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    // "/opt/diary" is stored as "/opt/diary/", and an empty string becomes "/", so the stored
    // folder is never empty once set.
    if (!f.endsWith('/')) f += '/';
    programFolderStorage() = f;
}

QDateTime Now()
{
    return services().clock->now();
}

int MsgBox(const QString& text, int style, const QString& title)
{
    // An empty title is replaced by the fixed default title.
    return services().messageBox->show({text, style, title.isEmpty() ? QStringLiteral("トワツヅリ") : title});
}
