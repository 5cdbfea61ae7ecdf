#pragma once
// Saving the lattice section of a run split over processes. Every process
// hands over what it computes: the nodes it owns, the springs it owns or
// shares with another box, the nodes of the velocity source it owns and
// its failure-latency entries, each keyed by global id (the springs by
// their number in the state file the split restored, so that they keep
// the order one process holds them in); rank 0 writes them in ascending
// key, in the layout one process writes, with every
// reference a number in the file: a spring by the number the restored file
// gave it (the next free ones for springs it did not hold), its end nodes
// by their records' positions (-1 for a node the file does not hold), a
// latency entry's spring by its spring's number. Rank 0 fills the lattice
// section's savedSpringIds for the sections that follow (clusters, liners, events,
// fluid joints).
//
// The constructor makes every collective call of the four lists (so that
// writing them is local to rank 0); a failure on any process (a missing
// global id, a gather refused, two elements under one key) throws an
// Exception on every process before anything is written, and the writers
// write nothing on other processes.

#include "core/MPIElementBuffer.h"

#include <QHash>

#include <cstdint>
#include <map>
#include <vector>

namespace morvelxd {
class MPIDomainSimple;
}

namespace morvellattice {

class Archive;
struct LatticeFailures;
struct LatticeRunSettings;
struct LatticeStores;
class SourceElement;

class LatticeSplitSave {
public:
    // The lattice's records: stores, the section's saved spring numbers
    // (filled on rank 0), run settings (the velocity source) and failures
    // (the latency list).
    LatticeSplitSave(const LatticeStores& stores, QHash<int64_t, int64_t>& savedSpringIds,
                     const LatticeRunSettings& run, const LatticeFailures& failures,
                     const morvelxd::MPIDomainSimple& domain);

    bool rankZero() const { return nodeBuffer_.rank() == 0; }
    // Item 19: count and node records; the number of records on rank 0.
    int32_t writeNodes(Archive& ar) const;
    // Item 21: the largest spring length over all processes, the count and
    // the spring records; the number of records on rank 0.
    int32_t writeSprings(Archive& ar) const;
    // Item 7 on rank 0: the broken springs among the saved ones (each
    // process counts the breaks of the springs it computes, a boundary
    // spring's on both sides).
    int32_t brokenCount() const { return brokenCount_; }
    // Item 22's node list after the source's other fields, from the gather.
    void writeSource(Archive& ar, const SourceElement& source) const;
    // Item 31.
    void writeFailureLatency(Archive& ar) const;

private:
    MPIElementBuffer nodeBuffer_, springBuffer_, sourceBuffer_, latencyBuffer_;
    std::map<int64_t, MPIElementBuffer::Record> nodes_, springs_, sourceNodes_, latency_;
    QHash<int64_t, int64_t> nodePositions_; // rank 0: global node id -> record position
    std::vector<int64_t> springIds_;        // rank 0: the number each spring record is written with
    double longest_ = 0.0;
    int32_t brokenCount_ = 0;
    const QHash<int64_t, int64_t>& savedSpringIds_;
};

} // namespace morvellattice
