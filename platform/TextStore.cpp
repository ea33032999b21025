#include "platform/TextStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// A little over the allocator's largest threshold for taking a block
// straight from the system (32 MB), so that every block is a mapping of its
// own, given back whole when freed, and a whole number of huge pages with
// the allocator's and the array's headers.
constexpr qsizetype kBlockBytes = qsizetype(17) * qsizetype(kHugePage) - 64;

// Only a hint: where huge pages are off, the block takes small pages as any
// other memory. The end of the block counts as the block's when only the
// mapping's few bytes lie beyond it in its huge page.
void adviseHugePages(std::uintptr_t first, std::uintptr_t last)
{
    constexpr std::uintptr_t kSlack = 64;
    std::uintptr_t end = (last + kHugePage - 1) & ~(kHugePage - 1);
    if (end - last > kSlack) end -= kHugePage;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

qsizetype TextStore::blockChars() { return kBlockBytes / qsizetype(sizeof(char16_t)); }

void TextStore::rewind()
{
    if (block_.d && !block_.d->isShared()) block_.size = firstUnit_;
}

// The block's header is written before any advice and takes a small page,
// and a huge page only ever takes a whole untouched 2 MB: the texts start at
// the first huge page boundary after the header, and the pages before it
// stay untouched.
bool TextStore::startBlock()
{
    block_ = QArrayDataPointer<char16_t>(QTypedArrayData<char16_t>::allocate(blockChars()));
    if (!block_.d) return false;
    const auto data = reinterpret_cast<std::uintptr_t>(block_.ptr);
    const std::uintptr_t first = (data + kHugePage - 1) & ~(kHugePage - 1);
    firstUnit_ = qsizetype(first - data) / qsizetype(sizeof(char16_t));
    block_.size = firstUnit_;
    adviseHugePages(first, data + std::uintptr_t(kBlockBytes));
    return true;
}

// Room for that many units in the current block, or in a new one; none for
// a text too large for a block, or when no block can be had.
char16_t* TextStore::roomFor(qsizetype units)
{
    if (units > blockChars() / 4) return nullptr;
    if (!block_.d || block_.size + units > blockChars()) {
        rewind();
        if ((!block_.d || block_.size != firstUnit_) && !startBlock()) return nullptr;
    }
    return block_.ptr + block_.size;
}

// The kept text holds its own share of the block; its size and terminator
// make it an ordinary string to every string routine.
QString TextStore::share(char16_t* at, qsizetype size)
{
    if (size <= 0) return QString();
    at[size] = u'\0';
    block_.size = at + size + 1 - block_.ptr;
    QArrayDataPointer<char16_t> kept(block_);
    kept.ptr = at;
    kept.size = size;
    return QString(std::move(kept));
}

QString TextStore::keep(const QString& text)
{
    if (text.isEmpty() || text.size() + 1 > blockChars() / 4) return text;
    return keepWritten(text.size(), [&](char16_t* out) {
        const auto* from = reinterpret_cast<const char16_t*>(text.constData());
        std::copy(from, from + text.size(), out);
        return text.size();
    });
}
