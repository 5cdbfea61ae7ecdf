// State-file section of a lattice borehole.

#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/Lattice.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {

// Group: flag, value, spare int32, two counts.
constexpr uint64_t minGroupBytes = 1 + 8 + 4 + 4 + 4;

// Springs travel as their 64-bit ids, not as pointers; a restore looks them up in
// lattice.springIndex_, which must therefore be filled before this runs.
void archiveSpringList(Archive& ar, QList<morvel::Thing*>& list, const Lattice& lattice) {
    if (ar.isStore()) {
        int32_t count = int32_t(list.size());
        ar.archiveInt32(count);
        for (const morvel::Thing* thing : list) {
            const auto* spring =
                thing ? static_cast<const SpringData*>(thing->convertToType(SpringData::typeCode)) : nullptr;
            if (!spring) throw Exception("Unable to save a borehole: a liner record lists an entity that is no spring");
            int64_t id = spring->id_;
            ar.archiveInt64(id);
        }
        return;
    }
    int32_t count = 0;
    ar.archiveCount(count, sizeof(int64_t));
    list.clear();
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        ar.archiveInt64(id);
        // An id without a spring in the index is skipped, so the list can end shorter than count:
        // ids 4, 9 and 12 with no spring 9 give two entries.
        if (SpringML* spring = lattice.springIndex_.value(id, nullptr)) list.append(spring);
    }
}

void archiveGroup(Archive& ar, Borehole::Group& g, const Lattice& lattice) {
    // A non-zero flag becomes 1, in the archive and, even on a save, in g itself.
    bool flag = g.flag != 0;
    ar.archiveBool(flag);
    g.flag = flag ? 1 : 0;
    ar.archiveDouble(g.value);
    // Saved as 0 and dropped on restore; it has to stay so that the fields after it keep their
    // place.
    int32_t spare = 0;
    ar.archiveInt32(spare);
    archiveSpringList(ar, g.first, lattice);
    archiveSpringList(ar, g.second, lattice);
}

} // namespace

void Borehole::archive(Archive& ar, const Lattice& lattice) {
    ar.archiveDouble(length_);
    ar.archiveDouble(pressure_);
    ar.archiveDouble(rate_);
    // The casts keep the bits: -1 goes out as 4294967295 and comes back as -1.
    uint32_t number = uint32_t(number_);
    ar.archiveUInt32(number);
    number_ = int32_t(number);
    ar.archiveInt32(secondNumber_);

    uint32_t count = uint32_t(groups_.size());
    ar.archiveUInt32(count);
    if (ar.isStore()) {
        for (Group& g : groups_)
            archiveGroup(ar, g, lattice);
        return;
    }
    // A group takes at least 21 bytes: with 100 left, 100 / 21 = 4, so a count of 5 throws before
    // groups_ is cleared. A negative remaining skips the test.
    const int64_t remaining = ar.bytesRemaining();
    if (remaining >= 0 && count > uint64_t(remaining) / minGroupBytes)
        throw Exception("Unable to restore model state: borehole %1 holds %2 liner records, more than the %3 bytes "
                        "left can hold",
                        number_, count, remaining);
    groups_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        Group g;
        archiveGroup(ar, g, lattice);
        groups_.append(g);
    }
}

} // namespace morvellattice
