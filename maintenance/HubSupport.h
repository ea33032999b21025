#pragma once
// Small pieces shared by the settings hub's frames.
#include <QString>

#include "core/ListFiles.h"

class QWidget;

// The full path of a file in the program's DataCabinet folder.
QString DataCabinetFile(const QString& name);
// Writes the list file; a failed write is shown to the user. True when written.
bool SaveListFileOrReport(const QString& path, const ListRows& rows);
// The mouse-help line shows the text while the pointer is over the widget.
void SetHoverHelp(QWidget* widget, const QString& text);
// Moving over the area's own background clears the mouse-help line.
void SetHoverClear(QWidget* area);
