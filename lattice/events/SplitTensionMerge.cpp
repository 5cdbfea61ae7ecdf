/*
 * Brings the tension events of all processes together and merges them identically on each one.
 * Entries are flattened to bytes, concatenated by rank in allGather and parsed again; the
 * midpoints of their springs travel the same way. The merge then needs no communication: with the
 * same entries, midpoints and factor, every process computes the same result. Exchange comes
 * first, since its entries name the springs whose midpoints are requested, and merge needs both.
 */
#include "events/SplitTensionMerge.h"

#include "events/AETensionEvent.h"
#include "events/GatheredEvents.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace morvellattice {

namespace {

// Copies the value's bytes in machine order without padding between values, so readers must take
// the same types in the same sequence.
template <typename T> void put(std::vector<char>& out, const T& v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads one value of a share; Exception naming the rank past its end.
struct ShareReader {
    const char* at;
    const char* end;
    int rank;
    template <typename T> T get() {
        T v{};
        // The size test precedes the copy, so a short share throws instead of being read past its
        // end. memcpy is used because values in the packed bytes need not be aligned.
        if (size_t(end - at) < sizeof v) throw Exception("The tension events from rank %1 are cut short", rank);
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return v;
    }
};

} // namespace

std::vector<char> SplitTensionMerge::allGather(const std::vector<char>& mine, std::vector<int64_t>& offsets) {
    int rank = 0, size = 1;
    if (!GatheredEvents::acrossProcesses(rank, size)) {
        offsets = {0, int64_t(mine.size())};
        return mine;
    }
    const int64_t count = int64_t(mine.size());
    std::vector<int64_t> counts(size_t(size), 0);
    mpiCheck(MPI_Allgather(&count, 1, MPI_INT64_T, counts.data(), 1, MPI_INT64_T, MPI_COMM_WORLD), "MPI_Allgather");
    offsets.assign(size_t(size) + 1, 0);
    std::vector<int> byteCounts(static_cast<size_t>(size)), displacements(static_cast<size_t>(size));
    for (int r = 0; r < size; ++r) {
        const int64_t n = counts[size_t(r)];
        // MPI takes int counts and displacements, so the running total must stay within int.
        // Subtracting from the limit avoids overflow in the test, and since all ranks see the same
        // counts, they all throw together.
        if (n < 0 || n > int64_t(std::numeric_limits<int>::max()) - offsets[size_t(r)])
            throw Exception("The tension events of a split step exceed %1 bytes",
                            int64_t(std::numeric_limits<int>::max()));
        byteCounts[size_t(r)] = int(n);
        displacements[size_t(r)] = int(offsets[size_t(r)]);
        offsets[size_t(r) + 1] = offsets[size_t(r)] + n;
    }
    // At least one byte is allocated so that the receive pointer is valid even when no rank sends
    // anything; the resize after the exchange removes the spare byte.
    std::vector<char> all(size_t(std::max<int64_t>(offsets.back(), 1)));
    const char empty = 0;
    mpiCheck(MPI_Allgatherv(mine.empty() ? &empty : mine.data(), int(count), MPI_CHAR, all.data(), byteCounts.data(),
                            displacements.data(), MPI_CHAR, MPI_COMM_WORLD),
             "MPI_Allgatherv");
    all.resize(size_t(offsets.back()));
    return all;
}

// The order of the put calls is the wire format, and the get calls below must mirror it. The rank
// is not sent but taken from the position of the share.
std::vector<SplitTensionMerge::Entry> SplitTensionMerge::exchange(const std::vector<Entry>& share) {
    std::vector<char> bytes;
    for (const Entry& e : share) {
        put(bytes, e.index);
        put(bytes, int32_t(e.isNew ? 1 : 0));
        for (const int64_t v : e.order.v)
            put(bytes, v);
        put(bytes, e.updatesLeft);
        put(bytes, e.age);
        put(bytes, e.value);
        put(bytes, e.time);
        put(bytes, e.springRadius);
        put(bytes, int64_t(e.springs.size()));
        for (const int64_t id : e.springs)
            put(bytes, id);
    }
    std::vector<int64_t> offsets;
    const std::vector<char> all = allGather(bytes, offsets);
    std::vector<Entry> entries;
    for (size_t r = 0; r + 1 < offsets.size(); ++r) {
        ShareReader in{all.data() + offsets[r], all.data() + offsets[r + 1], int(r)};
        while (in.at < in.end) {
            Entry e;
            e.rank = int32_t(r);
            e.index = in.get<int64_t>();
            e.isNew = in.get<int32_t>() != 0;
            for (int64_t& v : e.order.v)
                v = in.get<int64_t>();
            e.updatesLeft = in.get<int32_t>();
            e.age = in.get<int32_t>();
            e.value = in.get<double>();
            e.time = in.get<double>();
            e.springRadius = in.get<double>();
            const int64_t n = in.get<int64_t>();
            // Bounding n by the bytes left keeps a bad count from causing a huge allocation: with
            // 24 bytes left, at most 3 springs are accepted.
            if (n < 0 || n > int64_t(in.end - in.at) / int64_t(sizeof(int64_t)))
                throw Exception("A tension event from rank %1 lists %2 springs, more than it holds", int64_t(r), n);
            e.springs.resize(size_t(n));
            for (int64_t& id : e.springs)
                id = in.get<int64_t>();
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

// The result runs by rank, which exchangeMidpoints relies on: its emplace keeps the first midpoint
// met for an id, hence the lowest rank's.
std::vector<std::pair<int64_t, DVect3>>
SplitTensionMerge::gatherMidpoints(const std::vector<std::pair<int64_t, DVect3>>& mine) {
    std::vector<char> bytes;
    for (const auto& p : mine) {
        put(bytes, p.first);
        put(bytes, p.second.x());
        put(bytes, p.second.y());
        put(bytes, p.second.z());
    }
    std::vector<int64_t> offsets;
    const std::vector<char> all = allGather(bytes, offsets);
    std::vector<std::pair<int64_t, DVect3>> out;
    for (size_t r = 0; r + 1 < offsets.size(); ++r) {
        ShareReader in{all.data() + offsets[r], all.data() + offsets[r + 1], int(r)};
        while (in.at < in.end) {
            const int64_t id = in.get<int64_t>();
            // Declarators are evaluated left to right, so the coordinates are read in the order
            // sent; as function arguments their order would be unspecified.
            const double x = in.get<double>(), y = in.get<double>(), z = in.get<double>();
            out.emplace_back(id, DVect3(x, y, z));
        }
    }
    return out;
}

void SplitTensionMerge::merge(std::vector<Entry>& entries, const std::unordered_map<int64_t, DVect3>& midpoints,
                              double absorptionRadiusFactor) {
    // Rank and index break ties, so the result does not depend on std::sort being unstable.
    // Sorting must come before merging, because absorbedEntries stores positions in the sorted
    // list.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order < b.order) return true;
        if (b.order < a.order) return false;
        return std::tie(a.rank, a.index) < std::tie(b.rank, b.index);
    });
    // The springs' midpoints, once: a spring no process holds is gone, as
    // one process drops it from its events.
    for (Entry& e : entries) {
        // Compacts in place so that springs and midpoints stay parallel: if 8 is missing from
        // springs 5, 8, 9, both lists end with two elements, for 5 and 9.
        size_t kept = 0;
        e.midpoints.clear();
        for (const int64_t id : e.springs) {
            const auto m = midpoints.find(id);
            if (m == midpoints.end()) {
                if (e.isNew) throw Exception("Tension event of spring %1: no process holds the spring", id);
                continue;
            }
            e.springs[kept++] = id;
            e.midpoints.push_back(m->second);
        }
        e.springs.resize(kept);
    }
    // New events are finished in order, so one that has already absorbed others can itself be
    // absorbed by a later one, passing on everything it collected.
    for (size_t k = 0; k < entries.size(); ++k) {
        Entry& e = entries[k];
        if (!e.isNew) continue;
        if (e.springs.empty()) throw Exception("A new tension event has no spring");
        const double w = e.springRadius;
        if (!(w > 0.0))
            throw Exception("Tension event of spring %1: the spring radius %2 is not positive", e.springs.front(), w);
        // Copied by value, because the insert below may reallocate midpoints. Distance is measured
        // from this first spring throughout, so absorbing an event does not extend the reach.
        const DVect3 m0 = e.midpoints.front();
        const double reach = absorptionRadiusFactor * w;
        for (size_t i = 0; i < k; ++i) {
            Entry& t = entries[i];
            if (t.absorbed || t.updatesLeft == 0 || t.springs.empty()) continue;
            bool near = false;
            for (const DVect3& g : t.midpoints) {
                if ((g - m0).mag() < reach) {
                    near = true;
                    break;
                }
            }
            if (!near) continue;
            // A new event with value 2, age 0 and time 9 that absorbs one with value 3, age 4 and
            // time 7 ends with value 5, age 4 and time 7.
            e.value += t.value;
            e.age = std::max(e.age, t.age);
            e.time = std::min(e.time, t.time);
            e.springs.insert(e.springs.end(), t.springs.begin(), t.springs.end());
            e.midpoints.insert(e.midpoints.end(), t.midpoints.begin(), t.midpoints.end());
            // Emptied only after its lists are copied; the closed state keeps later new events
            // from absorbing the same entry and counting its value twice.
            t.springs.clear();
            t.midpoints.clear();
            t.updatesLeft = 0;
            t.absorbed = true;
            e.absorbedEntries.push_back(i);
        }
        // Computed after the loop because the shape depends on the merged midpoints and age.
        const AETensionEvent::Shape shape =
            AETensionEvent::shapeOf(e.midpoints.data(), e.midpoints.size(), w, e.updatesLeft, e.age);
        e.position = shape.position;
        e.radius = shape.radius;
        e.updatesLeft = shape.updatesLeft;
    }
}

} // namespace morvellattice
