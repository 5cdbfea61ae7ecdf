#pragma once
// The acoustic-emission records of a split run, gathered on rank 0 for the
// state file (AE::gatherEventsForArchive).
//
// Each process sends its events as framed records: [cell key int64]
// [length int32] in the machine's byte order, then length bytes of the
// event's QDataStream record (AE::pack) whose spring values are global
// spring ids. On rank 0 an event is known by the cell key of its centre,
// its time and its id: copies of one event held by several processes share
// all three and are kept once, the record received last (highest rank)
// standing, with the spring values of every copy united. Different events
// stay apart even when they start at the same time in the same cell.
// Entries run by cell key, then time, then id.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace morvellattice {

class GatheredEvents {
public:
    // Fewest bytes of a framed record: the frame and the base record of an
    // event without springs (x, y, z, magnitude, time, id, n).
    static constexpr std::size_t frameBytes = 8 + 4;
    static constexpr std::size_t minRecordBytes = 5 * 8 + 8 + 4;

    struct Key {
        int64_t cell = -1; // -1 outside the model box
        double time = 0.0; // s
        int64_t id = 0;
        // Cell, then time in the total order of doubles (NaN never breaks
        // the map), then id.
        bool operator<(const Key& other) const;
    };
    struct Event {
        QByteArray record; // the last copy received
        // The spring values of all copies, each once, in the order met (a
        // copy's in its record's order, the copies by rank).
        std::vector<int64_t> springs;
    };

    // Appends one framed record to a send buffer.
    static void appendFramed(QByteArray& buffer, int64_t cellKey, const QByteArray& record);

    // Adds the framed records of one rank's share. Exception naming the rank
    // and record when a frame runs past the share, a record is shorter than
    // an event or its springs run past its length, or the share does not
    // hold exactly expectedRecords records.
    void addShare(const char* bytes, std::size_t size, int64_t expectedRecords, int rank);
    void clear() { events.clear(); }

    // Collective on MPI_COMM_WORLD: rank 0's refusal, empty for none, raised
    // as Exception on every rank, so that no rank waits in a later exchange
    // for one that has given up. Without a running MPI or with one process
    // this process is rank 0 and nothing is sent.
    static void confirm(const std::string& refusalOnRankZero);
    // True when MPI runs (initialised, not finalised) with more than one
    // process; rank and size of this process in MPI_COMM_WORLD, else 0 and 1.
    static bool acrossProcesses(int& rank, int& size);

    std::map<Key, Event> events;
};

} // namespace morvellattice
