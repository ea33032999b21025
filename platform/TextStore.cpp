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
// other memory. The huge pages the block starts and ends in count as the
// block's when only the allocator's few bytes lie beyond it there.
void adviseHugePages(const void* start, qsizetype bytes)
{
    constexpr std::uintptr_t kHeaderSlack = 64;
    const auto base = reinterpret_cast<std::uintptr_t>(start);
    std::uintptr_t first = base & ~(kHugePage - 1);
    if (base - first > kHeaderSlack) first += kHugePage;
    const std::uintptr_t last = base + std::uintptr_t(bytes);
    std::uintptr_t end = (last + kHugePage - 1) & ~(kHugePage - 1);
    if (end - last > kHeaderSlack) end -= kHugePage;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

qsizetype TextStore::blockChars() { return kBlockBytes / qsizetype(sizeof(char16_t)); }

void TextStore::rewind()
{
    if (block_.d && !block_.d->isShared()) block_.size = 0;
}

// Room for that many units in the current block, or in a new one; none for
// a text too large for a block, or when no block can be had.
char16_t* TextStore::roomFor(qsizetype units)
{
    if (units > blockChars() / 4) return nullptr;
    if (!block_.d || block_.size + units > blockChars()) {
        rewind();
        if (!block_.d || block_.size != 0) {
            block_ = QArrayDataPointer<char16_t>(QTypedArrayData<char16_t>::allocate(blockChars()));
            if (!block_.d) return nullptr;
            const auto* header = reinterpret_cast<const char*>(block_.d);
            adviseHugePages(header, reinterpret_cast<const char*>(block_.ptr) - header + kBlockBytes);
        }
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
