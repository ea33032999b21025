/*
 * Loads program pictures on a background thread and hands them out as pixmaps on the main thread.
 * StartDecodingPictures gives each new path a promise in one batch decoded by one async task;
 * ProgramPicture returns the cached pixmap, else waits for the promised image, else loads the file
 * itself, and caches the result.
 */
#include "platform/ProgramPictures.h"

#include <QHash>
#include <QImage>
#include <future>
#include <memory>
#include <vector>

namespace {

struct Decoding {
    QString path;
    std::promise<QImage> image;
};

// Promised pictures by path, and the pictures already taken (main thread only).
QHash<QString, std::shared_future<QImage>>& started()
{
    static QHash<QString, std::shared_future<QImage>> futures;
    return futures;
}

QHash<QString, QPixmap>& taken()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

// Kept so that the process ends only once they are done.
std::vector<std::future<void>>& decoders()
{
    static std::vector<std::future<void>> running;
    return running;
}

}  // namespace

void StartDecodingPictures(const QStringList& paths)
{
    auto work = std::make_shared<std::vector<Decoding>>();
    for (const QString& path : paths) {
        // A path already promised or converted is skipped, so each file is decoded at most once.
        if (started().contains(path) || taken().contains(path)) continue;
        work->push_back({path, {}});
        started().insert(path, work->back().image.get_future().share());
    }
    if (work->empty()) return;
    // The shared pointer keeps the batch alive inside the task after this returns; the future is
    // stored because a discarded std::async future would block here until decoding ends.
    decoders().push_back(std::async(std::launch::async, [work] {
        for (Decoding& d : *work) d.image.set_value(QImage(d.path));
    }));
}

QPixmap ProgramPicture(const QString& path)
{
    if (const auto done = taken().constFind(path); done != taken().cend()) return *done;
    const auto promised = started().find(path);
    QPixmap picture;
    if (promised != started().end()) {
        // get() blocks until the worker has decoded this path.
        picture = QPixmap::fromImage(promised->get());
        started().erase(promised);
    } else {
        picture = QPixmap(path);
    }
    return *taken().insert(path, picture);
}
