// The developer frame of the settings hub: the record dump, the per-day
// index dump and the grid that shows them. They only read.
#include <QDate>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "maintenance/Form3.h"
#include "maintenance/Maintenance.h"
#include "core/RecordSnapshot.h"
#include "platform/Controls.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

namespace {

constexpr int kRecordDumpCols = 12;
constexpr int kIndexDumpRows = 4093;
constexpr int kIndexDumpCols = 9;
constexpr int kIndexDumpYears = 10;

QPushButton* developerButton(QWidget* frame, const QString& caption, int left, int width, const QColor& colour)
{
    auto* button = new QPushButton(caption, frame);
    PlaceTwips(button, left, 180, width, 375);
    // The frame's caption takes the line above the buttons whole.
    button->move(button->x(), std::max(button->y(), frame->fontMetrics().height() + 1));
    SetBackColor(button, colour);
    return button;
}

void createDumpGrid(Form3& f)
{
    auto* g = new FlexGrid(&f);
    f.VSFlexGrid1 = g;
    PlaceTwips(g, 10020, 3120, 4095, 1875);
    g->setFont(QFont(QStringLiteral("Meiryo UI"), 11.25));
    g->setGridColor(NumberFromColor(QColor(0, 0, 192)));
    // A fixed row and column need a row and a column to be in.
    g->setRows(2);
    g->setCols(2);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->hide();
}

// Built when a dump first shows it: outside developer mode no start does.
FlexGrid& dumpGrid()
{
    Form3& f = form3();
    if (!f.VSFlexGrid1) createDumpGrid(f);
    return *f.VSFlexGrid1;
}

void writeNumber(FlexGrid& g, int row, int col, int value)
{
    g.setText(row, col, QString::number(value));
}

// Columns 0..5 of row n: the diary record.
void writeDiaryRecord(FlexGrid& g, int n, const DiaryRecord& r)
{
    writeNumber(g, n, 0, n);
    writeNumber(g, n, 1, r.Year);
    writeNumber(g, n, 2, r.Month);
    writeNumber(g, n, 3, r.Day);
    writeNumber(g, n, 4, r.SelfRecNo);
    writeNumber(g, n, 5, r.PhotoRecNo);
}

// Columns 6..11 of row n: the photo record the diary record points to.
void writePhotoRecord(FlexGrid& g, int n, const PhotoRecord& p)
{
    for (int slot = 1; slot <= 4; ++slot) g.setText(n, 5 + slot, p.FilePath[slot]);
    writeNumber(g, n, 10, p.SelfRecNo);
    writeNumber(g, n, 11, p.DiaryRecNo);
}

void writeRecordDumpHeaders(FlexGrid& g)
{
    const QStringList headers = {QStringLiteral("年"),   QStringLiteral("月"),   QStringLiteral("日"),
                                 QStringLiteral("R1"),   QStringLiteral("R2"),   QStringLiteral("Dir1"),
                                 QStringLiteral("Dir2"), QStringLiteral("Dir3"), QStringLiteral("Dir4"),
                                 QStringLiteral("R1"),   QStringLiteral("R2")};
    for (int c = 1; c <= headers.size(); ++c) g.setText(0, c, headers[c - 1]);
}

void shapeRecordDump(FlexGrid& g)
{
    g.autoSizeCols(1, kRecordDumpCols - 1, 50);
    g.setColWidth(0, 700);
    g.setAllRowHeights(400);
    g.setRowHeight(0, 350);
    g.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    g.setCellAlignment(CellRange(0, 1, 0, kRecordDumpCols - 1), Qt::AlignCenter);
}

// The dump fills thousands of cells; the grid draws once at the end.
struct PausedDrawing {
    explicit PausedDrawing(QWidget* w) : widget(w) { widget->setUpdatesEnabled(false); }
    ~PausedDrawing() { widget->setUpdatesEnabled(true); }
    QWidget* widget;
};

// Every dump is read from its first cell, whatever the last one scrolled to.
void sizeDump(FlexGrid& g, int rows, int cols)
{
    g.setRows(rows);
    g.setCols(cols);
    g.setCurrentCell(1, 1);
    g.scrollHome();
}

}  // namespace

