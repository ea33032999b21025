// The real message box: Enter presses its default button.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Services.h"

namespace {

int answerWithEnter(int style)
{
    // The timer fires only once MsgBox's modal loop is running, so Return reaches the open box and
    // picks its default button.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    return MsgBox(QStringLiteral("保存しないで終了しますか？"), style);
}

}  // namespace

TEST(MessageBoxTest, EnterTakesTheFirstButtonUnlessTheSecondIsTheDefault)
{
    // Must come first so that MsgBox opens a real modal box for the timer to find.
    InstallRealServices();
    EXPECT_EQ(answerWithEnter(Msg::YesNo | Msg::Exclamation), Msg::Yes);
    // DefaultButton2 moves Enter to No only when there is a second button; with OKOnly, Enter
    // still gives OK.
    EXPECT_EQ(answerWithEnter(Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2), Msg::No);
    EXPECT_EQ(answerWithEnter(Msg::OKOnly | Msg::DefaultButton2), Msg::OK);
}

// A line longer than the box is wide breaks after its comma, as the
// program's other wrapped texts do, and every line then fits the box.
TEST(MessageBoxTest, ALongLineBreaksBetweenPhrases)
{
    InstallRealServices();
    const QString line = QStringLiteral("データのファイルの記録のない位置に書き込もうとしたため、書き込みをやめました。"
                                        "トワツヅリを起動し直してください。");
    QString shown;
    int width = 0;
    bool fits = true;
    // The text and label width are read while the box is open, before Return closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        width = label->width();
        for (const QString& l : shown.split(QLatin1Char('\n')))
            fits = fits && label->fontMetrics().horizontalAdvance(l) <= width;
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Each \r becomes a line break; lines[1] holds the blank line between and is not checked, so
    // the long line starts at lines[2].
    MsgBox(QStringLiteral("読み込めませんでした。\r  \r") + line, Msg::OKOnly);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4) << shown.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("読み込めませんでした。"));
    EXPECT_EQ(lines[2], QStringLiteral("データのファイルの記録のない位置に書き込もうとしたため、"));
    EXPECT_EQ(lines.mid(2).join(QString()), line);
    EXPECT_TRUE(fits) << shown.toStdString() << " in " << width;
}
