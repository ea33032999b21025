#include "diary/EntryFileRepair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

#include "platform/Cp932.h"
#include "platform/FileCommit.h"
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

void repairFolder(const QDir& folder)
{
    RemoveLeftoverCommits(folder.path(), kEntryFile);
    QHash<QString, QDateTime> modified;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::System))
        if (kEntryFile.match(file.fileName()).hasMatch()) modified.insert(file.fileName(), file.lastModified());
    for (auto it = modified.cbegin(); it != modified.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".rtf"))) continue;
        const QString txt = it.key().chopped(4) + QStringLiteral(".txt");
        const auto copy = modified.constFind(txt);
        if (copy == modified.cend() || *copy < *it) rebuildPlainText(folder.filePath(it.key()), folder.filePath(txt));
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
