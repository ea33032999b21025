/*
 * Finds and deletes files of the program's Photo/ store that no photo record uses.
 * SurveyPhotoStore lists the store, checks the record files and sorts each file into used, kept
 * because an import left it without a day, or unused, refusing with an outcome whenever it cannot
 * tell which files are used. A file is used when a record path resolves to the same device and
 * inode, or, for record paths that resolve to nothing, when its path below the store gives the
 * same StoredPhotoKey. CleanUpUnregisteredPhotos runs survey and deletion behind the Command20
 * button, whose caption shows progress; gCleanUpRunning turns away a second click.
 */
#include "maintenance/PhotoCleanUp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <sys/stat.h>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFileCheck.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "maintenance/Form3.h"
#include "maintenance/ImportLosses.h"
#include "maintenance/Maintenance.h"
#include "platform/Cp932.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"

namespace {

// The caption changes no faster than a person can read it.
constexpr qint64 kCaptionPaceMs = 200;

// A device and inode pair names a file whatever path reaches it, so a hard link or a symlink to a
// photo matches the record that names the photo.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Lets FileIdentity be a QSet key.
size_t qHash(const FileIdentity& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode);
}

// The file the system opens for the path, following links; none for
// anything that is not a file there.
std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st;
    // stat follows links; a failed call or anything but a regular file, such as a directory or a
    // dangling link, has no identity.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

QString photoStoreFolder()
{
    return EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("Photo/");
}

// What the photo records reach: the files they resolve to, and for the paths
// that resolve to nothing, the form in which they were stored.
struct RegisteredPhotos {
    QSet<FileIdentity> files;
    QSet<QByteArray> unresolved;
    int paths = 0;
};

QString registeredPhotoFolder()
{
    // Record paths resolve against gPhotoFolder when it is set, else against the store.
    return gPhotoFolder.isEmpty() ? photoStoreFolder() : EnsureTrailingBackslash(gPhotoFolder);
}

// paths counts every non-empty path, repeats included; a path that resolves to a file adds its
// identity, any other adds its key.
void addStoredPhoto(RegisteredPhotos& out, const QString& stored)
{
    if (stored.isEmpty()) return;
    ++out.paths;
    if (const auto id = identityOf(ResolveStoredPhotoPath(registeredPhotoFolder(), stored))) out.files.insert(*id);
    else out.unresolved.insert(StoredPhotoKey(stored));
}

RegisteredPhotos registeredPhotos(const RecordFileSnapshot& records)
{
    RegisteredPhotos out;
    // All four slots of every record are added.
    for (int n = 1; n <= records.count(kPhotoRecordLength); ++n) {
        PhotoRecord record;
        DecodeRecord(records.record(n, kPhotoRecordLength), record);
        for (int slot = 1; slot <= 4; ++slot) addStoredPhoto(out, record.FilePath[slot]);
    }
    return out;
}

// The photos an import left without a day, found as the records are.
RegisteredPhotos photosWithoutADay()
{
    RegisteredPhotos out;
    for (const QString& stored : PhotosWithoutADay()) addStoredPhoto(out, stored);
    return out;
}

// The identity is tried first; the key fallback strips the folder prefix, e.g. folder ".../Photo/"
// and file ".../Photo/a/b.jpg" give "a/b.jpg", and is skipped when no path was unresolved.
bool reaches(const RegisteredPhotos& photos, const QString& file, const QString& folder)
{
    const auto id = identityOf(file);
    return (id && photos.files.contains(*id)) ||
           (!photos.unresolved.isEmpty() && photos.unresolved.contains(StoredPhotoKey(file.mid(folder.size()))));
}

// Clearing unused means a refused survey never offers a file for deletion, whatever was found
// before the refusal.
PhotoStoreSurvey refused(PhotoStoreSurvey survey, PhotoStoreSurvey::Outcome outcome, const QString& detail)
{
    survey.outcome = outcome;
    survey.detail = detail;
    survey.unused.clear();
    return survey;
}

}  // namespace

// A file whose name does not come back unchanged from CP932 (a wave dash
// read back as a full-width tilde, a letter stored as "?") still meets its
// record, and so does one written in another Unicode normalisation.
QByteArray StoredPhotoKey(const QString& relative)
{
    // The stored path is turned into a local path, cleaned, composed into Unicode form C and then
    // encoded as CP932 bytes.
    return Cp932Encode(QDir::cleanPath(LocalPathFromStored(relative)).normalized(QString::NormalizationForm_C));
}

