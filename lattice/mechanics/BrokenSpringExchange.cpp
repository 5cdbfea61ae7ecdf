/*
 * Brings the break candidates of all ranks together on rank 0, picks there the springs that may
 * break, and hands the picked ids back to every rank. The gathered tables feed the selection, the
 * selection is put in break order, and the broadcast turns global ids into local ones with a
 * running place number. A list of recent breaks goes into the selection and grows with it. The
 * gathers and broadcasts are collective, so all ranks must call them in the same order, even those
 * with nothing to send. A single process skips the messages and works on its own lists.
 */
#include "mechanics/BrokenSpringExchange.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <cstring>
#include <string>

namespace morvellattice {

namespace {

// Held as 64 bits so that counts multiplied by it are computed in 64 bits and narrowed to int only
// where MPI asks for it.
constexpr int64_t recordBytes = int64_t(sizeof(BreakCandidateRecord));

// More than one process to talk to: MPI initialised, not finalised, and a
// world of at least two ranks.
bool exchangeAcrossProcesses(int& rank) {
    // A lone process counts as rank 0, so it also does the work of the gathering rank.
    rank = 0;
    int initialized = 0, finalized = 0;
    mpiCheck(MPI_Initialized(&initialized), "MPI_Initialized");
    mpiCheck(MPI_Finalized(&finalized), "MPI_Finalized");
    // The world communicator may be used only between MPI's start and end, so this test must come
    // before the size and rank calls.
    if (!initialized || finalized) return false;
    int size = 1;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    if (size < 2) return false;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    return true;
}

// Runs one collective under the timer of the broken-spring communication.
template <class Collective> void communicate(Collective collective) {
    // The timer lives in this scope alone, so checking, packing and sorting are not counted as
    // communication.
    morvel::ScopedTimer timer(BrokenSpringExchange::timerName);
    collective();
}

} // namespace

void GatheredBreakCandidates::clear() {
    candidates.clear();
    springEnds.clear();
    nodeCounts.clear();
}

// Spreads one record over three tables: the candidate by break key, the end nodes by spring id,
// and the intact count by node id. Records that share an end node write the same count entry, and
// the last one added stands.
void GatheredBreakCandidates::add(const BreakCandidateRecord& r) {
    candidates[BreakKey{r.inverseForce, r.springId, r.midpointX, r.midpointY, r.midpointZ}] =
        Candidate{DVect3(r.midpointX, r.midpointY, r.midpointZ), r.latencyRadiusSquared};
    springEnds[r.springId] = {r.node1Id, r.node2Id};
    nodeCounts[r.node1Id] = r.node1IntactCount;
    nodeCounts[r.node2Id] = r.node2IntactCount;
}

// Adds up the counts of all ranks and throws on a negative count or a sum above the limit. Since
// each rank runs it on the same counts, they all stop or all go on.
int64_t BrokenSpringExchange::checkedTotal(const std::vector<int64_t>& countsPerRank) {
    int64_t total = 0;
    for (size_t r = 0; r < countsPerRank.size(); ++r) {
        const int64_t c = countsPerRank[r];
        if (c < 0) throw Exception("rank %1 reports %2 broken-spring candidates", int64_t(r), c);
        // Compares with the room left instead of the sum, which could overflow for a damaged
        // count. With a limit of 100 and 90 so far, a count of 11 exceeds the 10 left and throws
        // before it is added.
        if (c > maxRecordsPerStep - total)
            throw Exception("more than %1 broken-spring candidates in one step (rank %2 adds %3 to %4)",
                            maxRecordsPerStep, int64_t(r), c, total);
        total += c;
    }
    return total;
}

// Checks the whole block before the first record is added, so a damaged block throws and leaves
// the output tables as they were.
void BrokenSpringExchange::addReceivedRecords(const unsigned char* bytes, std::size_t byteCount,
                                              const std::vector<int64_t>& countsPerRank, GatheredBreakCandidates& out) {
    const int64_t total = checkedTotal(countsPerRank);
    if (uint64_t(byteCount) != uint64_t(total * recordBytes))
        throw Exception("%1 bytes received for %2 broken-spring candidates of %3 bytes", uint64_t(byteCount), total,
                        recordBytes);
    std::vector<BreakCandidateRecord> records(static_cast<size_t>(total));
    // Copied into real records because a byte buffer need not be aligned for them. Nothing is
    // copied for an empty block, whose pointer may be null.
    if (total > 0) std::memcpy(records.data(), bytes, byteCount);
    // Records lie rank after rank, and i runs on across ranks: with counts 2, 0, 1 the first two
    // must name rank 0 as sender and the third rank 2.
    size_t i = 0;
    for (size_t rank = 0; rank < countsPerRank.size(); ++rank) {
        for (int64_t k = 0; k < countsPerRank[rank]; ++k, ++i) {
            const BreakCandidateRecord& r = records[i];
            if (r.senderRank != int32_t(rank))
                throw Exception("broken-spring candidate %1 from rank %2 names rank %3 as its sender", int64_t(i),
                                int64_t(rank), r.senderRank);
            if (r.springId < 0)
                throw Exception("broken-spring candidate %1 from rank %2 has no spring id", int64_t(i), int64_t(rank));
        }
    }
    for (const BreakCandidateRecord& r : records)
        out.add(r);
}

// Returns true on every rank as soon as one of them has a candidate, but fills the tables on rank
// 0 only; elsewhere they stay empty.
bool BrokenSpringExchange::gatherBreakCandidates(const std::vector<BreakCandidateRecord>& localRecords,
                                                 GatheredBreakCandidates& out) {
    out.clear();
    const int64_t localCount = int64_t(localRecords.size());
    int rank = 0;
    if (!exchangeAcrossProcesses(rank)) {
        const std::vector<int64_t> counts{localCount};
        checkedTotal(counts);
        if (localCount == 0) return false;
        // Takes the same path as received data, so the same checks hold: with a single count in
        // the list, each record must name rank 0 as its sender.
        addReceivedRecords(reinterpret_cast<const unsigned char*>(localRecords.data()),
                           size_t(localCount * recordBytes), counts, out);
        return true;
    }

    // Every rank's count on every rank in one collective (a step without
    // candidates ends here): each checks the same counts before any of them
    // sizes a buffer, so that a refusal stops all ranks together.
    int size = 1;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    std::vector<int64_t> counts(size_t(size), 0);
    communicate([&] {
        mpiCheck(MPI_Allgather(&localCount, 1, MPI_LONG_LONG_INT, counts.data(), 1, MPI_LONG_LONG_INT, MPI_COMM_WORLD),
                 "MPI_Allgather");
    });
    const int64_t total = checkedTotal(counts);
    if (total <= 0) return false;
    if (total > maxRecordsPerStep)
        throw Exception("more than %1 broken-spring candidates in one step", maxRecordsPerStep);

    // Within the checked total every count and offset fits 32-bit bytes.
    std::vector<int> byteCounts, displacements;
    // One record even on ranks that receive nothing, so that the gather gets a valid address
    // there.
    std::vector<BreakCandidateRecord> received(1);
    if (rank == 0) {
        byteCounts.resize(size_t(size));
        displacements.resize(size_t(size));
        int64_t before = 0;
        for (int r = 0; r < size; ++r) {
            byteCounts[size_t(r)] = int(counts[size_t(r)] * recordBytes);
            // Each rank's block starts where the previous one ends: counts 2, 0, 1 give sizes of
            // 160, 0 and 80 bytes and offsets of 0, 160 and 160.
            displacements[size_t(r)] = int(before * recordBytes);
            before += counts[size_t(r)];
        }
        received.resize(size_t(total));
    }
    const BreakCandidateRecord empty;
    // A rank without candidates must still join the gather. It sends 0 bytes from a placeholder,
    // since an empty vector may have a null pointer.
    const void* send = localCount > 0 ? static_cast<const void*>(localRecords.data()) : &empty;
    communicate([&] {
        mpiCheck(MPI_Gatherv(send, int(localCount * recordBytes), MPI_CHAR, received.data(), byteCounts.data(),
                             displacements.data(), MPI_CHAR, 0, MPI_COMM_WORLD),
                 "MPI_Gatherv");
    });
    if (rank == 0)
        addReceivedRecords(reinterpret_cast<const unsigned char*>(received.data()), size_t(total * recordBytes), counts,
                           out);
    return true;
}

// Merges the latency entries held by the ranks into one list on rank 0, ordered by break time and
// then spring id, with repeats removed. The other ranks get an empty list.
std::vector<GlobalLatencyEntry> BrokenSpringExchange::gatherLatencyEntries(const std::vector<HeldLatencyEntry>& held) {
    bool valid = true;
    for (const HeldLatencyEntry& e : held)
        valid = valid && e.springId >= 0;
    // The ranks agree on the outcome before any gather starts. If only the rank with the bad entry
    // threw, the others would wait for it in the collective.
    if (!mpiAllTrue(valid)) {
        if (!valid) throw Exception("a failure latency entry of this rank has no spring id");
        throw Exception("a failure latency entry of another rank has no spring id");
    }
    constexpr int entryBytes = int(sizeof(HeldLatencyEntry));
    std::vector<HeldLatencyEntry> all;
    int rank = 0;
    if (!exchangeAcrossProcesses(rank)) {
        all = held;
    } else {
        int size = 1;
        mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
        // A latency list holds the breaks of a few steps: far below 2^31 bytes.
        const int count = int(held.size());
        // Only rank 0 receives the counts; the others keep one unused element to have an address
        // to pass.
        std::vector<int> counts(rank == 0 ? size_t(size) : 1, 0);
        communicate([&] {
            mpiCheck(MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Gather");
        });
        std::vector<int> byteCounts, displacements;
        if (rank == 0) {
            byteCounts.resize(size_t(size));
            displacements.resize(size_t(size));
            int64_t before = 0;
            for (int r = 0; r < size; ++r) {
                byteCounts[size_t(r)] = counts[size_t(r)] * entryBytes;
                displacements[size_t(r)] = int(before * entryBytes);
                before += counts[size_t(r)];
            }
            all.resize(size_t(before));
        }
        const HeldLatencyEntry empty;
        const void* send = count > 0 ? static_cast<const void*>(held.data()) : &empty;
        HeldLatencyEntry sink;
        // The list is empty on every rank but 0, and on rank 0 when nobody holds an entry; the
        // sink then stands in as the receive address.
        void* receive = all.empty() ? static_cast<void*>(&sink) : static_cast<void*>(all.data());
        communicate([&] {
            mpiCheck(MPI_Gatherv(send, count * entryBytes, MPI_CHAR, receive, byteCounts.data(), displacements.data(),
                                 MPI_CHAR, 0, MPI_COMM_WORLD),
                     "MPI_Gatherv");
        });
        if (rank != 0) return {};
    }
    // Puts copies of the same break next to each other, which the comparison with the previous
    // entry below relies on, and makes the order independent of which rank sent what.
    std::stable_sort(all.begin(), all.end(), [](const HeldLatencyEntry& a, const HeldLatencyEntry& b) {
        return a.entry.breakTime != b.entry.breakTime ? a.entry.breakTime < b.entry.breakTime : a.springId < b.springId;
    });
    std::vector<GlobalLatencyEntry> list;
    list.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        if (i == 0 || all[i].springId != all[i - 1].springId || all[i].entry.breakTime != all[i - 1].entry.breakTime)
            list.push_back(all[i].entry);
    return list;
}

// Goes through the candidates from the largest failing force down and accepts each one that is
// outside the latency radius of recorded breaks and leaves no end node too loose. Earlier choices
// limit later ones, so the result depends on this order.
std::set<int64_t> BrokenSpringExchange::selectBreaks(const GatheredBreakCandidates& gathered,
                                                     int32_t looseNodeCriterion, double now,
                                                     std::vector<GlobalLatencyEntry>& globalLatency) {
    std::set<int64_t> selection;
    // A working copy, lowered with each accepted spring, so that later candidates see the nodes as
    // they will be after the earlier breaks.
    std::unordered_map<int64_t, int32_t> counts = gathered.nodeCounts;
    auto countOf = [&counts](int64_t node) {
        const auto it = counts.find(node);
        // A node without a recorded count reads as 0 intact springs.
        return it == counts.end() ? 0 : it->second;
    };
    for (const auto& [key, candidate] : gathered.candidates) {
        bool tooClose = false;
        for (const GlobalLatencyEntry& e : globalLatency) {
            // Compares squares, which spares the root. The test is strict: a candidate exactly on
            // the radius is not held back, and a radius of 0 holds back nothing.
            if ((e.midpoint - candidate.midpoint).mag2() < candidate.latencyRadiusSquared) {
                tooClose = true;
                break;
            }
        }
        if (tooClose) continue;
        // From here on this midpoint also holds back weaker candidates of the same step. The entry
        // is made before the end nodes are checked.
        globalLatency.push_back({now, candidate.midpoint});

        const auto ends = gathered.springEnds.find(key.springId);
        if (ends == gathered.springEnds.end()) continue; // a hand-filled table without the spring's ends
        const int64_t n1 = ends->second.first, n2 = ends->second.second;
        // Both ends need more intact springs than the criterion. With a criterion of 3, a node
        // with 5 can lose two springs, going to 4 and then 3; a third candidate there is passed
        // over.
        if (countOf(n1) <= looseNodeCriterion || countOf(n2) <= looseNodeCriterion) continue;
        selection.insert(key.springId);
        counts[n1] = countOf(n1) - 1;
        counts[n2] = countOf(n2) - 1;
    }
    return selection;
}

// A set of ids has lost the order of the forces; walking the candidates again restores it. If
// springs 4 and 9 are selected and 9 failed under the larger force, the result is 9, 4.
std::vector<int64_t> BrokenSpringExchange::inBreakOrder(const GatheredBreakCandidates& gathered,
                                                        const std::set<int64_t>& selection) {
    std::vector<int64_t> ordered;
    ordered.reserve(selection.size());
    std::set<int64_t> placed;
    for (const auto& entry : gathered.candidates) {
        const int64_t id = entry.first.springId;
        // The insert into the placed set succeeds once per id, so a spring with several candidates
        // appears only at its first, strongest one.
        if (selection.count(id) && placed.insert(id).second) ordered.push_back(id);
    }
    // Selected without a candidate (a hand-filled selection): after the others.
    for (const int64_t id : selection)
        if (placed.insert(id).second) ordered.push_back(id);
    return ordered;
}

// For callers that need no break order: ids go out in ascending order, and the place numbers are
// counted from 0 and dropped.
bool BrokenSpringExchange::broadcastSelectedBreaks(const std::set<int64_t>& selection,
                                                   const std::function<int64_t(int64_t)>& localSpringId,
                                                   int64_t localSpringCount, std::set<int64_t>& localSelection) {
    std::unordered_map<int64_t, int64_t> places;
    int64_t taken = 0;
    return broadcastSelectedBreaks(std::vector<int64_t>(selection.begin(), selection.end()), localSpringId,
                                   localSpringCount, localSelection, places, taken);
}

// Sends rank 0's ordered ids to all ranks. Each keeps the springs it knows, under local ids, with
// their places in the overall break order; the selection passed on other ranks is not read.
bool BrokenSpringExchange::broadcastSelectedBreaks(const std::vector<int64_t>& selection,
                                                   const std::function<int64_t(int64_t)>& localSpringId,
                                                   int64_t localSpringCount, std::set<int64_t>& localSelection,
                                                   std::unordered_map<int64_t, int64_t>& breakPlaces,
                                                   int64_t& placesTaken) {
    localSelection.clear();
    breakPlaces.clear();
    std::vector<int64_t> ids;
    int64_t number = 0;
    int rank = 0;
    if (!exchangeAcrossProcesses(rank)) {
        ids = selection;
        number = int64_t(ids.size());
    } else {
        if (rank == 0) {
            ids = selection;
            number = int64_t(ids.size());
        }
        // The number goes first because the other ranks need it to size their buffers before the
        // ids arrive.
        communicate([&] { mpiCheck(MPI_Bcast(&number, 1, MPI_LONG_LONG_INT, 0, MPI_COMM_WORLD), "MPI_Bcast"); });
        // The selection comes from the candidates of one step, which the
        // gather bounded; any other size is damaged and sizes nothing.
        if (number < 0 || number > maxRecordsPerStep)
            throw Exception("%1 selected broken springs received; expected 0 to %2", number, maxRecordsPerStep);
        if (number > 0) {
            if (rank != 0) ids.assign(size_t(number), 0);
            communicate([&] {
                mpiCheck(MPI_Bcast(ids.data(), int(number), MPI_LONG_LONG_INT, 0, MPI_COMM_WORLD), "MPI_Bcast");
            });
        }
    }
    for (size_t k = 0; k < ids.size(); ++k) {
        const int64_t id = ids[k];
        const int64_t local = localSpringId(id);
        // A negative local id means this process does not have the spring. It is skipped, but k
        // still counts it, so the places stay the same on all ranks.
        if (local < 0) continue;
        if (local >= localSpringCount)
            throw Exception("selected broken spring %1 maps to local spring %2 outside the list of %3 springs", id,
                            local, localSpringCount);
        localSelection.insert(local);
        // Places start at 1 and run on from earlier calls: with 10 taken, ids 9, 4 get 11 and 12,
        // and a rank that knows only spring 4 still records 12.
        breakPlaces.emplace(local, placesTaken + int64_t(k) + 1);
    }
    // Advances by the global number, not by the springs found here, which keeps the ranks'
    // counters equal for the next call if they started equal.
    placesTaken += number;
    // True on every rank when anything was selected, even where the local selection is empty.
    return number > 0;
}

} // namespace morvellattice
