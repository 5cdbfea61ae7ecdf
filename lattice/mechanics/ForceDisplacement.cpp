// The force pass of a lattice (ForceDisplacement.h): the parallel force
// pass, the serial breakage in key order with the loose-node and latency
// limits (the candidates' forces then go to their slots, so that they reach
// the nodes in the pass's parallel gather), the break of one spring, the
// lowering of the critical time step, and the clusters' bookkeeping of the
// step.

#include "mechanics/ForceDisplacement.h"
#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "events/AEContainer.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "mechanics/BrokenSpringExchange.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/CrackJointCoupling.h"
#include "mechanics/LatencyIndex.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/MatrixPasses.h"
#include "mechanics/SpringCount.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringGather.h"
#include "mechanics/StimulatedArea.h"
#include "mechanics/TimeStepAgreement.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <QDebug>
#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace morvellattice {

namespace {

// The step's timers, found once.
const morvel::TimerId fdTime(ForcePass::fdTimer);
const morvel::TimerId breakageTime(ForcePass::breakageTimer);
const morvel::TimerId motionTime(LawOfMotion::motionTimer);

int32_t intactCount(const Node& n) { return n.loadConnectionCount(); }

DVect3 midpoint(const Node& a, const Node& b) { return (a.pos() + b.pos()) * 0.5; }

// Ap = plain pressure-area scale x contactArea; Voronoi springs: Voronoi
// pressure-area scale x contactArea.
double pressureArea(const Global& model, const SpringML& s, const SpringWorkRecord& r) {
    return (s.area_ > 0.0 ? model.springModel().jointLengthFactor : model.constants().latticeConstantD) * r.contactArea;
}

// Work record of one spring as the force workers start it.
SpringWorkRecord freshRecord(SpringML& s, const SpringForceSettings& settings) {
    SpringWorkRecord r;
    r.spring = &s;
    r.workerIndex = 0;
    r.thermalActive = settings.thermalActive;
    r.fluidActive = settings.fluidActive;
    r.simplifiedRegime = settings.simplifiedRegime;
    r.approximatePressureGradient = settings.approximatePressureGradient;
    r.halfStiffnessMultiplier = settings.halfStiffnessMultiplier;
    r.areaScale = settings.areaScale;
    return r;
}

// All-gather of count {double, double} pairs per rank.
void gatherClusterPairs(std::vector<std::pair<double, double>>& send, std::vector<std::pair<double, double>>& receive,
                        int32_t count, MPI_Datatype pairType) {
    static_assert(sizeof(std::pair<double, double>) == 2 * sizeof(double), "pairs travel as two doubles");
    if (pairType != MPI_DATATYPE_NULL)
        mpiCheck(MPI_Allgather(send.data(), count, pairType, receive.data(), count, pairType, MPI_COMM_WORLD),
                 "MPI_Allgather");
    else
        mpiCheck(
            MPI_Allgather(send.data(), 2 * count, MPI_DOUBLE, receive.data(), 2 * count, MPI_DOUBLE, MPI_COMM_WORLD),
            "MPI_Allgather");
}

} // namespace

// ---- ForcePass ----

ForcePass::ForcePass(bool split) {
    if (split) {
        mpiCheck(MPI_Type_contiguous(2, MPI_DOUBLE, &pairType_), "MPI_Type_contiguous");
        mpiCheck(MPI_Type_commit(&pairType_), "MPI_Type_commit");
    }
}

ForcePass::~ForcePass() {
    if (pairType_ != MPI_DATATYPE_NULL) {
        int finalized = 0;
        // A destructor does not throw: a failed free leaks one datatype.
        MPI_Finalized(&finalized);
        if (!finalized) MPI_Type_free(&pairType_);
    }
}

void ForcePass::appendBufferPages(std::vector<PageSpan>& out) const {
    gather_.appendPages(out);
    incidence_.appendPages(out);
    out.push_back(pagesOf(springValues_));
    out.push_back(pagesOf(springValueUsed_));
}

void ForcePass::forceDisplacementStep(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime,
                                      bool thermal, bool approximatePressureGradient, PassCompanion* companion) {
    step(lattice, model, fluidFlow, simplifiedRegime, thermal, approximatePressureGradient, false, companion);
}

void ForcePass::forceDisplacementAndMotion(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime,
                                           bool thermal, bool approximatePressureGradient, PassCompanion* companion) {
    step(lattice, model, fluidFlow, simplifiedRegime, thermal, approximatePressureGradient, true, companion);
}

