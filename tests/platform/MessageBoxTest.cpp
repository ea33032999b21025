// The real message box: Enter presses its default button.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Services.h"

namespace {

int answerWithEnter(int style)
{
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
    InstallRealServices();
    EXPECT_EQ(answerWithEnter(Msg::YesNo | Msg::Exclamation), Msg::Yes);
    EXPECT_EQ(answerWithEnter(Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2), Msg::No);
    EXPECT_EQ(answerWithEnter(Msg::OKOnly | Msg::DefaultButton2), Msg::OK);
}
