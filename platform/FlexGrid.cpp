#include "platform/FlexGrid.h"

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {}
