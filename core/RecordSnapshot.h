#pragma once
// A record file of DataCabinet/ read whole for the tools that only look at
// the data: no slot is opened, nothing is locked, and a missing file is
// reported rather than created.
#include <QByteArray>
#include <QString>

struct RecordFileSnapshot {
    enum State { Missing, Unreadable, Read };
    State state = Missing;
    QString path;
    QString error;  // the system's reason when unreadable
    QByteArray bytes;

    // The number of whole records of the given length.
    int count(int recordLength) const { return int(bytes.size() / recordLength); }
    // Record n (1-based); empty outside 1..count.
    QByteArray record(int n, int recordLength) const;
};

RecordFileSnapshot ReadRecordFileSnapshot(const QString& fileName);
// The same for a record file at any place (a backup copy's).
RecordFileSnapshot ReadRecordFileSnapshotAt(const QString& path);
