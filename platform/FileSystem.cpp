#include "platform/FileSystem.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // One byte more than the size, so that the end is seen in the first read.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.get(), bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n > 0) size += n;
        else if (n == 0) break;
        else if (errno != EINTR) return std::nullopt;
    }
    bytes.truncate(size);
    return bytes;
}

namespace {

// Every entry but the hidden ones, with its status when asked for or when
// the directory does not give the type (st_mode 0 when it cannot be had).
template <class Visit> void walkFolder(const QString& folder, bool wantStatus, Visit visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        const bool needStatus = wantStatus || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (needStatus && ::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0) st.st_mode = 0;
        const bool regular = needStatus ? S_ISREG(st.st_mode) : entry->d_type == DT_REG;
        visit(entry->d_name, regular, st);
    }
    ::closedir(dir);
}

}  // namespace

void ForEachFileName(const QString& folder, const std::function<void(const char* name, bool regular)>& visit)
{
    walkFolder(folder, false, [&](const char* name, bool regular, const struct stat&) { visit(name, regular); });
}

void ForEachFileTime(const QString& folder, const std::function<void(const char* name, qint64 modifiedMs)>& visit)
{
    walkFolder(folder, true, [&](const char* name, bool regular, const struct stat& st) {
        visit(name, regular ? qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 : -1);
    });
}
