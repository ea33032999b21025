#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include "daytexts/FamilyAnniversaries.h"
#include "platform/FlexGrid.h"
#include "platform/IndexedArray.h"

// The family anniversaries editor "家族の記念日": a grid of name, kind,
// date, note and repetition with a date panel for the date column.
class Form4 : public QWidget {
public:
    Form4();
    ~Form4() override;

    FlexGrid* VSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;  // "保存"
    QPushButton* Command3 = nullptr;  // "戻る"
    QGroupBox* Frame1 = nullptr;      // "日付入力"
    IndexedArray<QComboBox*, 1, 3> Combo1;  // year, month, day
    QPushButton* Command2 = nullptr;  // "確定"
    QPushButton* Command4 = nullptr;  // "戻る" of the date panel

    // Direction of the last header sort: 1 ascending, -1 descending, 0 before
    // the first mouse-down on the grid.
    int AnnivSortDirection = 0;

    void Command1_Click();
    void Command3_Click();
    void VSFlexGrid1_MouseDown(const MouseArgs& mouse);
    void VSFlexGrid1_AfterEdit(int row, int col);
    void Command2_Click();
    void Command4_Click();
    void Form_Resize();

    // The data rows 1 .. rows - 1 as the cells hold them.
    QList<AnniversaryRow> gridRows() const;
    // Fills the grid from rows, three empty rows after them, and sets the lists.
    void showRows(const QList<AnniversaryRow>& rows);
    // Fills the date panel's boxes and puts their prompts in.
    void resetDatePanel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setNamesList();
    bool refuseInvalidDates(const QList<AnniversaryRow>& rows);
    void redrawCalendar();
};

// The one Form4, created on first use.
Form4& form4();

// The editor window: hides the diary page and shows the list to edit.
void OpenFamilyAnniversaryEditor();
void SetupFamilyAnniversaryGrid();
// The settings hub's family anniversaries button.
void ShowFamilyAnniversariesWindow();
