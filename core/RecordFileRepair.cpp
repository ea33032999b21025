#include "core/RecordFileRepair.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFileCheck.h"
#include "core/RecordFiles.h"
#include "core/RunState.h"
#include "core/SharedState.h"
#include "platform/FileCommit.h"
#include "platform/Services.h"

namespace {

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A copy beside the damaged file, unless one with the same bytes is there
// already (a file that stays damaged is kept once, not at every start).
struct KeptCopy {
    QString path;
    bool isNew = false;
};

KeptCopy copyName(const RecordFileSnapshot& file)
{
    const QString name = fileNameOf(file.path) + QStringLiteral(".damaged-");
    const QStringList kept = QDir(FolderPartOf(file.path)).entryList({name + QLatin1Char('*')}, QDir::Files, QDir::Name);
    for (const QString& k : kept)
        if (ReadRecordFileSnapshot(k).bytes == file.bytes) return {FolderPartOf(file.path) + k, false};
    const QString stem = file.path + QStringLiteral(".damaged-") + gRunToday.toString(QStringLiteral("yyyyMMdd"));
    for (int i = 1;; ++i) {
        const QString candidate = i == 1 ? stem : stem + QStringLiteral("-%1").arg(i);
        if (!QFileInfo::exists(candidate)) return {candidate, true};
    }
}

QString failureLine(const CommitResult& result)
{
    return FileErrorReason(result.failure.reason, result.failure.code);
}

// ---- the other record files: told and kept, never rewritten ----

// A copy of the damaged file beside it; a missing or empty file has nothing
// to keep.
QStringList keptCopyLines(const RecordFileSnapshot& file)
{
    if (file.bytes.isEmpty()) return {};
    const KeptCopy copy = copyName(file);
    const CommitResult kept = copy.isNew ? CommitFiles({{copy.path, file.bytes}}) : CommitResult{};
    if (!kept) return {QStringLiteral("このファイルは書き換えていません。写しは作れませんでした。"), failureLine(kept)};
    return {QStringLiteral("このファイルは書き換えていません。同じ内容の写しを %1 として残してあります。")
                .arg(fileNameOf(copy.path))};
}

void tellDamagedFile(const QString& heading, const RecordFileSnapshot& file, const QStringList& faults,
                     const QStringList& consequences)
{
    QStringList lines{heading, QStringLiteral("ファイル： ") + file.path};
    lines << faults << keptCopyLines(file) << consequences;
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Exclamation);
}

void tellDamagedPhotoFile(const RecordFilesCheck& c)
{
    const QString heading = c.photos.state == RecordFileSnapshot::Missing
                                ? QStringLiteral("写真の登録データ（添付画像.dat）が見つかりません。")
                            : c.photos.bytes.isEmpty() ? QStringLiteral("写真の登録データ（添付画像.dat）が空になっています。")
                                                       : QStringLiteral("写真の登録データ（添付画像.dat）が傷んでいます。");
    QStringList consequences;
    if (c.photoRecordsDamaged) consequences << QStringLiteral("傷んだ記録の写真は表示されないことがあります。");
    if (c.photoLinksPastTheEnd > 0)
        consequences << QStringLiteral("日記.dat の写真のつながりは消さずに残してあります。添付画像.dat をバックアップから戻すと、その日の写真がまた表示されます。");
    consequences << QStringLiteral("未登録画像の削除は、このファイルが直るまで行いません。");
    tellDamagedFile(heading, c.photos, c.photoFaults, consequences);
}

// ---- the diary record file: laid out again with the links recovered ----

// The photos of a record lie in the year folder of the day they belong to.
bool photosOfYear(const PhotoRecord& p, int year)
{
    const QString folder = QStringLiteral("PT%1").arg(year, 4, 10, QLatin1Char('0'));
    bool any = false;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString path = LocalPathFromStored(p.FilePath[slot]);
        if (path.isEmpty()) continue;
        if (path.section(QLatin1Char('/'), 0, 0) != folder) return false;
        any = true;
    }
    return any;
}

// The photo record of each place of the new layout, and the photo records
// whose back link must follow their day to its new place.
struct Recovery {
    QHash<int, int> links;      // place -> photo record
    QHash<int, int> backLinks;  // photo record -> place
    int pastTheEnd = 0;         // links kept to records the photo file does not hold
};

