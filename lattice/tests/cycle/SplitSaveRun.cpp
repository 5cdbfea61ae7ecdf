// One save of the rock cube's state from a run over process boxes, started
// by mpirun from the split-save tests:
//   lattice_split_save_run STATE NX NY NZ STEPS OUT [fluid] [wells] [collide] [marks] [events]
// restores STATE (SplitCycleModel.h, saved by one process) on the
// NX x NY x NZ split (1 1 1: one process, no process boxes), cycles it for
// STEPS time steps and saves it to OUT: rank 0 writes, every rank takes
// part; OUT is replaced only when the save succeeded on every rank. With
// wells every rank adds, before the save, a cluster of the springs around
// (-0.5, 0, -0.4) and the joints of the fluid network on them, and a
// borehole with a liner of the springs around the vertical line x = -0.5,
// y = 0 and a second one that Borehole::markLinerSprings builds around the
// vertical line x = -0.3, y = -0.2, and a velocity source of the nodes above z = -0.2 (wellsAround); the clusters'
// fluid-joint lists, which the state file holds in its borehole-flow section, are saved after the state to OUT.joints
// (three lists a cluster), and two fluid joint groups (groupsAround): one across the cuts, each process's piece of the
// joints it holds, and one inside a box. With
// marks each rank marks the springs it counts (its own, whose midpoint its
// box holds, as the stimulated-area sums do) as counted, and adds the
// count over every rank to the first layer's sum and the stimulated volume,
// as the sums hold the whole model on every rank: what one process counts
// of all of them (the test's cluster, which no well of the model holds,
// keeps no microcrack area). With
// collide the last rank gives two of its springs one global id before the
// save, which must then fail on every rank: each rank appends its message
// to OUT.refused ("rank R: TEXT"). Exit code 0 when the run went as
// asked, 1 otherwise (all ranks). With events (one process) the run records
// tension events while it cycles, and a slip event opens on every 97th
// unbroken spring before the save (slipEvery).

#include "FacadeScope.h"
#include "SplitCycleModel.h"
#include "SplitCycleState.h"
#include "SplitRunOutput.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/MPIDomainSimple.h"
#include "events/AEContainer.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidJoint.h"
#include "mechanics/StimulatedArea.h"
#include "model/ModelData.h"
#include "model/WellRecords.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include <mpi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace morvellattice;

