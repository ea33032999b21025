#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/AppWindows.h"
#include "platform/Services.h"

QString JoinMessageLines()
{
    QString result;
    for (int i = 1; i <= 20; ++i) {
        if (gMessageLines[i] == QLatin1String("*")) break;
        result += gMessageLines[i] + QStringLiteral("\r  \r");
    }
    return result;
}

QString ComposeMessage(std::initializer_list<QString> lines)
{
    return ComposeMessage(QStringList(lines));
}

QString ComposeMessage(const QStringList& lines)
{
    int i = 1;
    for (const QString& line : lines) {
        if (i > 20) break;
        gMessageLines[i++] = line;
    }
    if (i <= 20) gMessageLines[i] = QStringLiteral("*");
    return JoinMessageLines();
}

namespace {

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every condition the copies, the folder swap and the saves can meet: the
// program's code for it, the line the user reads, and whether the fixed text
// the error box keeps for that code describes it truly.
struct ErrorClass {
    int errnoValue;
    int number;
    const char* reason;
    bool numberTextFits = false;
};

const ErrorClass kErrorClasses[] = {
    {ENOSPC, 61, "ディスクの空き容量が足りません。"},
    {EDQUOT, 61, "ディスクの空き容量が足りません。"},
    {EFBIG, 61, "ファイルが大きすぎて、保存先に書き込めません。"},
    {EACCES, 70, "ファイルやフォルダーの読み書きが許可されていません。"},
    {EPERM, 70, "ファイルやフォルダーの読み書きが許可されていません。"},
    {EROFS, 70, "読み取り専用の場所なので、書き込めません。"},
    {EBUSY, 70, "ファイルまたはフォルダーがほかのプログラムに使われています。", true},
    {ETXTBSY, 70, "実行中のプログラムのファイルなので、書き換えられません。", true},
    {ENOENT, 53, "ファイルまたはフォルダーが見つかりません。", true},
    {ENOTDIR, 76, "パスの途中にフォルダーではなくファイルがあります。"},
    {EISDIR, 75, "ファイルではなく、フォルダーになっています。"},
    {EINVAL, 75, "ファイル名またはパスが正しくありません。", true},
    {EILSEQ, 75, "保存先では使えない文字がファイル名に含まれています。"},
    {ENAMETOOLONG, 75, "ファイル名またはパスが長すぎます。"},
    {ELOOP, 75, "シンボリックリンクが循環しているか、多すぎてたどれません。"},
    {EEXIST, 58, "同じ名前のファイルまたはフォルダーがすでにあります。"},
    {ENOTEMPTY, 75, "同じ名前のフォルダーがすでにあり、空ではありません。"},
    {EXDEV, 74, "別のドライブへは名前の変更で移せません。"},
    {EMLINK, 75, "ファイルのリンクの数が上限に達しています。"},
    {EIO, 57, "ディスクの読み書き中にエラーが発生しました。"},
    {EUCLEAN, 57, "ディスクのファイルシステムが壊れています。"},
    {ENODEV, 68, "ドライブが見つかりません。", true},
    {ENXIO, 68, "ドライブが見つかりません。", true},
    {ENOMEDIUM, 68, "ドライブにディスクが入っていません。", true},
    {ENOTCONN, 68, "ドライブまたはネットワークの場所との接続が切れています。"},
    {ECONNABORTED, 57, "ネットワークの場所との接続が途中で切れました。"},
    {ECONNRESET, 57, "ネットワークの場所との接続が途中で切れました。"},
    {ETIMEDOUT, 57, "ネットワークの場所から応答がありません。"},
    {EHOSTDOWN, 68, "ネットワークの場所に接続できません。"},
    {EHOSTUNREACH, 68, "ネットワークの場所に接続できません。"},
    {ENETDOWN, 68, "ネットワークの場所に接続できません。"},
    {ENETUNREACH, 68, "ネットワークの場所に接続できません。"},
    {ESTALE, 57, "ネットワークの場所のファイルが、開いている間に変更または削除されました。"},
    {EMFILE, 67, "同時に開いているファイルが多すぎます。"},
    {ENFILE, 67, "同時に開いているファイルが多すぎます。"},
    {ENOMEM, 7, "メモリが足りません。"},
    {EOVERFLOW, 75, "ファイルが大きすぎて扱えません。"},
    {EOPNOTSUPP, 75, "保存先のファイルシステムでは、この操作ができません。"},
    {ENOSYS, 75, "保存先のファイルシステムでは、この操作ができません。"},
    {ENOLCK, 70, "ファイルをロックできません。"},
    {EAGAIN, 70, "ファイルが一時的に使えない状態です。"},
    {EBADF, 52, "ファイルを正しく開けませんでした。"},
    {EINTR, 57, "読み書きが途中で中断されました。"},
    {ECANCELED, 57, "読み書きが途中で中断されました。"},
};

const ErrorClass* errorClass(int errnoValue)
{
    for (const ErrorClass& c : kErrorClasses)
        if (c.errnoValue == errnoValue) return &c;
    return nullptr;
}

// The condition whose C library text the system's text holds; the longest
// such text wins ("No such device" is part of "No such device or address").
int recognisedErrno(const QString& systemText)
{
    int found = 0;
    qsizetype longest = 0;
    for (const ErrorClass& c : kErrorClasses) {
        const QString known = SystemErrorText(c.errnoValue);
        if (known.size() > longest && systemText.contains(known, Qt::CaseInsensitive)) {
            found = c.errnoValue;
            longest = known.size();
        }
    }
    return found;
}

bool isJapanese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3000) return true;
    return false;
}

}  // namespace

