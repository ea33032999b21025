#include "tests/support/OutsidePrograms.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A shell stands between the test and the program: it leads a process group
// of its own, and when the test program dies (CTest ending a test that hung)
// it hears so and ends the whole group, the helpers the program started
// included (LibreOffice runs its work in a child). An asynchronous command's
// input would be /dev/null, so the program reads the shell's through fd 3.
const QString kGroupLeader = QStringLiteral("trap 'kill -KILL 0' TERM; exec 3<&0; \"$0\" \"$@\" <&3 3<&- & wait $!");

}  // namespace

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    process.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), kGroupLeader, program} + arguments);
    ProgramRun run;
    if (!process.waitForStarted(-1)) return run;
    const pid_t group = static_cast<pid_t>(process.processId());
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    kill(-group, SIGKILL);
    run.ran = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}
