/*
 * Compares the program folder's data with a backup copy's before an import, so the user can be
 * told what the import would turn back; nothing is written while comparing. FindImportLosses
 * builds four lists independently: diary entry files newer than the backup's, days whose memo
 * differs, anniversaries the backup lacks as they are, and photos whose path no backup photo
 * record holds. The memo, anniversary and photo lists stay empty when the backup has no record
 * file of that kind. ImportLossQuestion turns the lists into question lines, and
 * PhotosWithoutADayAfterImport merges the photo list with the CSV lists already kept in both
 * folders.
 */
#include "maintenance/ImportLosses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include "core/DataSwap.h"
#include "core/FileRoutines.h"
#include "core/RecordFiles.h"
#include "core/RecordSnapshot.h"
#include "maintenance/PhotoCleanUp.h"
#include "platform/Cp932.h"
#include "platform/Services.h"

namespace {

// How many dates or names a line shows before "ほか".
constexpr int kShownExamples = 3;

QString cabinetFile(const QString& folder, const QString& name)
{
    // An empty result from DataFolderOf gives an empty path, which recordsOf and listRows read as
    // no data at all.
    const QString cabinet = DataFolderOf(folder, QStringLiteral("DataCabinet"));
    return cabinet.isEmpty() ? QString() : QDir(cabinet).filePath(name);
}

// The import puts the backup's record file in the place of the program
// folder's only where the backup holds one; else the program folder's stays.
bool backupReplaces(const QString& backup, const QString& name)
{
    // An empty path from cabinetFile is not a file, so a backup without a DataCabinet folder
    // replaces no record file.
    return QFileInfo(cabinetFile(backup, name)).isFile();
}

// Decodes records 1 .. count(length) of the snapshot in file order; an empty path returns an empty
// list without reading anything.
template <typename Record>
QList<Record> recordsOf(const QString& path, int length)
{
    QList<Record> out;
    if (path.isEmpty()) return out;
    const RecordFileSnapshot file = ReadRecordFileSnapshotAt(path);
    for (int n = 1; n <= file.count(length); ++n) {
        Record r;
        DecodeRecord(file.record(n, length), r);
        out << r;
    }
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An entry is newer where it differs and was written no earlier than the
// backup's: a tie in time cannot tell which is newer, so it counts.
bool entryIsNewer(const QString& live, const QString& backup)
{
    const QFileInfo l(live), b(backup);
    // A missing backup counterpart or an older live file ends the check here, so both files are
    // read in full only when the times allow a newer entry.
    if (!b.isFile() || l.lastModified() < b.lastModified()) return false;
    return bytesOf(live) != bytesOf(backup);
}

// Each T*.rtf below the live Database folder is dated by the eight characters after its leading T
// read as yyyyMMdd; a name that does not parse is skipped. The result is sorted and holds a date
// once per matching file.
QList<QDate> newerEntries(const QString& backup)
{
    QList<QDate> days;
    const QString live = DataFolderOf(ProgramFolder(), QStringLiteral("Database"));
    const QString older = DataFolderOf(backup, QStringLiteral("Database"));
    if (live.isEmpty() || older.isEmpty()) return days;
    const QDir liveDir(live);
    // Subfolders are searched too; each file's backup counterpart is looked up under the same path
    // relative to the Database folder.
    for (QDirIterator it(live, {QStringLiteral("T*.rtf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QDate day = QDate::fromString(it.fileName().mid(1, 8), QStringLiteral("yyyyMMdd"));
        if (day.isValid() && entryIsNewer(file, QDir(older).filePath(liveDir.relativeFilePath(file)))) days << day;
    }
    std::sort(days.begin(), days.end());
    return days;
}

// The memo each day shows: the last record of the day, emptied ones left out.
QMap<QDate, QString> memosOf(const QString& folder)
{
    QMap<QDate, QString> memos;
    // Records are read in file order, so a later record of a day overwrites an earlier one; a
    // blank text removes the day, e.g. records (d, "a") then (d, "") leave no memo for d.
    for (const MemoRecord& r : recordsOf<MemoRecord>(cabinetFile(folder, QStringLiteral("付箋メモ.dat")), kMemoRecordLength)) {
        const QDate day(r.Year, r.Month, r.Day);
        if (!day.isValid()) continue;
        const QString text = r.Text.trimmed();
        if (text.isEmpty()) memos.remove(day);
        else memos[day] = text;
    }
    return memos;
}

// Only when the backup holds a memo file does the import change memos, so only then are days
// compared.
QList<QDate> changedMemos(const QString& backup)
{
    if (!backupReplaces(backup, QStringLiteral("付箋メモ.dat"))) return {};
    const QMap<QDate, QString> live = memosOf(ProgramFolder()), older = memosOf(backup);
    QSet<QDate> days;
    // value() gives an empty string for a missing day and neither map holds empty texts, so a memo
    // present on one side only counts as changed; the two loops together catch both directions.
    for (auto it = live.cbegin(); it != live.cend(); ++it)
        if (older.value(it.key()) != it.value()) days.insert(it.key());
    for (auto it = older.cbegin(); it != older.cend(); ++it)
        if (live.value(it.key()) != it.value()) days.insert(it.key());
    // The set drops days found by both loops before the list is sorted.
    QList<QDate> out(days.begin(), days.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString anniversaryText(const AnniversaryRecord& r)
{
    // Year, month and day are zero-padded, e.g. year 123, month 4, day 5 gives "0123/04/05 "
    // followed by the trimmed name.
    return QStringLiteral("%1/%2/%3 ").arg(r.Year, 4, 10, QLatin1Char('0')).arg(r.Month, 2, 10, QLatin1Char('0')).arg(r.Day, 2, 10, QLatin1Char('0')) +
           r.Name.trimmed();
}

// Records are compared as their whole encoded bytes, so a change in any field makes a live record
// count; only live records missing from the backup are listed, blank names are left out, and a
// repeated live record is listed each time.
QStringList changedAnniversaries(const QString& backup)
{
    const QString name = QStringLiteral("記念日データ.dat");
    if (!backupReplaces(backup, name)) return {};
    QSet<QByteArray> older;
    for (const AnniversaryRecord& r : recordsOf<AnniversaryRecord>(cabinetFile(backup, name), kAnniversaryRecordLength))
        older.insert(EncodeRecord(r));
    QStringList out;
    for (const AnniversaryRecord& r : recordsOf<AnniversaryRecord>(cabinetFile(ProgramFolder(), name), kAnniversaryRecordLength))
        if (!r.Name.trimmed().isEmpty() && !older.contains(EncodeRecord(r))) out << anniversaryText(r);
    return out;
}

// The keys of all four path slots of every record; StoredPhotoKey makes differently spelled forms
// of one path compare equal.
QSet<QByteArray> storedPhotoKeys(const QString& folder)
{
    QSet<QByteArray> keys;
    for (const PhotoRecord& r : recordsOf<PhotoRecord>(cabinetFile(folder, QStringLiteral("添付画像.dat")), kPhotoRecordLength))
        for (int slot = 1; slot <= 4; ++slot)
            if (!r.FilePath[slot].isEmpty()) keys.insert(StoredPhotoKey(r.FilePath[slot]));
    return keys;
}

// Live photo paths whose key the backup's records lack, listed once per key and only when the file
// still exists under Photo/.
QList<ImportLosses::Photo> photosLosingTheirDay(const QString& backup)
{
    QList<ImportLosses::Photo> out;
    if (!backupReplaces(backup, QStringLiteral("添付画像.dat"))) return out;
    const QString store = EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("Photo/");
    const QSet<QByteArray> kept = storedPhotoKeys(backup);
    const QList<DiaryRecord> days =
        recordsOf<DiaryRecord>(cabinetFile(ProgramFolder(), QStringLiteral("日記.dat")), kDiaryRecordLength);
    QSet<QByteArray> seen;
    for (const PhotoRecord& r : recordsOf<PhotoRecord>(cabinetFile(ProgramFolder(), QStringLiteral("添付画像.dat")), kPhotoRecordLength)) {
        // DiaryRecNo counts diary records from 1; a number outside 1 .. the number of diary
        // records takes a default-constructed record for the day.
        const DiaryRecord day = r.DiaryRecNo >= 1 && r.DiaryRecNo <= days.size() ? days[r.DiaryRecNo - 1] : DiaryRecord{};
        for (int slot = 1; slot <= 4; ++slot) {
            const QString& stored = r.FilePath[slot];
            const QByteArray key = StoredPhotoKey(stored);
            // Empty slots, paths the backup keeps and keys already listed are skipped, in that
            // order.
            if (stored.isEmpty() || kept.contains(key) || seen.contains(key)) continue;
            if (!QFileInfo(ResolveStoredPhotoPath(store, stored)).isFile()) continue;
            seen.insert(key);
            out.append({stored, QDate(day.Year, day.Month, day.Day)});
        }
    }
    return out;
}

QString examples(const QStringList& items)
{
    // At most kShownExamples items are joined, e.g. five items show the first three followed by "
    // ほか", all in full-width parentheses.
    QString shown = items.mid(0, kShownExamples).join(QStringLiteral("、"));
    if (items.size() > kShownExamples) shown += QStringLiteral(" ほか");
    return QStringLiteral("（") + shown + QStringLiteral("）");
}

QString dateText(const QDate& day)
{
    // A photo whose record named no day shows as 日付なし.
    return day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("日付なし");
}

QStringList datesOf(const QList<QDate>& days)
{
    QStringList out;
    for (const QDate& d : days) out << dateText(d);
    return out;
}

ListRows listRows(const QString& path)
{
    // An empty path or a file ReadListFile cannot read gives no rows.
    return path.isEmpty() ? ListRows() : ReadListFile(path).value_or(ListRows());
}

}  // namespace

ImportLosses FindImportLosses(const QString& backup)
{
    ImportLosses out;
    out.newerEntries = newerEntries(backup);
    out.changedMemos = changedMemos(backup);
    out.changedAnniversaries = changedAnniversaries(backup);
    out.photosLosingTheirDay = photosLosingTheirDay(backup);
    return out;
}

QStringList ImportLossQuestion(const ImportLosses& losses)
{
    QStringList lines = {QStringLiteral("インポートすると、バックアップの後に変えた次のデータが"),
                         QStringLiteral("バックアップの時点の内容に戻ります。")};
    // A line is added only for a non-empty list, so the question names just the kinds of data that
    // would be turned back.
    if (!losses.newerEntries.isEmpty())
        lines << QStringLiteral("バックアップより新しい日記： %1日分").arg(losses.newerEntries.size()) +
                     examples(datesOf(losses.newerEntries));
    if (!losses.changedMemos.isEmpty())
        lines << QStringLiteral("内容の違う付箋メモ： %1日分").arg(losses.changedMemos.size()) + examples(datesOf(losses.changedMemos));
    if (!losses.changedAnniversaries.isEmpty())
        lines << QStringLiteral("バックアップにない記念日： %1件").arg(losses.changedAnniversaries.size()) +
                     examples(losses.changedAnniversaries);
    if (!losses.photosLosingTheirDay.isEmpty()) {
        QStringList days;
        for (const ImportLosses::Photo& p : losses.photosLosingTheirDay) days << dateText(p.day);
        // Several photos of one day show that day once, while the count stays the number of
        // photos; removeDuplicates keeps first occurrences in order.
        days.removeDuplicates();
        lines << QStringLiteral("日付から外れる画像： %1枚").arg(losses.photosLosingTheirDay.size()) + examples(days)
              << QStringLiteral("外れた画像のファイルは Photo/ に残し、未登録画像の削除でも削除しません。");
    }
    lines << QStringLiteral("それでもインポートしますか？");
    return lines;
}

QString PhotosWithoutADayFileName()
{
    return QStringLiteral("インポート前の画像.csv");
}

// Rows are taken live list first, then the backup's list, then the new losses; only the first row
// per StoredPhotoKey of the path stays, so a day already recorded wins over a newer one.
QByteArray PhotosWithoutADayAfterImport(const ImportLosses& losses, const QString& backup)
{
    ListRows rows = listRows(cabinetFile(ProgramFolder(), PhotosWithoutADayFileName()));
    rows << listRows(cabinetFile(backup, PhotosWithoutADayFileName()));
    for (const ImportLosses::Photo& p : losses.photosLosingTheirDay) rows << QStringList{p.stored, dateText(p.day)};
    QSet<QByteArray> seen;
    ListRows unique;
    for (const QStringList& row : rows)
        if (!row.isEmpty() && !row.front().isEmpty() && !seen.contains(StoredPhotoKey(row.front()))) {
            seen.insert(StoredPhotoKey(row.front()));
            unique << row;
        }
    // An empty merged list gives empty bytes rather than an encoded empty text.
    return unique.isEmpty() ? QByteArray() : Cp932Encode(FormatListText(unique));
}

QStringList PhotosWithoutADay()
{
    QStringList stored;
    for (const QStringList& row : listRows(cabinetFile(ProgramFolder(), PhotosWithoutADayFileName())))
        if (!row.isEmpty() && !row.front().isEmpty()) stored << row.front();
    return stored;
}
