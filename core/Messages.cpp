#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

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

struct CommonCondition {
    int errnoValue;
    const char* reason;
};

const CommonCondition kCommonConditions[] = {
    {ENOSPC, "ディスクの空き容量が足りません。"},
    {EDQUOT, "ディスクの空き容量が足りません。"},
    {EACCES, "ファイルやフォルダーの読み書きが許可されていません。"},
    {EPERM, "ファイルやフォルダーの読み書きが許可されていません。"},
    {ENOENT, "ファイルまたはフォルダーが見つかりません。"},
    {EROFS, "読み取り専用の場所なので、書き込めません。"},
    {EIO, "ディスクの読み書き中にエラーが発生しました。"},
    {EEXIST, "同じ名前のファイルまたはフォルダーがすでにあります。"},
    {ENAMETOOLONG, "ファイル名またはパスが長すぎます。"},
};

const CommonCondition* commonCondition(int errnoValue)
{
    for (const CommonCondition& c : kCommonConditions)
        if (c.errnoValue == errnoValue) return &c;
    return nullptr;
}

// The common condition whose C library text the system's text holds.
int recognisedErrno(const QString& systemText)
{
    for (const CommonCondition& c : kCommonConditions)
        if (systemText.contains(SystemErrorText(c.errnoValue), Qt::CaseInsensitive)) return c.errnoValue;
    return 0;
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
    switch (error) {
    case ENOENT: {
        // A missing folder on the way is a path error, a missing last part a file error.
        const QString parent = QFileInfo(path).absolutePath();
        if (!path.isEmpty() && !QDir(parent).exists()) return {76, system, error};
        return {53, system, error};
    }
    case ENOTDIR: return {76, system, error};
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS: return {70, system, error};
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP: return {75, system, error};
    case ENODEV:
    case ENXIO: return {68, system, error};
    case ENOSPC: return {61, system, error};
    case EIO: return {57, system, error};
    default: return {error + 1000, system, error};
    }
}

QString FileErrorReason(const QString& systemText, int errnoValue)
{
    const QString text = systemText.trimmed();
    if (errnoValue == 0) errnoValue = recognisedErrno(text);
    if (errnoValue == 0 && isJapanese(text)) return text;
    const QString system = text.isEmpty() && errnoValue != 0 ? SystemErrorText(errnoValue) : text;
    if (const CommonCondition* common = commonCondition(errnoValue)) {
        const QString line = QString::fromUtf8(common->reason);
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

void ShowSubroutineError(const QString& place, const RoutineError& error)
{
    QString cause;
    QString remedy;
    switch (error.number) {
    case 53: cause = QStringLiteral("指定のファイルが見つかりません。"); break;
    case 68: cause = QStringLiteral("指定のドライブは存在しないようです。"); break;
    case 70:
        cause = QStringLiteral("ファイルが使われています。");
        remedy = QStringLiteral("ファイルを終了させて　再度プログラムを実行してください。");
        break;
    case 75:
        cause = QStringLiteral("パス名が無効です。");
        remedy = QStringLiteral("ファイルを開いている場合は閉じてから実行して下さい。");
        break;
    case 76: cause = QStringLiteral("指定のディレクトリは見当たりません。"); break;
    default: cause = FileErrorReason(error); break;
    }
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

void WaitSeconds(double seconds, WaitMode mode)
{
    if (!(seconds > 0)) return;
    const QDateTime start = Now();
    const qint64 total = std::llround(seconds * 1000);
    for (;;) {
        // Absolute time: a wait that starts just before midnight still ends on time.
        const qint64 elapsed = start.msecsTo(Now());
        if (elapsed >= total) return;
        services().wait->runEventsFor(static_cast<int>(total - elapsed), mode == WaitMode::AllEvents);
    }
}

void DoEvents(WaitMode mode)
{
    services().wait->runEventsFor(0, mode == WaitMode::AllEvents);
}

void ShowMouseHelp(const QString& text)
{
    TheFrame().showHelpText(text);
}
