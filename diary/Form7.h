#pragma once
#include <QWidget>

class Form7 : public QWidget {
public:
    Form7();
};
