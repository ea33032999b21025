#pragma once
// Many texts kept side by side: each kept text is written into a large
// block that it shares with the texts kept before it, instead of taking
// memory of its own. The block's memory is asked for in huge pages, so that
// a few faults take it rather than one for every 4 KB page; that is most of
// the cost of keeping thousands of new texts.
//
// A kept text is an ordinary QString: it stays valid after the store is
// gone, a change to it or to a copy of it changes no other text, and a
// block is freed with the last of the store and the texts that use it.
#include <QString>

class TextStore {
public:
    // A copy of the text; an empty text and one too large for a block come
    // back as they are.
    QString keep(const QString& text);

    // The text that write(char16_t* out) writes at `out`, at most `most`
    // UTF-16 units, returning how many it wrote: written straight into the
    // store, with no copy of its own on the way.
    template <typename Write>
    QString keepWritten(qsizetype most, Write&& write);

    // The texts to come are written from the start of the current block
    // again when no kept text uses it any more: a refill takes the memory
    // the texts it replaces have left, rather than new memory.
    void rewind();

    // The size of a block in UTF-16 units; its texts, each with its
    // terminating null, take a little less.
    static qsizetype blockChars();

private:
    bool startBlock();
    char16_t* roomFor(qsizetype units);
    QString share(char16_t* at, qsizetype size);

    QArrayDataPointer<char16_t> block_;  // the store's own share; size: the part written
    qsizetype firstUnit_ = 0;            // where the block's texts start
};

template <typename Write>
QString TextStore::keepWritten(qsizetype most, Write&& write)
{
    if (most <= 0) return QString();
    if (char16_t* at = roomFor(most + 1)) return share(at, write(at));
    QString own(most, Qt::Uninitialized);
    own.truncate(write(reinterpret_cast<char16_t*>(own.data())));
    return own;
}
