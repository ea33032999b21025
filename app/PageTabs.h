#pragma once

// Selects page tab t (1..5) and carries out its action; a modified entry is
// saved first. False, with the page left as it was, when that save failed.
bool SelectMenuTab(int t);
// Hover help of tab t, or -1 for the page outside the tabs.
void ShowMenuTabHint(int t);
class Form1;
// The tabs' captions and looks as the diary page is created.
void SetupPageTabs(Form1& page);
