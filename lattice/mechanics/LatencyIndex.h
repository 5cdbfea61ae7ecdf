#pragma once
// The recent breaks of the spring-failure latency list, by their midpoints,
// for the breakage of one step: the failure-latency test of each candidate
// looks at the cells around it instead of walking the whole list.
//
// A break at midpoint p holds back a candidate at midpoint c, other than
// the spring that broke, when |p - c|^2 < t, t the candidate's squared
// latency radius (mechanics/BreakCandidateRecord.h). The midpoints are
// those of the springs' end nodes as they stand when the index is built;
// they do not move while a step's candidates are decided. Cells are cubes
// of one edge; a query visits the cells its radius touches, one more on
// every side against rounding, and walks every entry when that would be
// more cells than entries. The answer is the list walk's, in any order.
// An index kept from step to step (reset) keeps its tables: a step's
// build allocates only while it holds more breaks than any before.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class SpringML;

class LatencyIndex {
public:
    // An empty index with cells of edge cell (m, > 0).
    explicit LatencyIndex(double cell);

    // Emptied, with cells of edge cell; the tables stay allocated.
    void reset(double cell);
    // A recent break of spring at midpoint p (m); spring may be null.
    void add(const DVect3& p, const SpringML* spring);
    // Whether a break other than spring lies strictly within sqrt(t) of c.
    bool anyWithin(const DVect3& c, double t, const SpringML* spring) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        DVect3 midpoint;
        const SpringML* spring;
        int32_t next; // the cell's entry added before, -1 at its first
    };
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    // A cell of the open-addressed table; last -1 while the slot is free.
    struct Slot {
        Cell cell;
        int32_t last;
    };
    static uint64_t hashOf(const Cell& c) {
        return uint64_t(c.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full ^
               uint64_t(c.z) * 0x165667B19E3779F9ull;
    }
    Cell cellOf(const DVect3& p) const;
    // The slot of cell c: its own, or the free one where it would go.
    size_t slotOf(const Cell& c) const;
    void grow();
    bool holdsBack(const Entry& e, const DVect3& c, double t, const SpringML* spring) const {
        if (!e.spring || e.spring == spring) return false;
        const DVect3 d = e.midpoint - c;
        return d.dot(d) < t;
    }

    double inverseCell_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;  // a power of two of them, at most half taken
    std::vector<size_t> used_; // the slots taken, to free them on reset
};

} // namespace morvellattice