PhotoStoreSurvey SurveyPhotoStore(const std::function<void(int, int)>& progress)
{
    PhotoStoreSurvey survey;
    QString folder = photoStoreFolder();
    MakeFolderTree(folder);
    try {
        survey.files = FindFilesRecursive(folder, QStringLiteral("*.*"));
    } catch (const FileRoutineError& e) {
        return refused(survey, PhotoStoreSurvey::StoreUnreadable, e.path);
    }
    // An empty store is Ready with nothing unused before the record files are looked at, so a
    // missing record file does not matter then.
    if (survey.files.isEmpty()) return survey;

    const RecordFilesCheck check = CheckRecordFiles(gStartYear);
    const RecordFileSnapshot& records = check.photos;
    // Refusals are tried in order: no record file, unreadable, no bytes, then damaged records or
    // link faults.
    if (records.state == RecordFileSnapshot::Missing)
        return refused(survey, PhotoStoreSurvey::RecordFileMissing, records.path);
    if (records.state == RecordFileSnapshot::Unreadable)
        return refused(survey, PhotoStoreSurvey::RecordFileUnreadable, records.path + QStringLiteral("：") + records.error);
    if (records.bytes.isEmpty()) return refused(survey, PhotoStoreSurvey::RecordFileEmpty, records.path);
    // Records that cannot be read whole may hide used photos.
    if (check.photosDamaged() || !check.linkFaults.isEmpty()) {
        survey.faults = check.photoFaults + check.linkFaults;
        return refused(survey, PhotoStoreSurvey::RecordFileDamaged, records.path);
    }

    const RegisteredPhotos registered = registeredPhotos(records), withoutADay = photosWithoutADay();
    survey.registered = registered.paths;
    const int n = int(survey.files.size());
    int used = 0;
    // A file reached by the records counts as used even when the without-a-day list also names it.
    for (int j = 0; j < n; ++j) {
        if (progress) progress(j + 1, n);
        const QString& file = survey.files[j];
        if (reaches(registered, file, folder)) ++used;
        else if (reaches(withoutADay, file, folder)) survey.keptWithoutADay << file;
        else survey.unused << file;
    }
    // When not one file is reached, records and store may belong to different places, so nothing
    // is offered rather than the whole store.
    if (used == 0) return refused(survey, PhotoStoreSurvey::NoRecordReachesAFile, records.path);
    return survey;
}

namespace {

// The button's caption as progress: set when due, with one pass of events.
class CaptionProgress {
public:
    // A QPointer lets the button be destroyed during the run without the caption being written to
    // it.
    explicit CaptionProgress(QPushButton* button) : button_(button) {}
    void show(const QString& text, bool now)
    {
        const QDateTime at = Now();
        // The first call always shows, as shown_ starts invalid; later ones within kCaptionPaceMs
        // are dropped unless now is set. DoEvents runs once per shown caption, which is how a
        // click can arrive mid-run.
        if (!now && shown_.isValid() && shown_.msecsTo(at) < kCaptionPaceMs) return;
        shown_ = at;
        if (button_) button_->setText(text);
        DoEvents();
    }

private:
    QPointer<QPushButton> button_;
    QDateTime shown_;
};

QString refusalReason(PhotoStoreSurvey::Outcome outcome)
{
    // Ready gives an empty reason; showRefusal is reached only for the other outcomes.
    switch (outcome) {
    case PhotoStoreSurvey::StoreUnreadable: return QStringLiteral("写真フォルダーか、その中のフォルダーを読み込めません。");
    case PhotoStoreSurvey::RecordFileMissing: return QStringLiteral("写真の登録データが見つかりません。");
    case PhotoStoreSurvey::RecordFileUnreadable: return QStringLiteral("写真の登録データを読み込めませんでした。");
    case PhotoStoreSurvey::RecordFileEmpty: return QStringLiteral("写真の登録データが空です。");
    case PhotoStoreSurvey::RecordFileDamaged: return QStringLiteral("写真の登録データが壊れていて、全部を正しく読めません。");
    case PhotoStoreSurvey::NoRecordReachesAFile:
        return QStringLiteral("写真の登録データが、写真フォルダーのどの画像とも一致しませんでした。");
    case PhotoStoreSurvey::Ready: break;
    }
    return {};
}

void showRefusal(const PhotoStoreSurvey& s)
{
    QStringList lines = {refusalReason(s.outcome)};
    // The no-match case gets its own explanation; the others show the folder for StoreUnreadable
    // or the file otherwise, followed by any record faults.
    if (s.outcome == PhotoStoreSurvey::NoRecordReachesAFile)
        lines << QStringLiteral("登録データか写真フォルダーが別の場所のものと入れ替わっている可能性があります。")
              << QStringLiteral("念のため、画像は削除しません。");
    else
        lines << (s.outcome == PhotoStoreSurvey::StoreUnreadable ? QStringLiteral("フォルダー： ") : QStringLiteral("ファイル： "))
                     + s.detail
              << s.faults
              << QStringLiteral("使われている画像を確かめられないので、画像は１枚も削除していません。");
    lines << QStringLiteral("処理を中止します。");
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Exclamation);
}

