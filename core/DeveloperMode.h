#pragma once
#include <QString>

// Reads the developer machine name from DataCabinet/開発者設定.ini
// (key DeveloperMachineName); the default stays when the file has none.
void LoadDeveloperMachineName();
// True when the computer's name equals the developer machine name exactly.
bool IsDeveloperMachine(const QString& computerName);
