// The record and list readers on any bytes: the same bytes stand as every
// record file and as a list file, and every record is read, including the
// numbers just outside the file; the check of the diary and photo record
// files looks at them too.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/ListFiles.h"
#include "core/RecordFileCheck.h"
#include "core/RecordFiles.h"
#include "platform/Services.h"

namespace {

const char* const kRecordFiles[] = {"日記.dat", "添付画像.dat", "付箋メモ.dat", "記念日データ.dat", "ユーザー設定.dat"};

template <class Record> void ReadEveryRecord(void (*open)(), const int& count)
{
    open();
    Record record;
    for (int n = 0; n <= count + 1; ++n) ReadRecord(n, record);
}

// The files are written again for every input: on a disk each rewrite
// waits for the disk (a file cut to nothing and written again is flushed
// when it closes), and a run reads a few inputs a second. In memory it reads
// thousands.
QString memoryFolder()
{
    const QString shared = QStringLiteral("/dev/shm");
    const QFileInfo info(shared);
    return info.isDir() && info.isWritable() ? shared : QDir::tempPath();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir folder(memoryFolder() + QStringLiteral("/towa-fuzz-XXXXXX"));
    if (!folder.isValid()) abort();
    SetProgramFolder(folder.path());
    QDir().mkpath(RecordFilePath(QString()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CloseAllSlots();
    for (const char* name : kRecordFiles) {
        QFile f(RecordFilePath(QString::fromUtf8(name)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) abort();
    }
    try {
        ReadEveryRecord<DiaryRecord>(OpenDiaryDb, gDiaryRecCount);
        ReadEveryRecord<PhotoRecord>(OpenPhotoDb, gPhotoRecCount);
        ReadEveryRecord<MemoRecord>(OpenMemoDb, gMemoRecCount);
        ReadEveryRecord<AnniversaryRecord>(OpenAnniversaryDb, gAnniversaryRecCount);
        ReadEveryRecord<UserSettingRecord>(OpenUserSettingsFile, gUserSettingRecCount);
    } catch (const FileRoutineError&) {
        // A refused read is an answer, not a fault.
    }
    CloseAllSlots();
    CheckRecordFiles(2024);
    ReadListFile(RecordFilePath(QString::fromUtf8(kRecordFiles[0])));
    return 0;
}
