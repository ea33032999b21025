/*
 * Reads a whole record file into memory without using a slot and hands out records by number. A
 * missing path, a path that is not a file, or an unreadable one leaves the bytes empty, with the
 * state saying which.
 */
#include "core/RecordSnapshot.h"

#include <QFile>
#include <QFileInfo>

#include "core/RecordFiles.h"

QByteArray RecordFileSnapshot::record(int n, int recordLength) const
{
    // Bounds count whole records only, so a partial tail is never returned.
    if (n < 1 || n > count(recordLength)) return {};
    return bytes.mid(qsizetype(n - 1) * recordLength, recordLength);
}

RecordFileSnapshot ReadRecordFileSnapshot(const QString& fileName)
{
    return ReadRecordFileSnapshotAt(RecordFilePath(fileName));
}

RecordFileSnapshot ReadRecordFileSnapshotAt(const QString& path)
{
    RecordFileSnapshot s;
    s.path = path;
    const QFileInfo info(s.path);
    if (!info.exists()) return s;
    if (!info.isFile()) {
        s.state = RecordFileSnapshot::Unreadable;
        s.error = QStringLiteral("ファイルではありません。");
        return s;
    }
    QFile file(s.path);
    if (!file.open(QIODevice::ReadOnly)) {
        s.state = RecordFileSnapshot::Unreadable;
        s.error = file.errorString();
        return s;
    }
    const qint64 size = file.size();
    s.bytes = file.readAll();
    // A short read also counts as a failure, and the bytes are dropped so that partial data is
    // never read as records.
    if (file.error() != QFileDevice::NoError || s.bytes.size() != size) {
        s.state = RecordFileSnapshot::Unreadable;
        s.error = file.errorString();
        s.bytes.clear();
        return s;
    }
    s.state = RecordFileSnapshot::Read;
    return s;
}
