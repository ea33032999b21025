#pragma once
#include <QWidget>

class Form3 : public QWidget {
public:
    Form3();
};
