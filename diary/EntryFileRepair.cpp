#include "diary/EntryFileRepair.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <optional>
#include <vector>

#include "core/Form72.h"
#include "core/Messages.h"
#include "platform/Cp932.h"
#include "platform/FileCommit.h"
#include "platform/FileSystem.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "platform/Services.h"

namespace {

const QRegularExpression kYearFolder(QStringLiteral("^RT[0-9]+$"));
const QRegularExpression kEntryFile(QStringLiteral("^T[0-9]{8}\\.(rtf|txt)$"));

// A plain-text copy to write again from its rich text.
struct StaleCopy {
    QString rtf, txt;
};

// As the editor writes it; nothing for an .rtf that cannot be read, whose
// .txt stays.
std::optional<QByteArray> plainTextOf(const QString& rtfPath)
{
    QFile f(rtfPath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QTextDocument document;
    const RtfResult read = ReadRtf(f.readAll(), document);
    if (!read) return std::nullopt;
    return Cp932Encode(CrLfText(document, read.unshownText));
}

constexpr int kProgressStep = 100;

const QString kMakingNotice = QStringLiteral("日記の一覧と検索に使うファイルを作り直しています。%1/%2");
const QString kPlacingNotice = QStringLiteral("作り直したファイルを保存しています。%1/%2");

void showProgress(const QString& notice, int done, int total)
{
    QLabel* box = form72().コメント表示;
    box->setText(notice.arg(done).arg(total));
    box->show();
    // Painted, while clicks wait for the start to finish.
    DoEvents(WaitMode::HoldUserInput);
}

// Many stale copies (a restore that did not keep file times) are written
// with one wait for the disk; a failure leaves the old copy, and the next
// start tries again.
void rebuildPlainTexts(const std::vector<StaleCopy>& stale, const QString& folder)
{
    if (stale.empty()) return;
    const int total = static_cast<int>(stale.size());
    const bool notice = total >= kProgressStep;
    FileBatch batch(folder);
    for (int i = 0; i < total; ++i) {
        if (notice && i % kProgressStep == 0) showProgress(kMakingNotice, i, total);
        if (const std::optional<QByteArray> text = plainTextOf(stale[i].rtf)) batch.add(stale[i].txt, *text);
    }
    if (notice) showProgress(kMakingNotice, total, total);
    // Putting a file in place over an old one can take as long as making it.
    batch.finish([&](int placed, int written) {
        if (notice && (placed % kProgressStep == 0 || placed == written)) showProgress(kPlacingNotice, placed, written);
    });
    if (notice) form72().コメント表示->hide();
}

// "T<8 digits>.rtf" or ".txt", checked on the raw name: the folders hold
// thousands of them and are looked at on every start.
bool isEntryFileName(QByteArrayView name)
{
    if (name.size() != 13 || name[0] != 'T' || name[9] != '.') return false;
    for (int i = 1; i <= 8; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return name.endsWith(".rtf") || name.endsWith(".txt");
}

void repairFolder(const QDir& folder, std::vector<StaleCopy>& stale)
{
    RemoveLeftoverCommits(folder.path(), kEntryFile);
    QHash<QByteArray, qint64> modified;
    ForEachFileTime(folder.path(), [&](const char* name, qint64 modifiedMs) {
        if (modifiedMs >= 0 && isEntryFileName(name)) modified.insert(QByteArray(name), modifiedMs);
    });
    for (auto it = modified.cbegin(); it != modified.cend(); ++it) {
        if (!it.key().endsWith(".rtf")) continue;
        const QByteArray txt = it.key().chopped(4) + ".txt";
        const auto copy = modified.constFind(txt);
        if (copy == modified.cend() || *copy < *it)
            stale.push_back({folder.filePath(QString::fromLatin1(it.key())), folder.filePath(QString::fromLatin1(txt))});
    }
}

}  // namespace

void RepairEntryFolders()
{
    const QDir database(ProgramFolder() + QStringLiteral("Database"));
    std::vector<StaleCopy> stale;
    for (const QString& name : database.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (kYearFolder.match(name).hasMatch()) repairFolder(QDir(database.filePath(name)), stale);
    rebuildPlainTexts(stale, database.path());
    RemoveLeftoverCommits(database.filePath(QStringLiteral("RT定型文")),
                          QRegularExpression(QStringLiteral("^定型文\\.rtf$")));
}