void ForcePass::step(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime, bool thermal,
                     bool approximatePressureGradient, bool motion, PassCompanion* companion) {
    morvel::ScopedTimer timer(fdTime);
    const bool sendSumsEarly = std::exchange(sendSumsEarly_, false);
    const bool bookLater = std::exchange(bookLater_, false) && !motion && !simplifiedRegime && splitDomain();
    // A step that failed before its bookkeeping leaves none for this one.
    bookingDue_ = false;
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const size_t workers = size_t(pool ? pool->getNumberOfThreads() : 0) + 1;

    SpringForceSettings settings = SpringForceWorkers::currentSettings(lattice, model);
    settings.thermalActive = thermal;
    settings.fluidActive = fluidFlow;
    settings.simplifiedRegime = simplifiedRegime;
    settings.approximatePressureGradient = approximatePressureGradient;
    settings.halfStiffnessMultiplier = 0.5 * model.constants().latticeConstantJ;
    settings.areaScale = model.constants().latticeConstantG * model.geometry().resolution * model.geometry().resolution;
    lattice.acousticEmission().absorbedFlag_ = false;
    lattice.acousticEmission().prepareWorkerLists(int32_t(workers));

    // Stimulated-area sums of the step's springs, once every break is known.
    // The lists are the pass's own; a step that failed may have left entries.
    // The candidate lists and cluster logs are emptied by the force workers.
    auto emptied = [workers](auto& lists) -> auto& {
        lists.resize(workers);
        for (auto& list : lists)
            list.clear();
        return lists;
    };
    StimulatedAreaLists& areaSprings = emptied(areaSprings_);
    settings.areaSprings = &areaSprings;
    BreakCandidateLists& lists = candidates_;
    // ---- flat-joint breaks of the pass: kept per worker, registered in spring-id order ----
    // (their nodes' intact counts are lowered there, before the collection reads them)
    FlatJointBreakLists& flatJointBreaks = emptied(flatJointBreaks_);
    settings.flatJoint.breaks = &flatJointBreaks;
    SpringGather& gather = gather_;
    SpringForceWorkers::runPass(lattice, model, settings, lists, &workerClusterLogs_, companion);
    FlatJointLaw::registerBreaks(lattice, model, flatJointBreaks);
    settings.flatJoint.breaks = nullptr;
    // ---- end of flat-joint breaks ----
    morvel::ScopedTimer breakage(breakageTime);

    morvelxd::IMPIDomain* domain = splitDomain();
    // The candidates' forces go to their slots once the breaks are decided
    // (on a split run by rank 0) and reach the nodes with the pass's gather,
    // in each node's spring order: a node's sum is then made as one process
    // makes it, in any accumulation mode.
    std::vector<const SpringBreakCandidate*>& unslotted = unslotted_;
    unslotted.clear();
    auto applyCandidate = [&](const SpringBreakCandidate& c) {
        if (c.slot >= 0)
            SpringForceWorkers::applySpringForce(lattice.nodeArray(), lattice.statistics(), settings, c.record, &gather,
                                                 c.slot);
        else
            unslotted.push_back(&c);
    };
    auto finishBreakage = [&] {
        SpringForceWorkers::finishPass(lattice.nodeArray(), *this);
        for (const SpringBreakCandidate* c : unslotted)
            SpringForceWorkers::applySpringForce(lattice.nodeArray(), lattice.statistics(), settings, c->record);
    };

    // Candidates of every worker in one order: largest failing force first,
    // equal forces by midpoint, then by smaller id (keys sorted, the records stay in the
    // workers' lists; of equal keys the last found counts). A candidate at
    // a loose node stays intact.
    std::vector<CandidateKey>& keys = candidateKeys_;
    keys.clear();
    const int32_t criterion = model.mechanics().looseNodeCriterion;
    for (size_t w = 0; w < lists.size(); ++w) {
        for (size_t i = 0; i < lists[w].size(); ++i) {
            const SpringBreakCandidate& c = lists[w][i];
            const Node& n1 = lattice.nodeAt(c.end1);
            const Node& n2 = lattice.nodeAt(c.end2);
            if (intactCount(n1) <= criterion || intactCount(n2) <= criterion) {
                applyCandidate(c);
                continue;
            }
            const int64_t id = domain ? domain->globalSpringId(c.springId) : c.springId;
            const DVect3 m = midpoint(n1, n2);
            keys.push_back(CandidateKey{BreakKey{1.0 / c.record.effectiveTensileForce, id, m.x(), m.y(), m.z()},
                                        uint32_t(w), uint32_t(i)});
        }
    }
    auto sameKey = [](const CandidateKey& a, const CandidateKey& b) { return !(a.key < b.key) && !(b.key < a.key); };
    std::sort(keys.begin(), keys.end(), [&sameKey](const CandidateKey& a, const CandidateKey& b) {
        if (!sameKey(a, b)) return a.key < b.key;
        return a.list != b.list ? a.list < b.list : a.index < b.index;
    });
    size_t kept = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (i + 1 == keys.size() || !sameKey(keys[i], keys[i + 1])) keys[kept++] = keys[i];
    keys.resize(kept);
    auto candidate = [&lists](const CandidateKey& k) -> SpringBreakCandidate& { return lists[k.list][k.index]; };

    int32_t candidateCount = 0;
    int32_t latencyLength = 0;
    // Split run: a break was selected on some process, so that every
    // process merges the step's tension events with all the others'.
    bool brokeAcrossProcesses = false;
    if (!domain) {
        candidateCount = int32_t(keys.size());
        Lattice::GuardedFailures& latencyList = lattice.failures().failureLatencyList;
        latencyLength = int32_t(latencyList.records.size());
        // The latency test against the recent breaks by cell, the list read once.
        const double m = model.mechanics().latencyRadiusMultiplier;
        const bool latency = m > 0.0 && model.mechanics().latencyStepMultiplier > 0.0;
        // Read only for candidates: emptied when there are some.
        LatencyIndex& recent = recentBreaks_;
        if (!keys.empty()) recent.reset(m * model.geometry().resolution);
        if (latency && !keys.empty()) {
            latencyList.lock.acquire();
            for (const Lattice::FailureRecord& e : latencyList.records)
                if (e.spring)
                    recent.add(midpoint(lattice.nodeAt(e.spring->end1()), lattice.nodeAt(e.spring->end2())), e.spring);
            latencyList.lock.release();
        }
        for (const CandidateKey& k : keys) {
            SpringBreakCandidate& c = candidate(k);
            SpringML& s = *c.record.spring;
            bool passes = true;
            if (latency) {
                const Node& n1 = lattice.nodeAt(c.end1);
                const Node& n2 = lattice.nodeAt(c.end2);
                const double t = latencyRadiusSquared(m, model.geometry().resolution, n1.sizeFactor(), n2.sizeFactor());
                const DVect3 p = midpoint(n1, n2);
                passes = !recent.anyWithin(p, t, &s);
                if (passes) {
                    appendLatencyEntry(lattice.failures(), lattice.runControl(), model.clock().time, s);
                    recent.add(p, &s);
                }
            }
            if (passes) breakSpring(lattice, c.record, model);
            applyCandidate(c);
        }
        finishBreakage();
    } else {
        const int32_t rank = domain->getRank();
        std::vector<BreakCandidateRecord> records;
        records.reserve(keys.size());
        std::vector<int32_t> ranks;
        for (const CandidateKey& k : keys) {
            const SpringML& s = *candidate(k).record.spring;
            const Node& n1 = lattice.nodeAt(s.end1());
            const Node& n2 = lattice.nodeAt(s.end2());
            BreakCandidateRecord rec;
            const DVect3 m = midpoint(n1, n2);
            rec.midpointX = m.x();
            rec.midpointY = m.y();
            rec.midpointZ = m.z();
            rec.latencyRadiusSquared =
                latencyRadiusSquared(model.mechanics().latencyRadiusMultiplier, model.geometry().resolution,
                                     n1.sizeFactor(), n2.sizeFactor());
            rec.inverseForce = k.key.inverseForce;
            rec.springId = k.key.springId;
            rec.node1Id = domain->globalNodeId(s.end1());
            rec.node2Id = domain->globalNodeId(s.end2());
            rec.node1IntactCount = intactCount(n1);
            rec.node2IntactCount = intactCount(n2);
            rec.senderRank = rank;
            ranks.clear();
            rec.crossingRank = domain->classifySpring(s, &ranks, nullptr) == 2 && !ranks.empty() ? ranks.front() : -1;
            records.push_back(rec);
        }
        if (!globalLatencySeeded_) {
            // The breaks a restored state holds back, as one process holds
            // them back: every rank's latency entries, on rank 0.
            std::vector<BrokenSpringExchange::HeldLatencyEntry> held;
            Lattice::GuardedFailures& latencyList = lattice.failures().failureLatencyList;
            latencyList.lock.acquire();
            for (const Lattice::FailureRecord& e : latencyList.records)
                if (e.spring)
                    held.push_back(
                        {domain->globalSpringId(e.spring->id_),
                         {e.time, midpoint(lattice.nodeAt(e.spring->end1()), lattice.nodeAt(e.spring->end2()))}});
            latencyList.lock.release();
            globalLatencyList_ = BrokenSpringExchange::gatherLatencyEntries(held);
            globalLatencySeeded_ = true;
        }
        GatheredBreakCandidates gathered;
        const bool anyCandidate = BrokenSpringExchange::gatherBreakCandidates(records, gathered);
        candidateCount = rank == 0 ? int32_t(gathered.candidates.size()) : 0;
        latencyLength = int32_t(globalLatencyList_.size());
        bool anySelected = false;
        if (anyCandidate) {
            std::vector<int64_t> selection;
            if (rank == 0)
                selection = BrokenSpringExchange::inBreakOrder(
                    gathered,
                    BrokenSpringExchange::selectBreaks(gathered, criterion, model.clock().time, globalLatencyList_));
            std::set<int64_t> local;
            std::unordered_map<int64_t, int64_t>& places = breakPlaces_;
            // Local spring ids stay below the lattice's id counter.
            const int64_t idBound =
                std::max<int64_t>(int64_t(lattice.springs().size()), lattice.statistics().nextSpringId);
            // The places count on over the passes at one model time, as
            // one process breaks their springs one pass after the other.
            if (!(model.clock().time == breakPlaceTime_)) {
                breakPlaceTime_ = model.clock().time;
                breakPlacesTaken_ = 0;
            }
            anySelected = BrokenSpringExchange::broadcastSelectedBreaks(
                selection, [domain](int64_t globalId) { return domain->localSpringId(globalId); }, idBound, local,
                places, breakPlacesTaken_);
            // What a split save orders the step's new joints, events and
            // latency entries by, as one process makes them: the break's
            // place in the step, the same on every rank that breaks it.
            const auto noteBreak = [domain, &places](const SpringML& s) {
                const auto place = places.find(s.id_);
                domain->noteSpringBreak(s.id_, place != places.end() ? double(place->second) : 0.0);
            };
            for (const CandidateKey& k : keys) {
                SpringWorkRecord& r = candidate(k).record;
                const auto it = local.find(r.spring->id_);
                if (it != local.end()) {
                    noteBreak(*r.spring);
                    appendLatencyEntry(lattice.failures(), lattice.runControl(), model.clock().time, *r.spring);
                    breakSpring(lattice, r, model);
                    local.erase(it);
                }
                applyCandidate(candidate(k));
            }
            if (anySelected) {
                // Selected springs that were not candidates here, found by
                // id; the slot of each (its place in the spring list) takes
                // its force after the break in place of the pass's. A split
                // lattice's spring stands at its id; the list is walked only
                // when one does not.
                std::map<int64_t, std::pair<SpringML*, int64_t>> byId;
                const SpringList& springs = lattice.springs();
                bool walk = false;
                for (const int64_t id : local) {
                    SpringML* spring = id >= 0 && size_t(id) < springs.size() ? springs[size_t(id)] : nullptr;
                    const bool placed = spring && spring->id_ == id;
                    byId[id] = placed ? std::make_pair(spring, id) : std::make_pair(nullptr, int64_t(-1));
                    walk = walk || !placed;
                }
                if (walk) {
                    for (auto& entry : byId)
                        entry.second = {nullptr, -1};
                    for (size_t k = 0; k < springs.size(); ++k) {
                        SpringML* spring = springs[k];
                        const auto slot = spring ? byId.find(spring->id_) : byId.end();
                        if (slot != byId.end()) slot->second = {spring, int64_t(k)};
                    }
                }
                for (const auto& selected : byId) {
                    if (!selected.second.first) throw std::out_of_range("selected spring id outside the spring list");
                    SpringML& s = *selected.second.first;
                    SpringWorkRecord r = freshRecord(s, settings);
                    prepareSpring(lattice.nodeArray(), lattice.runSettings(), r, model);
                    const int32_t where = domain->classifySpring(s, nullptr, nullptr);
                    noteBreak(s);
                    if (where == 0) {
                        breakSpring(lattice, r, model);
                    } else if (where == 2) {
                        // The pass's force of the spring, then the break.
                        ContactLaw::apply(settings.flatJoint.contact, lattice.nodeArray(), r, settings.unitStep,
                                          nullptr, nullptr);
                        appendLatencyEntry(lattice.failures(), lattice.runControl(), model.clock().time, s);
                        breakSpring(lattice, r, model);
                    } else {
                        throw Exception("internal spring is broken outside the domain on rank = %1", rank);
                    }
                    SpringForceWorkers::applySpringForce(lattice.nodeArray(), lattice.statistics(), settings, r,
                                                         &gather, selected.second.second);
                }
            }
        }
        finishBreakage();
        // The own nodes' sums are complete: the copies' share leaves now.
        if (sendSumsEarly)
            if (morvelxd::IDomainInterComm* comm = defaultProcessCommunicator())
                comm->postNodeForces(morvelxd::IDomainInterComm::Forces);
        brokeAcrossProcesses = anySelected;
        if (anySelected) {
            mechanics::synchronizeTimeSteps(model.clock());
            if (morvelxd::IDomainInterComm* comm = defaultProcessCommunicator()) comm->updateFJMultiMaps();
        }
    }
    maxSpringCandidates_ = std::max(maxSpringCandidates_, candidateCount);
    maxLatencyListSize_ = std::max(maxLatencyListSize_, latencyLength);
    breakage.stop();
    StimulatedArea::addInSpringOrder(StimulatedAreaRecords::of(lattice), settings.stimulatedArea, areaSprings,
                                     SpringForceWorkers::samplesArea(settings));

    lattice.acousticEmission().mergeWorkerEvents(brokeAcrossProcesses);
    lattice.acousticEmission().purgeAbsorbedTensionEvents();
    // After a step that made joints (nothing otherwise).
    if (FluidJoint* network = model.fluidNetwork()) {
        network->populateGrowth(pool);
        if (!bookLater) network->bookRestFill();
    }
    // The clusters' volume changes are summed beside the law of motion,
    // which reads no cluster (on one process; a split run exchanges them,
    // after the motion where its caller asked for that).
    const bool clustersBeside = motion && !domain;
    if (!clustersBeside && !bookLater) updateClustersAfterMechanicalStep(lattice, simplifiedRegime);
    bookingDue_ = bookLater;
    // The motion's time starts where the force pass's ends (one clock reading).
    if (!motion) {
        timer.stop();
    } else if (clustersBeside) {
        timer.handOver(motionTime);
        struct Clusters {
            ForcePass* pass;
            Lattice* lattice;
            bool simplifiedRegime;
        } clusters{this, &lattice, simplifiedRegime};
        lattice.motion().lawOfMotion(
            lattice.nodeArray(), lattice.runSettings(), model,
            [](void* data) {
                const Clusters& c = *static_cast<const Clusters*>(data);
                c.pass->updateClustersAfterMechanicalStep(*c.lattice, c.simplifiedRegime);
            },
            &clusters, true);
    } else {
        timer.handOver(motionTime);
        lattice.motion().lawOfMotion(lattice.nodeArray(), lattice.runSettings(), model, nullptr, nullptr, true);
    }
}

