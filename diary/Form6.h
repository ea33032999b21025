#pragma once
#include <QWidget>

class Form6 : public QWidget {
public:
    Form6();
};
