#pragma once
// A read-only QIODevice over the input side of a restoring Archive, so that
// QDataStream records embedded in the state file (packed springs) are read
// in place. Position 0 is where the stream stood when the device was made.
// When the archive knows where its input ends the device is random-access,
// bytesAvailable() is exact, and the device reads ahead in large blocks (a
// record of a few dozen bytes then costs no stream call); when the device
// goes, the stream is put back exactly behind the bytes consumed, and the
// archive primitives carry on from there. Otherwise it is sequential, tells
// nothing and reads only what it is asked for.

#include <QIODevice>

#include <cstdint>
#include <istream>
#include <vector>

namespace morvellattice {

class Archive;

class ArchiveInputDevice : public QIODevice {
public:
    // Opens the device; Exception for an archive that is storing or has no
    // input.
    explicit ArchiveInputDevice(const Archive& ar);
    // Puts the stream behind the bytes consumed.
    ~ArchiveInputDevice() override;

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
    // Read-ahead of a random-access device: bytes [fetched_ - ahead_.size() +
    // taken_, fetched_) of the input are held and not yet consumed.
    std::vector<char> ahead_;
    size_t taken_ = 0;
    int64_t fetched_ = 0; // bytes from start_ read from the stream
    int64_t consumed() const { return fetched_ - int64_t(ahead_.size() - taken_); }
};

} // namespace morvellattice
