#pragma once
#include <QLabel>
#include <QWidget>

#include "platform/Controls.h"

// The splash and wait window: one picture filling the window and a notice box.
class Form72 : public QWidget {
public:
    Form72();
    PictureBox* Picture1 = nullptr;
    QLabel* コメント表示 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The one Form72, created on first use.
Form72& form72();
