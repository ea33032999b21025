#include "maintenance/HubSupport.h"

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

#include <QVariant>
#include <QWidget>

QString DataCabinetFile(const QString& name)
{
    return EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet/") + name;
}

bool SaveListFileOrReport(const QString& path, const ListRows& rows)
{
    QString reason;
    if (WriteListFile(path, rows, &reason)) return true;
    MsgBox(ComposeMessage({path + QStringLiteral(" に保存できませんでした。"), FileErrorReason(reason),
                           QStringLiteral("保存先のフォルダーやディスクの空き容量を確認してください。")}),
           Msg::OKOnly | Msg::Exclamation);
    return false;
}

namespace {

const char* const kHasHoverHelp = "hasHoverHelp";

// A move over a control that does not take it reaches the area below as
// well; the area clears the line only when no control with help is there.
bool pointerIsOnHelpedControl(QWidget* area, const QPoint& at)
{
    for (QWidget* w = area->childAt(at); w && w != area; w = w->parentWidget())
        if (w->property(kHasHoverHelp).toBool()) return true;
    return false;
}

}  // namespace

void SetHoverHelp(QWidget* widget, const QString& text)
{
    widget->setProperty(kHasHoverHelp, true);
    OnMouseMove(widget, [text](const MouseArgs&) { ShowMouseHelp(text); });
}

void SetHoverClear(QWidget* area)
{
    OnMouseMove(area, [area](const MouseArgs& m) {
        if (!pointerIsOnHelpedControl(area, QPoint(TwipsToPx(m.x), TwipsToPx(m.y)))) ShowMouseHelp(QString());
    });
}
