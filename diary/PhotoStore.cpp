#include "diary/PhotoStore.h"

#include <QImageReader>
#include <QSet>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "diary/DayPhotos.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "platform/Cp932.h"
#include "platform/Services.h"

namespace {

constexpr int kPathFieldBytes = 128;
// "PT2024\" in front of the name and "_999" that numbering may add.
constexpr int kYearFolderBytes = 7;
constexpr int kNumberBytes = 4;

bool survivesRecordField(const QString& text)
{
    return Cp932Decode(Cp932Encode(text)) == text;
}

QString replaceUnstorableCharacters(const QString& name)
{
    QString out;
    // A name in decomposed form (as some systems write them) keeps its
    // letters: CP932 holds the composed ones.
    for (const char32_t code : name.normalized(QString::NormalizationForm_C).toUcs4()) {
        const QString c = QString::fromUcs4(&code, 1);
        // A control character would make the record unreadable as text.
        const bool control = code < 0x20 || code == 0x7F;
        // Nor could the file be copied to a USB stick, or opened on Windows.
        const bool refused = RefusedInPortableNames(c[0]);
        out += (control || refused || !survivesRecordField(c)) ? QStringLiteral("_") : c;
    }
    // The field is read back without its trailing blanks, and Windows drops
    // a trailing dot.
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('.'))) out.chop(1), out += QLatin1Char('_');
    return out;
}

// Cuts the part before the first "." until the name fits in `bytes`.
QString shortenToBytes(QString name, int bytes)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString base = dot < 0 ? name : name.left(dot);
    const QString rest = dot < 0 ? QString() : name.mid(dot);
    while (Cp932Encode(base + rest).size() > bytes) {
        if (base.size() <= 1) return {};
        base.chop(base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + rest;
}

void refuse(int& slot)
{
    slot = kPhotoRefused;
    form1().Label6->hide();
}

void refuseForMissingDiaryRecord(int& slot)
{
    MsgBox(ComposeMessage({QStringLiteral("設定されているデータベースに異常があります。"),
                           QStringLiteral("この日付には保存できません。"), QStringLiteral("処理を中止します。")}),
           Msg::OKOnly | Msg::Critical);
    refuse(slot);
}

QString yearFolderName(const QDate& day)
{
    return QStringLiteral("PT%1").arg(day.year(), 4, 10, QLatin1Char('0'));
}

void tellNoNameInStore(const QString& source, const QDate& day)
{
    MsgBox(ComposeMessage({source,
                           QStringLiteral("写真フォルダー %1 に、この写真を保存する名前を付けられません。").arg(yearFolderName(day)),
                           QStringLiteral("同じ名前の写真が多すぎるか、拡張子が長すぎます。"),
                           QStringLiteral("ファイル名を変えてから、もう一度読み込んでください。")}),
           Msg::OKOnly | Msg::Exclamation);
}

// The copy's path in the store, or empty, after saying why, when the copy
// cannot be given a name there.
QString storeDestination(const QString& source, const QDate& day)
{
    QString folder = gPhotoFolder + yearFolderName(day) + QLatin1Char('/');
    MakeFolderTree(folder);
    QString sourceFolder, sourceName;
    SplitFolderAndFile(source, sourceFolder, sourceName);
    const QString name = StorablePhotoName(sourceName);
    if (name.isEmpty()) {
        tellNoNameInStore(source, day);
        return {};
    }
    if (!NameTakenIgnoringCase(folder, name)) return folder + name;
    const QString numbered = NextNumberedFileName(folder, name);
    // A name without a dot has had the numbering's own message.
    if (numbered.isEmpty() && name.contains(QLatin1Char('.'))) tellNoNameInStore(source, day);
    return numbered;
}

// Photo record numbers past the end of the file that days of 日記.dat still
// link (their records lost from a cut-short file), but for one day's own.
QSet<int> linksPastTheEnd(int exceptDiaryRecNo)
{
    QSet<int> linked;
    DiaryRecord r;
    for (int n = 1; n <= gDiaryRecCount; ++n) {
        ReadRecord(n, r);
        if (n != exceptDiaryRecNo && r.PhotoRecNo > gPhotoRecCount) linked.insert(r.PhotoRecNo);
    }
    return linked;
}

// The number of a new photo record: the first after the file's records that
// no other day links, so that no two days come to share one record. The
// numbers passed over get blank records and the file stays whole records.
int newPhotoRecord(int diaryRecNo)
{
    const QSet<int> linked = linksPastTheEnd(diaryRecNo);
    int p = gPhotoRecCount + 1;
    for (; linked.contains(p); ++p) {
        PhotoRecord blank;
        blank.SelfRecNo = p;
        WriteRecord(p, blank);
    }
    return p;
}

void writeRecords(int slot, const QString& storedPath, const QDate& day)
{
    const int y = day.year(), m = day.month(), d = day.day();
    const int diaryRecNo = gDayIndex(y, m, d, DayKindDiaryRecord);
    int photoRecNo = gDayIndex(y, m, d, DayKindPhotoRecord);
    OpenDiaryDb();
    OpenPhotoDb();
    const bool inFile = photoRecNo >= 1 && photoRecNo <= gPhotoRecCount;
    if (inFile) ReadRecord(photoRecNo, gPhotoRec);
    // A link past the end of the file names no record, and a record whose
    // back link names another day holds that day's photos: the day gets a
    // new one.
    const bool othersRecord = inFile && gPhotoRec.DiaryRecNo != 0 && gPhotoRec.DiaryRecNo != diaryRecNo;
    if (!inFile || othersRecord) {
        photoRecNo = newPhotoRecord(diaryRecNo);
        gPhotoRec = PhotoRecord{};
    }
    gPhotoRec.FilePath[slot] = storedPath;
    gPhotoRec.SelfRecNo = photoRecNo;
    gPhotoRec.DiaryRecNo = diaryRecNo;
    WriteRecord(photoRecNo, gPhotoRec);
    ReadRecord(diaryRecNo, gDiaryRec);
    gDiaryRec.SelfRecNo = diaryRecNo;
    gDiaryRec.PhotoRecNo = photoRecNo;
    WriteRecord(diaryRecNo, gDiaryRec);
    gDayIndex.set({y, m, d, DayKindPhotoRecord}, photoRecNo);
    if (OpenEntryDate() == day) gPhotoRecNo = photoRecNo;
    CloseSlot(DiarySlot);
    CloseSlot(PhotoSlot);
}

void blinkSavedNotice()
{
    Form1& f = form1();
    QLabel* notice = f.コメント表示;
    notice->setText(QStringLiteral("指定の写真を保存しました。"));
    f.placeNotice(f.Frame13);  // over the photos it tells of
    for (int i = 0; i < 3; ++i) {
        notice->show();
        WaitSeconds(0.3, WaitMode::HoldUserInput);
        notice->hide();
        WaitSeconds(0.2, WaitMode::HoldUserInput);
    }
    f.placeNotice();
}

}  // namespace

