#pragma once
// The records of a state-file section written under a column mask (a
// RecordMask, or a section's own masks such as SpringRecordMasks): every
// record packed once on the pool to find the columns that hold one value
// in all of them, the masks written, then every record packed again and
// written as its varying bytes (PooledRecords.h). The bytes depend only on
// the records' packed bytes in order, so any writer that packs the same
// records (one process, or the rank that gathered a split save) writes the
// same section.
//
// Masks: setReference(record, size), note(record, size), join(masks),
// finish(), compactTo(out, record, size), leastBytes() and write(ar), a
// record being one
// full packed record of size bytes.

#include "core/Archive.h"
#include "core/BlockPass.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

namespace morvellattice {

// Notes count more records, record i appended by pack(out, i) (any thread,
// each once; it may throw), into masks whose reference is set; the first
// failure in record order is rethrown. Records may come in several calls
// (a section streamed in batches) before finish().
template <typename Masks, typename Pack> void noteMoreRecords(Masks& masks, size_t count, Pack pack) {
    if (count == 0) return;
    const size_t block = std::max<size_t>(1024, blockFor(count) / 4);
    std::vector<Masks> parts((count + block - 1) / block, masks);
    std::vector<std::exception_ptr> failures(parts.size());
    const size_t bad = runBlocks(count, block, [&](size_t from, size_t to) {
        Masks& part = parts[from / block];
        PackedWriter out;
        for (size_t k = from; k < to; ++k) {
            try {
                out.clear();
                pack(out, k);
                part.note(out.data(), out.size());
            } catch (...) {
                failures[from / block] = std::current_exception();
                return k;
            }
        }
        return count;
    });
    if (bad < count) std::rethrow_exception(failures[bad / block]);
    for (const Masks& part : parts)
        masks.join(part);
}

// Notes count records, record i appended by pack(out, i) (any thread, each
// once; it may throw) into masks, set to its reference and finished; the
// first failure in record order is rethrown.
template <typename Masks, typename Pack> void noteRecordMasks(Masks& masks, size_t count, Pack pack) {
    if (count == 0) {
        masks.finish();
        return;
    }
    {
        PackedWriter first;
        pack(first, size_t(0));
        masks.setReference(first.data(), first.size());
    }
    noteMoreRecords(masks, count, pack);
    masks.finish();
}

// Writes count records under finished masks, the buffers sized for records
// of the masks' least bytes (a longer record grows its buffer).
template <typename Masks, typename Pack>
void writeUnderMasks(Archive& ar, const Masks& masks, size_t count, Pack pack) {
    writePooledRecords(ar, count, std::max<size_t>(1, masks.leastBytes()), [&](PackedWriter& out, size_t k) {
        thread_local PackedWriter full;
        full.clear();
        pack(full, k);
        masks.compactTo(out, full.data(), full.size());
    });
}

// Notes the records, writes masks and then the records under them.
template <typename Masks, typename Pack> void writeMaskedRecords(Archive& ar, Masks& masks, size_t count, Pack pack) {
    noteRecordMasks(masks, count, pack);
    masks.write(ar);
    writeUnderMasks(ar, masks, count, pack);
}

} // namespace morvellattice
