#pragma once
// The five files of fixed-length records in DataCabinet/ and the numbered
// slots they are opened on. Integers are little-endian and signed; text
// fields are CP932, padded with spaces and cut at their width.
#include <QByteArray>
#include <QString>

#include "core/FileRoutines.h"
#include "core/RunState.h"
#include "platform/IndexedArray.h"

struct DiaryRecord {  // 日記.dat, 14 bytes
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int SelfRecNo = 0;
    int PhotoRecNo = 0;
};

struct PhotoRecord {  // 添付画像.dat, 520 bytes
    IndexedArray<QString, 1, 4> FilePath;  // relative to gPhotoFolder, "\" kept
    int SelfRecNo = 0;
    int DiaryRecNo = 0;
};

struct MemoRecord {  // 付箋メモ.dat, 108 bytes
    int Year = 0;
    int Month = 0;
    int Day = 0;
    QString Text;
};

struct AnniversaryRecord {  // 記念日データ.dat, 146 bytes
    QString Name;
    QString Kind;
    QString Note;
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct UserSettingRecord {  // ユーザー設定.dat, 40 bytes
    QString Value;
    QString DefaultValue;
};

// The slots of the record files. Slot 1 is shared with the short-lived list
// and text files, slot 4 with the web-page button file: whoever opens such a
// file there calls CloseSlot first, and the record file's next user opens it
// again through its opener.
enum RecordSlot { DiarySlot = 1, PhotoSlot = 2, MemoSlot = 3, AnniversarySlot = 4, UserSettingSlot = 7 };

inline constexpr int kDiaryRecordLength = 14;
inline constexpr int kPhotoRecordLength = 520;
inline constexpr int kMemoRecordLength = 108;
inline constexpr int kAnniversaryRecordLength = 146;
inline constexpr int kUserSettingRecordLength = 40;

struct RecordFileState {
    // Counts as the openers measured them (file length / record length);
    // writes leave them alone, the next open counts again.
    int DiaryRecCount = 0;
    int PhotoRecCount = 0;
    int MemoRecCount = 0;
    int AnniversaryRecCount = 0;
    int UserSettingRecCount = 0;

    // The record buffers and the record numbers not kept in SharedState.h.
    DiaryRecord DiaryRec;
    PhotoRecord PhotoRec;
    MemoRecord MemoRec;
    AnniversaryRecord AnniversaryRec;
    UserSettingRecord UserSettingRec;
    int AnniversaryRecNo = 0;
    int UserSettingRecNo = 0;
};
inline RunStatePart<RecordFileState> gRecordFileState;

inline int& gDiaryRecCount = gRecordFileState.value.DiaryRecCount;
inline int& gPhotoRecCount = gRecordFileState.value.PhotoRecCount;
inline int& gMemoRecCount = gRecordFileState.value.MemoRecCount;
inline int& gAnniversaryRecCount = gRecordFileState.value.AnniversaryRecCount;
inline int& gUserSettingRecCount = gRecordFileState.value.UserSettingRecCount;
inline DiaryRecord& gDiaryRec = gRecordFileState.value.DiaryRec;
inline PhotoRecord& gPhotoRec = gRecordFileState.value.PhotoRec;
inline MemoRecord& gMemoRec = gRecordFileState.value.MemoRec;
inline AnniversaryRecord& gAnniversaryRec = gRecordFileState.value.AnniversaryRec;
inline UserSettingRecord& gUserSettingRec = gRecordFileState.value.UserSettingRec;
inline int& gAnniversaryRecNo = gRecordFileState.value.AnniversaryRecNo;
inline int& gUserSettingRecNo = gRecordFileState.value.UserSettingRecNo;

// Each opener closes its slot, opens DataCabinet/<file> for reading and
// writing (created empty when missing, contents kept otherwise), sets its
// count and leaves the file open. Failures throw FileRoutineError.
void OpenDiaryDb();
void OpenPhotoDb();
void OpenMemoDb();
void OpenAnniversaryDb();  // also creates DataCabinet/ when it is missing
void OpenUserSettingsFile();

void CloseSlot(int slot);
void CloseAllSlots();
bool IsSlotOpen(int slot);
QString RecordFilePath(const QString& fileName);  // DataCabinet/<fileName>

// Record n of the slot's file. Reading a number outside 1..count gives an
// all-zero record. Writing n = count + 1 appends; a number below 1 or beyond
// count + 1, an unopened slot and every failed write throw FileRoutineError.
void ReadRecord(int n, DiaryRecord& record);
void ReadRecord(int n, PhotoRecord& record);
void ReadRecord(int n, MemoRecord& record);
void ReadRecord(int n, AnniversaryRecord& record);
void ReadRecord(int n, UserSettingRecord& record);
void WriteRecord(int n, const DiaryRecord& record);
void WriteRecord(int n, const PhotoRecord& record);
void WriteRecord(int n, const MemoRecord& record);
void WriteRecord(int n, const AnniversaryRecord& record);
void WriteRecord(int n, const UserSettingRecord& record);

// Raw access for changing one field without re-encoding the others.
QByteArray ReadRecordBytes(int slot, int n);
void WriteRecordBytes(int slot, int n, const QByteArray& bytes);
// The number of whole records the slot's file holds now.
int CurrentRecordCount(int slot);

// The byte layouts, for the files and for tests.
QByteArray EncodeRecord(const DiaryRecord& r);
QByteArray EncodeRecord(const PhotoRecord& r);
QByteArray EncodeRecord(const MemoRecord& r);
QByteArray EncodeRecord(const AnniversaryRecord& r);
QByteArray EncodeRecord(const UserSettingRecord& r);
void DecodeRecord(const QByteArray& bytes, DiaryRecord& r);
void DecodeRecord(const QByteArray& bytes, PhotoRecord& r);
void DecodeRecord(const QByteArray& bytes, MemoRecord& r);
void DecodeRecord(const QByteArray& bytes, AnniversaryRecord& r);
void DecodeRecord(const QByteArray& bytes, UserSettingRecord& r);

// A text field: CP932, cut at the width without splitting a double-byte
// character, filled with spaces. Reading cuts at the first NUL and trims.
QByteArray EncodeTextField(const QString& text, int width);
QString DecodeTextField(const char* data, int width);

inline constexpr int kPhotoDiaryRecNoOffset = 516;