RoutineError RoutineErrorFromErrno(int error, const QString& path)
{
    const QString system = SystemErrorText(error);
    if (error == ENOENT) {
        // A missing folder on the way is a path error, a missing last part a file error.
        const QString parent = QFileInfo(path).absolutePath();
        const bool folderMissing = !path.isEmpty() && !QDir(parent).exists();
        return {folderMissing ? 76 : 53, system, error, path};
    }
    const ErrorClass* known = errorClass(error);
    return {known ? known->number : error + 1000, system, error, path};
}

QString FileErrorReason(const QString& systemText, int errnoValue)
{
    const QString text = systemText.trimmed();
    if (errnoValue == 0) errnoValue = recognisedErrno(text);
    if (errnoValue == 0 && isJapanese(text)) return text;
    const QString system = text.isEmpty() && errnoValue != 0 ? SystemErrorText(errnoValue) : text;
    if (const ErrorClass* known = errorClass(errnoValue)) {
        const QString line = QString::fromUtf8(known->reason);
        // The system's own text for the condition says no more than our line.
        if (system.compare(SystemErrorText(errnoValue), Qt::CaseInsensitive) == 0) return line;
        return line + QLatin1Char('\r') + system;
    }
    if (system.isEmpty()) return QStringLiteral("原因のわからないエラーです。");
    return QStringLiteral("システムから次のエラーが報告されました。") + QLatin1Char('\r') + system;
}

QString FileErrorReason(const RoutineError& error)
{
    return FileErrorReason(error.description, error.systemError);
}

QString SaveAgainAdvice()
{
    return QStringLiteral("入力した内容は画面に残っています。ディスクの空き容量や保存先を確かめてから、もう一度保存してください。");
}

namespace {

// The box's own texts for the codes that have them; empty for the others.
std::pair<QString, QString> numberCauseAndRemedy(int number)
{
    switch (number) {
    case 53: return {QStringLiteral("指定のファイルが見つかりません。"), {}};
    case 68: return {QStringLiteral("指定のドライブは存在しないようです。"), {}};
    case 70:
        return {QStringLiteral("ファイルが使われています。"),
                QStringLiteral("ファイルを終了させて　再度プログラムを実行してください。")};
    case 75:
        return {QStringLiteral("パス名が無効です。"),
                QStringLiteral("ファイルを開いている場合は閉じてから実行して下さい。")};
    case 76: return {QStringLiteral("指定のディレクトリは見当たりません。"), {}};
    default: return {};
    }
}

// A code set without the system's condition is all there is to go by.
bool numberTextFits(const RoutineError& error)
{
    if (error.systemError == 0) return error.description.isEmpty() || isJapanese(error.description);
    const ErrorClass* known = errorClass(error.systemError);
    return known && known->numberTextFits;
}

}  // namespace

void ShowSubroutineError(const QString& place, const RoutineError& error)
{
    auto [cause, remedy] = numberCauseAndRemedy(error.number);
    if (cause.isEmpty() || !numberTextFits(error)) {
        cause = FileErrorReason(error);
        remedy.clear();
    }
    if (!error.path.isEmpty()) cause += QLatin1Char('\r') + error.path;
    const QString text = ComposeMessage({
        QStringLiteral("===== Subroutine　Error ===="),
        QStringLiteral("エラーの場所： ") + place,
        QStringLiteral("　エラー番号： ") + QString::number(error.number),
        QStringLiteral("　エラー内容： ") + cause,
        QStringLiteral("　エラー処置： ") + remedy,
        QStringLiteral("操作で復旧出来ない場合は プログラムの再起動をお願いします。"),
        QString(),
    });
    MsgBox(text, Msg::OKOnly | Msg::Information, QStringLiteral("エラー発生表示"));
}

namespace {

// How many holds are open: a depth, not run state, always back at 0 when
// no routine runs.
int gInputHolds = 0;

// A wait that holds input back holds it for every wait nested in it too.
void runEvents(int ms, WaitMode mode)
{
    std::optional<UserInputHold> hold;
    if (mode == WaitMode::HoldUserInput) hold.emplace();
    services().wait->runEventsFor(ms, !UserInputHeld());
}

}  // namespace

UserInputHold::UserInputHold() { ++gInputHolds; }
UserInputHold::~UserInputHold() { --gInputHolds; }
bool UserInputHeld() { return gInputHolds > 0; }

void WaitSeconds(double seconds, WaitMode mode)
{
    if (!(seconds > 0)) return;
    const QDateTime start = Now();
    const qint64 total = std::llround(seconds * 1000);
    for (;;) {
        // Absolute time: a wait that starts just before midnight still ends on time.
        const qint64 elapsed = start.msecsTo(Now());
        if (elapsed >= total) return;
        runEvents(static_cast<int>(total - elapsed), mode);
    }
}

void DoEvents(WaitMode mode) { runEvents(0, mode); }

void ShowMouseHelp(const QString& text)
{
    TheFrame().showHelpText(text);
}
