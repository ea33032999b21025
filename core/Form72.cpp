/*
 * Builds the splash and wait window: one picture stretched over the whole window, with a centred
 * notice label laid over it, both placed again on every resize.
 */
#include "core/Form72.h"

#include "core/AppWindows.h"
#include "platform/ProgramPictures.h"
#include "platform/Twips.h"

Form72::Form72()
{
    Picture1 = new PictureBox(this);
    Picture1->setPicture(ProgramPicture(QStringLiteral(":/pictures/splash.jpg")));
    コメント表示 = new QLabel(this);
    コメント表示->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Meiryo UI"));
    f.setPointSize(14);
    コメント表示->setFont(f);
    // A transparent background lets the picture show through behind the text.
    コメント表示->setStyleSheet(QStringLiteral("color: #3c3a36; background: transparent;"));
}

void Form72::resizeEvent(QResizeEvent*)
{
    Picture1->setGeometry(rect());
    // The label spans the full width at two thirds of the height, e.g. y = 400 in a window 600
    // pixels tall, and is 600 twips high.
    コメント表示->setGeometry(0, height() * 2 / 3, width(), TwipsToPx(600));
}

Form72& form72() { return LoadedWindow<Form72>(WindowKind::Child); }
