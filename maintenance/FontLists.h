#pragma once

void LoadFontLists();