void ForcePass::bookStepAfterMotion(Lattice& lattice, Global& model) {
    if (!std::exchange(bookingDue_, false)) return;
    // In the order the step makes them: the rest fill, then the clusters.
    if (FluidJoint* network = model.fluidNetwork()) network->bookRestFill();
    updateClustersAfterMechanicalStep(lattice, false);
}

void ForcePass::appendLatencyEntry(LatticeFailures& failures, RunControl& run, double time, SpringML& spring) const {
    GuardedFailures& list = failures.failureLatencyList;
    int size = 0;
    list.lock.acquire();
    LatticeFailureRecord rec;
    rec.time = time;
    rec.spring = &spring;
    list.records.append(rec);
    size = list.records.size();
    list.lock.release();
    if (size > latencyListEventThreshold) run.pollEvents();
}

bool ForcePass::passesFailureLatency(LatticeFailures& failures, const NodeArray& nodes, RunControl& run,
                                     const Global& model, SpringML& spring) const {
    GuardedFailures& list = failures.failureLatencyList;
    const double m = model.mechanics().latencyRadiusMultiplier;
    if (!(m > 0.0) || !(model.mechanics().latencyStepMultiplier > 0.0)) return true;
    const Node& n1 = nodes.checkedNode(spring.end1());
    const Node& n2 = nodes.checkedNode(spring.end2());
    const double threshold = latencyRadiusSquared(m, model.geometry().resolution, n1.sizeFactor(), n2.sizeFactor());
    const DVect3 c = midpoint(n1, n2);
    list.lock.acquire();
    for (const LatticeFailureRecord& e : list.records) {
        if (!e.spring || e.spring == &spring) continue;
        const DVect3 d = midpoint(nodes.checkedNode(e.spring->end1()), nodes.checkedNode(e.spring->end2())) - c;
        if (d.dot(d) < threshold) {
            list.lock.release();
            return false;
        }
    }
    list.lock.release();
    appendLatencyEntry(failures, run, model.clock().time, spring);
    return true;
}

