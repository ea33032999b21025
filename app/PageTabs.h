#pragma once

// Selects page tab t (1..5) and carries out its action; a modified entry is
// saved first. False, with the page left as it was, when that save failed.
bool SelectMenuTab(int t);
