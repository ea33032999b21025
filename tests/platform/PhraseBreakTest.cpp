#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "platform/Controls.h"

namespace {

QFontMetrics labelMetrics()
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(14);
    return QFontMetrics(font);
}

}  // namespace

// The width given is that of the text's first `fitting` characters, so that
// the plain character wrap would cut the line just there.
TEST(PhraseBreak, LinesBreakAfterAPhraseNeverInsideAWord)
{
    const QFontMetrics metrics = labelMetrics();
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

// Texts of the windows where the plain character wrap was seen to cut a
// word: each given the width at which it did.
TEST(PhraseBreak, WordsSeenCutInTheWindowsStayWhole)
{
    const QFontMetrics metrics = labelMetrics();
    struct Case {
        const char* text;
        const char* widthOf;  // the plain wrap's first line at this width
        const char* shown;
    } cases[] = {
        // A reading of the numerology window: its own breaks stay, and the
        // second sentence breaks after its comma, not in 崩れません.
        {"段取りを整えて確実に進める力は、周りからの厚い信頼につながっています。\n"
         "予定外の出来事には戸惑うこともありますが、あなたが積み上げてきたものは簡単には崩れません。",
         "予定外の出来事には戸惑うこともありますが、あなたが積み上げてきたものは簡単には崩れませ",
         "段取りを整えて確実に進める力は、周りからの厚い信頼につながっています。\n"
         "予定外の出来事には戸惑うこともありますが、\nあなたが積み上げてきたものは簡単には崩れません。"},
        // A quick button's name on its page tab: between the letters and the katakana.
        {"ＮＨＫニュース", "ＮＨＫニュー", "ＮＨＫ\nニュース"},
        // A line with no place to break (a path) stays; the others still break.
        {"/home/user/diary/DataCabinet/2024/records_of_the_whole_year.dat\n予定外の出来事には戸惑うこともありますが、簡単には崩れません。",
         "予定外の出来事には戸惑うこともありますが、簡単には崩",
         "/home/user/diary/DataCabinet/2024/records_of_the_whole_year.dat\n予定外の出来事には戸惑うこともありますが、\n簡単には崩れません。"},
        // Keywords of the topic palette, apart at their blanks.
        {"外食　久しぶりの人　手料理　疲れた", "外食　久しぶりの人", "外食　\n久しぶりの人　\n手料理　疲れた"},
    };
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("/home/user/diary/DataCabinet/2024/records_of_the_whole_year.dat")),
              metrics.horizontalAdvance(QString::fromUtf8(cases[2].widthOf)));
    for (const Case& c : cases) {
        const int width = metrics.horizontalAdvance(QString::fromUtf8(c.widthOf));
        EXPECT_EQ(BreakAtPhrases(QString::fromUtf8(c.text), metrics, width).toStdString(), c.shown) << c.widthOf;
    }
}
