#pragma once
#include <QString>

#include "platform/IndexedArray.h"

inline IndexedArray<QString, 1, 4> gDayPhotoPaths;

void ResetPhotoFrames();
void LoadDayPhotos(int photoRecNo);
void LayoutPhotoFrames();
