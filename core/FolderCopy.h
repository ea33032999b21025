#pragma once
// Copies of whole folders for backup export and import, with a progress
// window that keeps the program responsive.
#include <QString>

enum class FolderCopyResult { Done, Failed, Cancelled, Refused };

// Copies the program folder under its own name into the destination.
FolderCopyResult CopyAppFolderTo(const QString& destination);
// Copies the source folder under its own name into the destination folder
// (created when missing). Asks once before copying over a folder of the same
// name; shows its own message when it refuses or fails.
FolderCopyResult ShellCopyFolder(const QString& source, const QString& destination);

// True when copying the source into the destination would copy a folder
// into itself or onto itself: the destination is the source or lies inside
// it, or the source is or lies inside the destination's target folder.
bool FolderCopyOverlaps(const QString& source, const QString& destination);
