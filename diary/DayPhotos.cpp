#include "diary/DayPhotos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cmath>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RunState.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "diary/Calendar.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/Form5.h"
#include "diary/PhotoStore.h"
#include "platform/DateText.h"
#include "platform/ProgramPictures.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

namespace {

// The drop hint's own size, lowered where its text would not show whole.
constexpr double kDropHintPoints = 9.0;

constexpr int kSlotTop = 180;
constexpr int kFirstLeft = 420;
constexpr int kGap = 75;
constexpr double kEmptyWidth = 1785;
constexpr int kResetHeight = 1000;
constexpr int kLoadingNoticeLeft = 2020;  // the photo notice's place while a day's photos load

struct SlotPlace {
    double left = 0;
    double width = kEmptyWidth;
    int height = 1005;
};
RunStatePart<IndexedArray<SlotPlace, 1, 4>> slotPlaceState;
IndexedArray<SlotPlace, 1, 4>& slotPlaces = slotPlaceState.value;
bool addRunning = false;

const QString& unreadableMessage()
{
    static const QString text = QStringLiteral("申し訳ありませんが このファイルは読込出来ません。");
    return text;
}

QPixmap emptySlotPicture()
{
    return ProgramPicture(QStringLiteral(":/pictures/empty_photo.png"));
}

void placeSlot(int slot)
{
    const SlotPlace& p = slotPlaces[slot];
    PlaceTwips(form1().Image1[slot], static_cast<int>(std::lround(p.left)), kSlotTop,
               static_cast<int>(std::lround(p.width)), p.height);
}

void showEmptySlot(int slot)
{
    form1().Image1[slot]->setPicture(emptySlotPicture());
    slotPlaces[slot].width = kEmptyWidth;
    placeSlot(slot);
}

// The slot's height in the pixels of its screen: what a photo is decoded at.
int slotPixelHeight(int slot)
{
    const double ratio = form1().Image1[slot]->devicePixelRatioF();
    return static_cast<int>(std::ceil(TwipsToPx(slotPlaces[slot].height) * ratio));
}

// The photo at the slot's height, and its size as stored (null when it cannot be decoded).
QImage readSlotPicture(int slot, const QString& path, QSize& stored, bool* tooLarge = nullptr)
{
    return ReadPhotoPicture(path, tooLarge, &stored, slotPixelHeight(slot));
}

// The slot takes the width of the stored picture's ratio, not of the
// smaller one decoded for it.
void showPicture(int slot, const QImage& picture, const QSize& stored)
{
    SlotPlace& p = slotPlaces[slot];
    const QSize ratio = stored.isValid() ? stored : picture.size();
    p.width = p.height * double(ratio.width()) / ratio.height();
    form1().Image1[slot]->setPicture(QPixmap::fromImage(picture));
    placeSlot(slot);
}

// Files dropped on a slot; other dragged data is not taken. The store keeps
// a copy, so a drop is always taken as one: a source told of a move would
// delete its file, also when the photo is then refused. While a photo is
// being stored, drops are refused, so that none is taken and then ignored.
class SlotDropFilter : public QObject {
public:
    SlotDropFilter(QWidget* slotWidget, int slot) : QObject(slotWidget), slot_(slot)
    {
        slotWidget->setAcceptDrops(true);
        slotWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto* e = static_cast<QDropEvent*>(event);
        const QString file = firstLocalFile(e->mimeData());
        if (file.isEmpty() || PhotoAddInProgress() || !(e->possibleActions() & Qt::CopyAction)) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (type == QEvent::Drop) form1().Image1_OLEDragDrop(slot_, file);
        return true;
    }

private:
    static QString firstLocalFile(const QMimeData* data)
    {
        if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
        return data->urls().first().toLocalFile();
    }
    int slot_;
};

void createLabels(Form1& page)
{
    page.Label20->setParent(page.Frame13);
    page.Label20->setText(
        QStringLiteral("画像ファイルをドラッグ＆ドロップするか,Shift+クリックで画像ファイルを選択してください。"));
    SetForeColor(page.Label20, QColor(128, 128, 128));
    PlaceTwips(page.Label20, kFirstLeft, 0, 7500, 180);
    FitTextToLabel(page.Label20, kDropHintPoints);
    page.Label6->setParent(page.Frame13);
    SetBackColor(page.Label6, QColor(255, 255, 0));
    PlaceTwips(page.Label6, kLoadingNoticeLeft, 600, 3300, 285);
    page.Label6->hide();
}

void tellUnreadable(const QString& source, bool tooLarge, const QSize& size)
{
    if (!tooLarge) {
        MsgBox(unreadableMessage(), Msg::OKOnly);
        return;
    }
    MsgBox(ComposeMessage({source,
                           QStringLiteral("この写真は大きすぎて読み込めません（%1 × %2 ピクセル）。")
                               .arg(size.width())
                               .arg(size.height()),
                           QStringLiteral("画素数を減らした写真をお使いください。")}),
           Msg::OKOnly | Msg::Exclamation);
}

// Puts the picture into the slot as the add shows it; false, after taking
// the saving notice away and saying why, when it cannot be decoded.
bool loadSlotForAdd(int slot, const QString& source)
{
    PictureBox* box = form1().Image1[slot];
    box->setFrameStyle(QFrame::NoFrame);
    box->setEnabled(false);
    DoEvents(WaitMode::HoldUserInput);
    bool tooLarge = false;
    QSize size;
    const QImage picture = readSlotPicture(slot, source, size, &tooLarge);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setEnabled(true);
    if (picture.isNull()) {
        form1().Label6->hide();
        tellUnreadable(source, tooLarge, size);
        return false;
    }
    showPicture(slot, picture, size);
    LayoutPhotoFrames();
    return true;
}

struct SlotState {
    QPixmap picture;
    SlotPlace place;
    QString path;
};

SlotState slotState(int slot)
{
    return {form1().Image1[slot]->picture(), slotPlaces[slot], gDayPhotoPaths[slot]};
}

void restoreSlot(int slot, const SlotState& s)
{
    form1().Image1[slot]->setPicture(s.picture);
    slotPlaces[slot] = s.place;
    gDayPhotoPaths[slot] = s.path;
    LayoutPhotoFrames();
}

void addPhoto(int slot, const QString& source)
{
    const QDate day = OpenEntryDate().value_or(QDate());
    Form1& f = form1();
    if (!day.isValid()) return;
    f.Label6->setText(QStringLiteral("写真を保存中です."));
    f.Label6->show();
    // A refusal takes the notice away before it says why.
    if (!PhotoFileNameAccepted(source)) {
        f.Label6->hide();
        MsgBox(unreadableMessage(), Msg::OKOnly);
        return;
    }
    const SlotState before = slotState(slot);
    if (!loadSlotForAdd(slot, source)) return;
    gDayPhotoPaths[slot] = source;
    int s = slot;
    SaveDayPhoto(s, source, day);
    if (s == kPhotoRefused) {
        restoreSlot(slot, before);
        return;
    }
    f.Label20->hide();  // the hint stands only while the day has no photo record
    WaitSeconds(0.1, WaitMode::HoldUserInput);
    f.Label6->hide();
    RefreshCalendarDay(DateText(day));
}

}  // namespace

