#pragma once
// Base of the two acoustic-emission event kinds (AETensionEvent,
// AESlipJoint): the springs that failed, the centre, magnitude, time and the
// position id of the event. Events are created on the heap and owned by the
// lattice's AEContainer; readers see them through IAE.
//
// Virtual slots after IAE's (the destructor is slot 6): 7 archive, 8 pack,
// 9 unpack, 10 addSpring, 11 lock, 12 unlock, 13 dump. Every subclass
// writes the base first, then its own fields.
//
// Two serial forms:
// - pack/unpack: a QDataStream record with the stream's default settings
//   (big-endian, 8-byte doubles): x, y, z, magnitude, time (doubles), id
//   (qint64), n (qint32), n spring values (qint64).
// - archive: the state-file record of files below minor version 20 through
//   the Archive primitives (little-endian): version (int32, 1), position,
//   magnitude, an invalid time of day, time, id (uint64), n (int32), n low
//   32-bit spring ids (uint32).
//
// Spring values: springs_ holds the springs; while a record is translated
// for the state file springIds_ holds 64-bit ids instead (pack with
// springIds clear writes those, unpack without a lattice fills them).
//
// A damaged record (negative count, cut short, count beyond the bytes left)
// raises Exception naming the record; nothing is appended then beyond what
// was read.

#include "events/IAE.h"

#include "gorsk/Vector.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <climits>
#include <cstdint>
#include <iosfwd>
#include <unordered_set>

class QDataStream;

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Archive;
class GatheredEvents;
class ISpring;
class Lattice;
class NodeArray;
class SpringML;

class AE : public IAE {
public:
    static constexpr double noMagnitude = -10.0;

    // Every member zero, no springs.
    AE() = default;
    AE(const AE&) = delete;
    AE& operator=(const AE&) = delete;
    ~AE() override;

    // ---- IAE ----
    DVect3 getPosition(bool fieldUnits) const override;
    const double& magnitude() const override { return magnitude_; }
    const double& time() const override { return time_; }
    double getMoment() const override { return 0.0; }
    double getValue() const override { return 0.0; }
    QString getDescription() const override { return QString(); }

    // Store or restore the archive record. Restoring a record with springs
    // empties springs_ and appends those that lattice's spring map holds
    // (unknown ids are skipped); lattice may be null only for a record
    // without springs. Storing keeps only the low 32 bits of each id.
    virtual void archive(Archive& ar, Lattice* lattice);
    // springIds set: each spring's id; clear: the entries of springIds_.
    virtual void pack(QDataStream& out, bool springIds) const;
    // Reads what pack wrote, appending to the spring list. Without
    // springsOf the values go to springIds_. With it (the springs are
    // resolved), under an initialised process domain each value is turned
    // into the local id first; negative values and ids that springsOf's
    // spring map does not hold are skipped. Exception "Acoustic-emission
    // record ..." for a damaged record.
    virtual void unpack(QDataStream& in, const Lattice* springsOf);
    // Appends every entry, in order (duplicates stay).
    virtual void addSpring(const QList<SpringML*>& springs);
    // Busy wait until lockWord_ goes from 0 to 1; unlock stores 0.
    virtual void lock();
    virtual void unlock();
    // Text dump: "id x,y,z time magnitude", "Number of springs:n", one line
    // per spring with its tension-event link and end nodes.
    virtual void dump(std::ostream& out) const;

    // Where one process holds an event in its list, for a split run's save
    // and microseismicity table: four numbers, ascending lexicographically.
    struct HeldOrder {
        int64_t v[4] = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
        bool operator<(const HeldOrder& o) const;
    };
    // The order of an event without a record of its making (a slip event,
    // one built by hand): made at its time, by the spring that broke then
    // first in its step's breaks (else by its lowest-numbered spring), as
    // the domain noted them.
    HeldOrder orderOfTime(const morvelxd::IMPIDomain& domain) const;

    // Drops every spring of the set, keeping the order of the others.
    void removeSprings(const std::unordered_set<const ISpring*>& springs);
    // Midpoint (m) of the spring's end nodes in nodes; std::out_of_range
    // for an end index outside it.
    static DVect3 springMidpoint(const SpringML& spring, const NodeArray& nodes);
    // Collective on MPI_COMM_WORLD; without a running MPI or with one
    // process this process alone acts as rank 0. Gathers every process's
    // framed records (recordCount of them in sendBuffer, GatheredEvents) to
    // rank 0, which fills gathered; other ranks get it empty. Returns true on
    // rank 0. Rank 0 checks the counts before they size a buffer and the
    // received shares after; a refusal raises Exception on every rank.
    static bool gatherEventsForArchive(const QByteArray& sendBuffer, int64_t recordCount, GatheredEvents& gathered);

    QList<SpringML*> springs_; // in insertion order; not owned
    QList<int64_t> springIds_; // spring ids while a record is translated
    DVect3 position_;          // m, centre of the event
    double magnitude_ = 0.0;
    double time_ = 0.0; // s, earliest failure
    std::atomic<int32_t> lockWord_{0};
    int64_t id_ = 0; // position id at creation

protected:
    // Reads n spring values (n checked against the stream) into the list.
    void unpackSprings(QDataStream& in, const Lattice* springsOf);
};

} // namespace morvellattice
