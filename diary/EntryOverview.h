#pragma once

// Fills the all-entries list when it is still empty.
void FillEntryOverview();
