#pragma once
// A read-only QIODevice over the input side of a restoring Archive, so that
// QDataStream records embedded in the state file (packed springs) are read
// in place. Unbuffered: after each read the archive's stream stands exactly
// behind the bytes consumed, and the archive primitives carry on from there.
// Position 0 is where the stream stood when the device was made. When the
// archive knows where its input ends the device is random-access and
// bytesAvailable() is exact; otherwise it is sequential and tells nothing.

#include <QIODevice>

#include <cstdint>
#include <istream>

namespace morvellattice {

class Archive;

class ArchiveInputDevice : public QIODevice {
public:
    // Opens the device; Exception for an archive that is storing or has no
    // input.
    explicit ArchiveInputDevice(const Archive& ar);

    bool isSequential() const override { return sequential_; }
    qint64 size() const override;
    qint64 bytesAvailable() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::istream* in_;
    std::streamoff start_ = 0;
    int64_t length_ = -1; // bytes from start_ to the end; -1 unknown
    bool sequential_ = true;
};

} // namespace morvellattice
