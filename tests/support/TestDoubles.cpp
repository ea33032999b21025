/*
 * Implements the doubles: each queued double takes the front of its queue and falls back to a
 * fixed answer when it is empty, and FaultyFiles numbers every file step, fails it when a planned
 * fault comes due and otherwise hands it to the real file service. DiaryTest makes a temporary
 * program folder and each double, keeps a plain pointer to it for the test and moves ownership
 * into the services; TearDown checks for unused answers and puts the real services back. The
 * folder and file-size helpers change file-system or process state and restore it when they end.
 */
#include "tests/support/TestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

#include "core/AppWindows.h"
#include "core/SingleInstance.h"

// Every box is kept, answered or not; answers go in the order queued. With none left, the test
// fails with the box's title and text and the box is answered Msg::OK so that the code under test
// goes on.
int QueuedMessageBoxes::show(const MessageBoxRequest& request)
{
    shown_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.title.toStdString() << ": "
                      << request.text.toStdString();
        return Msg::OK;
    }
    const int code = answers_.front();
    answers_.pop_front();
    return code;
}

// Events run before the clock moves, so a timer handled in this pass sees the time before the
// wait. runEventsFor(250, false) adds 1 to inputHeldWaits, then 250 ms to the clock and to
// waitedMs; a wait of 0 or less moves neither.
void InstantWait::runEventsFor(int ms, bool userInput)
{
    if (!userInput) ++inputHeld_;
    if (onWait) onWait(userInput);
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (ms > 0) {
        clock_->advanceMs(ms);
        waited_ += ms;
    }
}

// An empty queue gives 0.5 and does not fail the test.
double QueuedRandom::next()
{
    if (values.empty()) return 0.5;
    const double v = values.front();
    values.pop_front();
    return v;
}