void ForcePass::pruneLatencyLists(LatticeFailures& failures, const Global& model) {
    GuardedFailures& list = failures.failureLatencyList;
    const double now = model.clock().time;
    const double window = model.mechanics().latencyStepMultiplier * model.clock().timeStep;
    list.lock.acquire();
    // Expired entries out in one pass, the others kept in break order.
    QVector<LatticeFailureRecord>& records = list.records;
    if (!records.isEmpty())
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&](const LatticeFailureRecord& r) { return now - r.time > window; }),
                      records.end());
    list.lock.release();
    morvelxd::IMPIDomain* domain = splitDomain();
    if (domain && domain->getRank() == 0) {
        size_t expired = 0;
        while (expired < globalLatencyList_.size() && now - globalLatencyList_[expired].breakTime > window)
            ++expired;
        globalLatencyList_.erase(globalLatencyList_.begin(), globalLatencyList_.begin() + long(expired));
    }
}

void ForcePass::breakSpring(Lattice& lattice, SpringWorkRecord& r, Global& model) const {
    SpringML& s = *r.spring;
    Node& n1 = lattice.nodeAt(s.end1());
    Node& n2 = lattice.nodeAt(s.end2());
    if (intactCount(n1) <= model.mechanics().looseNodeCriterion ||
        intactCount(n2) <= model.mechanics().looseNodeCriterion)
        return;
    const double Q = pressureArea(model, s, r);
    morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain || s.id_ < domain->localIdBound())
        reduceTimestep(lattice.nodeArray(), lattice.runSettings().materials, model, s);

    // The spring becomes a microcrack; only a spring that counted as
    // intact lowers its nodes' intact counts.
    const bool counted = Lattice::countsAsIntact(s);
    s.setBrokenState(1);
    lattice.failures().brokenSprings.push_back(&s);
    s.setBreakTime(model.clock().time);
    if (counted) {
        __atomic_fetch_sub(&n1.connectionCount(), 1, __ATOMIC_RELAXED);
        __atomic_fetch_sub(&n2.connectionCount(), 1, __ATOMIC_RELAXED);
    }
    if (!s.hasFlag(Spring::SUB_LATTICE))
        lattice.acousticEmission().createTensionEvent(r.workerIndex, s, model.clock().time);
    const int64_t ownSprings = domain ? domain->ownSpringCount() : -1;
    if (countsSpringHere(ownSprings < 0 || s.id_ < ownSprings, midpoint(n1, n2)))
        lattice.statistics().brokenSpringCount.fetch_add(1);

    if (FluidJoint* network = model.fluidNetwork()) {
        // Crack stiffness per area from the lattice stiffness of the spring.
        const double k = s.area_ > 0.0 ? r.latticeNormalStiffness : r.normalStiffness;
        if (s.area_ > 0.0) r.normalStiffness = k;
        s.setCrackStiffnessPerArea(Q > 0.0 ? k / Q : 0.0);
        if (!s.hasFlag(Spring::SUB_LATTICE)) network->createFJoint(s, model, lattice, true, 0.0);
        if (s.getFluidElement() && s.getHydraulicStart() == 0.0)
            s.setHydraulicStart(lattice.setupPasses().bulkFactor(lattice, model, s));
    }
    if (r.fluidActive) {
        // The crack's faces carry its joint's pressure: zero until fluid
        // reaches it, whatever it draws from the rock filling it at zero
        // pressure.
        r.normalForce = s.normalForceRef().dot(r.normal);
        r.shearForce = DVect3();
        s.matrixPressureRef() = 0.0;
        s.setPressureAtBreak(0.0);
        startCrackFluid(lattice, s, model);
    } else {
        // a = Fn / kn; the crack carries no force until it closes.
        s.setAperture(r.normalStiffness > 0.0 ? r.normalForce / r.normalStiffness : 0.0);
        r.normalForce = 0.0;
        r.shearForce = DVect3();
        s.matrixPressureRef() = 0.0;
        s.setPressureAtBreak(0.0);
        if (s.getFluidElement()) CrackJointCoupling::storePressure(*s.getFluidElement(), 0.0);
    }
}

