#pragma once

// Loads the settings table and gSettingValues from the settings file,
// writing the defaults first on a first run.
void LoadSettingsGrid();
// Saves the user settings window's grid (asks first) and reloads everything;
// true when the settings were written.
bool ユーザー設定保存();
