/*
 * Prepares the diary process before its event loop: bundled resources first, then the stored
 * Windows font names mapped to installed Noto fonts, and only then the frame's own load, whose
 * result is handed back unchanged.
 */
#include "core/AppStart.h"

#include <QFont>
#include <QStringList>

#include "core/MDIForm1.h"

void InitTowaResources();

void InstallFontSubstitutions()
{
    const QStringList gothic = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")};
    const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS Gothic", "MS PGothic", "MS UI Gothic",
                             "Meiryo UI", "メイリオ", "Meiryo", "游ゴシック", "Yu Gothic", "HG丸ｺﾞｼｯｸM-PRO",
                             "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        const QString n = QString::fromUtf8(name);
        // A name containing 明朝 takes the serif list, so ＭＳ Ｐ明朝 falls back to Noto Serif CJK JP and
        // then Noto Sans CJK JP; every other name takes the sans list.
        QFont::insertSubstitutions(n, n.contains(QStringLiteral("明朝")) ? mincho : gothic);
    }
}

// Fonts are substituted before the frame loads, so the frame's first text already resolves them.
std::optional<int> StartDiaryProcess()
{
    InitTowaResources();
    InstallFontSubstitutions();
    return MDIForm1_MDIForm_Load();
}
