/*
 * A plain window type whose only member is its constructor.
 */
#pragma once
#include <QWidget>

class Form4 : public QWidget {
public:
    Form4();
};
