#pragma once
#include <QWidget>

class Form71 : public QWidget {
public:
    Form71();
};
