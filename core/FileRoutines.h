#pragma once
// Paths, folders, files, drives and pictures. Paths use "/"; a folder path
// these routines produce or expect ends with "/".
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "core/Messages.h"
#include "platform/Services.h"

// A failure of the file system handed to the caller, with the code and text
// the error box shows for it.
struct FileRoutineError : std::runtime_error {
    FileRoutineError(const RoutineError& e, const QString& path);
    RoutineError error;
    QString path;
};
// Throws the FileRoutineError of a C errno value met at `path`.
[[noreturn]] void ThrowFileError(int errnoValue, const QString& path);

// The path with a trailing separator; the non-const form changes the
// caller's text too. An empty path becomes "/".
QString EnsureTrailingBackslash(const QString& path);
QString EnsureTrailingBackslash(QString& path);
// Creates one folder level; an existing folder or any failure is ignored.
void MakeFolderQuiet(const QString& path);
// Creates every missing level of the folder path, ignoring failures; the
// caller's text gets its trailing separator.
void MakeFolderTree(QString& path);
void MakeFolderTree(const QString& path);
// The same, stopping at the first level that cannot be made: false with the
// system's reason for that level (a read-only drive says so, rather than
// leaving the next step to meet a missing folder).
bool MakeFolderTreeReporting(const QString& path, RoutineError* error);

// folder = up to and including the last "/", name = the rest.
void SplitFolderAndFile(const QString& path, QString& folder, QString& name);
QString FolderPartOf(const QString& path);

// A plain lookup of that exact path finds a file there (not a folder).
bool FileIsPresent(const QString& path);

// A character that USB sticks (FAT, exFAT) and Windows refuse in a name.
bool RefusedInPortableNames(QChar c);

// A file or folder of that name is in `folder` in any letter case, as a
// drive that ignores case (a USB stick, the Windows disk of a copy) sees it.
bool NameTakenIgnoringCase(const QString& folder, const QString& name);

// The first free "<base>_001<ext>" .. "<base>_999<ext>" in the folder, in any
// letter case, where the base ends at the name's first ".". Empty when all
// are taken, and after the message "拡張子がありません。" when the name has no ".".
QString NextNumberedFileName(const QString& folder, const QString& name);

// Copies the file, replacing the destination. On failure the error box shows
// and the destination is left as it was; the result says whether it worked.
bool CopyFile(const QString& source, const QString& destination);
// The same copy without the box, written as every whole file is (the file
// service's steps): the file reaches its name only when complete and on
// the disk. Fills `error` on failure.
bool CopyFileComplete(const QString& source, const QString& destination, RoutineError* error = nullptr);

// Sizes in GB (bytes / 1024^3) to two decimals with "," between thousands:
// FolderSizeGB without a digit before the point below 1 (".50"),
// GetDriveSpaceGB with one ("0.50").
QString FormatGigabytes(double bytes, bool leadingZero);
// The number of gigabytes a size text stands for ("1,234.50", ".50").
double GigabytesFromText(const QString& text);
// Throws FileRoutineError when the folder is missing or unreadable.
QString FolderSizeGB(const QString& folder);
// Total, available and used space of the volume that holds `path`; throws
// FileRoutineError when there is no such volume.
void GetDriveSpaceGB(const QString& path, QString& total, QString& free, QString& used,
                     DriveSpace* measured = nullptr);

// The folder picker: the chosen folder with its trailing "/", empty when the
// user cancels.
void BrowseForFolderPath(QString& path, const QString& title);

// The picture dialog of the photo slots. path = the chosen file, or "**"
// after the cancel message. The chosen file's folder is kept in
// DataCabinet/MyFileDir.csv as the next start folder, where it can be
// written (no box when it cannot: nothing but the start folder is lost).
void LadFileName(QString& path);
// The dialog's filter in the common-dialog form, and as Qt writes it.
QString PictureDialogFilter();
QString QtFilterFromCommonDialog(const QString& filter);

// Full paths of the files below the folder whose names match the pattern
// (letter case ignored): a folder's own files by name, then those of each
// sub-folder. Throws FileRoutineError when the folder cannot be listed.
QStringList FindFilesRecursive(const QString& folder, const QString& pattern);
// "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]", "[!abc]".
bool MatchesFilePattern(const QString& name, const QString& pattern);

// The picture's size in pixels; both -999 when no file is at the path.
// Throws FileRoutineError when the file is no picture that can be read.
void GetPictureSizePixels(int& width, int& height, const QString& path);

// Photo paths are stored with "\" between the year folder and the name (as
// the files are shared with the Windows version); these convert them.
QString LocalPathFromStored(const QString& stored);
QString StoredPathFromLocal(const QString& local);
// The full path of a stored photo path below the photo folder as the disk
// spells it: the path itself when something is there, else, name by name,
// the entry that differs only in Unicode normalisation (an NFC record and an
// NFD file, as a copy from another system leaves them).
QString ResolveStoredPhotoPath(const QString& photoFolder, const QString& stored);
// The full path of a stored photo path below the photo folder; empty when
// the path would lead outside the folder ("..", a symbolic link out) or
// names nothing there.
QString PhotoPathInStore(const QString& photoFolder, const QString& stored);
