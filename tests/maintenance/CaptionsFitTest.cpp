/*
 * Starts the application with a data cabinet holding one empty csv file, builds the two windows
 * the start leaves unbuilt, and checks every label and push button of all top-level windows for a
 * caption wider (or, when wrapping, taller) than its control. The check runs again after the
 * longest hover text is shown. An empty joined list means nothing was cut.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/Messages.h"
#include "diary/Form2.h"
#include "maintenance/Form4.h"
#include "tests/support/TestDoubles.h"

namespace {

// Where a caption does not show whole in its control, with what it needs.
QStringList cutCaptions()
{
    QStringList cut;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QLabel* l : window->findChildren<QLabel*>()) {
            // Empty labels and picture labels have no caption to measure.
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            const QRect box = l->contentsRect();
            // With word wrap the text is laid out within the box width, so height is also
            // compared.
            const QRect need = l->fontMetrics().boundingRect(box, l->wordWrap() ? Qt::TextWordWrap : 0, l->text());
            if (need.width() > box.width() || (l->wordWrap() && need.height() > box.height()))
                cut << l->text() + QStringLiteral(" (%1x%2 in %3x%4)")
                                        .arg(need.width()).arg(need.height()).arg(box.width()).arg(box.height());
        }
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            const int need = b->fontMetrics().horizontalAdvance(b->text());
            // Two pixels are spared: a 99-pixel caption on a 100-wide button counts as cut.
            if (need > b->width() - 2) cut << b->text() + QStringLiteral(" (%1 in %2)").arg(need).arg(b->width());
        }
    }
    return cut;
}

}  // namespace

class CaptionsFitTest : public DiaryTest {};

TEST_F(CaptionsFitTest, EveryCaptionOfEveryWindowShowsWhole)
{
    QDir().mkpath(path(QStringLiteral("DataCabinet")));
    WriteFileBytes(path(QStringLiteral("DataCabinet/日本の記念日.csv")), {});
    StartApplication();
    // The windows the start does not build are built when first shown.
    form2();
    form4();
    EXPECT_EQ(cutCaptions().join(QLatin1Char('\n')).toStdString(), "");
    // The longest hover text of all.
    ShowMouseHelp(QStringLiteral("全項目を初期値に戻します。　保存ボタンで確定します。　"
                                 "個別行を初期化するにはShiftを押しながら設定値セルをクリックして下さい。"));
    EXPECT_EQ(cutCaptions().join(QLatin1Char('\n')).toStdString(), "");
}
