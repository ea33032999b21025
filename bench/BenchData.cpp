/*
 * Builds a synthetic diary program folder for the benchmarks and starts the program on it.
 * GenerateProgramFolder walks every year/month/day slot of eleven years. On each real date it
 * writes an RTF entry and a CP932 text entry, and it adds a shared JPEG on one day in four and a
 * memo on one day in eight. It then writes the diary, photo, memo, anniversary and settings record
 * files. UseGeneratedProgramFolder makes the folder once per process, or reuses a kept one, and
 * sets the period globals; UseStartedDiary builds on it with pause-skipping services before
 * loading the main form, and PaintPending drains what such steps leave pending.
 */
#include "bench/BenchData.h"

#include <QDate>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/MDIForm1.h"
#include "core/DayIndex.h"
#include "core/SingleInstance.h"
#include "platform/Cp932.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "platform/Services.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folder is everything before the last '/', so paths must use '/'. Any failed write
    // ends the run through qFatal rather than leaving benchmarks to time missing files.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Entries are drawn from this pool; the one ASCII sentence mixes single-byte runs into the
// double-byte text.
const char16_t* const kSentences[] = {
    u"今日は朝から雨が降っていたので、駅まで傘をさして歩いた。",
    u"昼休みに同僚と近くの定食屋へ行き、焼き魚の定食を食べた。",
    u"夕方には晴れて、帰り道の空がきれいな茜色に染まっていた。",
    u"週末に読む本を三冊、図書館で借りてきた。",
    u"母から電話があり、庭の梅がもうすぐ咲きそうだと聞いた。",
    u"新しいノートに来月の予定を書き出してみると、意外と忙しい。",
    u"夜は久しぶりにカレーを作った。玉ねぎをじっくり炒めるのがこつだ。",
    u"Meeting at 10:00 with the team, then lunch.",
    u"寝る前に十分だけストレッチをしたら、肩が少し軽くなった。",
    u"明日は早起きして、公園まで散歩に出かけるつもりだ。",
};

struct Day {
    int year, month, day, n;
};

// Visits 11 × 12 × 31 = 4092 slots, including impossible dates such as February 30, numbering them
// from 1. For example, startYear-02-01 is slot 32.
template <class Visit>
void forEachSlot(int startYear, Visit visit)
{
    int n = 0;
    for (int y = startYear; y <= startYear + 10; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) visit(Day{y, m, d, ++n});
}

// A photo of the size a phone's picture is shown at: 1024 x 768 JPEG.
QByteArray photoBytes()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1024, 768);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 110, 60));
    // The centre lies below the 768-pixel bottom edge (900 - 400 = 500), so only the top of the
    // ellipse shows.
    painter.drawEllipse(QPoint(512, 900), 700, 400);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Real time, moved on by every pause that was skipped.
class SkippingClock : public ClockService {
public:
    // Code that waits on the clock sees the skipped time as passed without sleeping.
    QDateTime now() override { return QDateTime::currentDateTime().addMSecs(skipped); }
    qint64 skipped = 0;
};

class SkippedPause : public WaitService {
public:
    explicit SkippedPause(SkippingClock* clock) : clock_(clock) {}
    void runEventsFor(int ms, bool userInput) override
    {
        QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // Pending events run once instead of for ms; then the clock jumps by ms. Zero or negative
        // waits leave it alone.
        if (ms > 0) clock_->skipped += ms;
    }

private:
    SkippingClock* clock_;
};

class AnswerOk : public MessageBoxService {
public:
    // Every box is answered with 1 at once, and nothing is shown.
    int show(const MessageBoxRequest&) override { return 1; }
};

}  // namespace

