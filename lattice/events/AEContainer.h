#pragma once
// The acoustic-emission events of one lattice: tension events (springs that
// broke close together) and slip events (springs on joints that slipped).
// Owned by the Lattice; only the main lattice's container records events.
//
// Per force-displacement step: absorbedFlag_ cleared, prepareWorkerLists,
// the parallel pass (createSlipEvent, addSlip, releaseInactiveSlipEvent on
// the workers), createTensionEvent for each break in break order, then
// mergeWorkerEvents and purgeAbsorbedTensionEvents. updateEvents once per
// mechanical sub-step while microseismicity is active.
//
// Events are recorded only while active_; mode_ selects the kinds: 0 slip
// only, 1 tension only, 2 both. Lengths m, times model s; the caller hands
// in the model time of a new event.
//
// Threads: each worker index appends only to its own lists, so creating
// needs no lock; slipEventOfSpring_ is shared and every access while
// workers run takes lock_, but a spring without its slip mark
// (SpringML::slipMapped, set with every entry) is no key and is passed by
// without it. A slip event that several springs reach takes their slips
// and inactivity checks after the pass, in spring order (applyDeferredSlips),
// as workers meet those springs in an order that depends on the thread
// count; a slip event of one spring is touched only by that spring's
// worker and takes them at once. Everything else runs on the thread that drives
// the model; updateEvents and the purge's spring pass run chunked on
// morvel::ThreadPool::global_, and a merge's claims run on it as the spring
// cells list the springs near an event. Results do not depend on the
// thread count.

#include "core/ILatticeParts.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "events/AETensionEventVector.h"

#include "gorsk/CheapSpinLock.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvellattice {

class Archive;
class ISpring;
class Lattice;
class Spring;
class SpringML;

class AEContainer final : public IAcousticEvents {
public:
    static constexpr int32_t initialUpdates = 8;
    static constexpr uint64_t tensionChunkSize = 200;
    // A spring whose midpoint lies closer than this many spring radii to
    // the first spring of a new event joins the new event.
    static constexpr double absorptionRadiusFactor = 1.5;

    // Inactive, mode 0, empty; tension events with chunk size 200.
    explicit AEContainer(Lattice& owner);
    AEContainer(const AEContainer&) = delete;
    AEContainer& operator=(const AEContainer&) = delete;
    // clear().
    ~AEContainer();

    // The microseismicity switch (active_) and the list sizes.
    bool isActive() const override { return active_; }
    void setActive(bool active) override { active_ = active; }
    int32_t tensionEventCount() const override { return int32_t(tensionEvents_.size()); }
    int32_t slipEventCount() const override { return int32_t(slipEvents_.size()); }

    // Before the parallel pass, with pool threads + 1: the worker lists of
    // the recorded kinds extended to workers and emptied. Nothing inactive.
    void prepareWorkerLists(int32_t workers);
    // A spring broke in tension on worker: a new event on the worker's list
    // with springs [spring], position its midpoint, updatesLeft 8, the
    // model time `time` (s) and the position id; nothing inactive or in
    // mode 0. Exception for a worker without a list.
    void createTensionEvent(int32_t worker, SpringML& spring, double time);
    // A spring without slip event starts to slip at model time `time` (s):
    // a new AESlipJoint on the worker's list, mapped from the spring. Null
    // inactive or in mode 1.
    AESlipJoint* createSlipEvent(int32_t worker, SpringML& spring, double time, const double& area,
                                 const double& shearModulus, const double& slip);
    // The spring's slip event gets AESlipJoint::addSlip (time, increment),
    // after the pass where several springs reach the event; false when the
    // spring has none (always in mode 1).
    bool addSlip(SpringML& spring, double time, double increment);
    // For a spring that did not slip: when its slip event answers
    // AESlipJoint::checkInactive (now), the spring's entry is removed so its
    // next slip opens a new event, and the answer is true. False without an
    // event (always in mode 1), and for an event that several springs reach,
    // whose check waits for the pass's end.
    bool releaseInactiveSlipEvent(SpringML& spring, double now);

