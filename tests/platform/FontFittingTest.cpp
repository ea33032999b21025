#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "platform/Controls.h"

namespace {

// The size a walk down from the given size by quarter points stops at: the
// first that fits, or the smallest allowed (6 points) when none does.
double sizeOfWalkDown(QFont font, const QString& text, const QSize& box, bool wrap)
{
    const int flags = wrap ? int(Qt::TextWordWrap) : 0;
    const auto fits = [&] {
        const QRect need = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text);
        return need.width() <= box.width() && (!wrap || need.height() <= box.height());
    };
    while (!fits() && font.pointSizeF() - 0.25 >= 6) font.setPointSizeF(font.pointSizeF() - 0.25);
    return font.pointSizeF();
}

}  // namespace

TEST(FontFitting, GivesTheSizeThatAWalkDownByQuarterPointsStopsAt)
{
    struct Case {
        const char* text;
        double points;
        QSize box;
        bool wrap;
    } cases[] = {
        {"ワンポイントアドバイス", 8, {400, 30}, false},    // fits at once
        {"ワンポイントアドバイス", 8, {70, 20}, false},     // a few steps down
        {"ワンポイントアドバイス", 12, {90, 20}, false},    // many steps down
        {"ワンポイントアドバイス", 8, {10, 10}, false},     // nothing fits: the smallest size
        {"ワンポイントアドバイス", 6.1, {10, 10}, false},   // no step left below the size
        {"写真をドロップしてください", 9.75, {150, 40}, true},  // wrapped, the height decides
        {"ボタンなどにマウスポインターをあてるとその場所の簡単な機能説明を表示します。", 9.75, {470, 36}, true},
        {"ボタンなどにマウスポインターをあてるとその場所の簡単な機能説明を表示します。", 9.75, {300, 200}, false},
    };
    for (const Case& c : cases) {
        QFont font(QStringLiteral("Noto Sans CJK JP"));
        font.setPointSizeF(c.points);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(FontFittingText(font, text, c.box, c.wrap).pointSizeF(),
                         sizeOfWalkDown(font, text, c.box, c.wrap))
            << c.text << " from " << c.points << " in " << c.box.width() << "x" << c.box.height();
    }
}

// Text widths do not grow in proportion to the size (glyphs stand on whole
// pixels), so the first size tried lands above or below the answer.
TEST(FontFitting, EveryWidthOfABoxGivesTheSizeOfTheWalkDown)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSizeF(12);
    const QString text = QStringLiteral("全日記一覧 Font Size");
    for (int width = 40; width <= 160; ++width)
        EXPECT_DOUBLE_EQ(FontFittingText(font, text, {width, 30}).pointSizeF(), sizeOfWalkDown(font, text, {width, 30}, false))
            << "in a box " << width << " wide";
}
