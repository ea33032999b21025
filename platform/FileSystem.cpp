#include "platform/FileSystem.h"

#include <QFile>
#include <algorithm>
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

// Reads to the end of the file into `bytes`, which grows when the file is
// larger; the number of bytes read, or nothing on a read error.
std::optional<qsizetype> readToEnd(int fd, QByteArray& bytes)
{
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(std::max<qsizetype>(bytes.size() * 2, 4096));
        const ssize_t n = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n > 0) size += n;
        else if (n == 0) return size;
        else if (errno != EINTR) return std::nullopt;
    }
}

}  // namespace

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // One byte more than the size, so that the end is seen in the first read.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    const std::optional<qsizetype> size = readToEnd(fd.get(), bytes);
    if (!size) return std::nullopt;
    bytes.truncate(*size);
    return bytes;
}

namespace {

// Every entry but the hidden ones, with its status when asked for or when
// the directory does not give the type (st_mode 0 when it cannot be had).
// Visit also gets the folder's descriptor, to open an entry by its name.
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
        visit(::dirfd(dir), entry->d_name, regular, st);
    }
    ::closedir(dir);
}

}  // namespace

void ForEachFileName(const QString& folder, const std::function<void(const char* name, bool regular)>& visit)
{
    walkFolder(folder, false, [&](int, const char* name, bool regular, const struct stat&) { visit(name, regular); });
}

void ForEachFileTime(const QString& folder, const std::function<void(const char* name, qint64 modifiedMs)>& visit)
{
    walkFolder(folder, true, [&](int, const char* name, bool regular, const struct stat& st) {
        visit(name, regular ? qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 : -1);
    });
}

void ReadFilesOfFolder(const QString& folder, const std::function<bool(const char* name)>& wanted,
                       const std::function<void(const char* name, std::optional<QByteArrayView> contents)>& visit)
{
    QByteArray buffer;
    walkFolder(folder, false, [&](int folderFd, const char* name, bool regular, const struct stat&) {
        if (!regular || !wanted(name)) return;
        const Descriptor fd(::openat(folderFd, name, O_RDONLY | O_CLOEXEC));
        const std::optional<qsizetype> size = fd.get() < 0 ? std::nullopt : readToEnd(fd.get(), buffer);
        visit(name, size ? std::optional(QByteArrayView(buffer.constData(), *size)) : std::nullopt);
    });
}
