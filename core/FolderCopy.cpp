#include "core/FolderCopy.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "platform/Services.h"

namespace {

class ProgressWindow : public ProgressService {
public:
    void begin(const QString& title, int total) override
    {
        dialog_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("キャンセル"), 0, total,
                                                    QApplication::activeWindow());
        dialog_->setWindowTitle(title);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    bool advance(int done, const QString& text) override
    {
        dialog_->setLabelText(text);
        dialog_->setValue(done);
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }
    void end() override { dialog_.reset(); }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

ProgressService& progress()
{
    if (services().progress) return *services().progress;
    static ProgressWindow window;
    return window;
}

// The absolute path without "." and ".." and, as far as it exists, with its
// links resolved, so that two spellings of one folder compare equal.
QString resolved(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString missing;
    while (!QFileInfo::exists(p) && p != QLatin1String("/")) {
        missing = QLatin1Char('/') + QFileInfo(p).fileName() + missing;
        p = QFileInfo(p).absolutePath();
    }
    const QString real = QFileInfo(p).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? p : real) + missing);
}

bool sameOrInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

QString targetOf(const QString& source, const QString& destination)
{
    return resolved(destination) + QLatin1Char('/') + QFileInfo(QDir::cleanPath(source)).fileName();
}

void showFailure(const QString& place, const QString& cause)
{
    MsgBox(ComposeMessage({QStringLiteral("フォルダーのコピー中にエラーが発生しました。"), place, cause,
                           QStringLiteral("コピーを中止しました。")}),
           Msg::OKOnly | Msg::Critical);
}

bool confirmOverwrite(const QString& target)
{
    if (!QFileInfo(target).isDir()) return true;
    const int answer = MsgBox(ComposeMessage({QStringLiteral("コピー先に同じ名前のフォルダーがすでにあります。"),
                                              target, QStringLiteral("同じ名前のファイルは上書きされます。"),
                                              QStringLiteral("続けますか？")}),
                              Msg::YesNo | Msg::Question);
    return answer == Msg::Yes;
}

// Every file below the folder, hidden ones included, links not followed
// into other folders; the folders come too, so that empty ones are made.
QStringList entriesBelow(const QString& folder, QDir::Filters kind)
{
    QStringList out;
    QDirIterator it(folder, kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    out.sort();
    return out;
}

FolderCopyResult copyTree(const QString& source, const QString& target)
{
    const QDir from(source);
    for (const QString& folder : entriesBelow(source, QDir::Dirs))
        QDir().mkpath(target + QLatin1Char('/') + from.relativeFilePath(folder));
    const QStringList files = entriesBelow(source, QDir::Files);
    progress().begin(QStringLiteral("フォルダーのコピー"), int(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString relative = from.relativeFilePath(files[i]);
        RoutineError error;
        if (!CopyFileComplete(files[i], target + QLatin1Char('/') + relative, &error)) {
            progress().end();
            showFailure(files[i], FileErrorReason(error));
            return FolderCopyResult::Failed;
        }
        if (!progress().advance(int(i + 1), relative)) {
            progress().end();
            return FolderCopyResult::Cancelled;
        }
    }
    progress().end();
    return FolderCopyResult::Done;
}

}  // namespace

bool FolderCopyOverlaps(const QString& source, const QString& destination)
{
    const QString from = resolved(source);
    return sameOrInside(resolved(destination), from) || sameOrInside(from, targetOf(source, destination));
}

FolderCopyResult ShellCopyFolder(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isDir()) {
        showFailure(source, QStringLiteral("コピー元のフォルダーが見つかりません。"));
        return FolderCopyResult::Failed;
    }
    if (FolderCopyOverlaps(source, destination)) {
        MsgBox(ComposeMessage({QStringLiteral("コピー元：") + source, QStringLiteral("コピー先：") + destination,
                               QStringLiteral("コピー先がコピー元のフォルダーと重なっているため"),
                               QStringLiteral("コピーできません。処理を中止します。")}),
               Msg::OKOnly | Msg::Exclamation);
        return FolderCopyResult::Refused;
    }
    const QString target = targetOf(source, destination);
    if (!confirmOverwrite(target)) return FolderCopyResult::Cancelled;
    if (!QDir().mkpath(target)) {
        showFailure(target, QStringLiteral("コピー先のフォルダーを作成できません。"));
        return FolderCopyResult::Failed;
    }
    return copyTree(resolved(source), target);
}

FolderCopyResult CopyAppFolderTo(const QString& destination)
{
    return ShellCopyFolder(EnsureTrailingBackslash(ProgramFolder()), destination);
}