void ForcePass::startCrackFluid(Lattice& lattice, SpringML& s, Global& model) const {
    FJoint* joint = s.getFluidElement();
    FluidJoint* network = model.fluidNetwork();
    if (!joint || !network) return;
    if (s.getHydraulicStart() == 0.0) s.setHydraulicStart(lattice.setupPasses().bulkFactor(lattice, model, s));

    const Node& n1 = lattice.nodeAt(s.end1());
    const Node& n2 = lattice.nodeAt(s.end2());
    const double porosity = 0.5 * (model.material(n1.material()).porosity + model.material(n2.material()).porosity);
    double drawn = 0.0;
    if (porosity > 0.0 && joint->volume_ > 0.0) {
        // What the rock around the spring holds: phi (s d)^3, plus pm / M
        // of the matrix-flow step's storage.
        const double sf = 0.5 * (n1.sizeFactor() + n2.sizeFactor());
        const double sd = sf * model.geometry().resolution;
        double held = porosity * sd * sd * sd;
        double M = 0.0;
        if (model.run().matrixFlow) {
            M = matrixpasses::storageModulus(sf,
                                             lattice.runSettings().materials.at(size_t(n1.material())).normalStiffness,
                                             lattice.runSettings().materials.at(size_t(n2.material())).normalStiffness,
                                             0.5 * model.constants().latticeConstantJ, model.geometry().resolution);
            if (M > 0.0) held += s.relativeMatrixPressureValue() / M;
        }
        drawn = std::min(joint->volume_, std::max(0.0, held));
        if (M > 0.0) joint->editLeakoff().matrixLeakoffVolume.accumulate(-drawn);
    }
    const double K = fluidpass::jointModulus(*joint, network->fluidTable_, fluidpass::stepMultiplier(model));
    {
        std::lock_guard<CheapSpinLock> guard(joint->lock_);
        fluidpass::holdFluid(*joint, fluidpass::heldFluid(*joint, K) + drawn, K, model.fluid().cavitationPressure);
    }
    // a spring across a cut breaks on both sides: the joint's owner books it
    if (joint->isOwnedHere()) network->drawnTerms_.add(drawn);
    s.matrixPressureRef() = joint->pressure_;
    s.setPressureAtBreak(joint->pressure_);
}

