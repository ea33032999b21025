#pragma once
// The diary's data folders (DataCabinet, Database, Photo) replaced as one
// set: the new set is built beside the live one, then the folders are
// swapped. Whatever stops it, a failure, a cancel or a crash, leaves either
// the complete old set or the complete new one; a swap cut short by a crash
// is finished at the next start.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/FolderCopy.h"

// The data folders, as the program folder spells them.
const QStringList& DataFolderNames();
// The folder of that name below `folder`, whatever its letter case (a
// backup made where case is ignored may spell it otherwise); empty when none.
QString DataFolderOf(const QString& folder, const QString& name);
// The working folder below the program folder.
QString DataSwapFolderName();

struct DataSwapOutcome : FolderCopyOutcome {
    // The old set could not be put back either: the program must end, and
    // its next start goes on as `nextStart` says.
    bool restartNeeded = false;
    enum NextStart { CompletesImport, RollsBack, Refuses };
    NextStart nextStart = Refuses;
};

// The data folders of the backup copy `source` merged over those of the
// program folder `destination`: a file of the backup replaces the file of
// the same name, a file only in the program folder stays. A data folder of
// the backup is found whatever the letter case of its name. The record
// files must be closed.
// `added` are files written into the new set before it is swapped in
// (a path below the program folder, such as "DataCabinet/x.csv", and its
// bytes), in place of what the merge put there.
using DataSetFiles = QList<QPair<QString, QByteArray>>;
DataSwapOutcome ShellCopyFolder(const QString& source, const QString& destination, const DataSetFiles& added = {});

// A swap of the program folder was cut short: the next FinishInterruptedDataSwap
// changes the data folders.
bool DataSwapCutShort();

// Finishes, or rolls back, a swap of the program folder that was cut short,
// under a progress window, and then says which it did. When that cannot be
// done it says so and throws StartupFailure, so that nothing opens a data
// file of a mixed set.
void FinishInterruptedDataSwap();

// Tests: called before each step of a swap with the step's name; false
// makes the step fail, an exception thrown stands for a crash at that moment.
void SetDataSwapProbe(std::function<bool(const QString& step)> probe);
