#pragma once
// Composed message texts, the error report box, waits and the mouse-help line.
#include <QString>
#include <QStringList>

#include "core/RunState.h"
#include "platform/IndexedArray.h"

struct MessageState {
    IndexedArray<QString, 0, 20> MessageLines;
    int MsgAnswer = 0;
};
inline RunStatePart<MessageState> gMessageState;
inline IndexedArray<QString, 0, 20>& gMessageLines = gMessageState.value.MessageLines;
inline int& gMsgAnswer = gMessageState.value.MsgAnswer;

// The text of lines 1.. up to the "*" line; each line is followed by CR, two
// spaces and CR.
QString JoinMessageLines();

// Fills lines 1.. with `lines` and ends them with "*"; returns the joined text.
QString ComposeMessage(std::initializer_list<QString> lines);
QString ComposeMessage(const QStringList& lines);

// A file-system error as the error box reports it: the program's code for the
// condition (53 file not found, 68 drive not available, 70 no access or in
// use, 75 path or file access error, 76 path not found, 61 disk full,
// 57 device I/O error, ...), the system's text, the C errno behind it (0 when
// none) and the file or folder it was met at (empty when unknown).
struct RoutineError {
    int number = 0;
    QString description;
    int systemError = 0;
    QString path{};
};
// The code and text for a C errno value met while working on `path`.
RoutineError RoutineErrorFromErrno(int error, const QString& path = {});
// The same for a system's text that names its condition (Qt's file errors
// carry the C library's text).
RoutineError RoutineErrorFromText(const QString& systemText, const QString& path = {});

// The reason line a message box gives for a failed file operation: every
// condition the copies, the swap and the saves can meet gets its Japanese
// line, followed by the system's own text after a CR only where it says more
// than that line. The condition is `errnoValue`, or when that is 0 the one
// whose C library text `systemText` holds. A text of our own, in Japanese,
// is given back as it is.
QString FileErrorReason(const QString& systemText, int errnoValue = 0);
QString FileErrorReason(const RoutineError& error);

// The last line of a failed save's box, where what was typed is still on
// the screen to be saved again.
QString SaveAgainAdvice();

// The error box of the file routines; returns when the user closes it. The
// code's own cause and remedy are shown only where they describe the
// condition met; otherwise its Japanese line, and the path below it.
void ShowSubroutineError(const QString& place, const RoutineError& error);

// Returns after `seconds`, letting window events run meanwhile. A routine
// that must not be interrupted by the user holds user input back: clicks and
// keys then wait until it has finished.
enum class WaitMode { AllEvents, HoldUserInput };
void WaitSeconds(double seconds, WaitMode mode = WaitMode::AllEvents);
// Lets pending window events run once.
void DoEvents(WaitMode mode = WaitMode::AllEvents);

// While one lives, every wait holds user input back, also a wait of a timer
// that fires meanwhile (the advice fade): a click or key that arrives waits
// until the routine has finished, and then goes to what is open. Taken by
// the routines that save the open day and then move to another, for their
// whole run, and by every wait that holds input itself.
class UserInputHold {
public:
    UserInputHold();
    ~UserInputHold();
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;
};
bool UserInputHeld();

// Writes a one-line explanation into the frame's mouse-help line.
void ShowMouseHelp(const QString& text);