// The filter and start folder are recorded even when no file is queued; with none, a null string
// is returned.
QString ScriptedDialogs::openFile(QWidget*, const QString&, const QString& filter, const QString& start)
{
    lastFilters << filter;
    lastStartFolders << start;
    if (files.empty()) return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedDialogs::pickFolder(QWidget*, const QString& title)
{
    folderTitles << title;
    if (folders.empty()) return {};
    const QString f = folders.front();
    folders.pop_front();
    return f;
}

// The path is recorded and onMeasure runs before the answer is taken, so a callback that pushes
// onto spaces decides this very measurement.
DriveSpace FakeSystem::driveSpace(const QString& path)
{
    spacePaths << path;
    if (onMeasure) onMeasure(path);
    if (spaces.empty()) return space;
    const DriveSpace s = spaces.front();
    spaces.pop_front();
    return s;
}

// A queued nullopt and an empty queue both give nullopt.
std::optional<int> ScriptedDialogs::pickColour(QWidget*, int)
{
    if (colours.empty()) return std::nullopt;
    const auto c = colours.front();
    colours.pop_front();
    return c;
}

// The step gets the next number and is recorded before any check, so failed steps count too. A
// failStep plan comes first; a step it fails takes nothing from any failNext's passing. Then each
// fault planned for this kind loses one passing, and the one that goes from 0 to -1 fails the
// step; those below 0 are erased. failNext(Rename, EIO, 1): the first rename takes 1 to 0 and
// runs, the second fails with EIO. failStep plans stay, but no number comes twice.
std::optional<FileResult> FaultyFiles::fault(Kind kind, const QString& path)
{
    const size_t number = steps.size();
    steps.push_back({kind, path});
    for (const auto& [step, code] : planned_)
        if (step == number) return FileResult::failure(code);
    std::optional<FileResult> planned;
    for (KindFault& f : plannedKinds_)
        if (f.kind == kind && f.passing-- == 0 && !planned) planned = FileResult::failure(f.code);
    std::erase_if(plannedKinds_, [](const KindFault& f) { return f.passing < 0; });
    if (planned) return planned;
    // failWrites covers both kinds of write and nothing else, and only when no planned fault came
    // due.
    if ((kind == Kind::Write || kind == Kind::WriteUnsynced) && failWrites_ != 0) return FileResult::failure(failWrites_);
    return std::nullopt;
}

// A failed step never reaches the real service, so the disk stays as it was before it. A rename,
// move or exchange is recorded under its first path only.
FileResult FaultyFiles::writeNew(const QString& path, const QByteArray& bytes)
{
    if (auto f = fault(Kind::Write, path)) return *f;
    return real_->writeNew(path, bytes);
}

FileResult FaultyFiles::rename(const QString& from, const QString& to)
{
    if (auto f = fault(Kind::Rename, from)) return *f;
    return real_->rename(from, to);
}

FileResult FaultyFiles::remove(const QString& path)
{
    if (auto f = fault(Kind::Remove, path)) return *f;
    return real_->remove(path);
}

FileResult FaultyFiles::writeNewUnsynced(const QString& path, const QByteArray& bytes)
{
    if (auto f = fault(Kind::WriteUnsynced, path)) return *f;
    return real_->writeNewUnsynced(path, bytes);
}

FileResult FaultyFiles::renameUnsynced(const QString& from, const QString& to)
{
    if (auto f = fault(Kind::RenameUnsynced, from)) return *f;
    return real_->renameUnsynced(from, to);
}

FileResult FaultyFiles::syncFileSystem(const QString& path)
{
    if (auto f = fault(Kind::Sync, path)) return *f;
    return real_->syncFileSystem(path);
}

FileResult FaultyFiles::moveFolder(const QString& from, const QString& to)
{
    if (auto f = fault(Kind::MoveFolder, from)) return *f;
    return real_->moveFolder(from, to);
}

FileResult FaultyFiles::exchange(const QString& a, const QString& b)
{
    if (auto f = fault(Kind::Exchange, a)) return *f;
    return real_->exchange(a, b);
}

// Of two faults of a kind that come due at the same step, the one planned first fails it.
void FaultyFiles::failNext(Kind kind, int errnoValue, int passing)
{
    plannedKinds_.push_back({kind, passing, errnoValue});
}

// The number is counted from all steps taken: with 3 taken, failStep(2, ENOSPC) fails step 5, the
// third from now.
void FaultyFiles::failStep(int fromNow, int errnoValue)
{
    planned_.push_back({steps.size() + static_cast<size_t>(fromNow), errnoValue});
}

void DiaryTest::SetUp()
{
    // An ASSERT returns from SetUp here, before any double is installed.
    ASSERT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath(QStringLiteral("トワツヅリ/DataCabinet"));
    SetProgramFolder(root_.path() + QStringLiteral("/トワツヅリ"));
    // The files installed with the program are there, as in a real program folder.
    const QString installed = QStringLiteral(TOWA_TEST_DATA "/../../resources/program/DataCabinet/日本の記念日.csv");
    // Copied only when the file exists beside the test data; without it the test runs with an
    // empty DataCabinet.
    if (QFile::exists(installed)) QFile::copy(installed, ProgramFolder() + QStringLiteral("DataCabinet/日本の記念日.csv"));
    // Each double is made, a plain pointer to it kept for the test, and then moved into
    // services(), which owns it from then on.
    Services& s = services();
    auto c = std::make_unique<FakeClock>();
    clock = c.get();
    auto b = std::make_unique<QueuedMessageBoxes>();
    boxes = b.get();
    // The wait moves the same clock the services hold, so waits show in clock->now().
    auto w = std::make_unique<InstantWait>(clock);
    waits = w.get();
    auto r = std::make_unique<QueuedRandom>();
    random = r.get();
    auto sh = std::make_unique<RecordingShell>();
    shell = sh.get();
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs = d.get();
    auto sy = std::make_unique<FakeSystem>();
    system = sy.get();
    s.clock = std::move(c);
    s.messageBox = std::move(b);
    s.wait = std::move(w);
    s.random = std::move(r);
    s.shell = std::move(sh);
    s.dialogs = std::move(d);
    s.system = std::move(sy);
    auto pr = std::make_unique<RecordingProgress>();
    progress = pr.get();
    s.progress = std::move(pr);
    auto fi = std::make_unique<FaultyFiles>();
    files = fi.get();
    s.files = std::move(fi);
}

// Windows are destroyed before the real services come back, so requests made while they close
// still reach the doubles.
void DiaryTest::TearDown()
{
    EXPECT_EQ(boxes->pendingAnswers(), 0u) << "queued message-box answers were not used";
    DestroyAllWindows();
    ReleaseSingleInstanceLock();
    InstallRealServices();
}

QString DiaryTest::programFolder() const
{
    return ProgramFolder();
}

// Only the soft limit moves; a value above the hard limit makes setrlimit fail, which the EXPECT
// reports, and the limit stays as it was.
FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    before_ = limit.rlim_cur;
    // The signal that would end the process: the write's error is what counts.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// The limit is restored before the handler, so no write between the two can go past the limit
// while SIGXFSZ ends the process again.
FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = before_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler_);
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(TOWA_TEST_DATA "/") + relative;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Parent folders are made first. ASSERT_TRUE returns only from this function: the calling test
// goes on after a failed open.
void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

namespace {
// Creating a file judges by what happens, not by the permission bits, which do not stop root; the
// probe is removed again.
bool canCreateIn(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/.probe");
    QFile f(probe);
    const bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        f.close();
        QFile::remove(probe);
    }
    return ok;
}
}  // namespace

// When the permission bits already stop a create, the folder is read-only without chattr.
// Otherwise the immutable flag is tried, and it counts only when chattr succeeds and a create then
// fails.
ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder)
{
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!canCreateIn(folder_)) {
        active_ = true;
        return;
    }
    immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_}) == 0;
    active_ = immutable_ && !canCreateIn(folder_);
}

// The flag is cleared before the bits, as an immutable folder refuses a change of mode too. The
// bits end as owner read, write and execute, whatever they were before.
ReadOnlyFolder::~ReadOnlyFolder()
{
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_});
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
