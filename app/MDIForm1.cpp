#include "app/MDIForm1.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QVBoxLayout>

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include "app/PageTabs.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Form70.h"
#include "core/Form80.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SettingsWindow.h"
#include "core/SharedState.h"
#include "daytexts/Form71.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/MemoPanel.h"
#include "maintenance/Backup.h"
#include "maintenance/Form3.h"
#include "platform/Controls.h"
#include "platform/ProgramPictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

namespace {
const QString kBarHelp = QStringLiteral("ボタンなどにマウスポインターをあてるとその場所の簡単な機能説明を表示します。");
constexpr double kHelpPoints = 9.75;

int pictureIndex(int button, int state)  // state 1 normal, 2 hover, 3 pressed
{
    return 10 * button + 100 + state;
}
}  // namespace

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("トワツヅリ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Picture1 = new QWidget(this);
    Picture1->setFixedHeight(TwipsToPx(795));
    SetBackColor(Picture1, QColor(0xE8, 0xE4, 0xDA));
    layout->addWidget(Picture1);

    Label1 = new PhraseWrapLabel(QStringLiteral("MouseHelp"), Picture1);
    // Long help texts take a second line, and end before the copy button
    // instead of running under it.
    PlaceTwips(Label1, 720, 90, 7860 - 720, 795 - 90 - 30);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    {
        QFont f(QStringLiteral("Meiryo UI"));
        f.setPointSizeF(kHelpPoints);
        Label1->setFont(f);
    }

    placeDecorations();

    Command1 = new QPushButton(QStringLiteral("copy"), Picture1);
    PlaceTwips(Command1, 7860, 120, 315, 255);
    {
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(6);
        Command1->setFont(f);
    }

    const int lefts[] = {9780, 11580, 13400};
    const int widths[] = {1730, 1730, 1250};
    for (int i = 1; i <= 3; ++i) {
        Picture3[i] = new PictureBox(Picture1);
        Picture3[i]->setStretch(false);
        PlaceTwips(Picture3[i], lefts[i - 1], 120, widths[i - 1], 570);
        OnClick(Picture3[i], [this, i] { Picture3_Click(i); });
        OnMouseMove(Picture3[i], [this, i](const MouseArgs&) { Picture3_MouseMove(i); });
    }
    showNormalButtonPictures();
    OnMouseMove(Picture1, [this](const MouseArgs&) { Picture1_MouseMove(); });
    OnMouseMove(Label1, [this](const MouseArgs&) { Label1_MouseMove(); });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(mdiArea, 1);
}

// Pictures and a line without behaviour: the pointer over them is over the bar.
void MDIForm1::placeDecorations()
{
    Image1 = new PictureBox(Picture1);
    Image1->setPicture(ProgramPicture(QStringLiteral(":/pictures/bar_emblem.png")));
    PlaceTwips(Image1, 60, 90, 600, 600);
    Picture2 = new PictureBox(Picture1);
    Picture2->setPicture(ProgramPicture(QStringLiteral(":/pictures/bar_name.png")));
    PlaceTwips(Picture2, 8220, 90, 1440, 600);
    Line1 = new QWidget(Picture1);
    SetBackColor(Line1, QColor(0xB9, 0xAE, 0x9A));
    Line1->setGeometry(0, Picture1->height() - 1, 4000, 1);
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Picture2), Line1})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MDIForm1::setGeometryTwips(int left, int top, int width, int height)
{
    setWindowState(Qt::WindowNoState);
    move(TwipsToPx(left), TwipsToPx(top));
    // The window system adds its decorations outside the client area.
    const QSize decoration = frameGeometry().size() - geometry().size();
    resize(TwipsToPx(width) - decoration.width(), TwipsToPx(height) - decoration.height());
    left_ = {left, frameGeometry().left()};
    top_ = {top, frameGeometry().top()};
    width_ = {width, frameGeometry().width()};
}

int MDIForm1::readBack(const Placed& placed, int px) const
{
    return placed.px == px ? placed.twips : PxToTwips(px);
}

int MDIForm1::leftTwips() const { return readBack(left_, frameGeometry().left()); }
int MDIForm1::topTwips() const { return readBack(top_, frameGeometry().top()); }
int MDIForm1::widthTwips() const { return readBack(width_, frameGeometry().width()); }

void MDIForm1::showNormalButtonPictures()
{
    for (int i = 1; i <= 3; ++i) Picture3[i]->setPicture(form80().Image1(pictureIndex(i, 1)));
}

void MDIForm1::ShowToolbarButtonPressed(int i)
{
    Picture3[i]->setPicture(form80().Image1(pictureIndex(i, 3)));
}

void MDIForm1::showSelectedButton()
{
    showNormalButtonPictures();
    if (gSideMenuSelected >= 1 && gSideMenuSelected <= 3) ShowToolbarButtonPressed(gSideMenuSelected);
}

void MDIForm1::showHelpText(const QString& text)
{
    Label1->setText(text);
    FitTextToLabel(Label1, kHelpPoints);
}

