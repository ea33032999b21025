#include "diary/EntryFileRepair.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <future>
#include <optional>
#include <vector>

#include "core/DataSwap.h"
#include "core/Form72.h"
#include "core/Messages.h"
#include "core/RunState.h"
#include "platform/Cp932.h"
#include "platform/FileCommit.h"
#include "platform/FileSystem.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "platform/Services.h"

namespace {

// A plain-text copy to write again from its rich text.
struct StaleCopy {
    QString rtf, txt;
};
using StaleCopies = std::vector<StaleCopy>;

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
void rebuildPlainTexts(const StaleCopies& stale, const QString& folder)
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

// "RT" and the year's digits, as the entry folders are named.
bool isYearFolderName(const QString& name)
{
    if (name.size() < 3 || !name.startsWith(QLatin1String("RT"))) return false;
    return std::all_of(name.begin() + 2, name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One entry file of a year folder, from its name "T<8 digits>.rtf" or
// ".txt", checked on the raw name: the folders hold thousands of them and
// are looked at on every start.
struct EntryFileTime {
    quint32 day = 0;
    bool rich = false;
    qint64 modifiedMs = 0;
    bool operator<(const EntryFileTime& o) const { return day != o.day ? day < o.day : rich < o.rich; }
};

std::optional<EntryFileTime> entryFileOf(QByteArrayView name, qint64 modifiedMs)
{
    if (modifiedMs < 0 || name.size() != 13 || name[0] != 'T' || name[9] != '.') return std::nullopt;
    quint32 day = 0;
    for (int i = 1; i <= 8; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        day = day * 10 + quint32(name[i] - '0');
    }
    if (name.endsWith(".rtf")) return EntryFileTime{day, true, modifiedMs};
    if (name.endsWith(".txt")) return EntryFileTime{day, false, modifiedMs};
    return std::nullopt;
}

QString entryFileName(quint32 day, const char* extension)
{
    return QStringLiteral("T%1.").arg(day, 8, 10, QLatin1Char('0')) + QLatin1String(extension);
}

// What a year folder needs: plain-text copies to write again, and the
// temporary files of saves cut off before their rename.
struct FolderRepairs {
    StaleCopies stale;
    QStringList leftovers;
};

// "<entry file name>.saving".
bool isEntryLeftover(QByteArrayView name)
{
    const QByteArrayView suffix(kCommitTemporarySuffix);
    constexpr qint64 anyTime = 0;
    return name.endsWith(suffix) && entryFileOf(name.chopped(suffix.size()), anyTime).has_value();
}

// Reads names and times only, so that it can run beside the start's other work.
void findRepairs(const QDir& folder, FolderRepairs& repairs)
{
    std::vector<EntryFileTime> files;
    ForEachFileTime(folder.path(), [&](const char* name, qint64 modifiedMs) {
        if (const auto file = entryFileOf(name, modifiedMs)) files.push_back(*file);
        else if (modifiedMs >= 0 && isEntryLeftover(name)) repairs.leftovers << folder.filePath(QFile::decodeName(name));
    });
    // A day's .txt sorts just before its .rtf.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].rich) continue;
        const bool copied = i > 0 && !files[i - 1].rich && files[i - 1].day == files[i].day;
        if (copied && files[i - 1].modifiedMs >= files[i].modifiedMs) continue;
        repairs.stale.push_back(
            {folder.filePath(entryFileName(files[i].day, "rtf")), folder.filePath(entryFileName(files[i].day, "txt"))});
    }
}

FolderRepairs findRepairs(const QString& database)
{
    const QDir folder(database);
    FolderRepairs repairs;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (isYearFolderName(name)) findRepairs(QDir(folder.filePath(name)), repairs);
    return repairs;
}

struct StartedSearch {
    QString database;
    std::future<FolderRepairs> answer;
};

StartedSearch& startedSearch()
{
    static RunStatePart<StartedSearch> search;
    return search.value;
}

QString databaseFolder() { return ProgramFolder() + QStringLiteral("Database"); }

// The started search's answer, taken once: a later repair (after an import)
// looks at the folders as they are then.
FolderRepairs repairsOf(const QString& database)
{
    StartedSearch& started = startedSearch();
    if (started.answer.valid()) {
        FolderRepairs found = started.answer.get();
        if (started.database == database) return found;
    }
    return findRepairs(database);
}

}  // namespace

void StartFindingEntryFolderRepairs()
{
    // An import cut short changes the folders before the repair looks.
    if (DataSwapCutShort()) return;
    StartedSearch& started = startedSearch();
    if (started.answer.valid()) return;
    started.database = databaseFolder();
    started.answer = std::async(std::launch::async, [database = started.database] { return findRepairs(database); });
}

void RepairEntryFolders()
{
    const QString database = databaseFolder();
    const FolderRepairs repairs = repairsOf(database);
    RemoveCommitLeftovers(repairs.leftovers);
    rebuildPlainTexts(repairs.stale, database);
    RemoveLeftoverCommits(database + QStringLiteral("/RT定型文"), QRegularExpression(QStringLiteral("^定型文\\.rtf$")));
}
