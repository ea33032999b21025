#include "platform/RichTextBox.h"

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {}
