/*
 * Declares two routines that each take a menu tab's index.
 */
#pragma once

void SelectMenuTab(int index);
void ShowMenuTabHint(int index);
