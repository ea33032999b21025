#pragma once
#include <QWidget>

#include "platform/FlexGrid.h"

// The all-entries list.
class Form2 : public QWidget {
public:
    Form2();
    FlexGrid* VSFlexGrid1 = nullptr;
};