void MDIForm1::Picture3_MouseMove(int i)
{
    static const char* help[] = {"日記の入力画面を表示します。",
                                 "ユーザー設定や家族の記念日などの各種設定を実行します。",
                                 "このアプリを終了します。"};
    if (i < 1 || i > 3) return;
    ShowMouseHelp(QString::fromUtf8(help[i - 1]));
    if (i != gSideMenuSelected) Picture3[i]->setPicture(form80().Image1(pictureIndex(i, 2)));
}

void MDIForm1::Picture1_MouseMove()
{
    ShowMouseHelp(kBarHelp);
    showNormalButtonPictures();
}

void MDIForm1::Label1_MouseMove()
{
    ShowMouseHelp(kBarHelp);
}

namespace {

void offerToSaveSettings()
{
    // A value typed into a settings cell without Enter counts as an edit.
    form70().VSFlexGrid1->finishEditing();
    if (gSettingsChangeCount <= 0) return;
    AskToSaveUserSettings();
    gSettingsChangeCount = 0;
    HideWindow(form70());
}

void showSettingsHub()
{
    Form3& hub = form3();
    ShowWindowMaximised(hub);
    // A backup from another computer can be brought in before any export;
    // the import's own folder check refuses anything else.
    hub.Command10->setEnabled(!BackupTaskRunning());
}

}  // namespace

void MDIForm1::Picture3_Click(int i)
{
    if (i < 1 || i > 3) return;
    // Nothing typed between the save and the page change (or the end) is lost.
    const UserInputHold hold;
    const int before = gSideMenuSelected;
    gSideMenuSelected = i;
    ShowToolbarButtonPressed(i);
    // The entry and an open memo come first: what cannot be written keeps
    // the user where it is before anything else (a settings save reloads the page).
    const bool quitting = i == SideMenuQuit;
    if (!StoreOpenMemo(quitting) || !(quitting ? SaveDiaryEntryBeforeQuit() : SaveDiaryEntry())) {
        gSideMenuSelected = before;
        showNormalButtonPictures();
        return;
    }
    offerToSaveSettings();
    // A settings save reloads, which selects the diary: the clicked button's page comes to the front.
    gSideMenuSelected = i;
    showSelectedButton();
    switch (i) {
    case SideMenuDiary:
        ShowWindowMaximised(form1());
        HideWindow(form71());
        SelectMenuTab(PageTabDiary);
        break;
    case SideMenuSettings: showSettingsHub(); break;
    case SideMenuQuit:
        WaitSeconds(0.2);
        MDIForm1_MDIForm_Unload();
        break;
    }
}

void MDIForm1::Command1_Click()
{
    const QColor before = Label1->palette().color(QPalette::WindowText);
    SetForeColor(Label1, PaletteColor(12));
    WaitSeconds(2);
    DoEvents();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Label1->text());
    WaitSeconds(0.2);
    SetForeColor(Label1, before);
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    if (unloadingAll) {
        event->accept();
        return;
    }
    event->ignore();
    // A save that is writing finishes first; the close is tried again after it.
    if (EntrySaveInProgress()) {
        QTimer::singleShot(100, this, [this] { close(); });
        return;
    }
    // The entry is saved here rather than in the diary page's unload, which
    // cannot stop the close when the write fails.
    if (!StoreOpenMemo(true) || !SaveDiaryEntryBeforeQuit()) return;
    MDIForm1_MDIForm_Unload();
}

namespace {

// The start cannot go on: the user learns which file and why, and the
// program ends instead of leaving the splash in front for ever.
void tellStartupFailure(const QString& what, const QString& path, const QString& reason)
{
    QStringList lines{QStringLiteral("トワツヅリを起動できませんでした。"), what};
    if (!path.isEmpty()) lines << QStringLiteral("ファイル： ") + path;
    lines << QStringLiteral("理由： ") + reason << QStringLiteral("トワツヅリを終了します。");
    MsgBox(ComposeMessage(lines), Msg::OKOnly | Msg::Critical);
}

}  // namespace

std::optional<int> MDIForm1_MDIForm_Load()
{
    MDIForm1& frame = mdiForm1();
    frame.showMinimized();
    HideWorkForms();
    frame.showNormal();
    try {
        StartApplication();
        return std::nullopt;
    } catch (const SecondInstance&) {
        return 0;
    } catch (const StartupFailure& e) {
        if (!e.alreadyTold) tellStartupFailure(e.failed, e.path, e.reason);
    } catch (const FileRoutineError& e) {
        tellStartupFailure(QStringLiteral("データのファイルを読み書きできませんでした。"), e.path, FileErrorReason(e.error));
    } catch (const std::exception& e) {
        tellStartupFailure(QStringLiteral("起動の途中でエラーが発生しました。"), {},
                           FileErrorReason(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        tellStartupFailure(QStringLiteral("起動の途中でエラーが発生しました。"), {}, FileErrorReason(QString()));
    }
    return 1;
}

MDIForm1& mdiForm1()
{
    if (!FrameExists()) SetFrame(*new MDIForm1);
    return static_cast<MDIForm1&>(TheFrame());
}

bool MDIForm1Exists() { return FrameExists(); }
