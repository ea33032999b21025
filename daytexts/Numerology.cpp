/*
 * Computes a numerology number from the user's birthday and shows it in the numerology window,
 * typing the computation out. ComputeNumerology adds the eight date digits, then reduces the sum
 * digit by digit until IsFinalNumber accepts it, recording each step as a line. ShowNumerology
 * takes a run number from currentRun and clears the labels. It types the lines character by
 * character, then shows the result, title and description. StopNumerologyTyping and any later
 * ShowNumerology bump currentRun, which ends the older typing at its next character.
 */
#include "daytexts/Numerology.h"

#include <QSettings>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "daytexts/Form71.h"
#include "daytexts/TextTables.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

// Every run takes a new number; a typing whose number is no longer the
// current one stops, so that a second showing or the back button never
// leaves two typings writing into the same labels.
int currentRun = 0;

struct DigitSplit {
    int tens = 0;
    int units = 0;
    int sum() const { return tens + units; }
};

// 32 splits into tens 3 and units 2, sum 5.
DigitSplit split(int value) { return {value / 10, value % 10}; }

QString reductionLine(const DigitSplit& d, const QString& plus, const QString& equals)
{
    return QString::number(d.tens) + plus + QString::number(d.units) + equals + QString::number(d.sum());
}

// Types `text` into the label at 0.05 s a character; false when another run
// took over meanwhile.
bool typeInto(QLabel* label, const QString& text, int run)
{
    // An empty text sets nothing and returns true at once, so unused lines stay as clearLines left
    // them.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        label->setText(text.left(i));
        WaitSeconds(0.05);
        if (run != currentRun) return false;
    }
    return true;
}

void clearLines(Form71& w)
{
    for (int i = 1; i <= 5; ++i) w.Label2[i]->clear();
    w.Label3[1]->clear();
    w.Label3[2]->clear();
}

void tellNoBirthday()
{
    const QString text = ComposeMessage({QStringLiteral("ユーザーの誕生日が入力されていないので"),
                                         QStringLiteral("環月数秘の表示が出来ません。"),
                                         QStringLiteral("再起動時または各種設定画面のユーザー設定変更で"),
                                         QStringLiteral("入力してください。")});
    gMsgAnswer = MsgBox(text, Msg::OKOnly | Msg::Information);
}

void showReading(Form71& w, const NumerologySteps& steps)
{
    // The number is stored for the rest of the program before the labels change.
    gNumerologyNumber = static_cast<int16_t>(steps.number);
    w.Label2[steps.resultLine]->setText(NumerologyResultText(steps.number));
    w.Label3[1]->setText(gNumerologyTexts(steps.number, 1));
    // The label breaks at "\n"; the reading itself keeps CR.
    w.Label3[2]->setText(NumerologyDescriptionLines(steps.number).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

}  // namespace

QString NumerologyPageAddress()
{
    QSettings ini(ProgramFolder() + QStringLiteral("DataCabinet/開発者設定.ini"), QSettings::IniFormat);
    // A missing file or key gives the default address.
    return ini.value(QStringLiteral("NumerologyPageAddress"), kDefaultNumerologyPageAddress).toString();
}

bool IsFinalNumber(int sum)
{
    // 11, 22 and 33 stop the reduction even though their digits could be added again.
    return (sum >= 1 && sum <= 9) || sum == 11 || sum == 22 || sum == 33;
}

NumerologySteps ComputeNumerology(const QDate& birthday)
{
    NumerologySteps steps;
    const QString digits = FormatDate(birthday, QStringLiteral("yyyyMMdd"));
    int s1 = 0;
    QStringList parts;
    for (const QChar c : digits) {
        s1 += c.digitValue();
        parts << QString(c);
    }
    steps.lines[1] = digits;
    // 1990/07/15 gives "19900715" and s1 = 1+9+9+0+0+7+1+5 = 32.
    steps.lines[2] = parts.join(QStringLiteral("＋")) + QStringLiteral("=") + QString::number(s1);
    if (IsFinalNumber(s1)) {
        steps.number = s1;
        steps.resultLine = 3;
        return steps;
    }
    const DigitSplit second = split(s1);
    steps.lines[3] = reductionLine(second, QStringLiteral("+"), QStringLiteral("＝"));
    if (IsFinalNumber(second.sum())) {
        steps.number = second.sum();
        steps.resultLine = 4;
        return steps;
    }
    const DigitSplit third = split(second.sum());
    steps.lines[4] = reductionLine(third, QStringLiteral("＋"), QStringLiteral("="));
    steps.number = third.sum();
    steps.resultLine = 5;
    return steps;
}

QString NumerologyResultText(int number)
{
    return QStringLiteral("あなたの現世数は ") + QString::number(number) + QStringLiteral("   です。");
}

QString NumerologyDescriptionLines(int number)
{
    QString lines;
    for (const QChar c : NumerologyDescription(number)) {
        lines += c;
        // Only the ideographic full stop U+3002 starts a new line.
        if (c == QChar(0x3002)) lines += QLatin1Char('\r');
    }
    return lines;
}

void StopNumerologyTyping()
{
    ++currentRun;
}

void ShowNumerology()
{
    // The run number is taken before any check, so an earlier typing stops even when this call
    // returns early.
    const int run = ++currentRun;
    Form71& w = form71();
    const QString birthday = gSettingValues[17];
    w.Label4->setText(birthday);
    if (birthday.isEmpty()) {
        // With no birthday the window is hidden and the user told how to enter one.
        HideWindow(w);
        tellNoBirthday();
        return;
    }
    const auto date = ParseDateText(birthday);
    if (!date) {
        MsgBox(QStringLiteral("入力した ") + birthday +
               QStringLiteral(" は日付データとして認識出来ません。見直しをお願いします。"));
        // An unreadable birthday leaves the window shown and its lines as they were, since
        // clearLines has not run yet.
        return;
    }
    w.Label4->setText(DateText(*date));
    clearLines(w);
    const NumerologySteps steps = ComputeNumerology(*date);
    for (int i = 1; i <= 4; ++i)
        if (!typeInto(w.Label2[i], steps.lines[i], run)) return;
    showReading(w, steps);
}

void OpenNumerologyWindow()
{
    Form71& w = form71();
    ShowWindow(w);
    w.raise();
    // Pending events are processed after showing and raising, before the window is moved and the
    // typing starts.
    DoEvents();
    const FrameWindow& frame = TheFrame();
    w.move(TwipsToPx(frame.leftTwips() + 1800), TwipsToPx(frame.topTwips() + 1800));
    ShowNumerology();
}
