/*
 * Moves model state between memory and a byte stream, with the same routine serving both
 * directions. Composite values break down into scalars, scalars pass through archiveLittleEndian,
 * and bytes reach the stream through put and get, which turn stream failures into exceptions. The
 * end of the input, found once at construction, lets counts and lengths be checked before memory
 * is allocated for them. Since the format has no tags, a save and its restore must make the same
 * calls in the same order.
 */
#include "core/Archive.h"

#include "core/PackedWriter.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"
#include "worrin/Accumulator.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace morvellattice {

namespace {
const char* const kWriteFailed = "Unable to save model state: the state file could not be written";
const char* const kDateTimeFormat = "MM-dd-yyyy hh:mm:ss.zzz";
// Piece size for long strings read from a stream that cannot tell its size.
constexpr uint64_t kReadPiece = 1u << 20;
} // namespace

Archive::Archive(std::iostream* stream, bool store, bool writeEnabled, bool resultsFile)
    : Archive(stream, stream, store, writeEnabled, resultsFile) {
    // Set in the body because a delegating constructor cannot initialise members of its own.
    stream_ = stream;
}

Archive::Archive(std::istream* input, std::ostream* output, bool store, bool writeEnabled, bool resultsFile)
    : input_(input), output_(output), store_(store), writeEnabled_(writeEnabled), resultsFile_(resultsFile) {
    // Only a restore needs the end position. The probe seeks to the end and back, so the caller's
    // read position is kept.
    if (store_ || !input_ || !input_->good()) return;
    const std::streampos here = input_->tellg();
    if (here == std::streampos(-1)) return;
    input_->seekg(0, std::ios::end);
    const std::streampos end = input_->tellg();
    // Flags from a failed probe are cleared first, since seekg does nothing on a failed stream.
    input_->clear();
    input_->seekg(here);
    if (end != std::streampos(-1) && input_->good())
        inputEnd_ = int64_t(end);
    else
        input_->clear();
}

// A failed stream also answers -1, so callers treat its size as unknown and the next read reports
// the damage.
int64_t Archive::bytesRemaining() const {
    if (!input_ || inputEnd_ < 0 || input_->fail()) return -1;
    const std::streampos here = input_->tellg();
    if (here == std::streampos(-1)) return -1;
    return std::max<int64_t>(0, inputEnd_ - int64_t(here));
}

std::string Archive::damagedText() const {
    std::string text = damagedFile;
    if (section_) text.append(" in the ").append(section_).append(" section");
    return text;
}

void Archive::damaged() const { throw Exception(damagedText()); }

// An unknown size passes here; a read that runs out of data is then caught in get.
void Archive::requireRemaining(uint64_t n) const {
    const int64_t remaining = bytesRemaining();
    if (remaining >= 0 && n > uint64_t(remaining)) damaged();
}

void Archive::put(const void* bytes, size_t n) {
    if (!output_ || !output_->write(static_cast<const char*>(bytes), std::streamsize(n))) throw Exception(kWriteFailed);
}

void Archive::get(void* bytes, size_t n) {
    if (!input_ || !input_->read(static_cast<char*>(bytes), std::streamsize(n))) damaged();
}

