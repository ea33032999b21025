#pragma once
// The page tab strip along the top of the diary page: its captions, looks
// and hover help. Selecting a tab runs other subsystems' pages and belongs
// to the shell (SelectMenuTab in app/PageTabs.h).
class Form1;

// The tabs' captions and looks as the diary page is created.
void SetupPageTabs(Form1& page);
// Tab t drawn as the selected one or not.
void SetPageTabLook(Form1& page, int t, bool selected);
// Hover help of tab t, or -1 for the page outside the tabs.
void ShowMenuTabHint(int t);
