#pragma once

class Form1;

// Creates the entry editor's toolbar on the diary page and wires the editor's events.
void CreateEntryToolbar(Form1& page);
