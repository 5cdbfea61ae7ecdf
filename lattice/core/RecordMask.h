#pragma once
// The byte columns of a fixed-length block of packed records (one block of
// every record of a state-file section) that hold one value in every record:
// a section writes them once in its header, and each record carries only its
// other bytes, in column order. A section's writer sets the first record's
// block as the reference, notes every record (on any thread, one mask a
// participant, joined in any order: a column varies when any record differs
// there), then writes the header and compacts each record; its reader reads
// the header and expands each record's bytes back to the full block, which
// the block's own reader then parses.
//
// Header: the block's length (int32), one bit a column (1 = varying, the
// lowest bit of each byte first, unused bits 0) and the constant columns'
// bytes in column order. A header of another length, with unused bits set
// or cut short is refused naming the section's records.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Archive;
class PackedWriter;

class RecordMask {
public:
    RecordMask() = default;
    // A mask of a block of length bytes with every column varying: a
    // record's bytes are the block itself.
    explicit RecordMask(size_t length);

    size_t length() const { return reference_.size(); }
    // Bytes a record carries: the varying columns.
    size_t varyingBytes() const { return varying_; }
    size_t leastBytes() const { return varying_; }

    // Building: the reference block (columns held, none varying), then every
    // record's block, then finish() before compacting or writing.
    void setReference(const char* block);
    void note(const char* block);
    // A mask of the same reference noted over other records.
    void join(const RecordMask& other);
    // While building: per column the bits in which some noted record
    // differed from the reference (length() bytes), for a join of masks
    // noted on other processes (a bitwise or) before finish().
    uint8_t* differences() { return differs_.data(); }
    void finish();

    // Records of exactly the block's length (else Exception), as the
    // section writers take them (MaskedRecords.h).
    void setReference(const char* record, size_t size);
    void note(const char* record, size_t size);
    void compactTo(PackedWriter& out, const char* record, size_t size) const;

    // The varying columns of block at out; the end of what was written.
    char* compact(const char* block, char* out) const;
    // The full block from a record's varying bytes.
    void expand(const char* bytes, char* block) const;
    // Column i of the block of a record whose varying bytes are at bytes.
    char column(const char* bytes, size_t i) const {
        const int32_t at = place_[i];
        return at < 0 ? reference_[i] : bytes[at];
    }

    // The header, written or read (what names the records in its errors);
    // a read mask is finished. A read expects a block of length bytes.
    void write(Archive& ar) const;
    void read(Archive& ar, size_t length, const char* what);

private:
    struct Run {
        uint32_t at, length;
    };

    std::vector<char> reference_;
    std::vector<uint8_t> differs_; // per column while building
    std::vector<int32_t> place_;   // a column's place among the varying bytes, -1 constant
    std::vector<Run> runs_;        // the varying columns in runs
    size_t varying_ = 0;
};

} // namespace morvellattice
