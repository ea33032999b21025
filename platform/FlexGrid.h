#pragma once
#include <QTableWidget>

// The grid control of the calendar, the lists and the settings.
class FlexGrid : public QTableWidget {
public:
    explicit FlexGrid(QWidget* parent = nullptr);
};
