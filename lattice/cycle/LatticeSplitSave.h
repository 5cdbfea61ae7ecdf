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
// fluid joints) with the springs they name, gathered from every process
// beforehand (a few thousand of millions).
//
// The nodes and springs are not gathered: each process packs its records
// as they are due, and rank 0 merges the processes' streams by key
// (MPIRecordMerge) a chunk at a time, the springs once in the constructor to find their
// column masks, numbers and counts, and once again to write them (the node mask is
// reduced from each process's own mask over its records, no merge); a boundary spring
// that two processes send is written once, with the marks of both. The
// source nodes and latency entries are few and gathered.
//
// The constructor and the node and spring writers are collective (every
// process calls them, at the same point); a failure on any process (a
// missing global id, two elements under one key, two springs of a process
// under one global id, which rank 0 names, a write refused) throws an
// Exception on every process, and only rank 0 writes.

#include "core/MPIElementBuffer.h"
#include "core/MPIRecordMerge.h"
#include "core/PackedWriter.h"
#include "core/RecordMask.h"
#include "core/SavedSpringIds.h"
#include "core/SpringRecordMasks.h"

#include <cstdint>
#include <map>
#include <memory>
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
class SpringML;

class LatticeSplitSave {
public:
    // The lattice's records: stores, the section's saved spring numbers
    // (filled on rank 0 for the springs any process names in namedSprings,
    // the global ids its later sections name), run settings (the velocity
    // source) and failures (the latency list).
    LatticeSplitSave(const LatticeStores& stores, SavedSpringIds& savedSpringIds,
                     const std::vector<int64_t>& namedSprings, const LatticeRunSettings& run,
                     const LatticeFailures& failures, const morvelxd::MPIDomainSimple& domain);

    bool rankZero() const { return sourceBuffer_.rank() == 0; }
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
    struct Batch;
    // One merge of the node or spring records; on rank 0 each batch of
    // records in key order (a spring's copies joined, its number beside it)
    // goes to flush.
    template <typename Flush> void mergeNodes(Flush flush) const;
    template <typename Flush> void mergeSprings(Flush flush) const;
    // A spring record as one process packs it: its number and its ends'
    // record positions in place of the global ids it came with.
    void packSpring(PackedWriter& out, const Batch& batch, size_t k) const;
    // Collective, in the constructor: the node mask reduced from every
    // process's own records (no merge), and on rank 0 the nodes' count and
    // global ids in record order. keys: this process's nodes' global ids,
    // by place in nodeIndex_.
    void reduceNodes(const std::vector<int64_t>& keys);
    // Collective: every process's named springs on rank 0, sorted (none
    // elsewhere).
    static std::vector<int64_t> gatherNamedSprings(const std::vector<int64_t>& named);
    // Rank 0: the record position of a node by global id, -1 when none.
    int64_t nodePosition(int64_t global) const;

    // This process's records, packed when a merge takes them: a node by its
    // place in the stores, a spring with its ends' global ids and its own in
    // its id's place.
    void packNode(size_t n, std::vector<char>& out) const;
    void packSpringRecord(const SpringML& spring, std::vector<char>& out) const;

    const LatticeStores& stores_;
    const morvelxd::MPIDomainSimple& domain_;
    std::vector<size_t> nodeIndex_;        // the nodes this process saves
    std::vector<const SpringML*> springs_; // and springs
    mutable PackedWriter scratch_;
    std::unique_ptr<MPIRecordMerge> nodeMerge_, springMerge_;
    MPIElementBuffer sourceBuffer_, latencyBuffer_;
    std::map<int64_t, MPIElementBuffer::Record> sourceNodes_, latency_;
    // Rank 0, from the first merges: the masks, the counts, the nodes'
    // global ids in record order (none when they are the positions).
    bool masked_ = false;
    RecordMask nodeMask_;
    SpringRecordMasks springMasks_;
    int64_t nodeCount_ = 0, springCount_ = 0;
    std::vector<int64_t> nodeIds_;
    bool nodeIdsArePositions_ = true;
    int64_t firstNewNumber_ = 0; // for springs the restored file did not hold
    double longest_ = 0.0;
    int32_t brokenCount_ = 0;
    const SavedSpringIds& savedSpringIds_;
};

} // namespace morvellattice
