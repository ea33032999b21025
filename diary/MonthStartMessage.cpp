#include "diary/MonthStartMessage.h"

#include <QFileInfo>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/ListFiles.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "diary/Form1.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

// The stored greeting's "yyyy/mm"; a text that is no date stays as it is.
QString storedMonth(const QString& stored)
{
    const auto date = ParseDateText(stored);
    return date ? YearMonthText(*date) : stored;
}

QString readStoredDate(const QString& path)
{
    const auto rows = ReadListFile(path);
    if (!rows || rows->isEmpty() || rows->first().isEmpty()) return {};
    return rows->first().first();
}

void typeMessage(const QString& message)
{
    Form1& f = form1();
    f.Label12->clear();
    f.Picture2->move(TwipsToPx(3700), TwipsToPx(3180));
    f.Picture2->show();
    f.Picture2->raise();
    for (qsizetype i = 1; i <= message.size(); ++i) {
        f.Label12->setText(message.left(i));
        WaitSeconds(0.05);
    }
}

}  // namespace

QString MonthStartFilePath()
{
    return EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet/起動月.csv");
}

bool TakeMonthStartGreeting(const QDate& today)
{
    const QString path = MonthStartFilePath();
    if (!QFileInfo::exists(path)) WriteListFile(path, {{QStringLiteral("2019/01/01")}});
    if (storedMonth(readStoredDate(path)) == YearMonthText(today)) return false;
    // A file that cannot be written greets again at the next start; that
    // is better than ending the start-up over it.
    WriteListFile(path, {{DateText(today)}});
    return true;
}

void ShowMonthStartMessage()
{
    if (!TakeMonthStartGreeting(gRunToday)) return;
    typeMessage(form1().Text2->toPlainText());
}
