#pragma once
#include <QString>

#include "platform/IndexedArray.h"

class Form1;

inline IndexedArray<QString, 1, 4> gDayPhotoPaths;

// Creates the photo frame and its four slots on the diary page.
void CreatePhotoControls(Form1& page);
void ResetPhotoFrames();
void LoadDayPhotos(int photoRecNo);
void LayoutPhotoFrames();
// The open day's photos into the four slots (gPhotoRecNo), as on day selection.
void LoadShownDayPhotos();
