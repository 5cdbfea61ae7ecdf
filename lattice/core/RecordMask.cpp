/*
 * Separates the byte columns of fixed-length records into constant ones, stored once, and varying
 * ones, stored per record. While building, a reference is set, records are noted against it and
 * masks are joined, all gathering in differs_. finish then derives place_ and runs_, which
 * compacting, expanding and writing rely on. Reading a header rebuilds the same state and finishes
 * it.
 */
#include "core/RecordMask.h"

#include "core/Archive.h"
#include "core/PackedWriter.h"

#include "gorsk/Exception.h"

#include <cstring>
#include <limits>

namespace morvellattice {

// With every column marked, finish makes one run of the whole block, so compact and expand copy it
// unchanged.
RecordMask::RecordMask(size_t length) : reference_(length, 0), differs_(length, 1) { finish(); }

void RecordMask::setReference(const char* block) {
    std::memcpy(reference_.data(), block, reference_.size());
    differs_.assign(reference_.size(), 0);
}

// The xor leaves the bits that differ and the or keeps them, so a column stays marked whatever
// later records hold: 0x12 against a reference of 0x10 adds 0x02.
void RecordMask::note(const char* block) {
    const size_t n = reference_.size();
    const char* reference = reference_.data();
    uint8_t* differs = differs_.data();
    for (size_t i = 0; i < n; ++i)
        differs[i] |= uint8_t(block[i] ^ reference[i]);
}

// The references are not compared: the result holds only if both masks were noted against the same
// one.
void RecordMask::join(const RecordMask& other) {
    for (size_t i = 0; i < differs_.size() && i < other.differs_.size(); ++i)
        differs_[i] |= other.differs_[i];
}

// Rebuilds everything from differs_, so it can run again after more notes. Marks 0,1,1,0,1 give
// places -1,0,1,-1,2, the runs (at 1, length 2) and (at 4, length 1), and 3 varying bytes.
void RecordMask::finish() {
    const size_t n = reference_.size();
    place_.assign(n, -1);
    runs_.clear();
    varying_ = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!differs_[i]) continue;
        place_[i] = int32_t(varying_++);
        if (!runs_.empty() && runs_.back().at + runs_.back().length == i)
            ++runs_.back().length;
        else
            runs_.push_back({uint32_t(i), 1});
    }
}

namespace {
void checkLength(size_t size, size_t length) {
    if (size != length)
        throw Exception("Unable to save model state: a record of %1 bytes where its section's records have %2",
                        uint64_t(size), uint64_t(length));
}
} // namespace

// The size is checked before the record is touched, because the unchecked overload reads length()
// bytes.
void RecordMask::setReference(const char* record, size_t size) {
    checkLength(size, length());
    setReference(record);
}

void RecordMask::note(const char* record, size_t size) {
    checkLength(size, length());
    note(record);
}

void RecordMask::compactTo(PackedWriter& out, const char* record, size_t size) const {
    checkLength(size, length());
    for (const Run& run : runs_)
        out.writeRawData(record + run.at, run.length);
}

// out needs room for varyingBytes(); the returned end is where a next record can follow.
char* RecordMask::compact(const char* block, char* out) const {
    for (const Run& run : runs_) {
        std::memcpy(out, block + run.at, run.length);
        out += run.length;
    }
    return out;
}

// The whole reference goes in first and the runs then overwrite the varying columns, taking bytes
// in the same order compact wrote them.
void RecordMask::expand(const char* bytes, char* block) const {
    std::memcpy(block, reference_.data(), reference_.size());
    for (const Run& run : runs_) {
        std::memcpy(block + run.at, bytes, run.length);
        bytes += run.length;
    }
}

void RecordMask::write(Archive& ar) const {
    if (reference_.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Unable to save model state: a record block of %1 bytes", uint64_t(reference_.size()));
    int32_t length = int32_t(reference_.size());
    ar.archiveInt32(length);
    // Rounded up to whole bytes: 10 columns take 2, and column 9 is bit 1 of the second.
    std::vector<char> bits((reference_.size() + 7) / 8, 0);
    std::vector<char> constants;
    for (size_t i = 0; i < reference_.size(); ++i) {
        if (place_[i] >= 0)
            bits[i / 8] = char(static_cast<unsigned char>(bits[i / 8]) | (1u << (i % 8)));
        else
            constants.push_back(reference_[i]);
    }
    ar.archiveBytes(bits.data(), int32_t(bits.size()));
    ar.archiveBytes(constants.data(), int32_t(constants.size()));
}

void RecordMask::read(Archive& ar, size_t length, const char* what) {
    int32_t stored = 0;
    ar.archiveInt32(stored);
    // The sign is tested first, since a negative length would turn into a huge size_t.
    if (stored < 0 || size_t(stored) != length)
        throw Exception("Unable to restore model state: the %1 records' column mask covers %2 bytes, not %3", what,
                        stored, uint64_t(length));
    std::vector<char> bits((length + 7) / 8, 0);
    ar.archiveBytes(bits.data(), int32_t(bits.size()));
    differs_.assign(length, 0);
    size_t constant = 0;
    // Runs over the unused bits as well, so a stray one is caught: with 10 columns, bits 10 to 15
    // must be 0.
    for (size_t i = 0; i < bits.size() * 8; ++i) {
        const bool varies = (static_cast<unsigned char>(bits[i / 8]) >> (i % 8)) & 1u;
        if (i >= length) {
            if (varies)
                throw Exception("Unable to restore model state: the %1 records' column mask marks column %2 past "
                                "their %3 bytes",
                                what, uint64_t(i), uint64_t(length));
            continue;
        }
        differs_[i] = varies ? 1 : 0;
        if (!varies) ++constant;
    }
    // The header does not store this count; it comes from the clear bits, so the mask has to be
    // read first.
    std::vector<char> constants(constant);
    ar.archiveBytes(constants.data(), int32_t(constants.size()));
    // Varying columns keep 0 here; expand overwrites them from the record.
    reference_.assign(length, 0);
    for (size_t i = 0, k = 0; i < length; ++i)
        if (!differs_[i]) reference_[i] = constants[k++];
    finish();
}

} // namespace morvellattice
