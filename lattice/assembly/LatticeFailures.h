#pragma once
// The springs broken in the force pass and the latency list of the recent
// breaks (Lattice::Failures; rank 0's list of a split run is the force
// pass's). A record of its own so that code handed only the failures needs
// no lattice.

#include "gorsk/CheapSpinLock.h"

#include <QVector>

#include <vector>

namespace morvellattice {

class SpringML;

// One break of the latency list (Lattice::FailureRecord).
struct LatticeFailureRecord {
    double time = 0.0; // s
    double value = 0.0;
    SpringML* spring = nullptr; // the spring that failed; not owned
    // A split run: the entry's place in the list of the state file it
    // restored (-1 for an entry since), which its save keeps.
    int64_t fileOrder = -1;
};

// The latency list with its own lock (Lattice::GuardedFailures), in break
// order; the records lie in one block.
struct GuardedFailures {
    CheapSpinLock lock;
    QVector<LatticeFailureRecord> records;
};

struct LatticeFailures {
    GuardedFailures failureLatencyList;
    std::vector<SpringML*> brokenSprings; // in break order; not owned
};

} // namespace morvellattice
