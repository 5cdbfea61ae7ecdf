#pragma once
// A tension event: springs that broke close together in space and time,
// gathered by the AEContainer merge. Open while updatesLeft_ > 0: a newer
// event near it may absorb it and the springs it claimed keep their link to
// it; closed (0) it neither absorbs, is absorbed nor takes springs.
//
// Records (AE.h) append age, updatesLeft (int32), radius, value (double);
// absorbed_ is never written. The dump adds "age updatesLeft radius value".
// Slot 14: copyFrom.

#include "events/AE.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class AETensionEvent : public AE {
public:
    // Every member zero (also updatesLeft_ and magnitude_), no springs.
    AETensionEvent() = default;

    double getValue() const override { return value_; }
    void archive(Archive& ar, Lattice* lattice) override;
    void pack(QDataStream& out, bool springIds) const override;
    void unpack(QDataStream& in, const Lattice* springsOf) override;
    void dump(std::ostream& out) const override;
    // Copies position, magnitude, time, id, age, updatesLeft, radius, value,
    // absorbed and where one process holds the event from other (nothing
    // for other == this); springs and the lock word stay.
    virtual AETensionEvent& copyFrom(const AETensionEvent& other);

    // Where one process holds it: a restored event at its place in the
    // file's list, before the others; one made since by the time it was made
    // at, its first spring's place among the step's breaks and that spring's
    // global id (absorbing others changes its time, not its place); one
    // without either record by orderOfTime.
    HeldOrder heldOrder(const morvelxd::IMPIDomain& domain) const;

    // M = (2/3) log10(0.01 V) - 3.2 for V > 0, else -10.
    static double magnitudeOfValue(double value);

    // What a merge makes of an event with the n > 0 spring midpoints (m), w
    // the spring radius of its first spring, u0 its updates before the
    // merge and age its age after it:
    //   position = mean midpoint, spread = max 2 |midpoint - position|
    //   radius = 3 (spread + w)
    //   updatesLeft = u0 trunc((spread + w) / w) - age, at least 2 when below 3
    struct Shape {
        DVect3 position;
        double radius = 0.0;
        int32_t updatesLeft = 0;
    };
    static Shape shapeOf(const DVect3* midpoints, size_t n, double w, int32_t u0, int32_t age);

    int32_t age_ = 0;                  // update passes taken part in
    int32_t updatesLeft_ = 0;          // update passes to come; 0 closed
    double radius_ = 0.0;              // m, radius of influence set by the merge
    double value_ = 0.0;               // accumulated value (energy, J)
    std::atomic<int32_t> absorbed_{0}; // times absorbed into another event
    uint64_t creationOrder_ = 0;       // place among the container's new events; not saved

    // Where one process holds the event, for a split save (none saved; a
    // merge keeps the new event's): a restored one at its place in the
    // file's list; one made since after those, by the model time it was made
    // at (s), then its first spring's place among its step's breaks and that
    // spring's global id.
    int64_t fileOrder_ = -1; // -1: not restored
    bool made_ = false;      // made by createTensionEvent in a split run
    double madeAt_ = 0.0;
    double madePlace_ = 0.0;
    int64_t madeBy_ = -1;
    // Split run: the global ids of all the event's springs, held by this
    // process or not, in the event's order (springs_ keeps those held
    // here, in the same order); a merge and the save read them. Empty on
    // one process.
    std::vector<int64_t> globalSprings_;
};

} // namespace morvellattice