    // After the pass. The slips and checks held back for events of several
    // springs are applied in spring-id order (each spring's own in the order
    // made). New slip events (mode 0, 2) go to slipEvents_ in
    // spring-id order. Each new tension event (mode 1, 2), in creation order
    // (neither depends on which worker met the spring):
    // dropped when a split run puts its position in another process's box;
    // appended; absorbs every open event (not itself, not absorbed, not
    // closed, with springs) one of whose springs has its midpoint strictly
    // within 1.5 w of the midpoint m0 of its first spring s0 (w the spring
    // radius of s0): value added, age the larger, time the smaller, springs
    // moved over, the absorbed event closed and counted absorbed. Then
    //   position = mean spring midpoint, spread = max 2 |midpoint - position|
    //   radius = 3 (spread + w)
    //   updatesLeft = 8 trunc((spread + w) / w) - age, at least 2 when below 3
    // and every spring whose midpoint lies strictly within radius of the
    // position takes the event as its tension event when it has none, when
    // its event is closed (its strain energy reset to 0), or when
    // |c - g| rc > |g - e| re (c, e the centres, rc, re the radii, g the
    // midpoint). Nothing inactive.
    //
    // Split run with acrossProcesses (a step in which every process calls
    // the merge, as when a break was selected on any): collective; the new
    // events merge with every process's open events as on one process
    // (SplitTensionMerge), each held by the process that kept it, with the
    // global ids of all its springs and those held here; a process closes
    // its events that another's new event absorbed. Only the springs held
    // by the new event's process are claimed. Without acrossProcesses each
    // process merges with its own events only.
    void mergeWorkerEvents(bool acrossProcesses = false);
    // Destroys the absorbed tension events (active, a merge absorbed one,
    // mode not 0), keeping the order of the others, and clears every link
    // that pointed to them.
    void purgeAbsorbedTensionEvents();
    // Every open tension event: age + 1, updatesLeft - 1, magnitude from its
    // value (AETensionEvent::magnitudeOfValue). Each event closed by then
    // and not absorbed gives up its claims once (releaseClosedClaims): a
    // spring keeps the mark, not the link, which a claim treats alike.
    void updateEvents();
    // Slip magnitudes from their moments (AESlipJoint::magnitudeOfMoment);
    // inactive slip events below minimumMagnitude (strictly) are destroyed,
    // the others keep their order; the spring map is rebuilt from the list
    // (a spring of several events maps to the last). Tension events stay.
    void updateMagnitudesAndFilter(double minimumMagnitude);
    // Combines the slip events within window magnitude units of the
    // strongest: those with magnitude > max - window (strictly) go into an
    // AESlipJointVector and AESlipJointVector::combine; all others are
    // destroyed. The survivors become slipEvents_ with fresh magnitudes and
    // the spring map is rebuilt. Sends "Combining microseismicity slip
    // events" to the run control's output (the lattice's own without one),
    // the progress line to the output of the lattice's model, and holds that
    // model's ready flag false while it works (set again on every exit). Appends
    // the closing line, or for an empty slip list "Unable to combine ...",
    // to messages. Answers true.
    bool combineSlipEvents(QStringList& messages, const int32_t& window) override;
    // Removes the springs of the set from every slip and tension event;
    // events left without springs stay.
    void removeSprings(const std::unordered_set<const ISpring*>& springs);
    // With reset: detachTensionEvents, clear. Then copies of previous's
    // events without springs (and slip events without joint names) are
    // appended; the spring map stays empty. previous keeps its events.
    void copyEventsFrom(const AEContainer& previous, bool reset);
    // Every link to a tension event is cleared (the listed springs and those
    // the event claimed); every spring list empties.
    void detachTensionEvents();
    // Lattice::clearEvents: destroys every event, the worker lists'
    // included; empties the map.
    void clear() override;
    // Lattice::tensionEvent: tension event i; std::out_of_range at or beyond
    // the count or below 0.
    const AETensionEvent* tensionEvent(int i) const override;
    // Lattice::slipEvent: slip event i; std::out_of_range as above.
    const AESlipJoint* slipEvent(int i) const override;

    // The acoustic-emission section of the state file, in the layout of
    // StateVersion::inForce(): from minor 17 active_, section version 5 and
    // mode_; then archiveTensionEvents and archiveSlipEvents. A restore links
    // every spring listed by a restored tension event to it.
    void archive(Archive& ar, Lattice* lattice);
    // int32 n, then below minor 20 n archive records (AETensionEvent::archive),
    // from 20 on n times int32 length and a stream record packed with spring
    // ids. A restore with n > 0 detaches and destroys the held events first;
    // n = 0 leaves them. Spring ids the lattice does not hold are skipped and
    // events left without springs are dropped. Exception naming the record
    // for a count or length beyond the bytes left or a damaged record.
    void archiveTensionEvents(Archive& ar, Lattice* lattice);
    // From minor 20 on: the slip events as the tension events above; after
    // a restore that read events the spring map holds the springs of the
    // active ones. Nothing below 20.
    //
    // Split run (an initialised process domain), from minor 20 on: storing
    // is collective (GatheredEvents): every process sends its events with
    // the global ids of their springs, keyed by the cell of their centre;
    // rank 0 writes each event once, by cell key, time and id, a copy held
    // by several processes with the union of their springs as the springs'
    // state-file numbers (Lattice::savedSpringIds; others dropped); other
    // ranks write nothing of these lists. Tension events go in the order one
    // process holds them (restored ones in the file's order, then as made:
    // by the time made and the place of their first spring's break in its
    // step), each with its springs in its own order; slip events by time,
    // their springs ascending. Restoring, every process reads the whole list
    // and keeps the events whose centre lies in its box, a tension event
    // with every spring it holds, a slip event with the springs that lie in
    // its box or cross into it (spring ids turned local by the domain);
    // events left without springs are dropped. Exception on every rank when
    // rank 0 refuses what it gathered.
    void archiveSlipEvents(Archive& ar, Lattice* lattice);
    // After a split restore that read tension events, once the domain has
    // given the springs their new global ids: the events' lists of all
    // their springs (the file's numbers) become those ids, springs that no
    // process holds dropped. Collective; nothing when no restore is pending.
    void renumberRestoredSprings(const morvelxd::IMPIDomain& domain);

