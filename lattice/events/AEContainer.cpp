#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "events/AESlipJointVector.h"
#include "events/PositionId.h"
#include "events/SplitTensionMerge.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace morvellattice {

namespace {

bool recordsSlip(int32_t mode) { return mode == 0 || mode == 2; }
bool recordsTension(int32_t mode) { return mode == 1 || mode == 2; }

template <typename T> void resizeAndEmpty(std::vector<std::vector<T*>>& lists, int32_t workers) {
    if (workers > 0 && lists.size() < size_t(workers)) lists.resize(size_t(workers));
    for (std::vector<T*>& list : lists) {
        for (T* e : list)
            delete e;
        list.clear();
    }
}

template <typename T> std::vector<T*>& workerList(std::vector<std::vector<T*>>& lists, int32_t worker) {
    if (worker < 0 || size_t(worker) >= lists.size())
        throw Exception("Acoustic-emission worker %1 has no event list (%2 prepared)", worker, int64_t(lists.size()));
    return lists[size_t(worker)];
}

// Clears the link of spring s when it points to a purged event of dead
// (sorted by address).
void clearDeadLink(SpringML& s, const std::vector<AETensionEvent*>& dead) {
    AETensionEvent* e = s.tensionEvent();
    if (!e || !std::binary_search(dead.begin(), dead.end(), e)) return;
    s.lock_.acquire();
    s.setTensionEvent(nullptr);
    s.lock_.release();
}

// Clears the links of the springs of list that point to a purged event. A
// spring's store record marks a link (SpringStore::TensionLinked), so the pass
// reads the records and visits only the springs that link an event: the
// bound records index for index, else each spring's own record.
void clearDeadLinks(SpringList& list, const std::vector<AETensionEvent*>& dead) {
    const size_t n = list.size();
    SpringML* const* const springs = list.data();
    const SpringStore::Link* const links = list.isBound() ? list.store().link.data() : nullptr;
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (links && !(links[k].eventMarks & SpringStore::TensionLinked)) continue;
            SpringML* s = springs[k];
            if (s && (links || s->tensionLinked())) clearDeadLink(*s, dead);
        }
        return n;
    });
}

// Ages an open tension event by one update pass.
void ageEvent(AETensionEvent& e) {
    if (e.updatesLeft_ <= 0) return;
    ++e.age_;
    --e.updatesLeft_;
    e.magnitude_ = AETensionEvent::magnitudeOfValue(e.value_);
}

// Ages a chunk of tension events by one update pass.
void ageEvents(AETensionEventVector::Iterator& first, AETensionEventVector::Iterator& last, uint32_t, uint32_t) {
    for (AETensionEventVector::Iterator it = first; it != last; ++it)
        ageEvent(**it);
}

// Ageing fewer events than this costs less than waking the pool.
constexpr size_t serialAgeingBelow = 1024;

} // namespace

AEContainer::AEContainer(Lattice& owner) : owner_(owner) {
    tensionEvents_.setChunkSize(tensionChunkSize);
    tensionEvents_.setSerialBelow(serialAgeingBelow);
}

AEContainer::~AEContainer() { clear(); }

void AEContainer::prepareWorkerLists(int32_t workers) {
    applyDeferredSlips(); // those of a pass that no merge followed
    if (!active_) return;
    // Lists that hold nothing and number enough stay as they are.
    const bool more = workers > 0;
    if (recordsSlip(mode_) &&
        (slipEventsMade_ != slipListsEmptiedAt_ || (more && workerSlipEvents_.size() < size_t(workers)))) {
        resizeAndEmpty(workerSlipEvents_, workers);
        slipListsEmptiedAt_ = slipEventsMade_;
    }
    const uint64_t tensionsMade = nextCreationOrder_.load();
    if (recordsTension(mode_) &&
        (tensionsMade != tensionListsEmptiedAt_ || (more && workerTensionEvents_.size() < size_t(workers)))) {
        resizeAndEmpty(workerTensionEvents_, workers);
        tensionListsEmptiedAt_ = tensionsMade;
    }
}

