#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/AppWindows.h"
#include "core/MDIForm1.h"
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

RoutineError RoutineErrorFromErrno(int error, const QString& path)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT: {
        // A missing folder on the way is a path error, a missing last part a file error.
        const QString parent = QFileInfo(path).absolutePath();
        if (!path.isEmpty() && !QDir(parent).exists()) return {76, system};
        return {53, system};
    }
    case ENOTDIR: return {76, system};
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS: return {70, system};
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP: return {75, system};
    case ENODEV:
    case ENXIO: return {68, system};
    case ENOSPC: return {61, QStringLiteral("ディスクの空き容量が不足しています。")};
    case EIO: return {57, QStringLiteral("デバイス I/O エラーです。")};
    default: return {error + 1000, system};
    }
}

void ShowSubroutineError(const QString& place, const RoutineError& error)
{
    QString cause = error.description;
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
    default: break;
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
    mdiForm1().showHelpText(text);
}
