#pragma once
#include <cmath>

// Positions and sizes stay in twips in the code; 15 twips are one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPx(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
inline int PxToTwips(int px) { return px * kTwipsPerPixel; }
