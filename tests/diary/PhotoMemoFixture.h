#pragma once
// A program folder with the diary records of 2024..2034 laid out, the photo
// folder set and the diary page open on a day.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "diary/Calendar.h"
#include "diary/DayPhotos.h"
#include "diary/Form1.h"
#include "platform/DateText.h"
#include "tests/support/TestDoubles.h"

class PhotoDayTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        gSettingValues[9] = QStringLiteral("2024/01/01");
        gSettingValues[10] = QStringLiteral("2034/12/31");
        gStartYear = 2024;
        ResetDayIndex();
        BuildDiaryDayIndex();
        gPhotoFolder = path(QStringLiteral("Photo/"));
        form1().resize(1000, 1000);
        LayoutCalendarGrid();
        openDay(QDate(2024, 5, 15));
    }
    void TearDown() override
    {
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    void openDay(const QDate& d)
    {
        form1().Label9[1]->setText(FormatDate(d, QStringLiteral("yyyy年")));
        form1().Label9[2]->setText(FormatDate(d, QStringLiteral("MM月dd日")));
    }
    // A picture of the test data copied to `relative` below a source folder.
    QString sourcePicture(const QString& data, const QString& relative) const
    {
        const QString target = sourceRoot() + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(TestDataPath(QStringLiteral("pictures/") + data), target);
        return target;
    }
    QString sourceRoot() const { return path(QStringLiteral("../ソース/")); }
    QByteArray photoFile() const { return ReadFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat"))); }
    QByteArray diaryFile() const { return ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat"))); }
    static int int32At(const QByteArray& b, int offset)
    {
        return qFromLittleEndian<qint32>(b.constData() + offset);
    }
    // The stored path of a slot of photo record n, bytes as written (blanks kept).
    static QByteArray pathField(const QByteArray& file, int n, int slot)
    {
        return file.mid((n - 1) * kPhotoRecordLength + (slot - 1) * 128, 128);
    }
    static int diaryRecNo(const QDate& d) { return gDayIndex(d.year(), d.month(), d.day(), DayKindDiaryRecord); }
    static int photoRecNo(const QDate& d) { return gDayIndex(d.year(), d.month(), d.day(), DayKindPhotoRecord); }
};