void ForcePass::reduceTimestep(NodeArray& nodes, const std::vector<LatticeMaterial>& materials, Global& model,
                               const SpringML& s) const {
    if (s.brokenState() != 0 || s.area_ == 0.0 || s.getJointProp()) return;
    Node& n1 = nodes.checkedNode(s.end1());
    Node& n2 = nodes.checkedNode(s.end2());
    const double L = (n1.pos() - n2.pos()).mag();
    if (!(L > 0.0)) return;
    const LatticeMaterial& t1 = materials.at(size_t(n1.material()));
    const LatticeMaterial& t2 = materials.at(size_t(n2.material()));
    // The node loses the Voronoi stiffness kV and keeps a lattice spring kL:
    //   kV = 0.5 p1 (K1 + K2) A / L,  kL = j 0.5 (kn1 + kn2).
    const double kV = 0.5 * model.springModel().springProperty1 *
                      (model.material(n1.material()).bulkModulus() + model.material(n2.material()).bulkModulus()) *
                      s.area_ / L;
    const double kL = model.constants().latticeConstantJ * 0.5 * (t1.normalStiffness + t2.normalStiffness);
    n1.lock_.acquire();
    const double before1 = n1.stiffnessSum_;
    n1.lock_.release();
    n2.lock_.acquire();
    const double before2 = n2.stiffnessSum_;
    n2.lock_.release();
    if (before1 + kL - kV <= 0.0 || before2 + kL - kV <= 0.0) return;
    n1.lock_.acquire();
    n1.stiffnessSum_ += kL - kV;
    const double sum1 = n1.stiffnessSum_;
    n1.lock_.release();
    n2.lock_.acquire();
    n2.stiffnessSum_ += kL - kV;
    const double sum2 = n2.stiffnessSum_;
    n2.lock_.release();
    // dt = 0.9 f min(sqrt(m1 / k1), sqrt(m2 / k2)).
    const double v =
        0.9 * model.clock().mechanicalStepFactor * std::min(std::sqrt(t1.mass / sum1), std::sqrt(t2.mass / sum2));
    double previous = 0.0;
    if (model.lowerTdelIntrinsic(v, previous))
        qDebug(" Reduced tdelIntrinsic from %g to %g. Time is %g\n", previous, v, model.clock().time);
}

