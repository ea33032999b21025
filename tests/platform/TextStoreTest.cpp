#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/TextStore.h"

namespace {

// A text of that length whose every unit says which text and place it is.
QString patterned(int which, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) text[i] = QChar(char16_t(0x3041 + (which * 7 + i) % 80));
    return text;
}

bool terminated(const QString& text) { return text.utf16()[text.size()] == 0; }

TEST(TextStoreTest, KeptTextsReadBackWholeAcrossBlocksAndOutliveTheStore)
{
    // Five texts of a fifth of a block each overrun the first block; the
    // empty text and the one too large for a block come back as they are.
    const qsizetype fifth = TextStore::blockChars() / 5;
    const std::vector<QString> originals = {patterned(0, fifth),      QString(),          patterned(1, 1),
                                            patterned(2, fifth),      QStringLiteral(""), patterned(3, fifth),
                                            patterned(4, fifth),      patterned(5, fifth), patterned(6, 7),
                                            patterned(7, TextStore::blockChars()), QStringLiteral("日記")};
    std::vector<QString> kept;
    {
        TextStore store;
        for (const QString& text : originals) kept.push_back(store.keep(text));
    }
    ASSERT_EQ(kept.size(), originals.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i], originals[i]);
        EXPECT_TRUE(terminated(kept[i]));
    }
    // The large text was not copied at all.
    EXPECT_EQ(kept[9].constData(), originals[9].constData());
}

TEST(TextStoreTest, AChangeToAKeptTextOrACopyChangesNoOtherText)
{
    std::vector<QString> kept;
    TextStore store;
    for (int i = 0; i < 4; ++i) kept.push_back(store.keep(patterned(i, 100)));
    QString copy = kept[1];
    copy[0] = u'X';
    kept[2].append(QStringLiteral("の続き"));
    kept[0].resize(300, u'y');
    kept[3].replace(0, 2, QStringLiteral("今日"));
    EXPECT_EQ(kept[1], patterned(1, 100));
    EXPECT_EQ(copy, QChar(u'X') + patterned(1, 100).mid(1));
    EXPECT_EQ(kept[2], patterned(2, 100) + QStringLiteral("の続き"));
    EXPECT_EQ(kept[0], patterned(0, 100) + QString(200, u'y'));
    EXPECT_EQ(kept[3], QStringLiteral("今日") + patterned(3, 100).mid(2));
    for (const QString& text : kept) EXPECT_TRUE(terminated(text));
}

TEST(TextStoreTest, TheLastTextOfABlockGrowsInPlaceOfTheTextsGone)
{
    QString survivor;
    {
        TextStore store;
        std::vector<QString> others;
        others.push_back(store.keep(patterned(0, 50)));
        survivor = store.keep(patterned(1, 50));
        others.push_back(store.keep(patterned(2, 50)));
    }
    survivor.append(patterned(3, 5000));
    EXPECT_EQ(survivor, patterned(1, 50) + patterned(3, 5000));
    EXPECT_TRUE(terminated(survivor));
}

TEST(TextStoreTest, ARewoundStoreReusesItsBlockOnlyWhenNoTextUsesIt)
{
    TextStore store;
    std::vector<QString> first;
    for (int i = 0; i < 3; ++i) first.push_back(store.keep(patterned(i, 40)));
    const QChar* start = first[0].constData();

    // A text still held keeps the block as it is: nothing is written over it.
    QString held = first[1];
    first.clear();
    store.rewind();
    QString next = store.keep(patterned(9, 40));
    EXPECT_EQ(held, patterned(1, 40));
    EXPECT_EQ(next, patterned(9, 40));
    EXPECT_GT(next.constData(), held.constData());

    // Once nothing uses the block, a rewound store writes at its start again.
    held = QString();
    next = QString();
    store.rewind();
    const QString again = store.keep(patterned(8, 40));
    EXPECT_EQ(again.constData(), start);
    EXPECT_EQ(again, patterned(8, 40));
}

TEST(TextStoreTest, AWrittenTextTakesTheUnitsItsWriterWrote)
{
    struct Case {
        qsizetype most;
        qsizetype written;
    };
    TextStore store;
    for (const Case c : {Case{10, 10}, Case{10, 3}, Case{10, 0}, Case{0, 0}, Case{TextStore::blockChars(), 12}}) {
        SCOPED_TRACE(c.most);
        const QString text = store.keepWritten(c.most, [&](char16_t* out) {
            for (qsizetype i = 0; i < c.written; ++i) out[i] = char16_t(u'a' + i);
            return c.written;
        });
        EXPECT_EQ(text, QString::fromUtf16(u"abcdefghijkl", c.written));
        EXPECT_TRUE(terminated(text));
    }
}

}  // namespace