void CreatePhotoControls(Form1& page)
{
    page.Frame13 = new QWidget(page.Frame3);
    SetBackColor(page.Frame13, Qt::white);
    PlaceTwips(page.Frame13, 180, 6540, 8055, 1335);
    OnMouseMove(page.Frame13, [&page](const MouseArgs&) { page.Frame13_MouseMove(); });
    const int designLefts[] = {420, 2280, 4110, 5955};
    for (int i = 1; i <= 4; ++i) {
        page.Image1[i] = new PictureBox(page.Frame13);
        page.Image1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        page.Image1[i]->setPicture(emptySlotPicture());
        slotPlaces[i] = SlotPlace{double(designLefts[i - 1]), kEmptyWidth, 1005};
        PlaceTwips(page.Image1[i], designLefts[i - 1], kSlotTop, 1785, 1005);
        OnMouseDown(page.Image1[i], [&page, i](const MouseArgs& m) { page.Image1_MouseDown(i, m); });
        OnDoubleClick(page.Image1[i], [&page, i] { page.Image1_DblClick(i); });
        OnMouseMove(page.Image1[i], [&page, i](const MouseArgs&) { page.Image1_MouseMove(i); });
        new SlotDropFilter(page.Image1[i], i);
    }
    createLabels(page);
}

