#include "diary/EntryFileRepair.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

#include "platform/Cp932.h"
#include "platform/FileCommit.h"
#include "platform/FileSystem.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "platform/Services.h"

namespace {

const QRegularExpression kYearFolder(QStringLiteral("^RT[0-9]+$"));
const QRegularExpression kEntryFile(QStringLiteral("^T[0-9]{8}\\.(rtf|txt)$"));

// Rebuilt as the editor writes it; an .rtf that cannot be read keeps its .txt.
void rebuildPlainText(const QString& rtfPath, const QString& txtPath)
{
    QFile f(rtfPath);
    if (!f.open(QIODevice::ReadOnly)) return;
    QTextDocument document;
    const RtfResult read = ReadRtf(f.readAll(), document);
    if (!read) return;
    // A failure leaves the old copy; the next start tries again.
    CommitFiles({{txtPath, Cp932Encode(CrLfText(document, read.unshownText))}});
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

void repairFolder(const QDir& folder)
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
            rebuildPlainText(folder.filePath(QString::fromLatin1(it.key())), folder.filePath(QString::fromLatin1(txt)));
    }
}

}  // namespace

void RepairEntryFolders()
{
    const QDir database(ProgramFolder() + QStringLiteral("Database"));
    for (const QString& name : database.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (kYearFolder.match(name).hasMatch()) repairFolder(QDir(database.filePath(name)));
    RemoveLeftoverCommits(database.filePath(QStringLiteral("RT定型文")),
                          QRegularExpression(QStringLiteral("^定型文\\.rtf$")));
}
