#pragma once
// Removal of the photo store's files that no photo record uses.
#include <QString>
#include <QStringList>
#include <functional>

// What a look at the photo store found. A photo counts as used when a photo
// record reaches the very file (the same device and inode), whatever form
// its stored path has; only the other files are offered for deletion.
struct PhotoStoreSurvey {
    enum Outcome {
        Ready,                 // `unused` may be offered
        StoreUnreadable,       // a folder of the store could not be listed
        RecordFileMissing,     // the store holds files but there is no record file
        RecordFileUnreadable,
        RecordFileEmpty,       // no record at all
        RecordFileDamaged,     // it cannot be read whole and sound (`faults` say where)
        NoRecordReachesAFile,  // records exist, but none of them reaches a file
    };
    Outcome outcome = Ready;
    QString detail;        // the path or the system's reason behind a refusal
    QStringList faults;    // what is damaged in the record files
    QStringList files;     // the store's files whose names contain a ".", in listing order
    QStringList unused;    // those of them that no record reaches, in the same order
    // Files no record reaches that an import left without a day: kept, never offered.
    QStringList keptWithoutADay;
    int registered = 0;    // non-empty paths in the records
};

// A path below the photo folder as a record's CP932 field holds it, in one
// form for comparing.
QByteArray StoredPhotoKey(const QString& relative);

// Lists the photo store and reads the photo records (read-only; a missing
// record file is not created). `progress(j, n)` is called for each file
// matched, j = 1..n.
PhotoStoreSurvey SurveyPhotoStore(const std::function<void(int, int)>& progress = {});

// The clean-up is between its steps; its list of unused files holds only
// for the data folders it was made from.
bool PhotoCleanUpRunning();
