/*
 * Opens the user manual PDF from the DataCabinet folder with the platform shell, telling the user
 * when neither copy is present or when opening fails.
 */
#include <QUrl>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "maintenance/Form3.h"
#include "maintenance/HubSupport.h"
#include "platform/Services.h"

namespace {

void tellNotOpened(const QString& manual, int code)
{
    MsgBox(manual + QStringLiteral(" にアクセスができませんでした。   Res=") + QString::number(code), Msg::OKOnly);
}

}  // namespace

QString ManualFileName(int which)
{
    // Only 1 gives the first name; any other number gives the _J name.
    return which == 1 ? QStringLiteral("【取扱説明書】ミナトリ、トワツヅリ.pdf")
                      : QStringLiteral("【取扱説明書】ミナトリ、トワツヅリ_J.pdf");
}

QString ManualToOpen()
{
    // Copy 1 is tried before copy 2; the first present one is used, and none gives an empty path.
    for (int which : {1, 2}) {
        const QString path = DataCabinetFile(ManualFileName(which));
        if (FileIsPresent(path)) return path;
    }
    return {};
}

void Form3::Command13_Click()
{
    const QString manual = ManualToOpen();
    if (manual.isEmpty()) {
        // The message names only copy 1's path, although both copies were looked for.
        gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("選択されたファイルにアクセス出来ません。"),
                                            DataCabinetFile(ManualFileName(1)) +
                                                QStringLiteral("\r が存在しません。"),
                                            QStringLiteral("お手数ですがファイル場所を確認して下さい。"),
                                            QStringLiteral("処理を中止します")}),
                            Msg::OKOnly | Msg::Exclamation);
        return;
    }
    // A failure the shell reports later reaches tellNotOpened through the callback with its code;
    // a false return means no program took the file, reported as NoProgram.
    const bool opened =
        services().shell->openFile(manual, this, [manual](int code) { tellNotOpened(manual, code); });
    DoEvents();
    if (!opened) tellNotOpened(manual, ShellCode::NoProgram);
}

