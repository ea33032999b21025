#pragma once
#include <optional>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "core/AppWindows.h"
#include "platform/Controls.h"
#include "platform/IndexedArray.h"

class QMdiArea;

// The frame window: the bar along the top (mouse-help line, copy button and
// side menu) and the area that holds the child windows.
class MDIForm1 : public QWidget, public FrameWindow {
public:
    MDIForm1();

    QWidget* Picture1 = nullptr;      // the bar
    QLabel* Label1 = nullptr;         // mouse-help line
    QPushButton* Command1 = nullptr;  // copy button
    IndexedArray<PictureBox*, 1, 3> Picture3;  // side menu
    PictureBox* Image1 = nullptr;     // decoration: the emblem at the bar's left end
    PictureBox* Picture2 = nullptr;   // decoration: the name plate before the side menu
    QWidget* Line1 = nullptr;         // decoration: the line along the bar's foot
    QMdiArea* mdiArea = nullptr;

    // Set while every window is being unloaded, so the frame's own close
    // does not start the unload a second time.
    bool unloadingAll = false;

    // Writes the mouse-help line, in a smaller font when it is long.
    void showHelpText(const QString& text) override;
    // Side menu, bar, mouse-help line and copy button.
    void Picture3_Click(int index);
    void Picture3_MouseMove(int index);
    void Picture1_MouseMove();
    void Label1_MouseMove();
    void Command1_Click();
    void ShowToolbarButtonPressed(int index);
    void showNormalButtonPictures();
    // The selected button pressed, the others as they normally look.
    void showSelectedButton();

    // Frame geometry in twips (outer size, as the window system places it).
    void setGeometryTwips(int left, int top, int width, int height);
    int leftTwips() const override;
    int topTwips() const override;
    int widthTwips() const override;

    QWidget& frameWidget() override { return *this; }
    QMdiArea& childArea() override { return *mdiArea; }
    QWidget* quitButton() const override { return Picture3[3]; }
    void markUnloadingAll() override { unloadingAll = true; }

private:
    void placeDecorations();
    // The twips last set, kept while the window stays where they put it, so
    // that reading back gives what was set despite pixel rounding.
    struct Placed { int twips = 0; int px = -1; };
    int readBack(const Placed& placed, int px) const;
    Placed left_, top_, width_;

public:

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The one frame, created on first use.
MDIForm1& mdiForm1();
bool MDIForm1Exists();

// The frame's load: creates the work windows hidden and starts the diary.
// Returns the exit code when this process must end at once: 0 when another
// instance already runs, 1 when the start failed (the user has been told
// which file and why).
std::optional<int> MDIForm1_MDIForm_Load();
