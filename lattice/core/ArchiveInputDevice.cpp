/*
 * Serves QIODevice reads from an archive's input stream, directly when the size is unknown and
 * through a read-ahead block otherwise. The stream then usually stands ahead of the reader, and
 * consumed() gives the true position, which the destructor restores. The archive should therefore
 * not read from the stream while the device lives, and the stream must outlive the device.
 */
#include "core/ArchiveInputDevice.h"

#include "core/Archive.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

namespace {
// Bytes a random-access device reads from the stream at once.
constexpr int64_t readAheadBytes = int64_t(4) << 20;
} // namespace

ArchiveInputDevice::ArchiveInputDevice(const Archive& ar) : in_(ar.input()) {
    if (ar.isStore() || !in_) throw Exception("Reading records from the state file needs a restoring archive");
    const int64_t remaining = ar.bytesRemaining();
    const std::streampos here = in_->tellg();
    if (remaining >= 0 && here != std::streampos(-1)) {
        start_ = std::streamoff(here);
        length_ = remaining;
        sequential_ = false;
    }
    // Unbuffered keeps QIODevice from reading ahead by itself, which would make consumed() count
    // bytes the caller had not received.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ArchiveInputDevice::size() const { return sequential_ ? 0 : qint64(length_); }

ArchiveInputDevice::~ArchiveInputDevice() {
    if (sequential_ || fetched_ == 0) return;
    in_->clear();
    // With 1000 bytes fetched and 40 of them taken, the stream goes back to start_ + 40.
    in_->seekg(start_ + std::streamoff(consumed()));
}

qint64 ArchiveInputDevice::bytesAvailable() const {
    if (sequential_) return 0;
    return std::max<qint64>(0, qint64(length_ - consumed()));
}

bool ArchiveInputDevice::seek(qint64 pos) {
    if (sequential_ || pos < 0 || pos > length_) return false;
    if (!QIODevice::seek(pos)) return false;
    // Dropping the held bytes and setting fetched_ to pos makes consumed() equal pos.
    ahead_.clear();
    taken_ = 0;
    fetched_ = pos;
    in_->clear();
    in_->seekg(start_ + std::streamoff(pos));
    return bool(*in_);
}

qint64 ArchiveInputDevice::readData(char* data, qint64 maxSize) {
    if (maxSize <= 0) return 0;
    if (sequential_) {
        // After a short read the end flag stays set, so the next call returns -1.
        if (!in_->good()) return -1;
        in_->read(data, std::streamsize(maxSize));
        const std::streamsize got = in_->gcount();
        // A short read leaves the stream at its end; the caller sees the count.
        if (in_->eof()) in_->clear(std::ios::eofbit);
        return qint64(got);
    }
    qint64 done = 0;
    while (done < maxSize) {
        // A refill waits until the block is used up; a request larger than the block loops through
        // several refills.
        if (taken_ == ahead_.size()) {
            const int64_t left = length_ - fetched_;
            if (left <= 0) break;
            // Bytes already copied are reported first; the error shows on the next call.
            if (!in_->good()) return done > 0 ? done : -1;
            ahead_.resize(size_t(std::min<int64_t>(left, readAheadBytes)));
            in_->read(ahead_.data(), std::streamsize(ahead_.size()));
            // Trimmed to what arrived, so that fetched_ counts real bytes only.
            ahead_.resize(size_t(std::max<std::streamsize>(in_->gcount(), 0)));
            taken_ = 0;
            fetched_ += int64_t(ahead_.size());
            if (ahead_.empty()) break;
        }
        const size_t n = size_t(std::min<qint64>(maxSize - done, qint64(ahead_.size() - taken_)));
        std::copy_n(ahead_.data() + taken_, n, data + done);
        taken_ += n;
        done += qint64(n);
    }
    return done;
}

} // namespace morvellattice
