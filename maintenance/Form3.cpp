/*
 * Builds the settings hub: a column of launch buttons, the manual picture, two hidden drive
 * labels, and the font, quick-button and developer frames through their Create functions. Each
 * launch handler hides the font and quick-button frames first, then opens its window or runs its
 * task. Resizes go on to Form_Resize, and every show sets the developer frame's visibility from
 * gDeveloperMode.
 */
#include "maintenance/Form3.h"

#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "daytexts/FamilyAnniversaries.h"
#include "maintenance/Form4.h"
#include "maintenance/HubSupport.h"
#include "maintenance/Maintenance.h"
#include "platform/WidgetEvents.h"

namespace {

// All launch buttons share left, width and height; tops step by 675 twips, so 525-tall buttons
// leave gaps of 150.
QPushButton* launchButton(QWidget* parent, const QString& caption, int top)
{
    auto* button = new QPushButton(caption, parent);
    PlaceTwips(button, 300, top, 2600, 525);
    return button;
}

// Placed 75 twips below the export and import buttons (3000 and 3675), and hidden at creation.
QLabel* driveLabel(QWidget* parent, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    PlaceTwips(label, 3100, top, 5500, 375);
    label->hide();
    return label;
}

void wireLaunchButtons(Form3& f)
{
    QObject::connect(f.Command11, &QPushButton::clicked, &f, [&f] { f.Command11_Click(); });
    QObject::connect(f.Command17, &QPushButton::clicked, &f, [&f] { f.Command17_Click(); });
    QObject::connect(f.Command9, &QPushButton::clicked, &f, [&f] { f.Command9_Click(); });
    QObject::connect(f.Command10, &QPushButton::clicked, &f, [&f] { f.Command10_Click(); });
    QObject::connect(f.Command20, &QPushButton::clicked, &f, [] { CleanUpUnregisteredPhotos(); });
    // Command13 is a PictureBox rather than a button, so it takes a click handler instead of the
    // clicked signal.
    OnClick(f.Command13, [&f] { f.Command13_Click(); });

    SetHoverHelp(f.Command11, QStringLiteral("ユーザーが設定できる項目を変更します。"));
    SetHoverHelp(f.Command17, QStringLiteral("家族の記念日を登録します。　暦に★マークが表示されます。"));
    SetHoverHelp(f.Command9, QStringLiteral(
        "日記と登録した画像などのファイルおよび関連ファイルを指定のデバイスに保存します。"));
    SetHoverHelp(f.Command10, QStringLiteral("エクスポートで保存したファイルを指定の場所へ読み込みます。"));
    SetHoverHelp(f.Command13, QStringLiteral(
        "このアプリの取扱説明を起動します。PDFファイルを表示できるアプリが必要です。"));
    SetHoverHelp(f.Command20, QStringLiteral(
        "日記データベースに未登録の画像があれば削除してディスクの容量を増やします。"));
    // The background and the two frames clear the line.
    SetHoverClear(&f);
}

}  // namespace

Form3::Form3()
{
    setWindowTitle(QStringLiteral("各種設定"));
    Command11 = launchButton(this, QStringLiteral("ユーザー設定変更"), 300);
    Command17 = launchButton(this, QStringLiteral("家族の記念日"), 975);
    Command2 = launchButton(this, QStringLiteral("フォントの選択"), 1650);
    Command4 = launchButton(this, QStringLiteral("クイックボタン登録"), 2325);
    Command9 = launchButton(this, QStringLiteral("データのエクスポート"), 3000);
    Command10 = launchButton(this, QStringLiteral("データのインポート"), 3675);
    Command20 = launchButton(this, QStringLiteral("未登録画像の削除"), 4350);
    Command13 = new PictureBox(this);
    Command13->setPictureFile(QStringLiteral(":/pictures/help_button.png"));
    PlaceTwips(Command13, 300, 5100, 85 * 15, 37 * 15);
    Command13->setCursor(Qt::PointingHandCursor);
    Label4 = driveLabel(this, QStringLiteral("エクスポートドライブ名"), 3075);
    Label5 = driveLabel(this, QStringLiteral("インポート先ドライブ名"), 3750);
    wireLaunchButtons(*this);
    // CreateFontFrame connects Command2, so it must run after the launch buttons exist.
    CreateFontFrame(*this);
    CreateQuickButtonFrame(*this);
    CreateDeveloperFrame(*this);
}

void Form3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checked on every show, so a change of gDeveloperMode takes effect the next time the window
    // opens.
    Frame5->setVisible(gDeveloperMode);
}

void Form3::hideFrames()
{
    // The developer frame is left as it is.
    Frame1->hide();
    Frame2->hide();
}

void Form3::Command11_Click()
{
    hideFrames();
    ShowWindowMaximised(form70());
}

void Form3::Command17_Click()
{
    // Unlike the other launch handlers, this one also hides the work windows through the shell.
    TheShell().hideWorkWindows();
    hideFrames();
    OpenFamilyAnniversaryEditor();
}

void Form3::Command9_Click()
{
    hideFrames();
    ExportBackup();
}

void Form3::Command10_Click()
{
    hideFrames();
    ImportBackup();
}

Form3& form3() { return LoadedWindow<Form3>(WindowKind::Child); }
