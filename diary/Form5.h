#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/Controls.h"

// The viewer's sizes in twips for a picture of w x h pixels: the image width
// (height 4935 x w / h), the window width and the left of the 戻る button.
struct ViewerLayout {
    double imageWidth = 0;
    double windowWidth = 0;
    double backLeft = 0;
};
// On opening: the window at least 3000 wide, the button at most at 7500.
ViewerLayout ViewerLayoutOnOpen(int width, int height);
// On stepping to the next photo: no limits.
ViewerLayout ViewerLayoutOnNext(int width, int height);

// The photo viewer "写真表示": one photo of the open day enlarged.
class Form5 : public QWidget {
public:
    Form5();

    PictureBox* Image1 = nullptr;     // the photo
    QPushButton* Command3 = nullptr;  // "次の画像"
    QPushButton* Command1 = nullptr;  // "戻る"
    QLabel* Label1 = nullptr;         // "次の画像を表示します。"

    void Command3_Click();
    void Command1_Click();

    // The sizes last applied, in twips.
    const ViewerLayout& layout() const { return layout_; }
    // Shows the picture with the sizes.
    void showPhoto(const QImage& picture, const ViewerLayout& layout);

private:
    ViewerLayout layout_;
};

// The one Form5, created on first use.
Form5& form5();

// A plain click on photo slot 1..4 of the diary page.
void OpenPhotoViewer(int slot);