bool isHiddenName(const QString& path)
{
    // Only the last path component is tested for a leading dot.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1Char('.'));
}

// A dangling link is an unused file too, and goes like one.
bool stillThere(const QString& file)
{
    return FileIsPresent(file) || QFileInfo(file).isSymLink();
}

struct Deletion {
    int done = 0;  // deleted, vanished or hidden: the files the run is finished with
    QStringList failed;
};

// Hidden and already vanished files count as done without a removal attempt and without a caption
// update.
Deletion deleteFiles(const QStringList& files, CaptionProgress& caption)
{
    Deletion d;
    const int m = int(files.size());
    for (int i = 0; i < m; ++i) {
        const QString& file = files[i];
        // Hidden files are left alone, as the plain lookup does not find them.
        if (isHiddenName(file) || !stillThere(file)) {
            ++d.done;
            continue;
        }
        // A failed remove counts as failed only when the file is still there afterwards; one gone
        // meanwhile counts as done.
        if (!QFile::remove(file) && stillThere(file)) {
            d.failed << file;
            continue;
        }
        ++d.done;
        // The last index forces the caption, so the final count always shows.
        caption.show(QStringLiteral("削除中です。　%1/%2").arg(d.done).arg(m), i == m - 1);
    }
    return d;
}

void reportDeletion(const Deletion& d)
{
    const QString done = QString::number(d.done) + QStringLiteral("件の　未登録の画像削除を完了しました。 ");
    if (d.failed.isEmpty()) {
        MsgBox(ComposeMessage({done}), Msg::OKOnly);
        return;
    }
    // With more than one failure only the first path is named, followed by " ほか".
    MsgBox(ComposeMessage({done,
                           QString::number(d.failed.size()) + QStringLiteral("件の画像は削除できませんでした。"),
                           d.failed.size() > 1 ? d.failed.first() + QStringLiteral(" ほか") : d.failed.first(),
                           QStringLiteral("ファイルの読み書きが許可されているか、ほかのアプリで使われていないかを確かめてください。")}),
           Msg::OKOnly | Msg::Exclamation);
}

// What is kept of the photos an import left without a day, and where.
QStringList keptLines(const QStringList& files)
{
    // No kept files add no lines to the messages.
    if (files.isEmpty()) return {};
    return {QStringLiteral("インポートで日付から外れた画像 %1件は、削除の対象にしていません。").arg(files.size()),
            files.size() > 1 ? files.first() + QStringLiteral(" ほか") : files.first(),
            QStringLiteral("一覧は DataCabinet/") + PhotosWithoutADayFileName() + QStringLiteral(" にあります。")};
}

bool gCleanUpRunning = false;

}  // namespace

bool PhotoCleanUpRunning()
{
    return gCleanUpRunning;
}

void CleanUpUnregisteredPhotos()
{
    // A click while the clean-up runs (its caption passes let events in) is ignored.
    const RunningFlag once(gCleanUpRunning);
    // entered() is false when a run is already going, and that click does nothing.
    if (!once.entered()) return;

    QPointer<QPushButton> button = form3().Command20;
    const QString caption = button->text();
    // The guard restores the caption on every return, refusals and cancels included.
    const auto restoreCaption = qScopeGuard([&] {
        if (button) button->setText(caption);
    });
    CaptionProgress progress(button);
    const PhotoStoreSurvey survey = SurveyPhotoStore([&](int j, int n) {
        // The first and last file force the caption, so the count starts and ends visibly.
        progress.show(QStringLiteral("照合中 %1/%2").arg(j).arg(n), j == 1 || j == n);
    });
    if (survey.outcome != PhotoStoreSurvey::Ready) return showRefusal(survey);

    const int m = int(survey.unused.size());
    const QStringList kept = keptLines(survey.keptWithoutADay);
    if (m == 0) {
        MsgBox(ComposeMessage(QStringList{QStringLiteral("日記データベースに未登録の画像はありません。"),
                                          QStringLiteral("システムは正常です。"), QStringLiteral("処理を終了します。")} +
                              kept),
               Msg::OKOnly | Msg::Information);
        return;
    }
    const int answer = MsgBox(ComposeMessage(QStringList{QStringLiteral("日記データベースに登録されていない画像が"),
                                                         QString::number(m) + QStringLiteral("件　ありました。"),
                                                         QStringLiteral("システムとしては不要なデータです。"),
                                                         QStringLiteral("この画像を削除するとディスクの空容量が増えます。")} +
                                             kept + QStringList{QStringLiteral("実行しますか？")}),
                              Msg::YesNo | Msg::Critical);
    // Any answer other than Yes cancels, and nothing is deleted.
    if (answer != Msg::Yes) {
        MsgBox(ComposeMessage({QStringLiteral("未登録の画像削除を　中止しました。 ")}), Msg::OKOnly);
        return;
    }
    reportDeletion(deleteFiles(survey.unused, progress));
}
