#pragma once

void LoadTemplateText();
