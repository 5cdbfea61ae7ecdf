/*
 * Writes files on the caller's thread and leaves their sync and close to one worker, started by
 * the first successful write. Descriptors pass through files_ under mutex_; changed_ wakes the
 * worker for new files and wait when one is done.
 */
#include "FileSyncs.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace morvellattice {

FileSyncs::~FileSyncs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool FileSyncs::write(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL refuses an existing path, so the unlink below removes only a file created here.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        at += n;
        left -= n;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_.push_back(fd);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
    return true;
}

void FileSyncs::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return files_.empty() && busy_ == 0; });
}

void FileSyncs::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !files_.empty(); });
        // Empty here means stopping: queued descriptors are finished before the destructor's join
        // returns.
        if (files_.empty()) return;
        const int fd = files_.front();
        files_.pop_front();
        // Without this count, wait could return between the pop and the sync.
        ++busy_;
        lock.unlock();
        ::fdatasync(fd);
        ::close(fd);
        lock.lock();
        --busy_;
        changed_.notify_all();
    }
}

} // namespace morvellattice
