// The lattice section of the state file: settings, material terms, nodes,
// joint properties, springs, the velocity source, the node cell-space
// geometry, boreholes, clusters, microcrack-area histories, acoustic
// emission, the stage table and simplified-regime parameters, the failure
// latency list, the spring-model states and (from minor 37) the run sums,
// in that order. One routine
// serves both directions; every count read is checked against the bytes
// that remain and every index against the table it selects.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/LatticeFailures.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/DebugTrace.h"
#include "core/ProcessDomain.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"
#include "cycle/LatticeSplitRestore.h"
#include "cycle/LatticeSplitSave.h"
#include "decomposition/MPIDomainSimple.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "fluid/SimplifiedLogic.h"
#include "generation/Pbrick.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "sublattice/SubLatticeReach.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QString>
#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_set>
#include <utility>

namespace morvellattice {

using namespace latticesection;

namespace {

// m0..m4, m6, m5, m17, the tensor (xx, yy, zz, xy, yz, xz), m7 and, from
// minor 16, the thermal terms m14, m15, m16.
void archiveMaterialTerms(Archive& ar, LatticeMaterial& m, int32_t minor) {
    ar.archiveDouble(m.poissonRatio);
    ar.archiveDouble(m.normalStiffness);
    ar.archiveDouble(m.tensileStrength);
    ar.archiveDouble(m.mass);
    ar.archiveDouble(m.permeability);
    ar.archiveDouble(m.extraTerms[1]);
    ar.archiveDouble(m.extraTerms[0]);
    ar.archiveDouble(m.toughness);
    ar.archiveSymTensor(m.permeabilityTensor);
    ar.archiveBool(m.anisotropic);
    if (minor >= 16) {
        ar.archiveDouble(m.conductivityTerm);
        ar.archiveDouble(m.heatCapacityTerm);
        ar.archiveDouble(m.thermalTerm);
    }
}

// The node cell-space geometry as NodeBucket::archive writes it (cell size,
// origin, nx, ny, nz, cell total). A restore builds a new space over the
// model extent instead, so the stored geometry is read and dropped without
// allocating anything from it.
void archiveNodeCellGeometry(Archive& ar, NodeBucket* cells) {
    if (ar.isStore()) {
        if (cells) {
            cells->archive(ar, 0);
        } else {
            NodeBucket empty;
            empty.archive(ar, 0);
        }
        return;
    }
    double value = 0.0;
    for (int i = 0; i < 4; ++i)
        ar.archiveDouble(value);
    int32_t n = 0;
    for (int i = 0; i < 3; ++i)
        ar.archiveInt32(n);
    uint32_t total = 0;
    ar.archiveUInt32(total);
}

void progress(morvel::IKernelOutput* output, int code, const QString& text) {
    if (output) output->progress(code, text);
}

void reportRestoredVersion(morvel::IKernelOutput* output, int32_t minor) {
    if (!defaultProcessDomain()) return;
    int rank = 0;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    if (rank == 0) DebugTrace::print(output, QStringLiteral("Restored Version = %1").arg(minor));
}

// A cluster built from a record of the description writes its id back into
// that record (the lattice build does the same).
void linkClusterRecords(const std::vector<Clust*>& clusters, ModelData& model) {
    for (const Clust* cluster : clusters) {
        if (!cluster) continue;
        const ClusterKey key = cluster->key();
        if (key.wellIndex < 0 || key.segmentIndex < 0 || key.clusterIndex < 0) continue;
        if (size_t(key.wellIndex) >= model.boreholes.size()) continue;
        std::vector<Segment>& segments = model.boreholes[size_t(key.wellIndex)].segments;
        if (size_t(key.segmentIndex) >= segments.size()) continue;
        std::vector<ClusterSpecification>& records = segments[size_t(key.segmentIndex)].clusters;
        if (size_t(key.clusterIndex) >= records.size()) continue;
        records[size_t(key.clusterIndex)].clusterId = cluster->id_;
    }
}

// A run split over processes starts from a one-process state file: every
// rank has read the whole lattice under the file's numbering, registers the
// record positions (node) and record ids (spring) as global ids and cuts the
// lattice down to its box and ghost layer. The file's largest spring length
// sets the ghost width; dropped springs are deleted here (the shrink only
// takes them out of the list).
// With a share (LatticeSplitRestore) every rank read only the nodes and
// springs within its reach, which hold all that the shrink keeps: their
// record positions are their ids, the file's counts the real ones.
void shrinkRestoredLattice(NodeArray& nodes, SpringList& springs, Global& global, morvel::IKernelOutput* output,
                           const LatticeSplitRestore* share) {
    auto* domain = dynamic_cast<morvelxd::MPIDomainSimple*>(defaultProcessDomain());
    if (!domain || !domain->isInitialized())
        throw Exception("Unable to restore model state: a run split over processes needs rectangular process boxes");
    if (share) {
        global.geometry().longestSpringLength = share->agreedLongest(nodes, springs);
        const std::vector<int64_t>& positions = share->filePositions();
        for (size_t n = 0; n < nodes.size(); ++n)
            domain->addNodeId(int64_t(n), positions[n]);
        domain->setRealNodeCount(share->fileNodeCount());
        domain->setRealSpringCount(share->fileSpringCount());
    } else {
        double longest = 0.0;
        for (const SpringML* spring : springs)
            longest =
                std::max(longest, (nodes[size_t(spring->end2())]->pos() - nodes[size_t(spring->end1())]->pos()).mag());
        global.geometry().longestSpringLength = longest;
        for (size_t n = 0; n < nodes.size(); ++n)
            domain->addNodeId(int64_t(n), int64_t(n));
        domain->setRealNodeCount(int64_t(nodes.size()));
        domain->setRealSpringCount(int64_t(springs.size()));
    }

    // The shrink sorts the springs within the ghost margin of the box;
    // the others are left out before it.
    const double margin = global.ghostLayerWidth();
    const double* ghostMargin = margin == 0.0 ? nullptr : &margin;
    domain->setLatticeNodes(&nodes);
    std::vector<SpringML*> read(springs.begin(), springs.end());
    std::vector<SpringML*> near;
    near.reserve(read.size());
    for (SpringML* spring : read)
        if (domain->isIn(spring, nullptr, ghostMargin) != 0) near.push_back(spring);
    // The shrink reads the ids by position in the list it is given.
    springs.clear();
    for (SpringML* spring : near) {
        domain->addSpringId(int64_t(springs.size()), spring->id_);
        springs.push_back(spring);
    }
    try {
        // With a sub-lattice the main nodes it follows are computed here too,
        // before its springs are read (their restore checks the bound).
        const double subLatticeMargin = restoredSubLatticeMargin(global);
        domain->shrinkLattice(nodes, springs, margin, subLatticeMargin, subLatticeMargin > 0.0);
    } catch (...) {
        // The lattice owns what it read until the failed restore deletes it.
        springs.clear();
        for (SpringML* spring : read)
            springs.push_back(spring);
        throw;
    }
    const std::unordered_set<const SpringML*> kept(springs.begin(), springs.end());
    for (SpringML* spring : read)
        if (!kept.count(spring)) delete spring;

    int64_t own = 0, boundary = 0;
    for (const Node* node : nodes)
        if (domain->isIn(node, nullptr, nullptr) != 0) ++own;
    for (const SpringML* spring : springs)
        if (domain->isIn(spring, nullptr, nullptr) == 2) ++boundary;
    if (output)
        output->information(QString("Rank=%1, there are %2 Local Nodes= %3, Ghost Nodes= %4.\n"
                                    "Spring count = %5, Boundary spring count= %6.\n")
                                .arg(domain->getRank())
                                .arg(qlonglong(nodes.size()))
                                .arg(own)
                                .arg(qlonglong(nodes.size()) - own)
                                .arg(qlonglong(springs.size()))
                                .arg(boundary));
}

// The velocity source's nodes, read as record positions, become this rank's
// local indices; nodes it does not hold are dropped.
void localiseSourceNodes(SourceElement& source) {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    const auto* simple = dynamic_cast<const morvelxd::MPIDomainSimple*>(domain);
    if (!simple) return;
    std::vector<int32_t> held;
    for (const int32_t n : source.nodes) {
        const int64_t local = simple->nodeLocalIndex(n);
        if (local >= 0) held.push_back(int32_t(local));
    }
    source.nodes = std::move(held);
}

// Every rank read the file's sums. A split run keeps the break count as
// per-rank parts of the whole (each rank counts its own springs' breaks; the
// histories add the ranks' parts): rank 0 holds the file's, the others start
// from zero. The area and volume sums (StimulatedArea) and the clusters'
// Carter leak-off (FluidJoint::addLeakoffShares) every rank holds whole:
// they keep the file's.
void keepRunSumsOnRankZero(Lattice::Statistics& stats) {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    if (!domain || domain->getRank() == 0) return;
    stats.brokenSpringCount.store(0);
}

// The global ids of the springs this process's records name in the
// sections a split save writes after the springs (the clusters' and liners'
// spring lists, the events, the failure-latency list, the fluid joints),
// sorted: rank 0 keeps the state-file numbers of these springs alone.
std::vector<int64_t> springsNamedLater(const Lattice& lattice, const FluidJoint* fluid,
                                       const morvelxd::MPIDomainSimple& domain) {
    std::vector<int64_t> ids;
    const auto add = [&](const SpringML* spring) {
        if (!spring) return;
        const int64_t g = domain.springGlobalId(spring->id_);
        if (g >= 0) ids.push_back(g);
    };
    const Lattice::Wells& wells = lattice.wells();
    for (const Clust* cluster : wells.clusters)
        for (const QVector<ISpring*>* list : {&cluster->springsIn(), &cluster->springsIntersect()})
            for (const ISpring* spring : *list)
                add(dynamic_cast<const SpringML*>(spring));
    for (const Borehole* borehole : wells.boreholes)
        for (const Borehole::LinerRecord& record : borehole->linerRecords_)
            for (const QList<SpringML*>* list : {&record.innerSprings, &record.intersectingSprings})
                for (const SpringML* spring : *list)
                    add(spring);
    const AEContainer& events = lattice.acousticEmission();
    for (const AETensionEvent* e : events.tensionEvents_) {
        for (const SpringML* spring : e->springs_)
            add(spring);
        ids.insert(ids.end(), e->globalSprings_.begin(), e->globalSprings_.end());
    }
    for (const AESlipJoint* e : events.slipEvents_)
        for (const SpringML* spring : e->springs_)
            add(spring);
    for (const LatticeFailureRecord& r : lattice.failures().failureLatencyList.records)
        add(r.spring);
    if (fluid)
        for (const FJoint* joint : fluid->joints())
            if (joint) add(joint->spring_);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

void LatticeSection::archive(Lattice& lattice, ModelData* model, Archive& ar, Global* global) {
    if (!global) throw Exception("The lattice section of the state file needs its model");
    const bool store = ar.isStore();
    const bool split = !store && splitRun();
    const Lattice::Wells& wells = lattice.wells();
    Lattice::Statistics& stats = lattice.statistics();
    Lattice::RunSettings& run = lattice.archivedRunSettings({});
    run.modelData = model;
    // A split run's save makes its collective calls of nodes, springs, the
    // source and the latency list first; rank 0 writes them below.
    std::unique_ptr<LatticeSplitSave> splitSave;
    // A save packs its records in the layout of the minor it writes (a
    // split save packs them here, before item 1).
    if (store) StateVersion::setInForce(StateVersion::writtenMinor());
    if (store && splitRun()) {
        const auto* domain = dynamic_cast<const morvelxd::MPIDomainSimple*>(defaultProcessDomain());
        if (!domain)
            throw Exception("Unable to save model state: a run split over processes needs rectangular process boxes");
        splitSave = std::make_unique<LatticeSplitSave>(std::as_const(lattice).stores(), savedSpringIds_,
                                                       springsNamedLater(lattice, global->fluidNetwork(), *domain),
                                                       lattice.runSettings(), lattice.failures(), *domain);
    }

    // 1: minor version; a save writes the facade's (and the layout it
    // gates), a restore reads the rest in the file's layout.
    StateVersion::setRestoredMinor(StateVersion::writtenMinor());
    int32_t minor = StateVersion::writtenMinor();
    if (store) StateVersion::setInForce(minor);
    ar.archiveInt32(minor);
    if (!store) {
        StateVersion::setRestoredMinor(minor);
        StateVersion::setInForce(minor);
        reportRestoredVersion(run.output, minor);
    }

    // 2-17: settings.
    ar.archiveDouble(run.timeStepEstimate);
    ar.archiveDouble(run.matrixTimeStep);
    ar.archiveDouble(stats.stepClocks[0]);
    const int32_t materialCount = restoredCount(ar, storedCount(run.materials.size(), "lattice material"),
                                                materialRecordBytes(minor), "lattice material");
    ar.archiveVector3(run.vectorA);
    ar.archiveVector3(run.vectorB);
    ar.archiveInt32(lattice.nodeBrick().header.numb);
    for (double& v : lattice.nodeBrick().header.boxMin)
        ar.archiveDouble(v);
    for (double& v : lattice.nodeBrick().header.boxMax)
        ar.archiveDouble(v);
    int32_t broken = splitSave ? splitSave->brokenCount() : stats.brokenSpringCount.load();
    ar.archiveInt32(broken);
    if (!store) stats.brokenSpringCount.store(broken);
    ar.archiveBool(run.spin);
    ar.archiveDouble(stats.stepClocks[1]);
    ar.archiveDouble(stats.stepClocks[2]);
    bool reserved = false;
    ar.archiveBool(reserved);
    ar.archiveInt32(stats.changeCounter);
    for (Lattice::LayerValues& v : stats.layerSums)
        ar.archiveDoubleVector(v.values);
    if (minor >= 28) ar.archiveDouble(stats.stepClocks[3]);
    if (minor >= 29) ar.archiveDouble(stats.stepClocks[4]);

    // 18: material terms; a restore grows the table as it reads, so a count
    // from a stream of unknown length allocates nothing ahead of its data.
    if (store) {
        for (LatticeMaterial& m : run.materials)
            archiveMaterialTerms(ar, m, minor);
    } else {
        run.materials.clear();
        for (int32_t i = 0; i < materialCount; ++i) {
            LatticeMaterial m;
            archiveMaterialTerms(ar, m, minor);
            run.materials.push_back(m);
        }
        run.materialCount = materialCount;
    }

    // 19-21: nodes, joint properties, springs. A split restore reads each
    // rank's share where the stream allows; a failure on one rank (its
    // records differ) fails them all.
    std::unique_ptr<LatticeSplitRestore> share;
    const auto* splitDomain = split ? dynamic_cast<const morvelxd::MPIDomainSimple*>(defaultProcessDomain()) : nullptr;
    const bool byShare = splitDomain && splitDomain->isInitialized() && !splitRestoreReadsWhole_;
    const char* failedElsewhere = "Unable to restore model state: reading the lattice failed on another process";
    int nodeCount = 0;
    if (byShare) {
        std::exception_ptr failure;
        try {
            share = LatticeSplitRestore::open(ar, *global, *splitDomain, minor);
            nodeCount = archiveNodes(lattice, ar, share.get());
            latticesection::archiveJointProps(lattice.jointProps(), ar);
        } catch (...) {
            failure = std::current_exception();
        }
        mpiAgree(failure, failedElsewhere);
    } else {
        nodeCount = splitSave ? splitSave->writeNodes(ar) : archiveNodes(lattice, ar);
        latticesection::archiveJointProps(lattice.jointProps(), ar);
    }
    progress(run.output, 20, QString());
    barrier();
    int springCount = 0;
    if (byShare) {
        std::exception_ptr failure;
        try {
            springCount = archiveSprings(lattice, nodeCount, ar, share.get());
        } catch (...) {
            failure = std::current_exception();
        }
        mpiAgree(failure, failedElsewhere);
    } else {
        springCount = splitSave ? splitSave->writeSprings(ar) : archiveSprings(lattice, nodeCount, ar);
    }
    if (split) {
        shrinkRestoredLattice(lattice.nodeArray(), lattice.springs(), *global, run.output, share.get());
        springCount = int(lattice.springs().size());
    }
    progress(run.output, 60, QString());
    barrier();

    // 22: velocity source; its nodes must be nodes of this lattice.
    bool hasSource = bool(run.sourceElement);
    ar.archiveBool(hasSource);
    if (hasSource) {
        if (store && !run.sourceElement) throw Exception("No 'source' element found while storing lattice");
        if (!run.sourceElement) run.sourceElement.reset(new SourceElement);
        if (splitSave)
            splitSave->writeSource(ar, *run.sourceElement.get());
        else
            run.sourceElement.get()->archive(ar, nodeCount);
        if (split) localiseSourceNodes(*run.sourceElement.get());
    }

    // 23: node cell-space geometry.
    archiveNodeCellGeometry(ar, lattice.nodeCells());
    if (!store) lattice.indexSpringsById(springCount);

    // 24, 25: boreholes, clusters.
    const uint32_t boreholeCount =
        restoredCount(ar, uint32_t(storedCount(wells.boreholes.size(), "borehole")), minBoreholeBytes, "borehole");
    if (store) {
        for (Borehole* borehole : wells.boreholes)
            borehole->archive(ar, std::as_const(lattice).springIndex(), savedSpringIds_);
    } else {
        for (uint32_t i = 0; i < boreholeCount; ++i)
            lattice.perforationClusters()
                .createBorehole(0.0, 0.0, 0.0)
                ->archive(ar, std::as_const(lattice).springIndex(), savedSpringIds_);
    }
    const uint32_t clusterCount =
        restoredCount(ar, uint32_t(storedCount(wells.clusters.size(), "cluster")), minClusterBytes, "cluster");
    if (store) {
        // Every process holds the whole model's perforation drops
        // (FluidJoint::addPressureDrops).
        for (Clust* cluster : wells.clusters)
            cluster->archive(ar, lattice);
    } else {
        for (uint32_t i = 0; i < clusterCount; ++i)
            lattice.perforationClusters()
                .addCluster(nullptr, DVect3(), 0.0, 0, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(), QString())
                ->archive(ar, lattice);
        for (const Clust* cluster : wells.clusters)
            Lattice::keepClusterIdsAbove(cluster->id_);
    }
    progress(run.output, 65, QString());
    barrier();

    // 26-28: microcrack-area histories; the legacy map (27) joins the first.
    archiveMicrocrackAreaHistory(lattice.wells(), lattice.runSettings(), ar, stats.clusterAreas[0].values);
    QMap<const Clust*, QVector<double>> legacy;
    archiveMicrocrackAreaHistory(lattice.wells(), lattice.runSettings(), ar, legacy);
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it)
        stats.clusterAreas[0].values.insert(it.key(), it.value());
    archiveMicrocrackAreaHistory(lattice.wells(), lattice.runSettings(), ar, stats.clusterAreas[1].values);
    progress(run.output, 68, QString());

    // 29: acoustic emission.
    lattice.acousticEmission().archive(ar, &lattice);

    if (!store) {
        // Cells of the smallest resolution r, but not finer than 0.15
        // resolutions when refined regions are much finer than the lattice.
        const double resolution = global->geometry().resolution;
        const double smallest = model ? ModelInSI::smallestResolution(*model) : 0.0;
        const double edge =
            (smallest > 0.0 && resolution / smallest > 20.0) ? 0.15 * resolution : std::min(resolution, 3.0 * smallest);
        NodeBucket* cells = new NodeBucket;
        lattice.nodeCellsSlot().reset(cells);
        if (edge > 0.0 && std::isfinite(edge)) {
            cells->setup(edge * edge * edge, global->geometry().modelMin, global->geometry().modelMax);
        } else if (!lattice.nodeArray().empty()) {
            throw Exception("Unable to restore model state: no node cell space can be sized from the resolution %1 "
                            "and the smallest resolution %2",
                            resolution, smallest);
        }
        for (size_t i = 0; i < lattice.nodeArray().size(); ++i)
            cells->addNode(int(i), lattice.nodeArray()[i]->pos());
        if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
        SpringBucket& springCells = *lattice.springCells();
        springCells.clear();
        if (cells->hasCells())
            springCells.fill(lattice.springs(), *cells, lattice.nodeArray(),
                             resolution * global->springModel().springSearchFactor, true, lattice.runControl());
        if (model) linkClusterRecords(wells.clusters, *model);
    }
    progress(run.output, 70, QString());
    barrier();

    // 30: stage table and simplified-regime parameters.
    global->simplifiedLogic().archive(ar, *global, model);
    progress(run.output, 71, QString());
    barrier();

    // 31, 32.
    if (splitSave)
        splitSave->writeFailureLatency(ar);
    else
        archiveFailureLatency(lattice.failures(), std::as_const(lattice).springIndex(), ar);
    archiveSpringModels(lattice.runSettings().modelData, ar);

    // 33, from minor 37: the sums a continued run goes on from (the volume
    // around slipped joints, the last matrix sub-step's boundary fluxes).
    if (minor >= 37) {
        ar.archiveDouble(stats.stimulatedVolume);
        ar.archiveDouble(stats.matrixBoundaryFlows[0]);
        ar.archiveDouble(stats.matrixBoundaryFlows[1]);
    }

    if (!store) stats.nextSpringId = springCount;
    if (split) keepRunSumsOnRankZero(stats);
}

} // namespace morvellattice
