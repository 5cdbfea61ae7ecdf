#pragma once
// One save or one restore of the model state. Every archive routine walks its
// fields in a fixed order and hands each to a primitive here: while storing
// the primitive writes the field's encoding (only when writing is enabled;
// otherwise it does nothing), while restoring it reads the encoding back into
// the field. The body has no tags or padding: integers are little-endian
// two's complement, doubles little-endian binary64.
//
// A restore never trusts the stream: a short or failed read, a negative
// count, or a count that the remaining bytes cannot hold ends the restore
// with an Exception (the stream position is then undefined). A failed write
// ends a save with an Exception. The archive neither opens nor closes the
// stream; copies share it and copy the flags.

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "gorsk/Vector.h"

class SymTensor;

namespace morvel {
class Accumulator;
}

namespace morvellattice {

class PackedWriter;

class Archive {
public:
    // The text of every restore that meets a damaged or truncated state;
    // damagedText() adds the section being read.
    static constexpr const char* damagedFile = "Unable to restore model state: the state file is truncated or damaged";

    // stream: an std::fstream opened in binary mode or an std::stringstream.
    Archive(std::iostream* stream, bool store, bool writeEnabled, bool resultsFile);
    // Separate sides; only the side that the store flag uses must be given.
    Archive(std::istream* input, std::ostream* output, bool store, bool writeEnabled, bool resultsFile);

    bool isStore() const { return store_; }
    bool writeEnabled() const { return writeEnabled_; }
    void setWriteEnabled(bool enabled) { writeEnabled_ = enabled; }
    bool resultsFile() const { return resultsFile_; }
    void setResultsFile(bool resultsFile) { resultsFile_ = resultsFile; }
    // The combined stream, or null when built from separate sides.
    std::iostream* stream() const { return stream_; }
    std::istream* input() const { return input_; }
    std::ostream* output() const { return output_; }

    // Bytes left to read, or -1 when the stream cannot tell.
    int64_t bytesRemaining() const;

    // The part of the state being moved ("lattice", "fluid network"), named
    // by the damaged-file errors of this archive: "<damagedFile> in the
    // <name> section". Null: none. The name must outlive its use.
    const char* section() const { return section_; }
    void setSection(const char* name) { section_ = name; }
    std::string damagedText() const;
    // Names a section for its lifetime, then the previous one again.
    class Section {
    public:
        Section(Archive& ar, const char* name) : ar_(ar), previous_(ar.section_) { ar.section_ = name; }
        ~Section() { ar_.section_ = previous_; }
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

    private:
        Archive& ar_;
        const char* previous_;
    };

    void archiveInt32(int32_t& v);
    void archiveUInt32(uint32_t& v);
    void archiveInt64(int64_t& v);
    void archiveUInt64(uint64_t& v);
    // 4 bytes: the value as a 32-bit integer.
    template <typename E> void archiveEnum(E& e) {
        int32_t v = static_cast<int32_t>(e);
        archiveInt32(v);
        if (!store_) e = static_cast<E>(v);
    }
    void archiveDouble(double& v);
    // A store of n doubles as archiveDouble stores them one by one, a few
    // kilobytes to a write; a restore reads nothing.
    void storeDoubles(const double* v, size_t n);
    // 1 byte; a restored bool is true for any non-zero byte.
    void archiveBool(bool& v);
    void archiveBool(char& v);
    void archiveVector2(DVect2& v);
    void archiveVector3(DVect3& v);
    // The sum as one double (toDouble / fromDouble).
    void archiveAccumulator(morvel::Accumulator& a);
    void archiveAccumulator3(morvel::Accumulator& x, morvel::Accumulator& y, morvel::Accumulator& z);
    // The whole state of the sum (Accumulator::State), for a sum that goes
    // on from where it was saved: a kind byte (1 fixed point), then its two
    // words; 17 bytes. A restore into a sum of the other kind or scale takes
    // the value only.
    void archiveAccumulatorState(morvel::Accumulator& a);
    // x lower, x upper, y lower, y upper, z lower, z upper.
    void archiveCube(DCube& c);
    // xx, yy, zz, xy, yz, xz.
    void archiveSymTensor(SymTensor& t);
    // A raw block of plain values in their memory image.
    void archiveBytes(void* data, int32_t length);
    // Stores the packed bytes as archiveBytes does; a stream buffer that is
    // a PackedSink takes them over whole (the writer then holds a spare
    // buffer), any other stream copies them. The writer is left empty.
    void archivePacked(PackedWriter& packed);
    // 64-bit count = length + 1, the characters, a NUL. A restored count of 0
    // leaves the string as it was; the text ends at the first NUL.
    void archiveStdString(std::string& s);
    // UTF-8 through archiveStdString.
    void archiveString(QString& s);
    // "MM-dd-yyyy hh:mm:ss.zzz" through archiveStdString; a null date-time is
    // the empty text. A restored text of another form is a damaged file.
    void archiveDateTime(QDateTime& d);
    // Hour, minute, second, millisecond as 32-bit integers (-1 each for an
    // invalid time, which restores as a null time).
    void archiveTime(QTime& t);
    // 32-bit count, then the elements; a restore replaces the contents.
    void archiveDoubleVector(QVector<double>& v);
    // A 32-bit element count that a restore checks against the bytes left:
    // negative, or more elements of at least minBytesPerElement bytes each
    // than remain, is a damaged file.
    void archiveCount(int32_t& count, size_t minBytesPerElement);

private:
    void put(const void* bytes, size_t n);
    void get(void* bytes, size_t n);
    template <typename U> void archiveLittleEndian(U& v);
    // Reads a string; false when the stored count was 0.
    bool readStdString(std::string& s);
    [[noreturn]] void damaged() const;
    // Throws unless n more bytes can be there.
    void requireRemaining(uint64_t n) const;

    std::iostream* stream_ = nullptr;
    std::istream* input_ = nullptr;
    std::ostream* output_ = nullptr;
    bool store_ = false;
    bool writeEnabled_ = true;
    bool resultsFile_ = false;
    // Absolute end position of the input, -1 when unknown.
    int64_t inputEnd_ = -1;
    const char* section_ = nullptr;
};

} // namespace morvellattice