void AEContainer::createTensionEvent(int32_t worker, SpringML& spring, double time) {
    if (!active_ || mode_ == 0) return;
    std::vector<AETensionEvent*>& list = workerList(workerTensionEvents_, worker);
    auto* e = new AETensionEvent;
    e->springs_.append(&spring);
    e->position_ = AE::springMidpoint(spring, owner_.nodeArray());
    e->updatesLeft_ = initialUpdates;
    e->time_ = time;
    e->id_ = PositionId::of(owner_.runSettings().modelData, e->position_);
    e->creationOrder_ = nextCreationOrder_.fetch_add(1);
    if (const morvelxd::IMPIDomain* domain = splitDomain()) {
        e->made_ = true;
        e->madeAt_ = time;
        e->madePlace_ = domain->springBreakOrder(spring.id_);
        e->madeBy_ = domain->globalSpringId(spring.id_);
    }
    list.push_back(e);
}

AESlipJoint* AEContainer::createSlipEvent(int32_t worker, SpringML& spring, double time, const double& area,
                                          const double& shearModulus, const double& slip) {
    if (!active_ || mode_ == 1) return nullptr;
    std::vector<AESlipJoint*>& list = workerList(workerSlipEvents_, worker);
    auto* e = new AESlipJoint(spring, owner_.nodeArray(), time, area, shearModulus, slip);
    e->id_ = PositionId::of(owner_.runSettings().modelData, e->position_);
    list.push_back(e);
    lock_.acquire();
    ++slipEventsMade_;
    mapSpring(spring, e);
    lock_.release();
    return e;
}

void AEContainer::mapSpring(SpringML& spring, AESlipJoint* e) {
    slipEventOfSpring_.insert(&spring, e);
    spring.setSlipMapped(true);
}

AESlipJoint* AEContainer::slipEventOf(SpringML& spring) {
    // The mark is the spring's own: the worker that runs the spring reads
    // it, and only that worker changes it during a pass.
    if (mode_ == 1 || !spring.slipMapped()) return nullptr;
    lock_.acquire();
    AESlipJoint* e = slipEventOfSpring_.value(&spring, nullptr);
    // A mark left by a map rebuilt without the spring goes at its first look.
    if (!e) spring.setSlipMapped(false);
    lock_.release();
    return e;
}

bool AEContainer::addSlip(SpringML& spring, double time, double increment) {
    AESlipJoint* e = slipEventOf(spring);
    if (!e) return false;
    // The map's keys for an event are among its springs: with one, only
    // this spring's worker reaches it.
    if (e->springs_.size() <= 1) {
        e->addSlip(time, increment);
        return true;
    }
    lock_.acquire();
    deferredSlips_.push_back({spring.id_, &spring, e, time, increment, true});
    lock_.release();
    return true;
}

bool AEContainer::releaseInactiveSlipEvent(SpringML& spring, double now) {
    AESlipJoint* e = slipEventOf(spring);
    if (!e) return false;
    if (e->springs_.size() > 1) {
        lock_.acquire();
        deferredSlips_.push_back({spring.id_, &spring, e, now, 0.0, false});
        lock_.release();
        return false;
    }
    if (!e->checkInactive(now)) return false;
    lock_.acquire();
    slipEventOfSpring_.remove(&spring);
    spring.setSlipMapped(false);
    lock_.release();
    return true;
}

void AEContainer::applyDeferredSlips() {
    if (deferredSlips_.empty()) return;
    std::stable_sort(deferredSlips_.begin(), deferredSlips_.end(),
                     [](const DeferredSlip& a, const DeferredSlip& b) { return a.springId < b.springId; });
    for (const DeferredSlip& d : deferredSlips_) {
        if (d.slipped) {
            d.event->addSlip(d.time, d.increment);
        } else if (d.event->checkInactive(d.time) && slipEventOfSpring_.value(d.spring, nullptr) == d.event) {
            slipEventOfSpring_.remove(d.spring);
            d.spring->setSlipMapped(false);
        }
    }
    deferredSlips_.clear();
}

