#pragma once
// Breakage decided by rank 0 for all processes. Every rank sends its
// breakage candidates to rank 0 (gatherBreakCandidates), rank 0 walks all of
// them in one global order and selects the springs that break
// (selectBreaks), and the selection goes back to every rank as its local
// spring ids (broadcastSelectedBreaks). The two exchanges are collective on
// MPI_COMM_WORLD: every rank calls them in the same order, also ranks
// without candidates. With one process, or without an initialised MPI, they
// make no MPI call and act as rank 0 of a single-rank run.
//
// Messages: the record counts (one int64 per rank) go to every rank in one
// all-gather; only for a positive total the 80-byte records follow
// (MPI_Gatherv of bytes), then the selection's size and, when not empty,
// its global spring ids. The timer "MPI comm Breaking springs" is started
// and stopped before each collective call.
//
// Damaged counts are refused on every rank with Exception: a negative
// count, or records of one step at or above 2^31 bytes (the byte counts of
// the record gather are 32-bit). Received bytes are checked against the
// counts and each record against the rank it came from before use.

#include "gorsk/Vector.h"
#include "mechanics/BreakCandidateRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvellattice {

// Rank 0's tables of one step, built from the received records in the
// order received (by sending rank, each rank's records in its key order).
struct GatheredBreakCandidates {
    struct Candidate {
        DVect3 midpoint;
        double latencyRadiusSquared = 0.0;
    };
    std::map<BreakKey, Candidate> candidates; // a later equal key replaces
    std::unordered_map<int64_t, std::pair<int64_t, int64_t>> springEnds;
    std::unordered_map<int64_t, int32_t> nodeCounts; // the last record naming a node sets it

    void clear();
    // Adds one record as received.
    void add(const BreakCandidateRecord& record);
};

class BrokenSpringExchange {
public:
    // Largest record count of one step: count x 80 bytes stays below 2^31.
    static constexpr int64_t maxRecordsPerStep = 26843545;
    static constexpr const char* timerName = "MPI comm Breaking springs";

    // Collective. localRecords: this rank's candidates in key order. Fills
    // out on rank 0 (cleared elsewhere); returns whether any rank had a
    // candidate, on every rank.
    static bool gatherBreakCandidates(const std::vector<BreakCandidateRecord>& localRecords,
                                      GatheredBreakCandidates& out);

    // Rank 0 only, between the two exchanges. For each candidate in key
    // order: skip it when a global latency entry lies strictly inside its
    // latency radius; else append {now, midpoint} to the latency list; then
    // skip it when an end node has at most looseNodeCriterion intact springs
    // (a node without a count has 0); else select it and take one intact
    // spring off each end node for the candidates after it.
    static std::set<int64_t> selectBreaks(const GatheredBreakCandidates& gathered, int32_t looseNodeCriterion,
                                          double now, std::vector<GlobalLatencyEntry>& globalLatency);

    // Collective. selection: the global spring ids chosen on rank 0 (ignored
    // elsewhere). Returns on every rank whether the selection is non-empty and
    // fills localSelection with the local ids of the selected springs held
    // here: localSpringId maps a global id to a local one (-1 when not held).
    // A local id at or beyond localSpringCount throws Exception.
    static bool broadcastSelectedBreaks(const std::set<int64_t>& selection,
                                        const std::function<int64_t(int64_t)>& localSpringId, int64_t localSpringCount,
                                        std::set<int64_t>& localSelection);
    // The same for a selection in the order its springs break (inBreakOrder,
    // on rank 0), which every rank learns: breakPlaces maps the local id of
    // each selected spring held here to its place in that order, from
    // placesTaken + 1, so that a spring crossing a cut has one place on
    // every rank that breaks it, also where it was no candidate. placesTaken
    // (the places of the breakages before this one at the same model time,
    // 0 for the first) grows by the selection's size on every rank.
    static bool broadcastSelectedBreaks(const std::vector<int64_t>& selectionInBreakOrder,
                                        const std::function<int64_t(int64_t)>& localSpringId, int64_t localSpringCount,
                                        std::set<int64_t>& localSelection,
                                        std::unordered_map<int64_t, int64_t>& breakPlaces, int64_t& placesTaken);
    // Rank 0: the selected springs in the order one process breaks them, the
    // candidates' key order (largest failing force first), each once.
    static std::vector<int64_t> inBreakOrder(const GatheredBreakCandidates& gathered,
                                             const std::set<int64_t>& selection);

    // A latency entry as a rank holds it: its spring's global id, its time
    // and its spring's midpoint.
    struct HeldLatencyEntry {
        int64_t springId = -1;
        GlobalLatencyEntry entry;
    };
    // Collective, once a split run's state is restored: rank 0's global
    // latency list from every rank's entries (a spring across a cut on each
    // of its ranks counts once), by time, equal times by spring; empty on
    // the other ranks. Exception on every rank for a negative spring id.
    static std::vector<GlobalLatencyEntry> gatherLatencyEntries(const std::vector<HeldLatencyEntry>& held);

    // The checks on rank 0, exposed for the exchange's own tests.
    // Total of the gathered per-rank counts; throws on a negative count or a
    // total above maxRecordsPerStep.
    static int64_t checkedTotal(const std::vector<int64_t>& countsPerRank);
    // Adds the received bytes to out after checking that they hold exactly
    // the counted records and that every record is filled and came from the
    // rank whose share it occupies. Throws Exception otherwise.
    static void addReceivedRecords(const unsigned char* bytes, std::size_t byteCount,
                                   const std::vector<int64_t>& countsPerRank, GatheredBreakCandidates& out);
};

} // namespace morvellattice
