#pragma once
// Files written as one unit. Each file is first written beside itself under
// its temporary name; only when every one is complete are they put in
// place, in the order given. When one cannot be put in place, those already
// in place get their old content back, so the group keeps its old content
// or takes the new one. A temporary file is left behind only when the
// program dies during the commit.
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/Services.h"

struct FileToCommit {
    QString path;
    QByteArray bytes;
};

struct CommitResult {
    FileResult failure;     // the step that failed, with the system's reason
    QString failedPath;     // the file that step was for
    QStringList keptNew;    // files left with the new content: their old one could not be put back
    explicit operator bool() const { return failure.ok; }
};

CommitResult CommitFiles(const QList<FileToCommit>& files);

// The name a file is written under before it is put in place.
inline constexpr char kCommitTemporarySuffix[] = ".saving";
QString CommitTemporaryPath(const QString& path);

// Removes from `folder` the temporary files that commits cut off before their
// rename left there: files (not links) named "<name>.saving" whose <name>
// matches the whole-name pattern `names`. Anything else stays.
void RemoveLeftoverCommits(const QString& folder, const QRegularExpression& names);
