#pragma once
// The all-entries list for the period 2019/01/01 .. 2029/12/31 (leap years
// 2020, 2024 and 2028 in columns 2, 6 and 10), with entry files written as
// the entry save writes them and waits that record the search notice.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/SharedState.h"
#include "diary/EntryList.h"
#include "diary/Form2.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "tests/support/TestDoubles.h"

static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Notes what the list's notice box says at every event pass.
class NoticeRecordingWait : public InstantWait {
public:
    using InstantWait::InstantWait;
    void runEventsFor(int ms, bool userInput) override
    {
        const QLabel* notice = form2().コメント表示;
        if (notice->isVisibleTo(&form2())) notices << notice->text();
        InstantWait::runEventsFor(ms, userInput);
    }
    QStringList notices;
};

class EntryListTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        auto w = std::make_unique<NoticeRecordingWait>(clock);
        recorder = w.get();
        waits = w.get();
        services().wait = std::move(w);
        setPeriod(QStringLiteral("2019/01/01"), QStringLiteral("2029/12/31"));
        clock->set(QDateTime(QDate(2023, 7, 1), QTime(9, 0)));
    }

    void setPeriod(const QString& start, const QString& end)
    {
        gSettingValues[9] = gPeriodStart = start;
        gSettingValues[10] = gPeriodEnd = end;
        gStartYear = start.left(4).toInt();
        gEndYear = end.left(4).toInt();
        gSettingValues[14] = QStringLiteral("13093375");
    }

    // A day's plain-text entry in CP932, as the save writes it.
    void writeEntryText(int y, int m, int d, const QString& text)
    {
        const QString file = DayEntryFilePath(y, m, d, QStringLiteral(".txt"));
        QDir().mkpath(QFileInfo(file).path());
        WriteFileBytes(file, Cp932Encode(text));
    }

    FlexGrid& grid() { return *form2().VSFlexGrid1; }
    int colOfYear(int year) { return year - 2018; }
    static int colour(int r, int g, int b) { return NumberFromColor(QColor(r, g, b)); }

    NoticeRecordingWait* recorder = nullptr;
};