QString BenchEntryText(int n)
{
    QString text = QStringLiteral("%1日目の日記").arg(n);
    // The seed depends only on n, so the same day number always yields the same text.
    quint32 seed = static_cast<quint32>(n) * 2654435761u;
    while (text.size() < 1300) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits of this linear congruential step are used because its low bits cycle
        // quickly.
        const int pick = static_cast<int>((seed >> 16) % std::size(kSentences));
        // A CRLF is added only when the length so far is a multiple of 7, so line breaks fall at
        // irregular points.
        text += (text.size() % 7 == 0 ? QStringLiteral("\r\n") : QString()) + QString::fromUtf16(kSentences[pick]);
    }
    // Only n = 17, 1017, 2017 and 3017 match among the 4018 real days of 2024 to 2034, so the rare
    // word is in four entries.
    if (n % 1000 == 17) text += QString::fromUtf16(kBenchRareWord) + QStringLiteral("を見た。");
    return text;
}

// Our writer's shape: CP932 escapes, a title line in red and larger, a font
// and size change every sentence or so.
QByteArray BenchEntryRtf(const QString& text)
{
    // The header starts the title in colour 2 (red) at size 28, in half-points. Colour 1 is black.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 "
                     "\\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}{\\f1\\fcharset128 Meiryo UI;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\pard\\cf2\\fs28 ";
    const QByteArray bytes = Cp932Encode(text);
    int run = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // CR is dropped; each LF ends the paragraph and switches to black at size 22, so only the
        // first line stays red and large.
        if (c == '\r') continue;
        if (c == '\n') {
            rtf += "\\par\n\\cf1\\fs22 ";
            continue;
        }
        // Every 24th character alternates the fonts. At run 24, (24/24)%2 = 1 selects f1 at size
        // 24; at run 48 it switches back to f0 at size 22.
        if (++run % 24 == 0) rtf += (run / 24) % 2 ? "\\loch\\f1\\hich\\f1\\dbch\\f1\\fs24 " : "\\loch\\f0\\hich\\f0\\dbch\\f0\\fs22 ";
        // A lead byte at the very end has no trail byte and is written alone.
        const int width = IsCp932LeadByte(c) && i + 1 < bytes.size() ? 2 : 1;
        for (int k = 0; k < width; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            // Both bytes of a double-byte character are escaped, because a CP932 trail byte can
            // equal a backslash or a brace.
            if (width == 1 && b < 0x80 && b != '\\' && b != '{' && b != '}')
                rtf += static_cast<char>(b);
            else
                rtf += QByteArrayLiteral("\\'") + QByteArray::number(b, 16).rightJustified(2, '0');
        }
        i += width - 1;
    }
    return rtf + "\\par\n}";
}

