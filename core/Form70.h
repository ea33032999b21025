#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/FlexGrid.h"
#include "platform/WidgetEvents.h"

// The user settings window. The handlers live in core/SettingsWindow.cpp.
class Form70 : public QWidget {
public:
    Form70();
    ~Form70() override;
    FlexGrid* VSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;  // "全項目初期化"
    QPushButton* Command2 = nullptr;  // "ユーザー設定読込"
    QPushButton* Command3 = nullptr;  // "戻る"
    QPushButton* Command4 = nullptr;  // "保存"
    QPushButton* Command5 = nullptr;  // "全列表示"
    QLabel* コメント表示 = nullptr;  // notice box

    void VSFlexGrid1_EnterCell();
    void VSFlexGrid1_AfterEdit(int row, int col);
    void VSFlexGrid1_MouseDown(const MouseArgs& mouse);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command1_MouseMove();
    void Command2_MouseMove();
    void Command3_MouseMove();
    void Command4_MouseMove();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The one Form70, created on first use.
Form70& form70();
