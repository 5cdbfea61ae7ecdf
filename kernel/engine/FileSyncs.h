#pragma once
// Files written in full whose data syncs a thread of their own does while the
// caller goes on: the result tables copied to their temporaries, synced
// while the state is written, and waited for before the staged files are
// renamed into place. The sync is done if the file system can: its failure
// is ignored, as QSaveFile ignores it.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace morvellattice {

class FileSyncs {
public:
    FileSyncs() = default;
    // Waits for the syncs handed over.
    ~FileSyncs();
    FileSyncs(const FileSyncs&) = delete;
    FileSyncs& operator=(const FileSyncs&) = delete;

    // Writes bytes to the new file path (nothing may stand there) and hands
    // its sync to the thread; false, with nothing left at path, when it
    // cannot be created or written in full.
    bool write(const QString& path, const QByteArray& bytes);
    // Returns once every file written is synced.
    void wait();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> files_; // descriptors to sync and close
    int busy_ = 0;          // taken by the thread, not yet closed
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace morvellattice
