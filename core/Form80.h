#pragma once
#include <QMap>
#include <QPixmap>
#include <QWidget>

// The picture store, never shown: the pictures of the side-menu buttons, the
// birthday panel's buttons and the empty photo slot, by their index, each
// decoded when first asked for (most are a hover or pressed look).
class Form80 : public QWidget {
public:
    Form80();
    QPixmap Image1(int index) const;

private:
    QMap<int, QString> files_;
};

// The one Form80, created on first use.
Form80& form80();
