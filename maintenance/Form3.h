#pragma once
#include <QPushButton>
#include <QWidget>

// The settings hub.
class Form3 : public QWidget {
public:
    Form3();
    QPushButton* Command10 = nullptr;  // backup import
};