void AEContainer::mergeWorkerEvents(bool acrossProcesses) {
    applyDeferredSlips();
    if (!active_) return;
    // Which worker met a spring depends on the thread count; the new events
    // are taken in an order that does not: slip events by spring id (one
    // spring each when created), tension events in creation order.
    if (recordsSlip(mode_) && slipEventsMade_ != slipListsEmptiedAt_) {
        // Keyed by (spring id, place met): the stable order by spring id,
        // each event's spring read once.
        newSlipEvents_.clear();
        for (std::vector<AESlipJoint*>& list : workerSlipEvents_) {
            for (AESlipJoint* e : list)
                newSlipEvents_.push_back({e->springs_.first()->id_, newSlipEvents_.size(), e});
            list.clear();
        }
        if (newSlipEvents_.size() > 1)
            std::sort(newSlipEvents_.begin(), newSlipEvents_.end(),
                      [](const KeyedSlipEvent& a, const KeyedSlipEvent& b) {
                          return a.springId != b.springId ? a.springId < b.springId : a.met < b.met;
                      });
        for (const KeyedSlipEvent& k : newSlipEvents_)
            slipEvents_.push_back(k.event);
        newSlipEvents_.clear();
        slipListsEmptiedAt_ = slipEventsMade_;
    }
    const uint64_t tensionsMade = nextCreationOrder_.load();
    // A merge across processes is collective: every process takes part,
    // with new events or without.
    const bool collective = acrossProcesses && splitDomain();
    if (!recordsTension(mode_) || (tensionsMade == tensionListsEmptiedAt_ && !collective)) return;
    newTensionEvents_.clear();
    for (std::vector<AETensionEvent*>& list : workerTensionEvents_) {
        newTensionEvents_.insert(newTensionEvents_.end(), list.begin(), list.end());
        list.clear();
    }
    tensionListsEmptiedAt_ = tensionsMade;
    // Creation orders are distinct: a plain sort gives the stable one's order, without its buffer.
    std::sort(newTensionEvents_.begin(), newTensionEvents_.end(),
              [](const AETensionEvent* a, const AETensionEvent* b) { return a->creationOrder_ < b->creationOrder_; });
    morvelxd::IMPIDomain* domain = splitDomain();
    if (domain) {
        // Each new event is kept by the process whose box holds its first
        // spring's midpoint.
        size_t kept = 0;
        for (AETensionEvent* e : newTensionEvents_) {
            const double p[3] = {e->position_.x(), e->position_.y(), e->position_.z()};
            if (domain->processOfPoint(p) != domain->getRank())
                delete e;
            else
                newTensionEvents_[kept++] = e;
        }
        newTensionEvents_.resize(kept);
    }
    if (domain && acrossProcesses) {
        mergeAcrossProcesses(*domain);
        return;
    }
    bool appended = false;
    for (AETensionEvent* e : newTensionEvents_) {
        tensionEvents_.push_back(e);
        mergeTensionEvent(*e);
        appended = true;
    }
    newTensionEvents_.clear();
    // Every other change of the list resets its chunks: without an append
    // the plan stands.
    if (appended) tensionEvents_.updateChunks(true, morvel::ThreadPool::global_);
}

void AEContainer::mergeTensionEvent(AETensionEvent& e) {
    const NodeArray& nodes = owner_.nodeArray();
    const SpringML& s0 = *e.springs_.first();
    const double w = owner_.springRadius(&s0);
    if (!(w > 0.0)) throw Exception("Tension event of spring %1: the spring radius %2 is not positive", s0.id_, w);
    const int32_t u0 = e.updatesLeft_;
    const DVect3 m0 = AE::springMidpoint(s0, nodes);
    const double reach = absorptionRadiusFactor * w;
    // A split run's process merging alone keeps the global list with springs_.
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (domain) fillGlobalSprings(e, *domain);

    // Absorb every open event with a spring near the first spring; the
    // closed ones at the front stay closed and are passed over.
    const size_t n = tensionEvents_.size();
    const size_t open = mergeFront_.skip(tensionEvents_, [](const AETensionEvent& t) { return t.updatesLeft_ == 0; });
    for (size_t i = open; i < n; ++i) {
        AETensionEvent* t = tensionEvents_[i];
        if (t == &e || t->absorbed_.load() > 0 || t->updatesLeft_ == 0 || t->springs_.isEmpty()) continue;
        bool near = false;
        for (const SpringML* g : t->springs_) {
            if ((AE::springMidpoint(*g, nodes) - m0).mag() < reach) {
                near = true;
                break;
            }
        }
        if (!near) continue;
        e.value_ += t->value_;
        e.age_ = std::max(e.age_, t->age_);
        e.time_ = std::min(e.time_, t->time_);
        if (domain) {
            fillGlobalSprings(*t, *domain);
            e.globalSprings_.insert(e.globalSprings_.end(), t->globalSprings_.begin(), t->globalSprings_.end());
            t->globalSprings_.clear();
        }
        e.springs_.append(t->springs_);
        t->springs_.clear();
        t->updatesLeft_ = 0;
        t->absorbed_.fetch_add(1);
        absorbedFlag_ = true;
    }

    // Centre and extent of the springs now held.
    std::vector<DVect3>& midpoints = mergeMidpoints_;
    midpoints.clear();
    for (const SpringML* g : e.springs_)
        midpoints.push_back(AE::springMidpoint(*g, nodes));
    const AETensionEvent::Shape shape = AETensionEvent::shapeOf(midpoints.data(), midpoints.size(), w, u0, e.age_);
    e.position_ = shape.position;
    e.radius_ = shape.radius;
    e.updatesLeft_ = shape.updatesLeft;

    claimSprings(e);
}

