#pragma once
#include <QWidget>

class Form5 : public QWidget {
public:
    Form5();
};
