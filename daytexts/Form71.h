#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/IndexedArray.h"

// The numerology window: the birthday, the computation typed out line by
// line, the number's title and description.
class Form71 : public QWidget {
public:
    Form71();
    QLabel* Label1 = nullptr;  // "ユーザーの誕生日"
    QLabel* Label4 = nullptr;  // the stored birthday
    QGroupBox* Frame1 = nullptr;
    IndexedArray<QLabel*, 1, 5> Label2;  // computation lines
    QGroupBox* Frame2 = nullptr;
    IndexedArray<QLabel*, 1, 2> Label3;  // title, description
    QPushButton* Command2 = nullptr;  // "戻る"
    QPushButton* Command3 = nullptr;  // the method's web page

    void Command2_Click();
    void Command3_Click();
    void Command2_MouseMove();
    void Command3_MouseMove();
    void Form_MouseMove();
};

// The one Form71, created on first use.
Form71& form71();
