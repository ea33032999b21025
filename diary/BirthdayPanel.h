#pragma once

class Form1;

// Creates the birthday input panel on the diary page (hidden).
void CreateBirthdayPanel(Form1& page);
// Puts the panel over the diary page, in front of the month's message, with
// empty boxes and the focus in the year box.
void ShowBirthdayInputPanel();
