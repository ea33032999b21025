#pragma once
#include <stdexcept>

// Thrown when another instance of the diary already runs: this one ends.
struct SecondInstance {};

// A step of the start-up sequence that could not be done.
struct StartupFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads and reloads everything; shows the diary page on today. Errors end it
// at the failing step and pass to the caller.
void StartApplication();
void CheckSingleInstanceAndLayout();
void ShowStartupSplash();
void HideWorkForms();

// The frame's close: unloads every window, then ends the program.
void MDIForm1_MDIForm_Unload();
