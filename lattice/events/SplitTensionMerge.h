#pragma once
// The tension-event merge of one step of a split run, made as one process
// makes it. An event is held by one process, but its springs and the open
// events near a new one may lie in other boxes: every process sends its
// open events and its new ones (exchange), every process sends the
// midpoints of the listed springs it holds (exchangeMidpoints), and every
// process runs the one-process merge over all of them (merge) and applies
// what concerns its own events. Everything here is collective on
// MPI_COMM_WORLD; without a running MPI of several processes nothing is
// sent and the share is the whole list.
//
// Spring values are global spring ids; lengths m, times model s.

#include "events/AE.h"

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace morvellattice {

class SplitTensionMerge {
public:
    struct Entry {
        int32_t rank = 0;  // the process that holds the event
        int64_t index = 0; // its place in that process's share
        bool isNew = false;
        AE::HeldOrder order; // the place one process gives it in its list
        int32_t updatesLeft = 0, age = 0;
        double value = 0.0, time = 0.0;
        double springRadius = 0.0;    // a new event's first spring's, m
        std::vector<int64_t> springs; // in the event's order; a new event's first spring only

        // Set by merge: the springs' midpoints (springs no process holds
        // are left out of both lists), and for a new event its centre,
        // radius and the entries it absorbed, in the order absorbed.
        std::vector<DVect3> midpoints;
        DVect3 position;
        double radius = 0.0;
        bool absorbed = false;
        std::vector<size_t> absorbedEntries;
    };

    // Every process's entries, by rank, then in each share's order, with
    // rank set. Exception on every rank for a share that does not parse.
    static std::vector<Entry> exchange(const std::vector<Entry>& share);
    // The midpoint of every spring of ids that some process holds, the
    // lowest rank's where several hold it. held gives this process's
    // midpoint of a spring id, false when it does not hold it.
    template <class Held>
    static std::unordered_map<int64_t, DVect3> exchangeMidpoints(const std::vector<Entry>& entries, Held held);

    // Sorts entries by order (then rank, index) and runs the one-process
    // merge: each new event, in that order, absorbs every earlier entry
    // that is open (updates left, not absorbed, with springs) and has a
    // spring whose midpoint lies strictly within absorptionRadiusFactor w
    // of the new event's first spring's (value added, age the larger, time the smaller, springs
    // appended, the absorbed one closed); then
    //   position = mean midpoint, spread = max 2 |midpoint - position|,
    //   radius = 3 (spread + w),
    //   updatesLeft = u0 trunc((spread + w) / w) - age, at least 2 when below 3.
    // Exception naming the spring for a new event whose spring radius is
    // not positive or whose first spring no process holds.
    static void merge(std::vector<Entry>& entries, const std::unordered_map<int64_t, DVect3>& midpoints,
                      double absorptionRadiusFactor);

    // Every process's bytes, by rank; offsets[r] where rank r's start
    // (size + 1 entries). Without several processes only this one's.
    // Exception on every rank for a total beyond 2^31 - 1 bytes.
    static std::vector<char> allGather(const std::vector<char>& mine, std::vector<int64_t>& offsets);

private:
    static std::vector<std::pair<int64_t, DVect3>> gatherMidpoints(const std::vector<std::pair<int64_t, DVect3>>& mine);
};

template <class Held>
std::unordered_map<int64_t, DVect3> SplitTensionMerge::exchangeMidpoints(const std::vector<Entry>& entries, Held held) {
    std::vector<std::pair<int64_t, DVect3>> mine;
    std::unordered_map<int64_t, bool> asked;
    DVect3 m;
    for (const Entry& e : entries)
        for (const int64_t id : e.springs)
            if (asked.emplace(id, true).second && held(id, m)) mine.emplace_back(id, m);
    std::unordered_map<int64_t, DVect3> all;
    for (const auto& p : gatherMidpoints(mine))
        all.emplace(p.first, p.second);
    return all;
}

} // namespace morvellattice
