// Item 31 of the lattice section: (spring id, failure time) entries.

#include "assembly/LatticeFailures.h"
#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringIdIndex.h"
#include "core/SpringML.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"

namespace morvellattice {

using namespace latticesection;

void LatticeSection::archiveFailureLatency(LatticeFailures& failures, const SpringIdIndex& springIndex,
                                           Archive& ar) const {
    QVector<LatticeFailureRecord>& records = failures.failureLatencyList.records;
    const int32_t count =
        restoredCount(ar, storedCount(size_t(records.size()), "failure latency"), latencyEntryBytes, "failure latency");
    if (ar.isStore()) {
        for (LatticeFailureRecord& r : records) {
            int64_t id = r.spring ? r.spring->id_ : -1;
            ar.archiveInt64(id);
            ar.archiveDouble(r.time);
        }
        return;
    }
    // Entries whose id names no restored spring are dropped; in a split run
    // the file's id is a global one, and only this rank's own and boundary
    // springs keep theirs.
    const morvelxd::IMPIDomain* domain = splitDomain();
    records.clear();
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        double time = 0.0;
        ar.archiveInt64(id);
        ar.archiveDouble(time);
        if (domain) {
            id = domain->localSpringId(id);
            if (id < 0 || id >= domain->ownSpringCount()) continue;
        }
        if (SpringML* spring = springIndex.value(id, nullptr)) {
            LatticeFailureRecord r;
            r.time = time;
            r.spring = spring;
            if (domain) r.fileOrder = i;
            records.append(r);
        }
    }
}

} // namespace morvellattice
