#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "platform/Controls.h"

// The width given is that of the text's first `fitting` characters, so that
// the plain character wrap would cut the line just there.
TEST(PhraseBreak, LinesBreakAfterAPhraseNeverInsideAWord)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    struct Case {
        const char* text;
        int fitting;
        const char* shown;
    } cases[] = {
        {"保存ボタンで確定します。", 40, "保存ボタンで確定します。"},  // fits
        // After the full stop, not in the middle of ください.
        {"チェックを入れてください。保存ボタンで確定します。", 16, "チェックを入れてください。\n保存ボタンで確定します。"},
        // No stop: where a run of hiragana ends, not in 増やします.
        {"未登録の画像があれば削除してディスクの容量を増やします。", 26,
         "未登録の画像があれば削除してディスクの容量を\n増やします。"},
        {"画像があれば削除してディスクの容量を増やします。", 10, "画像があれば削除して\nディスクの容量を\n増やします。"},
        // Nowhere to break: the label's own wrapping is left to it.
        {"日記帳管理画面表示設定変更確認", 5, "日記帳管理画面表示設定変更確認"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const int width = metrics.horizontalAdvance(text.left(c.fitting));
        EXPECT_EQ(BreakAtPhrases(text, metrics, width).toStdString(), c.shown) << c.text;
    }
}
