#pragma once
#include <QWidget>

#include "platform/FlexGrid.h"

// The user settings window.
class Form70 : public QWidget {
public:
    Form70();
    FlexGrid* VSFlexGrid1 = nullptr;
};
