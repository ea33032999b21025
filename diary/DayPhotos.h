#pragma once
#include <QString>

#include "core/RunState.h"
#include "platform/IndexedArray.h"

class Form1;

// The open day's photos by slot (full paths, empty = none), how many slots
// hold one, and the slot the viewer shows.
struct DayPhotoState {
    IndexedArray<QString, 1, 4> Paths;
    int Count = 0;
    int ViewerSlot = 0;
};
inline RunStatePart<DayPhotoState> gDayPhotoState;
inline IndexedArray<QString, 1, 4>& gDayPhotoPaths = gDayPhotoState.value.Paths;
inline int& gDayPhotoCount = gDayPhotoState.value.Count;
inline int& gViewerSlot = gDayPhotoState.value.ViewerSlot;

// Creates the photo frame and its four slots on the diary page.
void CreatePhotoControls(Form1& page);
// Every slot empty, 1785 x 1000 twips, at its first place.
void ResetPhotoFrames();
// Fills the slots from photo record `photoRecNo`; leaves the photo file open
// and the slots where they were (LayoutPhotoFrames places them).
void LoadDayPhotos(int photoRecNo);
// Places the slots left to right by their widths, 75 twips apart.
void LayoutPhotoFrames();
// The open day's photos into the four slots (gPhotoRecNo), with the loading
// notice shown while they load and for noticePause seconds after.
void LoadShownDayPhotos(double noticePause = 0);

// Adds the picture file as the photo of the slot for the open day, as a drop
// or the picture dialog does. A second add while one runs is ignored.
void AddDayPhoto(int slot, const QString& source);
bool PhotoAddInProgress();

// A slot's place and width in twips (widths keep their fractions).
double PhotoSlotLeft(int slot);
double PhotoSlotWidth(int slot);
