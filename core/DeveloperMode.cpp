/*
 * Reads the developer machine name from an INI file in DataCabinet into shared state and compares
 * a computer name with it exactly, case included.
 */
#include "core/DeveloperMode.h"

#include <QSettings>

#include "core/SharedState.h"
#include "platform/Services.h"

void LoadDeveloperMachineName()
{
    const QString path = ProgramFolder() + QStringLiteral("DataCabinet/開発者設定.ini");
    QSettings ini(path, QSettings::IniFormat);
    gDeveloperMachineName = ini.value(QStringLiteral("DeveloperMachineName"),
                                      QStringLiteral("MIRUN-DESKA")).toString();
}

bool IsDeveloperMachine(const QString& computerName)
{
    return computerName == gDeveloperMachineName;
}
