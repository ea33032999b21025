#pragma once
#include <QLabel>
#include <QWidget>

// The numerology window.
class Form71 : public QWidget {
public:
    Form71();
    QLabel* Label4 = nullptr;  // the stored birthday
};
