#pragma once
// What an import of an older backup would turn back: the program folder's
// data compared with a backup copy's before anything is written, and the
// photos that the import leaves without a day.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/ListFiles.h"

struct ImportLosses {
    // Days whose entry in the program folder is newer than the backup's.
    QList<QDate> newerEntries;
    // Days whose memo differs from the backup's, either way.
    QList<QDate> changedMemos;
    // Anniversaries of the program folder the backup does not hold as they are.
    QStringList changedAnniversaries;
    // Photos of the program folder that no photo record of the backup names:
    // the import keeps their files, but no day shows them any more.
    struct Photo {
        QString stored;  // the path as the photo record holds it
        QDate day;       // invalid when the record named no day
    };
    QList<Photo> photosLosingTheirDay;
    bool any() const
    {
        return !newerEntries.isEmpty() || !changedMemos.isEmpty() || !changedAnniversaries.isEmpty() ||
               !photosLosingTheirDay.isEmpty();
    }
};

// The program folder's data against that of the backup copy `backup`.
ImportLosses FindImportLosses(const QString& backup);

// The lines of the question that names the losses, its last line asking
// whether to import all the same.
QStringList ImportLossQuestion(const ImportLosses& losses);

// DataCabinet/インポート前の画像.csv: the photos earlier imports left without a
// day, one row each (the stored path, the day it had), which the photo
// clean-up never offers for deletion.
QString PhotosWithoutADayFileName();
// Its rows in the program folder's DataCabinet/, with those of `losses`
// added; the bytes the import writes into its new set.
QByteArray PhotosWithoutADayAfterImport(const ImportLosses& losses, const QString& backup);
// The stored paths of the list in the program folder.
QStringList PhotosWithoutADay();
