#pragma once

// Computes the user's number and shows its reading in the numerology window.
void ShowNumerology();
