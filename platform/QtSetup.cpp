/*
 * Sets up Qt's fonts and translations for the program. InstallJapaneseFonts maps Windows Japanese
 * face names onto installed Noto families, then makes one of those Windows names the application
 * font, so the substitution decides the face that is drawn. InstallQtTranslations loads Qt's own
 * Japanese catalogue once per process and adds, on top of it, a translator that gives the file
 * dialogs their kinds of entries.
 */
#include "platform/QtSetup.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

void InstallJapaneseFonts()
{
    const QStringList gothic = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")};
    const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    // Each name containing 明朝 maps to the serif list and every other name to the sans list; within
    // a list the first installed family is used, so "ＭＳ 明朝" tries Noto Serif CJK JP, then Noto
    // Sans CJK JP.
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS Gothic", "MS PGothic", "MS UI Gothic",
                             "Meiryo UI", "メイリオ", "Meiryo", "游ゴシック", "Yu Gothic", "HG丸ｺﾞｼｯｸM-PRO",
                             "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        const QString n = QString::fromUtf8(name);
        QFont::insertSubstitutions(n, n.contains(QStringLiteral("明朝")) ? mincho : gothic);
    }
    QFont controls(QStringLiteral("ＭＳ Ｐゴシック"));
    // Only the face changes; the toolkit's point size is kept.
    controls.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(controls);
}

namespace {

// Qt's Japanese catalogue of this release lacks the kinds of entries that
// the file and folder dialogs list; these fill the gap.
class FileKindTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // This translator loads no catalogue file, so it reports itself as non-empty explicitly; all
    // of its entries live in translate().
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Any other context gives an empty string, Qt's "no translation here", so the other
        // translators or the source text are used.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const QHash<QByteArray, QString> kinds = {
            {"Folder", QStringLiteral("フォルダー")}, {"File", QStringLiteral("ファイル")},
            {"%1 File", QStringLiteral("%1 ファイル")}, {"Drive", QStringLiteral("ドライブ")},
            {"Unknown", QStringLiteral("不明")},
        };
        // A source outside the table gives the same empty "no translation" answer.
        return kinds.value(source);
    }
};

}  // namespace

bool InstallQtTranslations()
{
    // After a success, later calls return at once and install no second pair of translators; after
    // a failure the next call tries again.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Returns false; the dialogs then stay in English.
        delete translator;
        return false;
    }
    // Installed after the catalogue, so Qt asks it first. The application object is its parent and
    // owns it.
    QCoreApplication::installTranslator(new FileKindTranslator(QCoreApplication::instance()));
    installed = translator;
    return true;
}