bool PhotoFileNameAccepted(const QString& path)
{
    const QString t = ConvertToHalfWidthUpper(path);
    for (const char* kind : {".BMP", ".GIF", ".JPG", ".JPEG", ".WMF", "ICO"})
        if (t.contains(QLatin1String(kind))) return true;
    return false;
}

namespace {

// The size a picture of `stored` pixels is decoded at: no larger than it is.
QSize decodedSize(const QSize& stored, int height)
{
    QSize decoded = stored;
    if (height > 0 && decoded.height() > height) decoded = decoded.scaled(decoded.width(), height, Qt::KeepAspectRatio);
    if (std::max(decoded.width(), decoded.height()) > kLargestShownSide)
        decoded = decoded.scaled(kLargestShownSide, kLargestShownSide, Qt::KeepAspectRatio);
    return decoded.expandedTo(QSize(1, 1));
}

}  // namespace

QImage ReadPhotoPicture(const QString& path, bool* tooLarge, QSize* size, int height)
{
    if (tooLarge) *tooLarge = false;
    if (!FileIsPresent(path)) return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (size) *size = stored;
    if (stored.isValid() && decodedSize(stored, height) != stored) reader.setScaledSize(decodedSize(stored, height));
    QImage picture = reader.read();
    // A reader that must decode the whole picture first refuses it when its
    // pixels would pass the toolkit's memory bound.
    const double bound = double(QImageReader::allocationLimit()) * 1024 * 1024;
    if (picture.isNull() && tooLarge && stored.isValid() && double(stored.width()) * stored.height() * 4 > bound)
        *tooLarge = true;
    return picture;
}

QString StorablePhotoName(const QString& fileName)
{
    const QString name =
        shortenToBytes(replaceUnstorableCharacters(fileName), kPathFieldBytes - kYearFolderBytes - kNumberBytes);
    if (name.isEmpty() || !survivesRecordField(name)) return {};
    return name;
}

void SaveDayPhoto(int& slot, const QString& source, const QDate& day)
{
    if (slot < 1 || slot > 4 || !day.isValid()) return refuse(slot);
    if (gDayIndex(day.year(), day.month(), day.day(), DayKindDiaryRecord) == 0)
        return refuseForMissingDiaryRecord(slot);
    const QString destination = storeDestination(source, day);
    // A copy that did not arrive must not take the slot's record from the
    // photo it names now.
    if (destination.isEmpty() || !CopyFile(source, destination)) return refuse(slot);
    const QString stored = StoredPathFromLocal(QString(destination).remove(gPhotoFolder));
    try {
        writeRecords(slot, stored, day);
    } catch (const FileRoutineError& e) {
        CloseSlot(DiarySlot);
        CloseSlot(PhotoSlot);
        ShowSubroutineError(QStringLiteral("SaveDayPhoto"), e.error);
        return refuse(slot);
    }
    blinkSavedNotice();
}

void SaveDayPhoto(int& slot, const QString& source)
{
    SaveDayPhoto(slot, source, OpenEntryDate().value_or(QDate()));
}
