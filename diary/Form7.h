#pragma once
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/RichTextBox.h"

// The entry viewer: one day's entry shown large beside the other windows.
// Nothing typed into it is stored.
class Form7 : public QWidget {
public:
    Form7();

    QLabel* Label1 = nullptr;          // the day, "yyyy年mm月dd日"
    QPushButton* Command1 = nullptr;   // "戻る"
    RichTextBox* RichTextBox1 = nullptr;

    void Command1_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The one Form7, created on first use.
Form7& form7();

// Shows the viewer in front with that day's entry, or with an empty text
// when the day has none.
void OpenEntryViewer(const QDate& date);
