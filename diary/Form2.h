#pragma once
#include <QWidget>

class Form2 : public QWidget {
public:
    Form2();
};
