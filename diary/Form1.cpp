/*
 * Builds the diary page: three areas placed in twips (tab strip, calendar side, editor side), the
 * five page tabs with their click and hover handlers, the day-text labels and the entry editor,
 * after which the Create… functions of the other diary files add their own controls to the same
 * page. The notice box is made after all of them, and placeNotice puts it either at a fixed place
 * or centred across a given widget. form1 returns the page through LoadedWindow as a child window.
 */
#include "diary/Form1.h"

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/ShellRequests.h"
#include "diary/BirthdayPanel.h"
#include "diary/Calendar.h"
#include "diary/DayPhotos.h"
#include "diary/EntryToolbar.h"
#include "diary/MemoPanel.h"
#include "diary/PageFrame.h"
#include "diary/PageTabStrip.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

Form1::Form1()
{
    setWindowTitle(QStringLiteral("日記"));
    Frame1 = new QWidget(this);
    PlaceTwips(Frame1, 60, 0, 6075, 675);
    Frame2 = new QWidget(this);
    PlaceTwips(Frame2, 60, 720, 6075, 14235);
    Frame3 = new QWidget(this);
    PlaceTwips(Frame3, 6180, 0, 8625, 15135);

    // Each tab starts 1212 twips right of the one before and is 1200 wide, leaving a 12-twip gap;
    // tab 3 starts at 15 + 2424 = 2439 twips.
    for (int i = 1; i <= 5; ++i) {
        Picture1[i] = new PictureBox(Frame1);
        PlaceTwips(Picture1[i], 15 + 1212 * (i - 1), 60, 1200, 600);
        Label1[i] = new PhraseWrapLabel(Picture1[i]);
        Label1[i]->setGeometry(Picture1[i]->rect());
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setWordWrap(true);
        // The caption takes its own clicks: passed on to the tab below, one
        // click would select the tab twice.
        Label1[i]->setAttribute(Qt::WA_NoMousePropagation);
        // A click on the caption selects tab i and then lets pending events run; a click on the
        // tab's picture only selects it.
        OnClick(Label1[i], [i] {
            TheShell().selectPageTab(i);
            DoEvents();
        });
        OnClick(Picture1[i], [i] { TheShell().selectPageTab(i); });
        OnMouseMove(Label1[i], [i](const MouseArgs&) { ShowMenuTabHint(i); });
        OnMouseMove(Picture1[i], [i](const MouseArgs&) { ShowMenuTabHint(i); });
    }
    SetupPageTabs(*this);
    // Moves over the page background or any of the three areas pass -1, which the tab handlers
    // above never pass; they pass their own number 1..5.
    for (QWidget* area : {static_cast<QWidget*>(this), Frame1, Frame2, Frame3})
        OnMouseMove(area, [](const MouseArgs&) { ShowMenuTabHint(-1); });

    VSFlexGrid1 = new FlexGrid(Frame2);
    for (int i = 1; i <= 2; ++i) Label2[i] = new QLabel(Frame2);
    // The day's texts: the month's message above the calendar, the
    // anniversaries and the theme below it.
    Text2 = new QPlainTextEdit(Frame2);
    PlaceTwips(Text2, 180, 60, 5655, 1260);
    Text2->setFrameShape(QFrame::NoFrame);
    SetBackColor(Text2, QColor(250, 247, 238));
    Label7 = new PhraseWrapLabel(Frame2);
    PlaceTwips(Label7, 180, 7020, 5655, 360);
    Label8 = new PhraseWrapLabel(Frame2);
    PlaceTwips(Label8, 180, 7410, 5655, 360);
    Label4 = new PhraseWrapLabel(Frame2);
    PlaceTwips(Label4, 180, 7800, 5655, 360);
    for (QLabel* l : {Label7, Label8, Label4}) l->setWordWrap(true);
    Text2->setReadOnly(true);

    RichTextBox1 = new RichTextBox(Frame3);
    PlaceTwips(RichTextBox1, 240, 660, 5835, 5715);
    for (int i = 1; i <= 2; ++i) {
        Label9[i] = new QLabel(Frame3);
        Text3[i] = new QLineEdit(Frame3);
        Text3[i]->setReadOnly(true);
    }
    for (int i = 1; i <= 5; ++i) Command7[i] = new QPushButton(Frame3);
    for (int i = 1; i <= 3; ++i) Shape5[i] = new Shape(Frame3);
    Label17 = new QLabel(Frame3);
    PlaceTwips(Label17, 240, 7980, 8000, 360);
    Label11 = new QLabel(Frame3);
    PlaceTwips(Label11, 7320, 60, 1275, 315);
    SetBackColor(Label11, QColor(255, 0, 255));
    // The developer read-out and the "Debug" button start hidden.
    Label11->hide();
    Command6 = new QPushButton(QStringLiteral("Debug"), Frame3);
    PlaceTwips(Command6, 7680, 420, 855, 315);
    SetBackColor(Command6, QColor(255, 0, 255));
    Command6->hide();
    Label20 = new QLabel(Frame3);
    Label6 = new QLabel(Frame3);
    Label6->hide();

    // Only created here; this constructor neither starts them nor gives them handlers.
    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);

    // Each of these receives the whole page and fills the members that Form1.h lists under it, so
    // they run after the areas and the editor above exist.
    CreateCalendarControls(*this);
    CreateEntryToolbar(*this);
    CreatePhotoControls(*this);
    CreateMemoPanel(*this);
    CreateBirthdayPanel(*this);
    CreatePageFrameControls(*this);

    // Made last, so that it lies over every other control of the page.
    コメント表示 = NewNoticeBox(this);
    コメント表示->setAlignment(Qt::AlignCenter);
    placeNotice();
}

void Form1::placeNotice(const QWidget* over)
{
    // Without a widget, the box goes to its fixed place of 9315 by 465 twips.
    if (!over) return PlaceTwips(コメント表示, 2580, 4080, 9315, 465);
    // The widget's top-left corner is mapped into page coordinates, so `over` may sit inside any
    // area.
    const QRect area(over->mapTo(this, QPoint(0, 0)), over->size());
    const int height = TwipsToPx(465);
    // The box keeps the widget's left edge and width, and a 465-twip band is centred on its
    // middle. If 465 twips come to 31 px, an area from y 100 to 499 px has centre 299, so the band
    // starts at 284.
    コメント表示->setGeometry(area.left(), area.center().y() - height / 2, area.width(), height);
}

Form1& form1() { return LoadedWindow<Form1>(WindowKind::Child); }
