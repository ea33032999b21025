#include "diary/DayPhotos.h"

#include "core/AppWindows.h"
#include "core/SharedState.h"
#include "diary/Form1.h"

void LoadShownDayPhotos()
{
    Form1& f = form1();
    for (QString& p : gDayPhotoPaths) p.clear();
    if (gPhotoRecNo < 1) {
        ResetPhotoFrames();
        f.Label20->show();
        return;
    }
    f.Label20->hide();
    f.Label6->setText(QStringLiteral("写真を読み込んでいます。"));
    f.Label6->show();
    LoadDayPhotos(gPhotoRecNo);
    LayoutPhotoFrames();
    f.Label6->hide();
}
