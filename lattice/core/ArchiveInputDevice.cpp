#include "core/ArchiveInputDevice.h"

#include "core/Archive.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

ArchiveInputDevice::ArchiveInputDevice(const Archive& ar) : in_(ar.input()) {
    if (ar.isStore() || !in_) throw Exception("Reading records from the state file needs a restoring archive");
    const int64_t remaining = ar.bytesRemaining();
    const std::streampos here = in_->tellg();
    if (remaining >= 0 && here != std::streampos(-1)) {
        start_ = std::streamoff(here);
        length_ = remaining;
        sequential_ = false;
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ArchiveInputDevice::size() const { return sequential_ ? 0 : qint64(length_); }

qint64 ArchiveInputDevice::bytesAvailable() const {
    if (sequential_ || !in_->good()) return 0;
    const std::streampos here = in_->tellg();
    if (here == std::streampos(-1)) return 0;
    return std::max<qint64>(0, qint64(start_ + length_ - std::streamoff(here)));
}

bool ArchiveInputDevice::seek(qint64 pos) {
    if (sequential_ || pos < 0 || pos > length_) return false;
    if (!QIODevice::seek(pos)) return false;
    in_->clear();
    in_->seekg(start_ + std::streamoff(pos));
    return bool(*in_);
}

qint64 ArchiveInputDevice::readData(char* data, qint64 maxSize) {
    if (maxSize <= 0) return 0;
    if (!in_->good()) return -1;
    in_->read(data, std::streamsize(maxSize));
    const std::streamsize got = in_->gcount();
    // A short read leaves the stream at its end; the caller sees the count.
    if (in_->eof()) in_->clear(std::ios::eofbit);
    return qint64(got);
}

} // namespace morvellattice