void AEContainer::fillGlobalSprings(AETensionEvent& e, const morvelxd::IMPIDomain& domain) {
    if (!e.globalSprings_.empty() || e.springs_.isEmpty()) return;
    for (const SpringML* s : e.springs_)
        e.globalSprings_.push_back(domain.globalSpringId(s->id_));
}

SpringML* AEContainer::heldSpring(int64_t local) const {
    if (local < 0) return nullptr;
    const SpringList& springs = owner_.springs();
    // A spring's local id is its place in the list; the search is the
    // fallback of a list that does not keep to it.
    if (uint64_t(local) < springs.size() && springs[size_t(local)] && springs[size_t(local)]->id_ == local)
        return springs[size_t(local)];
    for (SpringML* s : springs)
        if (s && s->id_ == local) return s;
    return nullptr;
}

void AEContainer::mergeAcrossProcesses(const morvelxd::IMPIDomain& domain) {
    // This process's share: its open events, then its new ones.
    std::vector<SplitTensionMerge::Entry> share;
    std::vector<AETensionEvent*>& held = mergeHeld_;
    held.clear();
    const auto add = [&](AETensionEvent& e, bool isNew) {
        SplitTensionMerge::Entry entry;
        entry.index = int64_t(share.size());
        entry.isNew = isNew;
        entry.order = e.heldOrder(domain);
        entry.updatesLeft = e.updatesLeft_;
        entry.age = e.age_;
        entry.value = e.value_;
        entry.time = e.time_;
        if (isNew) entry.springRadius = owner_.springRadius(e.springs_.first());
        fillGlobalSprings(e, domain);
        entry.springs = e.globalSprings_;
        share.push_back(std::move(entry));
        held.push_back(&e);
    };
    const size_t n = tensionEvents_.size();
    const size_t open = mergeFront_.skip(tensionEvents_, [](const AETensionEvent& t) { return t.updatesLeft_ == 0; });
    for (size_t i = open; i < n; ++i) {
        AETensionEvent* t = tensionEvents_[i];
        if (t->absorbed_.load() > 0 || t->updatesLeft_ == 0 || (t->springs_.isEmpty() && t->globalSprings_.empty()))
            continue;
        add(*t, false);
    }
    for (AETensionEvent* e : newTensionEvents_)
        add(*e, true);
    newTensionEvents_.clear();

    std::vector<SplitTensionMerge::Entry> entries = SplitTensionMerge::exchange(share);
    if (entries.empty()) return;
    const NodeArray& nodes = owner_.nodeArray();
    const auto spring = [this, &domain](int64_t globalId) { return heldSpring(domain.localSpringId(globalId)); };
    const auto midpoints = SplitTensionMerge::exchangeMidpoints(entries, [&](int64_t id, DVect3& m) {
        const SpringML* s = spring(id);
        if (s) m = AE::springMidpoint(*s, nodes);
        return s != nullptr;
    });
    SplitTensionMerge::merge(entries, midpoints, absorptionRadiusFactor);

    // This process's part of the outcome, in the order one process makes
    // it: each new event closes the events it absorbed, is appended with
    // all its springs and claims the springs here near it.
    const int32_t rank = domain.getRank();
    bool appended = false;
    for (const SplitTensionMerge::Entry& e : entries) {
        if (!e.isNew) continue;
        for (const size_t k : e.absorbedEntries) {
            const SplitTensionMerge::Entry& t = entries[k];
            if (t.rank != rank) continue;
            AETensionEvent& absorbed = *held[size_t(t.index)];
            absorbed.springs_.clear();
            absorbed.globalSprings_.clear();
            absorbed.updatesLeft_ = 0;
            absorbed.absorbed_.fetch_add(1);
            absorbedFlag_ = true;
        }
        if (e.rank != rank) continue;
        AETensionEvent& made = *held[size_t(e.index)];
        made.value_ = e.value;
        made.age_ = e.age;
        made.time_ = e.time;
        made.position_ = e.position;
        made.radius_ = e.radius;
        made.updatesLeft_ = e.updatesLeft;
        made.globalSprings_ = e.springs;
        made.springs_.clear();
        for (const int64_t id : e.springs)
            if (SpringML* s = spring(id)) made.springs_.append(s);
        tensionEvents_.push_back(&made);
        appended = true;
        claimSprings(made);
    }
    if (appended) tensionEvents_.updateChunks(true, morvel::ThreadPool::global_);
}

