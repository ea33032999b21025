#pragma once
// A started diary in its own program folder, with the day changes done as
// the calendar does them (save, labels, counter, load).
#include <QDate>
#include <QTextCursor>

#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/SharedState.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "platform/DateText.h"
#include "tests/support/TestDoubles.h"

class EntryTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        clock->set(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        StartApplication();
        page = &form1();
        editor = page->RichTextBox1;
    }

    // Leaves the open day for another one, as a day selection does.
    bool openDay(int y, int m, int d)
    {
        if (!SaveDiaryEntry()) return false;
        const QDate date(y, m, d);
        page->Label9[1]->setText(FormatDate(date, "yyyy年"));
        page->Label9[2]->setText(FormatDate(date, "MM月dd日"));
        page->Text3[1]->setText(FormatDate(date, "yyyy年MM月dd日"));
        gShownDate.DateText = FormatDate(date, "yyyy/MM/dd");
        gShownDate.Year = y;
        SetEntryChangeCount(-1);
        ShowSelectedDayEntry();
        return true;
    }

    // What a user's typing or pasting does: one change of the content.
    void insertText(const QString& text)
    {
        QTextCursor c = editor->textCursor();
        c.movePosition(QTextCursor::End);
        editor->setTextCursor(c);
        editor->insertPlainText(text);
    }

    QString entryPath(int y, int m, int d, const char* suffix = ".rtf") const
    {
        return DayEntryFilePath(y, m, d, QString::fromLatin1(suffix));
    }

    Form1* page = nullptr;
    RichTextBox* editor = nullptr;
};