void ForcePass::resetWorkerClusterSums(size_t workers) {
    workerClusterLogs_.resize(workers);
    for (ClusterVolumeLog& log : workerClusterLogs_)
        log.clear();
}

int32_t ForcePass::allocateClusterExchangeBuffers(const Lattice& lattice) {
    if (!splitDomain()) return 0;
    int size = 1;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    const size_t count = std::max<size_t>(lattice.wells().clusters.size(), 1);
    if (sendBuffer_.size() != count) sendBuffer_.assign(count, {0.0, 0.0});
    if (receiveBuffer_.size() != count * size_t(size)) receiveBuffer_.assign(count * size_t(size), {0.0, 0.0});
    return int32_t(count);
}

void ForcePass::updateClustersAfterMechanicalStep(Lattice& lattice, bool simplifiedRegime) {
    const std::vector<Clust*>& clusters = lattice.wells().clusters;
    if (clusters.empty()) return;
    const size_t n = clusters.size();
    std::vector<double>& totals = clusterVolumeTotals_;
    totals.resize(n);
    // In the deterministic modes the changes of a cluster that spans
    // process boxes add up as on one process: the sums of all processes'
    // changes, in fixed point.
    const bool orderFree = morvel::Accumulator::config_.deterministicType != 0;
    // Fixed-point sums of finite changes do not depend on the order of the
    // terms: on one process the logs are added as they stand, unsorted.
    const bool anyOrder = orderFree && !splitDomain() && sumOrderFree(workerClusterLogs_, clusterLogScratch_, totals);
    if (!orderFree) sumInSpringOrder(workerClusterLogs_, clusterRunScratch_, totals);
    if (!anyOrder && orderFree) {
        OrderFreeSums& sums = clusterSums_;
        sums.reset(n);
        forEachInSpringOrder(workerClusterLogs_, clusterRunScratch_, [&sums, n](const ClusterVolumeChange& c) {
            if (c.cluster < n) sums.add(c.cluster, c.change);
        });
        if (splitDomain() && mpiAvailable()) {
            morvel::ScopedTimer fluidJointComm(fluidJointCommTimer);
            sums.sums(true, totals);
        } else {
            sums.sums(false, totals);
        }
    }
    if (splitDomain()) {
        const int32_t count = allocateClusterExchangeBuffers(lattice);
        morvel::ScopedTimer fluidJointComm(fluidJointCommTimer);
        morvel::ScopedTimer clusterComm(clusterCommTimer);
        // Beside each volume change: whether this process's joints added
        // area to the cluster.
        for (size_t c = 0; c < n; ++c)
            sendBuffer_[c] = {totals[c], clusters[c]->areaIncrement_.isZero() ? 0.0 : 1.0};
        gatherClusterPairs(sendBuffer_, receiveBuffer_, count, pairType_);
        const size_t ranks = receiveBuffer_.size() / size_t(count);
        if (orderFree)
            for (size_t c = 0; c < n; ++c)
                clusters[c]->accVolumeChange_ += totals[c];
        bool anyArea = false;
        for (size_t r = 0; r < ranks; ++r) {
            for (size_t c = 0; c < n; ++c) {
                const std::pair<double, double>& pair = receiveBuffer_[r * size_t(count) + c];
                if (!orderFree) clusters[c]->accVolumeChange_ += pair.first;
                anyArea = anyArea || pair.second != 0.0;
            }
        }
        // Every process read the same flags: all reduce the exact area
        // sums, or none does.
        if (!simplifiedRegime && anyArea) {
            std::vector<FixedSum>& areas = clusterAreaSums_;
            areas.resize(n);
            for (size_t c = 0; c < n; ++c) {
                Clust& cl = *clusters[c];
                std::lock_guard<CheapSpinLock> guard(cl.lock_);
                areas[c] = cl.areaIncrement_;
            }
            FixedSum::allReduce(areas.data(), n);
            for (size_t c = 0; c < n; ++c) {
                Clust& cl = *clusters[c];
                std::lock_guard<CheapSpinLock> guard(cl.lock_);
                cl.areaIncrement_ = areas[c];
            }
        }
    } else {
        for (size_t c = 0; c < n; ++c)
            clusters[c]->accVolumeChange_ += totals[c];
    }
    if (simplifiedRegime) return;
    for (Clust* cl : clusters) {
        cl->lock_.acquire();
        cl->area_ += cl->areaIncrement_.value();
        cl->areaIncrement_.clear();
        cl->oldArea_ = cl->area_;
        cl->lock_.release();
    }
}

void ForcePass::updateClusterVolumes(Lattice& lattice) const {
    // The increments are the network's sums over all processes already
    // (FluidJoint::updateClusterVolumes): a split run adds them as they are,
    // where summing them over the processes again would count them once per
    // process.
    for (Clust* cl : lattice.wells().clusters) {
        cl->oldVolume_ = cl->volume_;
        cl->lock_.acquire();
        cl->volume_ += cl->volumeInc_;
        cl->volumeInc_ = 0.0;
        cl->lock_.release();
        cl->addVelocitySample(lattice.runSettings().timeStepEstimate);
        cl->updateAverageVelocity();
    }
}

} // namespace morvellattice