namespace {

// A spring near event e takes it as its tension event (claimSprings).
void claim(SpringML& g, AETensionEvent& e, const NodeArray& nodes) {
    AETensionEvent* c = g.tensionEvent();
    if (!c) {
        // A closed event's claim, its link given up: as the link would.
        if (g.claimedByClosedEvent()) {
            g.setStrainEnergy(0.0);
            g.setClaimedByClosedEvent(false);
        }
        g.setTensionEvent(&e);
    } else if (c->updatesLeft_ == 0) {
        g.setStrainEnergy(0.0);
        g.setTensionEvent(&e);
    } else if (c != &e) {
        const DVect3 m = AE::springMidpoint(g, nodes);
        if ((c->position_ - m).mag() * c->radius_ > (m - e.position_).mag() * e.radius_) g.setTensionEvent(&e);
    }
}

struct ClaimData {
    AETensionEvent* event;
    const NodeArray* nodes;
};

void claimBlock(Spring* const* springs, size_t count, void* data) {
    const ClaimData& d = *static_cast<const ClaimData*>(data);
    // No lock: the cells hand each spring over once, and a claim writes
    // only its own spring.
    for (size_t i = 0; i < count; ++i)
        claim(*static_cast<SpringML*>(springs[i]), *d.event, *d.nodes);
}

// A spring that closed event e still holds gives up its link for the mark.
void releaseClaim(SpringML& g, const AETensionEvent& e) {
    if (g.tensionEvent() != &e) return;
    g.setTensionEvent(nullptr);
    g.setClaimedByClosedEvent(true);
    g.releaseEmptySideRecords();
}

void releaseBlock(Spring* const* springs, size_t count, void* data) {
    const AETensionEvent& e = *static_cast<const AETensionEvent*>(data);
    for (size_t i = 0; i < count; ++i)
        releaseClaim(*static_cast<SpringML*>(springs[i]), e);
}

} // namespace

void AEContainer::claimSprings(AETensionEvent& e) {
    const NodeArray& nodes = owner_.nodeArray();
    if (const SpringBucket* cells = owner_.springCells()) {
        // Each spring's claim reads only that spring and the two events and
        // writes only that spring: the springs are claimed as the cells
        // hand them over, on the pool as they are found there.
        ClaimData data{&e, &nodes};
        cells->listSpringsNear(nodes, e.position_, e.radius_, nearCellSprings_, &claimBlock, &data);
        return;
    }
    // No cell space (a lattice built by hand): every spring is a candidate.
    for (SpringML* g : owner_.springs())
        if (g && (AE::springMidpoint(*g, nodes) - e.position_).mag() < e.radius_) claim(*g, e, nodes);
}

void AEContainer::purgeAbsorbedTensionEvents() {
    if (!active_ || !absorbedFlag_ || mode_ == 0) return;
    absorbedFlag_ = false;
    std::vector<AETensionEvent*>& dead = deadTensionEvents_;
    dead.clear();
    size_t kept = 0;
    for (size_t i = 0; i < tensionEvents_.size(); ++i) {
        AETensionEvent* e = tensionEvents_[i];
        if (e->absorbed_.load() > 0)
            dead.push_back(e);
        else
            tensionEvents_[kept++] = e;
    }
    if (dead.empty()) return;
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    tensionEvents_.resize(kept);
    tensionEvents_.resetChunks();
    ageingFront_.reset();
    mergeFront_.reset();

    // Links first, then the events, so no spring is left pointing at freed memory.
    clearDeadLinks(owner_.springs(), dead);
    for (AETensionEvent* e : dead)
        delete e;
    dead.clear();
}