// Shifts fix the byte order whatever the host's own: 0x01020304 is stored as 04 03 02 01. With
// storing on but writing off, neither branch runs and v is untouched.
template <typename U> void Archive::archiveLittleEndian(U& v) {
    unsigned char b[sizeof(U)];
    if (!store_) {
        get(b, sizeof(U));
        U r = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            r |= U(b[i]) << (8 * i);
        // Assigned only after get has succeeded, so a failed read leaves the caller's field
        // unchanged.
        v = r;
    } else if (writeEnabled_) {
        for (size_t i = 0; i < sizeof(U); ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        put(b, sizeof(U));
    }
}

void Archive::archiveUInt32(uint32_t& v) { archiveLittleEndian(v); }
void Archive::archiveUInt64(uint64_t& v) { archiveLittleEndian(v); }

// The bit pattern travels as unsigned, where shifts are well defined for negative values: -1 goes
// out as FF FF FF FF. During a save the copy back restores the same value.
void Archive::archiveInt32(int32_t& v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    archiveLittleEndian(u);
    std::memcpy(&v, &u, sizeof u);
}

void Archive::archiveInt64(int64_t& v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    archiveLittleEndian(u);
    std::memcpy(&v, &u, sizeof u);
}

// Copying the bits keeps signed zeros, infinities and NaN payloads, which a numeric conversion
// would not. For example 1.0 has the bits 0x3FF0000000000000 and is stored as six 00 bytes, then
// F0 3F.
void Archive::archiveDouble(double& v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    archiveLittleEndian(u);
    std::memcpy(&v, &u, sizeof u);
}

void Archive::storeDoubles(const double* v, size_t n) {
    if (!store_ || !writeEnabled_) return;
    // Each write carries at most 512 * 8 = 4096 bytes from a stack buffer; 1200 values go out as
    // 512, 512 and 176.
    constexpr size_t batch = 512;
    unsigned char b[batch * sizeof(double)];
    while (n > 0) {
        const size_t m = std::min(n, batch);
        for (size_t k = 0; k < m; ++k) {
            uint64_t u;
            std::memcpy(&u, v + k, sizeof u);
            for (size_t i = 0; i < sizeof u; ++i)
                b[k * sizeof u + i] = static_cast<unsigned char>(u >> (8 * i));
        }
        put(b, m * sizeof(double));
        v += m;
        n -= m;
    }
}

void Archive::archiveBool(bool& v) {
    unsigned char b = v ? 1 : 0;
    archiveLittleEndian(b);
    v = b != 0;
}

// Unlike the bool overload, this one keeps the byte itself, so a stored 2 comes back as 2.
void Archive::archiveBool(char& v) {
    unsigned char b = static_cast<unsigned char>(v);
    archiveLittleEndian(b);
    v = static_cast<char>(b);
}

void Archive::archiveVector2(DVect2& v) {
    archiveDouble(v.x());
    archiveDouble(v.y());
}

void Archive::archiveVector3(DVect3& v) {
    archiveDouble(v.x());
    archiveDouble(v.y());
    archiveDouble(v.z());
}

// The sum is changed only on a restore; a save works on a copy rounded to double.
void Archive::archiveAccumulator(morvel::Accumulator& a) {
    double d = a.toDouble();
    archiveDouble(d);
    if (!store_) a.fromDouble(d);
}

void Archive::archiveAccumulatorState(morvel::Accumulator& a) {
    // A restore starts from a default state and hands it over only when all three fields have been
    // read, so a truncated file leaves the sum alone.
    morvel::Accumulator::State state = store_ ? a.state() : morvel::Accumulator::State();
    archiveBool(state.fixedPoint);
    archiveUInt64(state.first);
    archiveUInt64(state.second);
    if (!store_) a.setState(state);
}

void Archive::archiveAccumulator3(morvel::Accumulator& x, morvel::Accumulator& y, morvel::Accumulator& z) {
    archiveAccumulator(x);
    archiveAccumulator(y);
    archiveAccumulator(z);
}

void Archive::archiveCube(DCube& c) {
    archiveDouble(c.lower().x());
    archiveDouble(c.upper().x());
    archiveDouble(c.lower().y());
    archiveDouble(c.upper().y());
    archiveDouble(c.lower().z());
    archiveDouble(c.upper().z());
}

void Archive::archiveSymTensor(SymTensor& t) {
    archiveDouble(t.xx());
    archiveDouble(t.yy());
    archiveDouble(t.zz());
    archiveDouble(t.xy());
    archiveDouble(t.yz());
    archiveDouble(t.xz());
}

void Archive::archiveBytes(void* data, int32_t length) {
    if (!store_) {
        // Tested before the cast, which would turn a negative length into a huge unsigned one.
        if (length < 0) damaged();
        requireRemaining(uint64_t(length));
        get(data, size_t(length));
    } else if (writeEnabled_) {
        if (length < 0) throw Exception(kWriteFailed);
        put(data, size_t(length));
    }
}

// The hand-over is tried only for a non-empty writer during an enabled save. In other cases, or
// when the stream buffer is no PackedSink, archiveBytes does the work and the writer is cleared
// here.
void Archive::archivePacked(PackedWriter& packed) {
    PackedSink* const sink = store_ && writeEnabled_ && output_ && packed.size() != 0
                                 ? dynamic_cast<PackedSink*>(output_->rdbuf())
                                 : nullptr;
    if (!sink) {
        archiveBytes(const_cast<char*>(packed.data()), int32_t(packed.size()));
        packed.clear();
        return;
    }
    if (packed.size() > size_t(INT32_MAX)) throw Exception(kWriteFailed);
    // A failed stream stays failed, as after a failed write.
    if (!*output_ || !packed.handTo(*sink)) {
        output_->setstate(std::ios::badbit);
        throw Exception(kWriteFailed);
    }
}

// The stored count includes the closing NUL, so "ab" is read as count 3 and cut back to two
// characters. On a count of 0 or an exception s keeps its old value.
bool Archive::readStdString(std::string& s) {
    uint64_t count = 0;
    archiveUInt64(count);
    if (count == 0) return false;
    // With a known size, a damaged count is refused before the buffer is allocated.
    requireRemaining(count);
    std::string buffer;
    if (bytesRemaining() >= 0) {
        buffer.resize(size_t(count));
        get(&buffer[0], size_t(count));
    } else {
        // Unknown size: grow piece by piece so that a damaged count ends at
        // the end of the data instead of in one huge allocation.
        for (uint64_t done = 0; done < count;) {
            const uint64_t n = std::min(kReadPiece, count - done);
            buffer.resize(size_t(done + n));
            get(&buffer[size_t(done)], size_t(n));
            done += n;
        }
    }
    const size_t nul = buffer.find('\0');
    // Without any NUL the whole buffer is the text.
    s.assign(buffer, 0, nul == std::string::npos ? buffer.size() : nul);
    return true;
}

void Archive::archiveStdString(std::string& s) {
    if (!store_) {
        readStdString(s);
    } else if (writeEnabled_) {
        // An empty string is stored with count 1, which keeps it distinct from the count 0 that
        // leaves the target unchanged.
        uint64_t count = uint64_t(s.size()) + 1;
        archiveUInt64(count);
        put(s.c_str(), s.size() + 1);
    }
}

void Archive::archiveString(QString& s) {
    if (!store_) {
        std::string text;
        // A count of 0 leaves s as it was, matching archiveStdString.
        if (readStdString(text)) s = QString::fromUtf8(text.data(), int(text.size()));
    } else if (writeEnabled_) {
        std::string text = s.toUtf8().toStdString();
        archiveStdString(text);
    }
}

// A restore has three outcomes besides failure: count 0 keeps d, an empty text makes it null, and
// a valid text replaces it.
void Archive::archiveDateTime(QDateTime& d) {
    if (!store_) {
        std::string text;
        if (!readStdString(text)) return;
        if (text.empty()) {
            d = QDateTime();
            return;
        }
        const QDateTime restored = QDateTime::fromString(QString::fromStdString(text), kDateTimeFormat);
        // Checked before the assignment, so d never receives an invalid date-time from an
        // unreadable text.
        if (!restored.isValid()) damaged();
        d = restored;
    } else if (writeEnabled_) {
        std::string text = d.isNull() ? std::string() : d.toString(kDateTimeFormat).toStdString();
        archiveStdString(text);
    }
}

// The fields are read into locals first and the time is built once all four are there; values out
// of range give a null time.
void Archive::archiveTime(QTime& t) {
    int32_t h = t.hour(), m = t.minute(), s = t.second(), ms = t.msec();
    archiveInt32(h);
    archiveInt32(m);
    archiveInt32(s);
    archiveInt32(ms);
    if (!store_) {
        t = QTime();
        if (!t.setHMS(h, m, s, ms)) t = QTime();
    }
}

void Archive::archiveDoubleVector(QVector<double>& v) {
    if (!store_) {
        int32_t count = 0;
        archiveCount(count, sizeof(double));
        v.clear();
        // Space is reserved only when the count has been checked against a known size. Otherwise
        // the vector grows with the data actually read, and a false count ends in a failed read.
        if (bytesRemaining() >= 0) v.reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            double x = 0.0;
            archiveDouble(x);
            v.append(x);
        }
    } else if (writeEnabled_) {
        int32_t count = v.size();
        archiveInt32(count);
        storeDoubles(v.constData(), size_t(count));
    }
}

// A save just writes the count.
void Archive::archiveCount(int32_t& count, size_t minBytesPerElement) {
    archiveInt32(count);
    if (store_) return;
    if (count < 0) damaged();
    const int64_t remaining = bytesRemaining();
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
    // With 100 bytes left and 8 per element the limit is 12, so 13 is refused.
    if (remaining >= 0 && minBytesPerElement > 0 && uint64_t(count) > uint64_t(remaining) / minBytesPerElement)
        damaged();
}

} // namespace morvellattice
