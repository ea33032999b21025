#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/FlexGrid.h"

// The pointer help of the list grid for a pointer y twips below its top
// edge: bands of about 250 twips alternate between resizing and Shift+click.
QString EntryListHoverText(double yTwips);

// The all-entries list with its keyword search.
class Form2 : public QWidget {
public:
    Form2();

    QFrame* Frame2 = nullptr;
    QLineEdit* 検索箱 = nullptr;
    QPushButton* 全検索 = nullptr;    // "検索"
    QPushButton* 再表示2 = nullptr;   // "再表示"
    QPushButton* Command1 = nullptr;  // "列幅初期化"
    QPushButton* Command2 = nullptr;  // "戻る"
    FlexGrid* VSFlexGrid1 = nullptr;
    QLabel* コメント表示 = nullptr;

    // Clicks that change the list wait while a search lets events run.
    void 全検索_Click();
    void 検索箱_KeyPress(int keyAscii);
    void 再表示2_Click();
    void Command1_Click();
    void Command2_Click();
    void VSFlexGrid1_AfterUserResize(int row, int col);
    void VSFlexGrid1_MouseDown(const MouseArgs& args);
    void VSFlexGrid1_MouseMove(const MouseArgs& args);

    // The row the list is to open at; applied once the window is shown and
    // laid out, since laying a hidden list out loses its scroll position.
    void openAtRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildSearchFrame();
    void buildGrid();
    void connectHandlers();
    int openRow_ = 0;
};

// The one Form2, created on first use.
Form2& form2();