void AEContainer::updateEvents() {
    tensionEvents_.resetChunks();
    if (tensionEvents_.empty()) return;
    // A closed event stays closed (a merge sets the updates of the new
    // event only, the last one): the pass starts after the closed ones at
    // the front, which are found again when the list was cut or replaced.
    const size_t n = tensionEvents_.size();
    const size_t open = ageingFront_.skip(tensionEvents_, [](const AETensionEvent& t) { return t.updatesLeft_ <= 0; });
    if (n - open < serialAgeingBelow) {
        for (size_t i = open; i < n; ++i)
            ageEvent(*tensionEvents_[i]);
    } else {
        tensionEvents_.run(&ageEvents, true, morvel::ThreadPool::global_);
    }
    // The events closed by now give up their claims, in list order.
    for (size_t i = open; i < n; ++i) {
        AETensionEvent& e = *tensionEvents_[i];
        if (e.updatesLeft_ > 0 || e.absorbed_.load() > 0 || e.claimsReleased_) continue;
        releaseClosedClaims(e);
        e.claimsReleased_ = true;
    }
}

void AEContainer::releaseClosedClaims(AETensionEvent& e) {
    const NodeArray& nodes = owner_.nodeArray();
    // The springs it claimed lie within its radius (the merge fixed both),
    // but for the few that moved out since, which keep their link.
    if (const SpringBucket* cells = owner_.springCells()) {
        cells->listSpringsNear(nodes, e.position_, e.radius_, nearCellSprings_, &releaseBlock, &e);
        return;
    }
    for (SpringML* g : owner_.springs())
        if (g) releaseClaim(*g, e);
}

void AEContainer::updateMagnitudesAndFilter(double minimumMagnitude) {
    size_t kept = 0;
    for (AESlipJoint* e : slipEvents_) {
        e->magnitude_ = AESlipJoint::magnitudeOfMoment(e->getMoment());
        if (e->magnitude_ < minimumMagnitude && !e->active_)
            delete e;
        else
            slipEvents_[kept++] = e;
    }
    slipEvents_.resize(kept);
    rebuildSlipEventMap();
}

bool AEContainer::combineSlipEvents(QStringList& messages, const int32_t& window) {
    morvel::IKernelOutput* runOutput = owner_.runControl().output();
    if (!runOutput) runOutput = owner_.runSettings().output;
    if (runOutput) runOutput->information(QStringLiteral("Combining microseismicity slip events"));
    if (slipEvents_.empty()) {
        messages << QStringLiteral(
            "Unable to combine microseismicity slip events. No slip events occured during simulation.");
        return true;
    }

    // Readers leave the model alone while the list is rebuilt; the flag comes
    // back on every exit.
    Global* model = owner_.model();
    struct ReadyGuard {
        Global* model;
        ~ReadyGuard() {
            if (model) model->setModelReady(true);
        }
    } ready{model};
    if (model) model->setModelReady(false);
    owner_.runControl().pollEvents();

    double maxMag = std::numeric_limits<double>::lowest();
    for (AESlipJoint* e : slipEvents_) {
        e->magnitude_ = AESlipJoint::magnitudeOfMoment(e->getMoment());
        maxMag = std::max(maxMag, e->magnitude_);
    }
    AESlipJointVector working;
    working.setChunkSize(AESlipJointVector::combineChunkSize);
    for (AESlipJoint* e : slipEvents_) {
        if (e->magnitude_ > maxMag - double(window))
            working.push_back(e);
        else
            delete e;
    }
    slipEvents_.clear();
    // Dangling until rebuilt below.
    slipEventOfSpring_.clear();

    morvel::IKernelOutput* output = model ? model->output() : nullptr;
    if (output)
        output->progress(-1, QStringLiteral("Please wait, combining %1 microseismicity events. Max slip mag= %2")
                                 .arg(qulonglong(working.size()))
                                 .arg(maxMag, 0, 'g', 6));
    try {
        working.combine(true, output, owner_.runControl());
    } catch (...) {
        slipEvents_.assign(working.begin(), working.end());
        rebuildSlipEventMap();
        throw;
    }
    slipEvents_.assign(working.begin(), working.end());
    if (output) output->progress(101, QString());

    for (AESlipJoint* e : slipEvents_)
        e->magnitude_ = AESlipJoint::magnitudeOfMoment(e->getMoment());
    rebuildSlipEventMap();
    messages << QStringLiteral("Finished combining microseismicity slip events.");
    return true;
}

