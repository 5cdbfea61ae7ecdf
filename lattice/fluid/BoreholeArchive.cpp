// State-file section of a lattice borehole and its liner records.

#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringIdIndex.h"
#include "core/SpringML.h"
#include "fluid/SplitSpringList.h"

#include "gorsk/Exception.h"

#include <QString>

#include <limits>

namespace morvellattice {

namespace {

// How the spring lists name springs: by id on a restore, by the state-file
// number of a split save.
struct SpringNumbers {
    const SpringIdIndex& index;
    const SavedSpringIds& saved;
};

// A liner record: installInterface, interfaceAperture, spare int32, two counts.
constexpr uint64_t minLinerRecordBytes = 1 + 8 + 4 + 4 + 4;

// Throws unless count elements of elementBytes each can still be read; the
// message reads owner, count, what ("borehole 1 holds" 3 "liner records").
void checkFits(const Archive& ar, int64_t count, uint64_t elementBytes, const QString& owner, const char* what) {
    const int64_t remaining = ar.bytesRemaining();
    if (count < 0) throw Exception("Unable to restore model state: %1 %2 %3", owner, count, what);
    if (remaining >= 0 && uint64_t(count) > uint64_t(remaining) / elementBytes)
        throw Exception("Unable to restore model state: %1 %2 %3, more than the %4 bytes left can hold", owner, count,
                        what, remaining);
}

void archiveSpringList(Archive& ar, QList<SpringML*>& springs, const SpringNumbers& numbers, int32_t borehole,
                       uint32_t record) {
    if (ar.isStore()) {
        if (const morvelxd::IMPIDomain* domain = splitDomain()) {
            storeSplitSpringList(ar, numbers.saved, *domain,
                                 std::vector<const SpringML*>(springs.begin(), springs.end()), "liner spring list");
            return;
        }
        if (springs.size() > std::numeric_limits<int32_t>::max())
            throw Exception("Unable to save model state: borehole %1 lists %2 liner springs", borehole,
                            int64_t(springs.size()));
        int32_t count = int32_t(springs.size());
        ar.archiveInt32(count);
        for (const SpringML* spring : springs) {
            int64_t id = spring->id_;
            ar.archiveInt64(id);
        }
        return;
    }
    int32_t count = 0;
    ar.archiveInt32(count);
    checkFits(ar, count, sizeof(int64_t),
              QStringLiteral("liner record %1 of borehole %2 lists").arg(record + 1).arg(borehole), "springs");
    springs.clear();
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        ar.archiveInt64(id);
        // A split run reads the file's spring numbers: this rank's local id.
        if (const morvelxd::IMPIDomain* domain = splitDomain()) id = domain->localSpringId(id);
        // A spring the lattice no longer holds is dropped, not kept as a hole.
        if (SpringML* spring = id >= 0 ? numbers.index.value(id, nullptr) : nullptr) springs.append(spring);
    }
}

void archiveLinerRecord(Archive& ar, Borehole::LinerRecord& record, const SpringNumbers& numbers, int32_t borehole,
                        uint32_t index) {
    ar.archiveBool(record.installInterface);
    ar.archiveDouble(record.interfaceAperture);
    int32_t spare = 0;
    ar.archiveInt32(spare);
    archiveSpringList(ar, record.innerSprings, numbers, borehole, index);
    archiveSpringList(ar, record.intersectingSprings, numbers, borehole, index);
}

} // namespace

void Borehole::archive(Archive& ar, const SpringIdIndex& springIndex, const SavedSpringIds& savedSpringIds) {
    const SpringNumbers numbers{springIndex, savedSpringIds};
    // Under a process domain the lists are gathered to rank 0 and read back
    // through the domain's spring ids.
    ar.archiveDouble(radius_);
    ar.archiveDouble(pressure_);
    ar.archiveDouble(rate_);
    const int32_t expectedId = id_;
    uint32_t id = uint32_t(id_);
    ar.archiveUInt32(id);
    if (!ar.isStore() && id != uint32_t(expectedId))
        throw Exception("Unable to restore model state: borehole record %1 carries the id %2", expectedId, id);
    ar.archiveInt32(wellIndex_);
    if (wellIndex_ < -1)
        throw Exception("Unable to restore model state: borehole %1 belongs to well index %2", id_, wellIndex_);

    if (ar.isStore()) {
        uint32_t count = uint32_t(linerRecords_.size());
        ar.archiveUInt32(count);
        for (int i = 0; i < linerRecords_.size(); ++i)
            archiveLinerRecord(ar, linerRecords_[i], numbers, id_, uint32_t(i));
        return;
    }
    uint32_t count = 0;
    ar.archiveUInt32(count);
    checkFits(ar, int64_t(count), minLinerRecordBytes, QStringLiteral("borehole %1 holds").arg(id_), "liner records");
    linerRecords_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        LinerRecord record;
        archiveLinerRecord(ar, record, numbers, id_, i);
        linerRecords_.append(record);
    }
}

} // namespace morvellattice
