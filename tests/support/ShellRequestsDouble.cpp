/*
 * Records each shell request as a line of text, answers the requests that return a value with the
 * flags the test sets, and installs itself as the shell while it lives. The construction remembers
 * the shell installed before, or none, and the destruction puts that back, so two recorders must
 * end in the reverse order they began. A frame request gets a new bare widget with a child area.
 */
#include "tests/support/ShellRequestsDouble.h"

#include <QMdiArea>
#include <QWidget>

#include "core/AppWindows.h"
#include "platform/Twips.h"

namespace {

// Its twips come from its pixel geometry through PxToTwips; it has no quit button and ignores help
// text and unloading.
class BareFrame final : public QWidget, public FrameWindow {
public:
    // A fixed size, so the twips it reports are the same in every test.
    BareFrame() : area_(new QMdiArea(this)) { resize(1024, 768); }
    QWidget& frameWidget() override { return *this; }
    QMdiArea& childArea() override { return *area_; }
    int leftTwips() const override { return PxToTwips(x()); }
    int topTwips() const override { return PxToTwips(y()); }
    int widthTwips() const override { return PxToTwips(width()); }
    QWidget* quitButton() const override { return nullptr; }
    void showHelpText(const QString&) override {}
    void markUnloadingAll() override {}

private:
    QMdiArea* area_;
};

}  // namespace

// TheShell is asked only when a shell is installed; with none, null is kept and put back.
RecordingShellRequests::RecordingShellRequests() : before_(ShellInstalled() ? &TheShell() : nullptr)
{
    InstallShellRequests(this);
}

RecordingShellRequests::~RecordingShellRequests() { InstallShellRequests(before_); }

void RecordingShellRequests::record(const char* name, const QString& argument)
{
    // No argument records the name alone; any other, even an empty one, records name, space and
    // argument: selectPageTab(1) gives "selectPageTab 1".
    requests << (argument.isNull() ? QString::fromLatin1(name) : QString::fromLatin1(name) + QLatin1Char(' ') + argument);
}

FrameWindow& RecordingShellRequests::createFrame()
{
    record("createFrame");
    // Each call makes a new frame, and the recorder keeps no pointer to it.
    return *new BareFrame;
}

bool RecordingShellRequests::selectPageTab(int tab)
{
    record("selectPageTab", QString::number(tab));
    // Recorded before the answer, so the request shows even when the answer is false.
    return tabSelected;
}

void RecordingShellRequests::settingsSaved() { record("settingsSaved"); }

bool RecordingShellRequests::reloadAfter(const QString& done)
{
    record("reloadAfter", done);
    return reloaded;
}

bool RecordingShellRequests::saveOpenEntry()
{
    record("saveOpenEntry");
    return entrySaved;
}

void RecordingShellRequests::diaryFileRebuilt() { record("diaryFileRebuilt"); }
void RecordingShellRequests::birthdayRead(const QString& birthday) { record("birthdayRead", birthday); }
void RecordingShellRequests::settingsClosed() { record("settingsClosed"); }
void RecordingShellRequests::hideWorkWindows() { record("hideWorkWindows"); }
void RecordingShellRequests::quitProgram() { record("quitProgram"); }
void RecordingShellRequests::showPageNotice(const QString& text) { record("showPageNotice", text); }
void RecordingShellRequests::hidePageNotice() { record("hidePageNotice"); }
