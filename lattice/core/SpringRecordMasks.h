#pragma once
// The column masks of a state file's spring section (from minor 40): one
// over the fixed base and data blocks of the records, one over the fixed
// main-lattice block (up to and with the length word of the spring model's
// name). A record is written as the varying columns of its base and data
// blocks, its flat-joint block and contacts as they stand (when its data
// block says it has a flat joint), the varying columns of its main-lattice
// block and its spring model's name, state size and state as they stand
// (when the name is not null). Expanded, a record is the full packed record
// (SpringML::packStateTo with data and base) that SpringML::readState reads.

#include "core/RecordMask.h"
#include "core/SpringRecordScan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Archive;
class PackedWriter;

class SpringRecordMasks {
public:
    // Every column varying (no record seen yet) for the layout in force.
    SpringRecordMasks();

    // Building from full records, each of exactly size bytes: the first as
    // the reference, then every record (masks of one reference joined in any
    // order), then finish(). A record shorter than its blocks throws.
    void setReference(const char* record, size_t size);
    void note(const char* record, size_t size);
    void join(const SpringRecordMasks& other);
    void finish();
    // Appends the written form of a full record.
    void compactTo(PackedWriter& out, const char* record, size_t size) const;

    // The least bytes a written record takes.
    size_t leastBytes() const { return head_.varyingBytes() + main_.varyingBytes(); }
    // Bytes of the written record at data when it lies whole within size
    // bytes and has no spring model: 0 when it goes on past size, -1 when it
    // has a spring model or a flat joint of a negative or implausible
    // contact count (a record read on its own, by readRecord). A record of
    // no bytes (every column constant, as when there is one) counts as going
    // on and is read on its own too.
    int64_t plainLength(const char* data, size_t size) const;
    // Byte i of the base and data blocks of the written record at data.
    char headByte(const char* data, size_t i) const { return head_.column(data, i); }
    // Appends the full record of the written plain record at data.
    void expandTo(std::vector<char>& full, const char* data) const;
    // Reads one written record from the archive into full (the full record);
    // a count or length out of bounds, or a record cut short, throws.
    void readRecord(Archive& ar, std::vector<char>& full) const;

    // The section's header: the two masks.
    void write(Archive& ar) const;
    void read(Archive& ar);

private:
    // Where a full record's main-lattice block starts.
    size_t mainAt(const char* record, size_t size) const;

    SpringRecordLayout layout_;
    RecordMask head_; // base and data blocks
    RecordMask main_; // main-lattice block
};

} // namespace morvellattice