namespace {

// The last rank's first two own springs under the first one's global id.
void collide(morvelxd::MPIDomainSimple& domain, const Lattice& lattice) {
    int size = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    if (domain.getRank() != size - 1) return;
    const SpringML* first = nullptr;
    for (const SpringML* s : lattice.springs()) {
        if (domain.isIn(s, nullptr, nullptr) != 1) continue;
        if (!first) {
            first = s;
            continue;
        }
        domain.addSpringId(s->id_, domain.springGlobalId(first->id_));
        return;
    }
    throw std::runtime_error("the last rank owns fewer than two springs");
}

// A slip event of 1 mm over 0.01 m2 of 10 GPa rock on every 97th unbroken
// spring of one process's lattice, at the model's time.
void slipEvery(Lattice& lattice, double time) {
    AEContainer& events = lattice.acousticEmission();
    events.prepareWorkerLists(1);
    const SpringList& springs = lattice.springs();
    for (size_t i = 0; i < springs.size(); i += 97)
        if (springs[i] && springs[i]->brokenState() == 0)
            events.createSlipEvent(0, *springs[i], time, 0.01, 1e10, 1e-3);
    events.mergeWorkerEvents();
}

// The same cluster and liner on every rank, of the springs it holds.
void marksOnCountedSprings(Lattice& lattice, const morvelxd::IMPIDomain* domain) {
    const NodeArray& nodes = lattice.nodeArray();
    const bool split = domain && domain->isInitialized();
    Lattice::Statistics& stats = lattice.statistics();
    for (Lattice::LayerValues& sum : stats.layerSums)
        if (sum.values.isEmpty()) sum.values.resize(1);
    double counted = 0.0;
    for (SpringML* s : lattice.springs()) {
        const DVect3 m = (nodes[size_t(s->end1())]->pos() + nodes[size_t(s->end2())]->pos()) * 0.5;
        const double point[3] = {m.x(), m.y(), m.z()};
        if (split && (s->id_ >= domain->localIdBound() || domain->processOfPoint(point) != domain->getRank())) continue;
        s->addFlags(StimulatedArea::brokenActive | StimulatedArea::brokenCounted);
        counted += 1.0;
    }
    if (split) mpiSumInPlace(&counted, 1);
    stats.layerSums[0].values[0] += counted;
    stats.stimulatedVolume += counted;
}

void wellsAround(Lattice& lattice, const Global& global, const ModelData& model) {
    const NodeArray& nodes = lattice.nodeArray();
    const DVect3 centre(-0.5, 0.0, -0.4);
    Clust* cluster = lattice.perforationClusters().addCluster(nullptr, centre, 0.25, 1, false, 0, 0.0, 0.0, 0.0, 0, 0,
                                                              DVect3(), DVect3(), QStringLiteral("Stage 1"));
    Borehole* borehole = lattice.perforationClusters().createBorehole(0.1, 0.0, 0.0);
    Borehole::LinerRecord liner;
    auto inSphere = [&](const DVect3& p) { return (p - centre).mag() < 0.25; };
    auto inCylinder = [](const DVect3& p) { return (p.x() + 0.5) * (p.x() + 0.5) + p.y() * p.y() < 0.15 * 0.15; };
    for (SpringML* s : lattice.springs()) {
        const DVect3 a = nodes[size_t(s->end1())]->pos(), b = nodes[size_t(s->end2())]->pos();
        if (inSphere(a) || inSphere(b)) {
            const bool crossing = inSphere(a) != inSphere(b);
            cluster->claim(*s, crossing);
            if (auto* joint = static_cast<FJoint*>(s->fluidElement())) {
                if (crossing) {
                    cluster->addFJointInOut(*joint);
                } else {
                    cluster->addFJointIn(*joint);
                    cluster->fluidJointSet_.insert(joint);
                }
            }
        }
        if (inCylinder(a) && inCylinder(b)) liner.innerSprings.append(s);
        if (inCylinder(a) != inCylinder(b)) liner.intersectingSprings.append(s);
    }
    borehole->linerRecords_.append(liner);
    // A second liner as a run builds one, from the spring cells around a
    // vertical segment through the cube.
    Segment segment;
    segment.start = DVect3(-0.3, -0.2, -2.0);
    segment.end = DVect3(-0.3, -0.2, 2.0);
    segment.linerThickness = 0.06;
    segment.linerCementThickness = 0.04;
    borehole->markLinerSprings(lattice.springCells(), lattice.nodeArray(), global, segment, 0.2, model, false, 1);
    auto* source = new SourceElement;
    source->axis = 2;
    source->amplitude = 1e-3;
    source->period = 1e-3;
    for (size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n]->pos().z() > -0.2) source->nodes.push_back(int32_t(n));
    lattice.setSourceElement(source);
}

// Groups of the joints this process computes (not ghosts) around two
// centres, in list order, as the flow pass would merge them.
void groupsAround(FluidJoint& network) {
    struct Around {
        DVect3 centre;
        double radius;
        double values[3];
    };
    const Around groups[] = {{DVect3(-0.5, 0.0, -0.4), 0.25, {2e6, 0.25, 0.01}},
                             {DVect3(-0.8, -0.3, -0.7), 0.15, {3e6, 0.5, 0.02}}};
    for (const Around& a : groups) {
        FJgroup* group = nullptr;
        for (FJoint* j : network.joints()) {
            if (network.joints().isGhost(j) || j->group_ || (j->getLocation() - a.centre).mag() >= a.radius) continue;
            if (!group) {
                group = network.createGroup();
                std::copy(a.values, a.values + 3, group->groupValues_);
            }
            group->addMember(*j);
        }
    }
}