    // The new events by worker index (owned), until the merge or the next
    // preparation empties the lists; only createSlipEvent and
    // createTensionEvent append to them.
    const std::vector<std::vector<AESlipJoint*>>& workerSlipEvents() const { return workerSlipEvents_; }
    const std::vector<std::vector<AETensionEvent*>>& workerTensionEvents() const { return workerTensionEvents_; }

    bool active_ = false;
    int32_t mode_ = 0;
    bool absorbedFlag_ = false;

private:
    // Beside the switches, what a step without new events reads: the counts
    // of events made into the worker lists (slip ones under lock_, tension
    // ones numbered by nextCreationOrder_) and the counts at which the lists
    // of each kind were last emptied. Equal counts: those lists are empty,
    // and the step passes them by.
    uint64_t slipEventsMade_ = 0;
    std::atomic<uint64_t> nextCreationOrder_{0};
    uint64_t slipListsEmptiedAt_ = 0;
    uint64_t tensionListsEmptiedAt_ = 0;
    std::vector<std::vector<AESlipJoint*>> workerSlipEvents_;
    std::vector<std::vector<AETensionEvent*>> workerTensionEvents_;

public:
    AETensionEventVector tensionEvents_;   // in merge order, owned
    std::vector<AESlipJoint*> slipEvents_; // in creation order, owned
    QHash<const SpringML*, AESlipJoint*> slipEventOfSpring_;
    CheapSpinLock lock_; // guards slipEventOfSpring_, slipEventsMade_ and the held slips

private:
    // The spring's slip event, null for none; clears a mark without entry.
    AESlipJoint* slipEventOf(SpringML& spring);
    // The entry spring -> e, under lock_ while workers run; marks the spring.
    void mapSpring(SpringML& spring, AESlipJoint* e);
    void rebuildSlipEventMap();
    void replaceTensionEvents();
    void mergeTensionEvent(AETensionEvent& e);
    void mergeAcrossProcesses(const morvelxd::IMPIDomain& domain);
    // The spring of a local id that this process holds, else null.
    SpringML* heldSpring(int64_t local) const;
    // The global ids of e's springs, when e has none yet.
    static void fillGlobalSprings(AETensionEvent& e, const morvelxd::IMPIDomain& domain);
    void claimSprings(AETensionEvent& e);
    // Closed event e's claims: the springs that still hold it are marked
    // claimedByClosedEvent instead, their side records going once empty.
    void releaseClosedClaims(AETensionEvent& e);

    Lattice& owner_;
    std::vector<Spring*> nearCellSprings_;           // scratch of claimSprings
    std::vector<AETensionEvent*> newTensionEvents_;  // scratch of mergeWorkerEvents
    std::vector<AETensionEvent*> deadTensionEvents_; // scratch of the purge
    std::vector<DVect3> mergeMidpoints_;             // scratch of mergeTensionEvent
    std::vector<AETensionEvent*> mergeHeld_;         // scratch of mergeAcrossProcesses
    // Split restore: (file number, local id) of the listed springs held
    // here, until renumberRestoredSprings.
    std::vector<std::pair<int64_t, int64_t>> restoredSpringLocals_;
    bool restoredNumbersPending_ = false;
    struct KeyedSlipEvent {
        int64_t springId;
        size_t met;
        AESlipJoint* event;
    };
    std::vector<KeyedSlipEvent> newSlipEvents_; // scratch of mergeWorkerEvents
    // A slip (slipped) or an inactivity check of an event that several
    // springs reach, held from the pass until applyDeferredSlips.
    struct DeferredSlip {
        int64_t springId;
        SpringML* spring;
        AESlipJoint* event;
        double time;
        double increment;
        bool slipped;
    };
    std::vector<DeferredSlip> deferredSlips_; // under lock_ while workers run
    // The held slips and checks in spring-id order (stable), then none.
    void applyDeferredSlips();
    // Where a pass over the open events starts: the events before it are
    // closed (a closed event never opens again), the last of them kept to
    // see a list cut or replaced since.
    struct ClosedFront {
        size_t before = 0;
        const AETensionEvent* last = nullptr;
        // The start after the closed events at the front of events.
        template <class Closed> size_t skip(const AETensionEventVector& events, Closed closed) {
            const size_t n = events.size();
            if (before > n || (before > 0 && events[before - 1] != last)) before = 0;
            while (before < n && closed(*events[before]))
                ++before;
            last = before > 0 ? events[before - 1] : nullptr;
            return before;
        }
        void reset() { before = 0; }
    };
    ClosedFront ageingFront_; // the update pass's (updates <= 0)
    ClosedFront mergeFront_;  // a merge's search for open events (updates 0)
};

} // namespace morvellattice
