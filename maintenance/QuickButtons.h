#pragma once

void LoadQuickButtons();