void CreateDeveloperFrame(Form3& f)
{
    f.Frame5 = new QGroupBox(QStringLiteral("For QUENT"), &f);
    PlaceTwips(f.Frame5, 9060, 60, 5055, 675);
    f.Command14 = developerButton(f.Frame5, QStringLiteral("全DB表示"), 60, 1875, QColor(255, 128, 255));
    f.Command18 = developerButton(f.Frame5, QStringLiteral("Dtの全DB表示"), 1980, 1755, QColor(255, 128, 255));
    f.Command8 = developerButton(f.Frame5, QStringLiteral("Hide"), 3900, 675, QColor(255, 255, 192));
    QObject::connect(f.Command14, &QPushButton::clicked, &f, [] { ShowRecordDump(); });
    QObject::connect(f.Command18, &QPushButton::clicked, &f, [] { ShowDayIndexDump(); });
    QObject::connect(f.Command8, &QPushButton::clicked, &f, [] { HideDumpGrid(); });
    f.Frame5->hide();
}

void ShowRecordDump()
{
    FlexGrid& g = dumpGrid();
    PausedDrawing paused(&g);
    g.clear();
    g.show();
    PlaceTwips(&g, 3240, 1000, 11000, 7000);
    // Read as the files stand, without opening (or creating) them in a slot.
    const RecordFileSnapshot diary = ReadRecordFileSnapshot(QStringLiteral("日記.dat"));
    const RecordFileSnapshot photos = ReadRecordFileSnapshot(QStringLiteral("添付画像.dat"));
    const int count = diary.count(kDiaryRecordLength);
    sizeDump(g, count + 1, kRecordDumpCols);
    for (int n = 1; n <= count; ++n) {
        DiaryRecord r;
        DecodeRecord(diary.record(n, kDiaryRecordLength), r);
        writeDiaryRecord(g, n, r);
        // A link past the end of the photo file shows as no photo record.
        const QByteArray photo = photos.record(r.PhotoRecNo, kPhotoRecordLength);
        if (photo.isEmpty()) continue;
        PhotoRecord p;
        DecodeRecord(photo, p);
        writePhotoRecord(g, n, p);
    }
    writeRecordDumpHeaders(g);
    shapeRecordDump(g);
}

void ShowDayIndexDump()
{
    FlexGrid& g = dumpGrid();
    PausedDrawing paused(&g);
    PlaceTwips(&g, 3240, 1380, 7700, 7500);
    g.clear();
    g.show();
    sizeDump(g, kIndexDumpRows, kIndexDumpCols);
    // The ten years the index was built for (it holds one year more on each
    // side), whatever the settings say now.
    if (gDayIndex.upper(0) < gDayIndex.lower(0)) return;
    const int firstYear = gDayIndex.lower(0) + 1;
    int row = 0;
    for (int y = firstYear; y < firstYear + kIndexDumpYears; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                if (!QDate::isValid(y, m, d) || ++row >= kIndexDumpRows) continue;
                writeNumber(g, row, 1, y);
                writeNumber(g, row, 2, m);
                writeNumber(g, row, 3, d);
                for (int kind = DayKindEntryFile; kind <= DayKindMemoRecord; ++kind)
                    writeNumber(g, row, 3 + kind, gDayIndex(y, m, d, kind));
            }
}

void HideDumpGrid()
{
    if (FlexGrid* g = form3().VSFlexGrid1) g->hide();
}

void Form3::Form_Resize()
{
    if (!VSFlexGrid1 || VSFlexGrid1->isHidden()) return;
    const int width = PxToTwips(this->width()) - PxToTwips(VSFlexGrid1->x()) - 700;
    if (width <= 0) return;
    VSFlexGrid1->resize(TwipsToPx(width), VSFlexGrid1->height());
}
