#include "bench/BenchData.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "platform/Services.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Day {
    int year, month, day, n;
};

template <class Visit>
void forEachSlot(int startYear, Visit visit)
{
    int n = 0;
    for (int y = startYear; y <= startYear + 10; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) visit(Day{y, m, d, ++n});
}

}  // namespace

void GenerateProgramFolder(const QString& folder, int startYear)
{
    SetProgramFolder(folder);
    QByteArray diary, photos, memos;
    int realDay = 0, photoCount = 0, memoCount = 0;
    forEachSlot(startYear, [&](const Day& s) {
        DiaryRecord r{s.year, s.month, s.day, s.n, 0};
        if (QDate::isValid(s.year, s.month, s.day)) {
            ++realDay;
            writeFile(DayEntryFilePath(s.year, s.month, s.day), "{\\rtf1\\ansi 日記}");
            if (realDay % 4 == 0) {
                PhotoRecord p;
                p.FilePath[1] = QStringLiteral("PT%1\\IMG_%2.JPG").arg(s.year).arg(s.n, 4, 10, QLatin1Char('0'));
                p.SelfRecNo = r.PhotoRecNo = ++photoCount;
                p.DiaryRecNo = s.n;
                photos += EncodeRecord(p);
                writeFile(ProgramFolder() + QStringLiteral("Photo/") + LocalPathFromStored(p.FilePath[1]), "JPEG");
            }
            if (realDay % 8 == 0)
                memos += EncodeRecord(MemoRecord{s.year, s.month, s.day,
                                                 ++memoCount % 5 ? QStringLiteral("買い物\r\n牛乳") : QString()});
        }
        diary += EncodeRecord(r);
    });
    QByteArray anniversaries;
    for (int i = 0; i < 12; ++i)
        anniversaries += EncodeRecord(AnniversaryRecord{QStringLiteral("家族%1").arg(i), QStringLiteral("誕生日"), {},
                                                        1950 + i * 5, i + 1, 10 + i});
    QByteArray settings;
    for (int row = 1; row <= 17; ++row) {
        UserSettingRecord u;
        if (row == 9) u.Value = QStringLiteral("%1/01/01").arg(startYear);
        if (row == 10) u.Value = QStringLiteral("%1/12/31").arg(startYear + 10);
        settings += EncodeRecord(u);
    }
    writeFile(RecordFilePath(QStringLiteral("日記.dat")), diary);
    writeFile(RecordFilePath(QStringLiteral("添付画像.dat")), photos);
    writeFile(RecordFilePath(QStringLiteral("付箋メモ.dat")), memos);
    writeFile(RecordFilePath(QStringLiteral("記念日データ.dat")), anniversaries);
    writeFile(RecordFilePath(QStringLiteral("ユーザー設定.dat")), settings);
}

QString UseGeneratedProgramFolder()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString f = root.path() + QStringLiteral("/トワツヅリ/");
        GenerateProgramFolder(f, kBenchStartYear);
        return f;
    }();
    SetProgramFolder(folder);
    gPhotoFolder = folder + QStringLiteral("Photo/");
    gSettingValues[9] = QStringLiteral("%1/01/01").arg(kBenchStartYear);
    gSettingValues[10] = QStringLiteral("%1/12/31").arg(kBenchStartYear + 10);
    gStartYear = kBenchStartYear;
    return folder;
}