void AEContainer::rebuildSlipEventMap() {
    // The old keys keep their marks (some may be deleted springs).
    slipEventOfSpring_.clear();
    for (AESlipJoint* e : slipEvents_)
        for (SpringML* s : e->springs_)
            mapSpring(*s, e);
}

void AEContainer::removeSprings(const std::unordered_set<const ISpring*>& springs) {
    applyDeferredSlips();
    for (AESlipJoint* e : slipEvents_)
        e->removeSprings(springs);
    // A split run's lists of all the springs lose the removed ones held here.
    std::unordered_set<int64_t> removedIds;
    if (const morvelxd::IMPIDomain* domain = splitDomain())
        for (AETensionEvent* e : tensionEvents_)
            for (const SpringML* s : e->springs_)
                if (!e->globalSprings_.empty() && springs.count(s)) removedIds.insert(domain->globalSpringId(s->id_));
    for (AETensionEvent* e : tensionEvents_) {
        e->removeSprings(springs);
        if (removedIds.empty()) continue;
        e->globalSprings_.erase(std::remove_if(e->globalSprings_.begin(), e->globalSprings_.end(),
                                               [&removedIds](int64_t id) { return removedIds.count(id) > 0; }),
                                e->globalSprings_.end());
    }
    // The map must not keep a removed spring as key.
    rebuildSlipEventMap();
}

void AEContainer::copyEventsFrom(const AEContainer& previous, bool reset) {
    if (reset) {
        detachTensionEvents();
        clear();
    }
    for (const AETensionEvent* p : previous.tensionEvents_) {
        auto* e = new AETensionEvent;
        e->copyFrom(*p);
        tensionEvents_.push_back(e);
    }
    tensionEvents_.updateChunks(true, morvel::ThreadPool::global_);
    for (const AESlipJoint* p : previous.slipEvents_) {
        auto* e = new AESlipJoint;
        e->position_ = p->position_;
        e->magnitude_ = p->magnitude_;
        e->time_ = p->time_;
        e->id_ = p->id_;
        e->active_ = p->active_;
        e->lastSlipTime_ = p->lastSlipTime_;
        e->area_ = p->area_;
        e->shearModulus_ = p->shearModulus_;
        e->slip_ = p->slip_;
        e->count_ = p->count_;
        slipEvents_.push_back(e);
    }
}

void AEContainer::detachTensionEvents() {
    if (tensionEvents_.empty()) return;
    std::unordered_set<const AETensionEvent*> mine(tensionEvents_.begin(), tensionEvents_.end());
    for (AETensionEvent* e : tensionEvents_) {
        for (SpringML* s : e->springs_)
            s->setTensionEvent(nullptr);
        e->springs_.clear();
    }
    // Springs claimed by an event without being among its springs, and the
    // marks of claims given up by closed ones.
    for (SpringML* s : owner_.springs()) {
        if (!s) continue;
        if (s->tensionEvent() && mine.count(s->tensionEvent())) s->setTensionEvent(nullptr);
        s->setClaimedByClosedEvent(false);
    }
}

void AEContainer::clear() {
    for (AETensionEvent* e : tensionEvents_)
        delete e;
    tensionEvents_.clear();
    tensionEvents_.resetChunks();
    ageingFront_.reset();
    mergeFront_.reset();
    for (AESlipJoint* e : slipEvents_)
        delete e;
    slipEvents_.clear();
    resizeAndEmpty(workerSlipEvents_, 0);
    resizeAndEmpty(workerTensionEvents_, 0);
    slipListsEmptiedAt_ = slipEventsMade_;
    tensionListsEmptiedAt_ = nextCreationOrder_.load();
    // The keys keep their marks: the lattice may have deleted its springs.
    slipEventOfSpring_.clear();
    deferredSlips_.clear();
}

} // namespace morvellattice
