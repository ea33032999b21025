#pragma once
#include <QTextEdit>

// The rich-text editor control of the entry, the topic palette and the viewer.
class RichTextBox : public QTextEdit {
public:
    explicit RichTextBox(QWidget* parent = nullptr);
};