// From the photo records' back links. Where two claim one place, the one
// the old file named there wins, else the newer.
void addBackLinkedDays(const RecordFilesCheck& c, int firstYear, QHash<int, int>& links)
{
    for (int p = 1; p <= c.photoRecordCount(); ++p) {
        const QByteArray bytes = c.photos.record(p, kPhotoRecordLength);
        if (!PhotoRecordPathsSound(bytes)) continue;
        PhotoRecord record;
        DecodeRecord(bytes, record);
        const int n = record.DiaryRecNo;
        if (n < 1 || n > kDiaryLayoutRecords || !photosOfYear(record, DiaryLayoutDay(firstYear, n).year)) continue;
        DiaryRecord old;
        DecodeRecord(c.diary.record(n, kDiaryRecordLength), old);
        if (!links.contains(n) || old.PhotoRecNo != links.value(n)) links.insert(n, p);
    }
}

// The place of a record's date in the layout; 0 outside it.
int layoutPlace(int firstYear, const DiaryRecord& r)
{
    if (r.Year < firstYear || r.Year > firstYear + 10 || r.Month < 1 || r.Month > 12 || r.Day < 1 || r.Day > 31)
        return 0;
    return (r.Year - firstYear) * 372 + (r.Month - 1) * 31 + r.Day;
}

// Days the old file holds at another place, as a period change cut off
// halfway leaves them: a record whose photo record points back at it and
// lies in its year's folder brings its link to the day's new place, and the
// photo record's back link follows. Only a sound photo file is written.
void addMovedDays(const RecordFilesCheck& c, int firstYear, Recovery& r)
{
    if (c.photosDamaged()) return;
    QSet<int> linked(r.links.cbegin(), r.links.cend());
    for (int m = 1; m <= c.diary.count(kDiaryRecordLength); ++m) {
        DiaryRecord old;
        DecodeRecord(c.diary.record(m, kDiaryRecordLength), old);
        const int n = layoutPlace(firstYear, old);
        const int p = old.PhotoRecNo;
        if (n == 0 || n == m || r.links.contains(n) || p < 1 || p > c.photoRecordCount() || linked.contains(p))
            continue;
        PhotoRecord record;
        DecodeRecord(c.photos.record(p, kPhotoRecordLength), record);
        if (record.DiaryRecNo != m || !photosOfYear(record, old.Year)) continue;
        r.links.insert(n, p);
        r.backLinks.insert(p, n);
        linked.insert(p);
    }
}

// A whole record's link to a record that the photo file lost (cut short,
// emptied, removed) stays as it was, so that the photo file brought back
// from a backup shows the day's photos again.
void addLinksPastTheEnd(const RecordFilesCheck& c, int firstYear, Recovery& r)
{
    for (int m = 1; m <= c.diary.count(kDiaryRecordLength); ++m) {
        DiaryRecord old;
        DecodeRecord(c.diary.record(m, kDiaryRecordLength), old);
        const int n = layoutPlace(firstYear, old);
        if (n == 0 || r.links.contains(n) || old.PhotoRecNo <= c.photoRecordCount() || !DiaryRecordIsWhole(old, m))
            continue;
        r.links.insert(n, old.PhotoRecNo);
        ++r.pastTheEnd;
    }
}

Recovery recoverLinks(const RecordFilesCheck& c, int firstYear)
{
    Recovery r;
    addBackLinkedDays(c, firstYear, r.links);
    addMovedDays(c, firstYear, r);
    addLinksPastTheEnd(c, firstYear, r);
    return r;
}

QByteArray withBackLinks(QByteArray photos, const QHash<int, int>& backLinks)
{
    for (auto it = backLinks.cbegin(); it != backLinks.cend(); ++it)
        qToLittleEndian<qint32>(it.value(), photos.data() + qsizetype(it.key() - 1) * kPhotoRecordLength +
                                                kPhotoDiaryRecNoOffset);
    return photos;
}

QByteArray diaryLayout(int firstYear, const QHash<int, int>& links)
{
    QByteArray bytes;
    bytes.reserve(kDiaryLayoutRecords * kDiaryRecordLength);
    for (int n = 1; n <= kDiaryLayoutRecords; ++n) {
        const LayoutDay d = DiaryLayoutDay(firstYear, n);
        bytes += EncodeRecord(DiaryRecord{d.year, d.month, d.day, n, links.value(n, 0)});
    }
    return bytes;
}

