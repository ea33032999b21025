#pragma once
#include <QLabel>
#include <QWidget>

#include "platform/FlexGrid.h"

// The user settings window.
class Form70 : public QWidget {
public:
    Form70();
    FlexGrid* VSFlexGrid1 = nullptr;
    QLabel* コメント表示 = nullptr;  // notice box
};