int run(int argc, char** argv) {
    bool fluid = false, wells = false, collision = false, marks = false, events = false;
    for (int i = 7; i < argc; ++i) {
        if (std::strcmp(argv[i], "fluid") == 0)
            fluid = true;
        else if (std::strcmp(argv[i], "wells") == 0)
            wells = true;
        else if (std::strcmp(argv[i], "collide") == 0)
            collision = true;
        else if (std::strcmp(argv[i], "marks") == 0)
            marks = true;
        else if (std::strcmp(argv[i], "events") == 0)
            events = true;
        else
            throw std::runtime_error("usage: STATE NX NY NZ STEPS OUT [fluid] [wells] [collide] [marks] [events]");
    }
    if (argc < 7)
        throw std::runtime_error("usage: STATE NX NY NZ STEPS OUT [fluid] [wells] [collide] [marks] [events]");
    const int steps = std::atoi(argv[5]);
    const QString out = QString::fromLocal8Bit(argv[6]);
    facadetest::FacadeScope scope;
    ModelData model;
    splitcycle::describeCube(model, fluid ? splitcycle::Physics::Fluid : splitcycle::Physics::Mechanics);
    splitcycle::restoreOnBoxes(scope.facade, model, argv[1], std::atoi(argv[2]), std::atoi(argv[3]),
                               std::atoi(argv[4]));
    Global& global = *Global::instance();
    SimulationOptions options;
    options.mechanical = true;
    options.fluid = fluid;
    if (events) {
        global.L()->acousticEmission().mode_ = 2;
        global.setMicroseismicityActive(true);
    }
    if (fluid) global.fluid().simplifiedMaxTimeStep = global.clock().computedTimeStep;
    options.duration = (double(steps) - 0.5) * global.clock().computedTimeStep;
    if (steps > 0)
        if (const char* failure = scope.facade.cycle(1.0, false, options)) throw std::runtime_error(failure);

    auto* domain = static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
    if (wells) wellsAround(*global.L(), global, model);
    if (wells && global.fluidNetwork()) groupsAround(*global.fluidNetwork());
    if (events) {
        if (domain) throw std::runtime_error("events are recorded on one process");
        slipEvery(*global.L(), global.clock().time);
    }
    if (marks) marksOnCountedSprings(*global.L(), scope.facade.MPIDomain());
    if (collision) {
        if (!domain) throw std::runtime_error("a collision needs process boxes");
        collide(*domain, *global.L());
    }
    const int rank = domain ? domain->getRank() : 0;
    // Rank 0 writes into a temporary that replaces OUT once every rank saved.
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    const std::string refusal = splitcycle::saveInto(scope.facade, model, rank == 0, bytes);
    const bool saved = mpiAllTrue(refusal.empty());
    std::stringstream joints(std::ios::in | std::ios::out | std::ios::binary);
    if (saved && wells) {
        Archive ar(&joints, true, rank == 0, false);
        for (Clust* cluster : global.L()->wells().clusters)
            cluster->archiveFluidJoints(ar, global.fluidNetwork());
    }
    if (saved && rank == 0) {
        splitcycle::writeWhole(out, bytes.str());
        if (wells) splitcycle::writeWhole(out + ".joints", joints.str());
    }
    if (!collision && !refusal.empty()) std::fprintf(stderr, "rank %d: %s\n", rank, refusal.c_str());
    if (collision) splitcycle::appendRankAnswers(out.toStdString() + ".refused", rank, refusal);
    scope.facade.reset();
    return (collision ? !saved : saved) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) { return splitcycle::mainUnderMpi(argc, argv, "lattice_split_save_run", run); }