void GenerateProgramFolder(const QString& folder, int startYear)
{
    SetProgramFolder(folder);
    // One JPEG is encoded and written as every photo file.
    const QByteArray photo = photoBytes();
    QByteArray diary, photos, memos;
    int realDay = 0, photoCount = 0, memoCount = 0;
    forEachSlot(startYear, [&](const Day& s) {
        // A record is appended for every slot, impossible dates included, so a record's position
        // matches its slot number n.
        DiaryRecord r{s.year, s.month, s.day, s.n, 0};
        if (QDate::isValid(s.year, s.month, s.day)) {
            ++realDay;
            const QString text = BenchEntryText(realDay);
            writeFile(DayEntryFilePath(s.year, s.month, s.day), BenchEntryRtf(text));
            writeFile(DayEntryFilePath(s.year, s.month, s.day, QStringLiteral(".txt")), Cp932Encode(text));
            if (realDay % 4 == 0) {
                PhotoRecord p;
                // The stored path uses a backslash and the zero-padded slot number; for example,
                // slot 32 gives IMG_0032. LocalPathFromStored turns it into the path that is
                // written.
                p.FilePath[1] = QStringLiteral("PT%1\\IMG_%2.JPG").arg(s.year).arg(s.n, 4, 10, QLatin1Char('0'));
                // The photo's own number and the diary's PhotoRecNo share one running count, and
                // DiaryRecNo points back at the slot.
                p.SelfRecNo = r.PhotoRecNo = ++photoCount;
                p.DiaryRecNo = s.n;
                photos += EncodeRecord(p);
                writeFile(ProgramFolder() + QStringLiteral("Photo/") + LocalPathFromStored(p.FilePath[1]), photo);
            }
            // Every eighth day is also a photo day. Memos 5, 10, 15 and so on have empty text.
            if (realDay % 8 == 0)
                memos += EncodeRecord(MemoRecord{s.year, s.month, s.day,
                                                 ++memoCount % 5 ? QStringLiteral("買い物\r\n牛乳") : QString()});
        }
        // Appended after the photo step, so r carries its PhotoRecNo.
        diary += EncodeRecord(r);
    });
    QByteArray anniversaries;
    // Twelve anniversaries: years 1950 to 2005 in steps of 5, months 1 to 12, days 10 to 21.
    for (int i = 0; i < 12; ++i)
        anniversaries += EncodeRecord(AnniversaryRecord{QStringLiteral("家族%1").arg(i), QStringLiteral("誕生日"), {},
                                                        1950 + i * 5, i + 1, 10 + i});
    // The defaults, as a first run writes them, with a period and a birthday.
    FillSettingTable();
    QByteArray settings;
    // Rows 9 and 10 carry the period and row 17 the birthday. DefaultValue is set equal to Value,
    // as a first run leaves it.
    for (int row = 1; row <= 17; ++row) {
        UserSettingRecord u;
        u.Value = gSettingTable(6, row);
        if (row == 9) u.Value = QStringLiteral("%1/01/01").arg(startYear);
        if (row == 10) u.Value = QStringLiteral("%1/12/31").arg(startYear + 10);
        if (row == 17) u.Value = QStringLiteral("1985/06/15");
        u.DefaultValue = u.Value;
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
    // TOWA_BENCH_FOLDER keeps the folder for later runs (profiling).
    static QTemporaryDir root;
    // Runs once per process. The static QTemporaryDir removes its folder when the process exits.
    static const QString folder = [] {
        const QString kept = qEnvironmentVariable("TOWA_BENCH_FOLDER");
        const QString f = (kept.isEmpty() ? root.path() : kept) + QStringLiteral("/トワツヅリ/");
        // A kept folder is regenerated only when its diary record file is missing.
        if (kept.isEmpty() || !QFile::exists(f + QStringLiteral("DataCabinet/日記.dat")))
            GenerateProgramFolder(f, kBenchStartYear);
        // The files installed with the program, as a real program folder has them.
        QDirIterator installed(QStringLiteral(TOWA_INSTALLED_FOLDER "/DataCabinet"), QDir::Files);
        while (installed.hasNext()) {
            const QString from = installed.next();
            // QFile::copy does not overwrite, so files already present in a kept folder stay as
            // they are.
            QFile::copy(from, f + QStringLiteral("DataCabinet/") + installed.fileName());
        }
        return f;
    }();
    // These globals are reset on every call, not only the first, so a benchmark that changed the
    // period gets it back.
    SetProgramFolder(folder);
    gPhotoFolder = folder + QStringLiteral("Photo/");
    gSettingValues[9] = QStringLiteral("%1/01/01").arg(kBenchStartYear);
    gSettingValues[10] = QStringLiteral("%1/12/31").arg(kBenchStartYear + 10);
    gPeriodStart = gSettingValues[9];
    gPeriodEnd = gSettingValues[10];
    gStartYear = kBenchStartYear;
    gEndYear = kBenchStartYear + 10;
    return folder;
}

void UseStartedDiary()
{
    static const bool started = [] {
        UseGeneratedProgramFolder();
        auto clock = std::make_unique<SkippingClock>();
        // The raw pointer is taken before the move. Moving the unique_ptr does not move the clock,
        // so the pointer stays valid.
        services().wait = std::make_unique<SkippedPause>(clock.get());
        services().clock = std::move(clock);
        services().messageBox = std::make_unique<AnswerOk>();
        MDIForm1_MDIForm_Load();
        // Released after the load and before the first paint.
        ReleaseSingleInstanceLock();  // the start-up benchmark's processes take it
        PaintPending();
        return true;
    }();
    (void)started;
}

void PaintPending()
{
    // Until nothing is left: a zero timer run in one pass may post a paint for the next.
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    // Stops when a pass processes nothing, or after 100 passes.
    for (int pass = 0; pass < 100 && events->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

QByteArray RawRecordFileBytes(const QString& fileName)
{
    QFile file(RecordFilePath(fileName));
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