void ResetPhotoFrames()
{
    for (int i = 1; i <= 4; ++i) {
        slotPlaces[i] = SlotPlace{kFirstLeft + (i - 1) * (kEmptyWidth + kGap), kEmptyWidth, kResetHeight};
        form1().Image1[i]->setPicture(emptySlotPicture());
        placeSlot(i);
    }
}

void LayoutPhotoFrames()
{
    double left = kFirstLeft;
    for (int i = 1; i <= 4; ++i) {
        slotPlaces[i].left = left;
        placeSlot(i);
        left += slotPlaces[i].width + kGap;
    }
}

void LoadDayPhotos(int photoRecNo)
{
    gPhotoRec = PhotoRecord{};
    try {
        OpenPhotoDb();
        ReadRecord(photoRecNo, gPhotoRec);
    } catch (const FileRoutineError& e) {
        ShowSubroutineError(QStringLiteral("LoadDayPhotos"), e.error);
    }
    gDayPhotoCount = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        // A file that went missing or bad, or a path that leads out of the
        // store, shows as an empty slot; the record keeps it.
        const QString full = PhotoPathInStore(gPhotoFolder, gPhotoRec.FilePath[slot]);
        QSize stored;
        const QImage picture = full.isEmpty() ? QImage() : readSlotPicture(slot, full, stored);
        if (picture.isNull()) {
            gDayPhotoPaths[slot].clear();
            showEmptySlot(slot);
            continue;
        }
        gDayPhotoPaths[slot] = full;
        ++gDayPhotoCount;
        showPicture(slot, picture, stored);
    }
}

void LoadShownDayPhotos(double noticePause)
{
    Form1& f = form1();
    for (QString& p : gDayPhotoPaths) p.clear();
    if (gPhotoRecNo < 1) {
        ResetPhotoFrames();
        // Fitted again as it shows: the page's fonts may have changed since.
        FitTextToLabel(f.Label20, kDropHintPoints);
        f.Label20->show();
        return;
    }
    f.Label20->hide();
    f.Label6->setText(QStringLiteral("写真を読み込んでいます。"));
    f.Label6->move(TwipsToPx(kLoadingNoticeLeft), f.Label6->y());
    f.Label6->show();
    f.Label6->repaint();  // seen while the pictures load
    LoadDayPhotos(gPhotoRecNo);
    LayoutPhotoFrames();
    if (noticePause > 0) WaitSeconds(noticePause, WaitMode::HoldUserInput);
    f.Label6->hide();
}

void AddDayPhoto(int slot, const QString& source)
{
    if (slot < 1 || slot > 4) return;
    const RunningFlag adding(addRunning);
    if (adding.entered()) addPhoto(slot, source);
}

bool PhotoAddInProgress() { return addRunning; }

double PhotoSlotLeft(int slot) { return slotPlaces[slot].left; }
double PhotoSlotWidth(int slot) { return slotPlaces[slot].width; }

void Form1::Image1_MouseDown(int index, const MouseArgs& mouse)
{
    if (mouse.shift == ShiftState::Shift) {
        if (PhotoAddInProgress()) return;
        QString source;
        LadFileName(source);
        if (source == QLatin1String("**")) return;
        AddDayPhoto(index, source);
    } else if (mouse.shift == 0) {
        OpenPhotoViewer(index);
    }
}

void Form1::Image1_OLEDragDrop(int index, const QString& firstFile)
{
    AddDayPhoto(index, firstFile);
}

void Form1::Image1_DblClick(int)
{
    Form5& viewer = form5();
    if (IsWindowShown(viewer)) {
        viewer.activateWindow();
        viewer.setFocus();
    }
}

void Form1::Image1_MouseMove(int index)
{
    static const QString texts[] = {
        QStringLiteral("ここにドラッグアンドドロップすると画像を読み込みます。"),
        QStringLiteral("Shift+クリックでファイル選択メニューから画像を読み込みます。"),
        QStringLiteral("読込可能なファイルの拡張子は bmp , gif, jpg, jpeg, wmf, ico　です。"),
        QStringLiteral("フォーマットが一致していない場合、読込が出来ない場合があります。"),
    };
    if (index >= 1 && index <= 4) ShowMouseHelp(texts[index - 1]);
}

void Form1::Frame13_MouseMove()
{
    ShowMouseHelp(QString());
}