QString periodLine(int firstYear)
{
    return QStringLiteral("表示期間 %1/01/01 から %2/12/31 までの形に作り直しました。").arg(firstYear).arg(firstYear + 10);
}

void repairDiaryFile(const RecordFilesCheck& c, int firstYear, const Recovery& recovered)
{
    const bool damaged = c.diaryDamaged();
    QStringList lines{damaged ? QStringLiteral("日記.dat が傷んでいました。")
                              : QStringLiteral("日記.dat が見つからないか、空になっていました。"),
                      QStringLiteral("ファイル： ") + c.diary.path};
    lines << c.diaryFaults;
    QList<FileToCommit> files;
    const KeptCopy copy = damaged ? copyName(c.diary) : KeptCopy{};
    if (copy.isNew) files << FileToCommit{copy.path, c.diary.bytes};
    files << FileToCommit{c.diary.path, diaryLayout(firstYear, recovered.links)};
    if (!recovered.backLinks.isEmpty())
        files << FileToCommit{c.photos.path, withBackLinks(c.photos.bytes, recovered.backLinks)};
    CloseSlot(DiarySlot);
    CloseSlot(PhotoSlot);
    const CommitResult written = CommitFiles(files);
    if (!written) {
        lines << QStringLiteral("作り直そうとしましたが、書き込めませんでした。ファイルはそのままです。") << failureLine(written);
        MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Critical);
        return;
    }
    if (damaged) lines << QStringLiteral("元のファイルは %1 として同じフォルダーに残してあります。").arg(fileNameOf(copy.path));
    lines << periodLine(firstYear)
          << QStringLiteral("写真のある %1 日分は、添付画像.dat の記録から写真のつながりを戻しました。")
                 .arg(recovered.links.size());
    if (!recovered.backLinks.isEmpty())
        lines << QStringLiteral("そのうち %1 日分は、添付画像.dat の記録にも日の新しい位置を書き込みました。")
                     .arg(recovered.backLinks.size());
    if (recovered.pastTheEnd > 0)
        lines << QStringLiteral("そのうち %1 日分は、添付画像.dat にない記録を指すつながりをそのまま残しました。添付画像.dat を戻すと、写真がまた表示されます。")
                     .arg(recovered.pastTheEnd);
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Exclamation);
}

// The damage told in this run of the files that are never rewritten at
// start: a reload (after each settings save) finds the same damage and does
// not tell it again.
QSet<QString>& toldDamage()
{
    static RunStatePart<QSet<QString>> told;
    return told.value;
}

bool firstTellingThisRun(const RecordFileSnapshot& file, const QStringList& faults)
{
    const QString damage = file.path + QLatin1Char('\n') + faults.join(QLatin1Char('\n'));
    if (toldDamage().contains(damage)) return false;
    toldDamage().insert(damage);
    return true;
}

void tellDamagedDatedFile(const DatedRecordFileCheck& c, const QString& heading, const QString& consequence)
{
    if (c.damaged() && firstTellingThisRun(c.file, c.faults)) tellDamagedFile(heading, c.file, c.faults, {consequence});
}

}  // namespace

void ForgetToldRecordFileDamage()
{
    toldDamage().clear();
}

void CheckRecordFilesAtStart(int periodStartYear)
{
    tellDamagedDatedFile(CheckMemoFile(), QStringLiteral("付箋メモのデータ（付箋メモ.dat）が傷んでいます。"),
                         QStringLiteral("傷んだ記録のメモは表示されないことがあります。"));
    tellDamagedDatedFile(CheckAnniversaryFile(), QStringLiteral("家族の記念日のデータ（記念日データ.dat）が傷んでいます。"),
                         QStringLiteral("傷んだ記録の記念日は表示されないことがあります。"));
    const RecordFilesCheck c = CheckRecordFiles(periodStartYear);
    if (c.photosDamaged() && firstTellingThisRun(c.photos, c.photoFaults)) tellDamagedPhotoFile(c);
    if (c.diary.state == RecordFileSnapshot::Unreadable) return;  // the index build names it
    const bool lost = c.diary.bytes.isEmpty();
    if (!c.diaryDamaged() && !lost) return;
    const Recovery recovered = recoverLinks(c, periodStartYear);
    // An empty file with nothing to recover is the first start's to fill.
    if (lost && recovered.links.isEmpty()) return;
    repairDiaryFile(c, periodStartYear, recovered);
}
