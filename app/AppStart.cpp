#include "app/AppStart.h"

#include "app/MDIForm1.h"
#include "app/Shell.h"
#include "diary/EntryFileRepair.h"
#include "platform/ProgramPictures.h"
#include "platform/QtSetup.h"

void InitTowaResources();

namespace {

// What the start shows, in the order it needs them: the frame's bar and side
// menu, the diary page's birthday panel buttons, empty photo slots and advice
// caption, the numerology window's button (built hidden), then the splash,
// whose photograph takes as long to decode as the frame and the page take to
// build.
const QStringList kStartPictures = {
    QStringLiteral(":/pictures/bar_emblem.png"),   QStringLiteral(":/pictures/bar_name.png"),
    QStringLiteral(":/pictures/store/111.png"),    QStringLiteral(":/pictures/store/121.png"),
    QStringLiteral(":/pictures/store/131.png"),    QStringLiteral(":/pictures/store/141.png"),
    QStringLiteral(":/pictures/store/151.png"),    QStringLiteral(":/pictures/empty_photo.png"),
    QStringLiteral(":/pictures/advice_badge.png"), QStringLiteral(":/pictures/numerology_more.png"),
    QStringLiteral(":/pictures/splash.jpg"),
};

}  // namespace

std::optional<int> StartDiaryProcess()
{
    StartFindingEntryFolderRepairs();
    InitTowaResources();
    StartDecodingPictures(kStartPictures);
    InstallJapaneseFonts();
    InstallQtTranslations();
    InstallShell();
    return MDIForm1_MDIForm_Load();
}
