#pragma once
// Outside programs (LibreOffice, iconv, the manual's maker, poppler's tools)
// run to their end however long a busy machine makes them: the test's own
// time limit, CTest's, is the only bound.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun {
    bool ran = false;  // started and ended
    int exitCode = -1;
    QByteArray output, errors;
    bool succeeded() const { return ran && exitCode == 0; }
};

// The program runs in a process group of its own; whatever of that group
// is still running when it ends (a helper it left behind) is ended then,
// and the program itself ends with the test program should CTest kill that.
// `input` is written to its standard input, which is then closed; an empty
// `environment` is the test's.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                      const QProcessEnvironment& environment = {});
