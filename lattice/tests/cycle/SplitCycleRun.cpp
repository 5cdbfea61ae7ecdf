// One run of the rock cube's saved state over process boxes, started by
// mpirun from the split-cycle tests:
//   lattice_split_cycle_run STATE NX NY NZ STEPS OUT
//                           [fluid|initial|heat|sink|matrix|implicit|implicit-cg|joints|platen|calibration|
//                            calibration-built|sink-mean|point-sink|mechanics][+d]
// restores STATE (the model of SplitCycleModel.h with that physics, saved
// by one process) on the
// NX x NY x NZ split (1 1 1: one process, no process boxes, as the console
// engine runs it), cycles it mechanically for STEPS time steps and has
// rank 0 write OUT: the step count, then per node, by global id, the bits
// of its position, displacement and velocity, then the broken springs by
// the global ids of their end nodes, and which of them cross a cut. Exit code 0 on success, 1 on any
// failure (all ranks). With fluid the run has fluid flow on and OUT also
// holds the pressure, aperture and temperature of every fluid joint, by
// position id; with heat the thermal step runs too, from rock and joints
// cooled to 20 C where x < -0.6 m, with a conduction step of one time step;
// with matrix flow the pore pressure is raised to 1 MPa where x < -0.6 m;
// initial opens the joints and pipes to 0.1 mm, holds the joints at
// x < -0.8 m at 1 MPa and those at -0.7 < x < -0.55 m at 0 Pa and
// initialises the flow to an imbalance of 0.005 before the steps (the
// boxes beyond x = -0.5 m hold no fixed joint);
// implicit runs the implicit fluid solver (implicit-cg with few iterations
// and a tight criterion, so that conjugate gradients take over from the
// sweeps). With heat or matrix flow OUT holds every spring's matrix
// pressure and temperature. platen presses a calibration platen, the
// nodes at the top of the cube, down at 1 m/s onto its bottom layer, held
// in z, and OUT holds the calibration force history's samples, one a step;
// sink opens a sink of 0 Pa through the joint around x = -0.5 m, which the
// joints, opened and at 1 MPa, drain into, and OUT holds the sink energy
// and power histories' samples, one a step. calibration restores a state
// saved in calibration mode (the compression test of describeCalibration)
// and OUT holds the calibration force history's samples, one a step;
// calibration-built (one process) builds that model in place of the
// restore, the uninterrupted run. sink-mean watches the sink mode's sink
// for a 1 MPa threshold instead of cycling, and OUT holds every rank's mean
// sink pressure, whether the sink opened and how many times the rank
// reported the sink missing; point-sink places point sinks
// about the cut instead, and OUT holds the sink joints every rank marks.
// joints cuts the saved
// mechanical cube with a
// rectangle and a repeated disk joint instead of cycling, and OUT holds
// their stiffness scales and the springs each cut. A mode ending in +d
// runs with the compensated node sums of accumulation mode 1 (the state
// saved so too).

#include "../history/MessagesSupport.h"
#include "FacadeScope.h"
#include "SplitCycleModel.h"
#include "SplitCycleRecords.h"
#include "SplitCycleState.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/CalibrationState.h"
#include "core/JointProp.h"
#include "core/LatticeStepViews.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/MPIDomainSimple.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "generation/JointSets.h"
#include "history/HistContainer.h"
#include "history/ModelHistories.h"
#include "history/SinkHistories.h"
#include "mechanics/LawOfMotion.h"
#include "model/Distribution.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <QFileInfo>

#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <vector>

using namespace morvellattice;

namespace {

// Every rank's values, rank by rank, on rank 0.
std::vector<int64_t> gatheredOnRankZero(const std::vector<int64_t>& mine) {
    int size = 1, rank = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    const int count = int(mine.size());
    std::vector<int> counts(static_cast<size_t>(size)), offsets(static_cast<size_t>(size));
    if (MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD) != MPI_SUCCESS)
        throw std::runtime_error("count gather failed");
    int total = 0;
    for (int r = 0; r < size; ++r) {
        offsets[size_t(r)] = total;
        total += counts[size_t(r)];
    }
    std::vector<int64_t> all(static_cast<size_t>(rank == 0 ? total : 0));
    if (MPI_Gatherv(mine.data(), count, MPI_INT64_T, all.data(), counts.data(), offsets.data(), MPI_INT64_T, 0,
                    MPI_COMM_WORLD) != MPI_SUCCESS)
        throw std::runtime_error("record gather failed");
    return all;
}

using splitcycle::Physics;

Physics physicsOf(const std::string& mode) {
    if (mode.empty() || mode == "joints" || mode == "platen" || mode == "mechanics" || mode == "calibration" ||
        mode == "calibration-built")
        return Physics::Mechanics;
    if (mode == "fluid" || mode == "initial" || mode == "sink-mean" || mode == "point-sink") return Physics::Fluid;
    if (mode == "heat" || mode == "sink") return Physics::Heat;
    if (mode == "matrix") return Physics::Matrix;
    if (mode == "implicit" || mode == "implicit-cg") return Physics::Implicit;
    throw std::runtime_error(
        "usage: STATE NX NY NZ STEPS OUT [fluid|initial|heat|sink|matrix|implicit|implicit-cg|joints|platen|"
        "calibration|calibration-built|sink-mean|point-sink|mechanics][+d]");
}

// A spring by its end nodes' global ids, counted once over the processes:
// where it is held as its own and its first end node is owned (or both
// ends lie in this box).
bool countedHere(const morvelxd::MPIDomainSimple* domain, const SpringML& s) {
    if (!domain) return true;
    if (s.id_ >= domain->localSpringCount()) return false;
    const int where = domain->classifySpring(s, nullptr, nullptr);
    return where == 1 || (where == 2 && s.end1() < domain->ownNodeCount());
}

// A rectangle joint across the cut at x = -0.5 m, a finite disk joint
// repeated at random centres until a third of its candidates is cut, and a
// tilted triangle (facet joint) across the cuts at x = -0.5 m and y = 0.
void cutJoints(Lattice& lattice, std::vector<JointProp>& joints) {
    joints.resize(3);
    JointSetStat set;
    std::vector<JointSetStat> generated;
    std::vector<JointCandidate> candidates;
    joints[0].normal_ = DVect3(0.0, 0.0, 1.0);
    lattice.applyRectangleJoint(&lattice.springs(), nullptr, lattice.nodeArray(), DVect3(-0.5, 0.0, -0.3),
                                joints[0].normal_, 0.8, 0.6, &joints[0], generated, set, 0.0, 0.0);
    const DVect3 normal = DVect3(0.3, 0.2, 1.0).unit();
    joints[1].normal_ = normal;
    lattice.applyDiskJoint(&lattice.springs(), nullptr, lattice.nodeArray(), candidates, DVect3(-0.5, 0.0, -0.7),
                           normal, Distribution(0.15, 0.0, "Gauss"), 0.3, &joints[1], generated, set, 0.0, 0.0);
    SpringBucket* cells = lattice.springCells();
    if (!cells) throw std::runtime_error("the restored lattice has no spring cells");
    const DVect3 v1(-0.85, -0.35, -0.45), v2(-0.15, -0.35, -0.5), v3(-0.5, 0.4, -0.55);
    joints[2].normal_ = (v2 - v1).cross(v3 - v1).unit();
    lattice.applyFacetJoint(*cells, lattice.nodeArray(), v1, v2, v3, v2 - v1, v3 - v1, &joints[2], 1e-4, 2e9, 1e9,
                            false, false, false);
}

// The model's histories (the model time, restored) sample the kinds given
// too, active, at every step.
void sampleEveryStep(Global& global, std::initializer_list<Hist_base*> kinds) {
    HistContainer& histories = *global.histories();
    const int32_t columns = histories.numPerRecord();
    for (Hist_base* h : kinds) {
        h->setActive(true);
        histories.addHistory(h);
    }
    if (columns < 1 || histories.numPerRecord() != columns + int32_t(kinds.size()) || histories.numRecords() != 0)
        throw std::runtime_error("the cube's histories take no further kind");
    global.runControl().setHistSamplingInterval(1);
}

// Every column but the time of every record folded into one number (FNV-1a
// over their bits); 0 unless the run sampled each of its steps and some
// sample is not 0.
int64_t foldedSamples(HistContainer& histories, int steps) {
    const int32_t columns = histories.numPerRecord();
    std::vector<double> record(static_cast<size_t>(columns));
    uint64_t folded = 1469598103934665603ull;
    bool any = false;
    for (int32_t i = 0; i < histories.numRecords(); ++i) {
        histories.getRecord(i, record.data(), uint32_t(columns));
        for (size_t c = 1; c < record.size(); ++c) {
            folded = (folded ^ uint64_t(splitcycle::bitsOf(record[c]))) * 1099511628211ull;
            any = any || record[c] != 0.0;
        }
    }
    return histories.numRecords() == steps && any ? int64_t(folded) : 0;
}

// The joints and pipes opened at 1 MPa, and a cylinder sink of 0.3 m by
// 0.15 m about x = -0.5 m, y = 0.1 m through the joint, held at pressure MPa.
FluidJoint& placeSink(Global& global, ModelData& model, double pressure) {
    FluidJoint& network = *global.fluidNetwork();
    for (FJoint* j : network.joints()) {
        j->aperture_ = 1e-4;
        j->pressure_ = 1e6;
    }
    for (Pipe* p : network.pipes())
        p->aperture_ = 1e-4;
    FluidSettings& sink = model.fluid;
    sink.sinkLength = 0.3;
    sink.sinkRadius = 0.15;
    sink.sinkDip = 90.0;
    sink.sinkCoordinate = DVect3(-0.5, 0.1, -0.25);
    sink.sinkConstantPressureActive = true;
    sink.sinkConstantPressure = pressure;
    return network;
}

// The sink of the sink mode, watched with "sink set fixed boundary" at a
// threshold of 1 MPa, over the joints opened at 1 MPa: this process's mean
// sink pressure after one fluid step's watch, whether the next watch opened
// the sink, and how many times identifying it reported it missing.
std::vector<int64_t> sinkMean(Global& global, ModelData& model) {
    FluidJoint& network = placeSink(global, model, 1.0);
    model.fluid.sinkFixedBoundary = true;
    histtest::Messages out;
    morvel::IKernelOutput* const before = global.output();
    global.setOutput(&out);
    network.identifySinkJoints();
    global.setOutput(before);
    network.sinkPostStep();
    const double mean = network.sink_.pressureSum / network.sink_.jointCount;
    network.sinkPostStep();
    const int64_t missing = out.lines.filter(QStringLiteral("Unable to mark Sink")).size();
    return {splitcycle::bitsOf(mean), network.sink_.active ? 1 : 0, missing};
}

// Point sinks (radius 0) at places about the cut at x = -0.5 m, one after
// the other: (place, position id) of every sink joint this process marks.
std::vector<int64_t> pointSinks(Global& global, ModelData& model, LatticeInterface& facade) {
    FluidJoint& network = *global.fluidNetwork();
    FluidSettings& sink = model.fluid;
    sink.sinkLength = 0.3;
    sink.sinkRadius = 0.0;
    const double step = global.fluid().fluidResolution / 2.0;
    std::vector<int64_t> marked;
    for (int k = -8; k <= 8; ++k) {
        for (FJoint* j : network.joints())
            j->stateFlags_ &= ~(SinkRecord::sinkJointBit | SinkRecord::sinkNeighbourBit);
        network.sink_.joints.clear();
        sink.sinkCoordinate = DVect3(-0.5 + k * step, 0.1 + 0.3 * k * step, -0.4);
        network.identifySinkJoints();
        for (const FJoint* j : network.sink_.joints)
            if (j->stateFlags_ & SinkRecord::sinkJointBit) {
                marked.push_back(k);
                marked.push_back(facade.generateGlobalIDBasedOnPos(&model, j->getLocation()));
            }
    }
    return marked;
}

int run(int argc, char** argv) {
    if (argc != 7 && argc != 8) physicsOf("?");
    std::string mode = argc == 8 ? argv[7] : "";
    int accumulation = 2;
    if (mode.size() >= 2 && mode.compare(mode.size() - 2, 2, "+d") == 0) {
        accumulation = 1;
        mode.resize(mode.size() - 2);
    }
    const Physics physics = physicsOf(mode);
    const int steps = std::atoi(argv[5]);
    const bool fluid = physics != Physics::Mechanics;
    facadetest::FacadeScope scope;
    ModelData model;
    splitcycle::describeCube(model, physics, accumulation);
    if (mode == "calibration" || mode == "calibration-built") splitcycle::describeCalibration(model);
    if (mode == "calibration-built") {
        if (std::atoi(argv[2]) * std::atoi(argv[3]) * std::atoi(argv[4]) != 1)
            throw std::runtime_error("calibration-built runs on one process");
        splitcycle::buildCube(scope.facade, model, QFileInfo(QString::fromLocal8Bit(argv[1])).path(), true);
    } else {
        splitcycle::restoreOnBoxes(scope.facade, model, argv[1], std::atoi(argv[2]), std::atoi(argv[3]),
                                   std::atoi(argv[4]));
    }
    Global& global = *Global::instance();
    SimulationOptions options;
    options.mechanical = true;
    options.fluid = fluid;
    // The fluid step at most the mechanical one, so that the run takes
    // about STEPS steps with fluid too.
    if (fluid) global.fluid().simplifiedMaxTimeStep = global.clock().computedTimeStep;
    if (physics == Physics::Heat) {
        options.thermal = true;
        Lattice& lattice = *global.L();
        const NodeArray& nodes = lattice.nodeArray();
        for (SpringML* s : lattice.springs())
            if (nodes[size_t(s->end1())]->pos().x() + nodes[size_t(s->end2())]->pos().x() < -1.2)
                s->setTemperature(20.0);
        for (FJoint* j : global.fluidNetwork()->joints())
            if (j->getLocation().x() < -0.6) j->setTemperature(20.0);
        lattice.statistics().stepClocks[1] = global.clock().computedTimeStep;
    }
    if (physics == Physics::Matrix) {
        Lattice& lattice = *global.L();
        const NodeArray& nodes = lattice.nodeArray();
        for (SpringML* s : lattice.springs())
            if (nodes[size_t(s->end1())]->pos().x() + nodes[size_t(s->end2())]->pos().x() < -1.2)
                s->setRelativeMatrixPressure(1e6);
    }
    double convergence = 1.0;
    if (mode == "initial") {
        for (FJoint* j : global.fluidNetwork()->joints()) {
            const double x = j->getLocation().x();
            j->aperture_ = 1e-4;
            if (x < -0.8 || (x > -0.7 && x < -0.55)) {
                j->pressureFree_ = false;
                j->pressure_ = x < -0.8 ? 1e6 : 0.0;
            }
        }
        for (Pipe* p : global.fluidNetwork()->pipes())
            p->aperture_ = 1e-4;
        convergence = 0.005;
    }
    if (mode == "platen") {
        // the top and bottom of the whole cube: the highest and lowest node
        // of any process; the bottom layer is held in z too
        double extremes[2] = {-1e300, -1e300}; // top, -bottom
        for (const Node* n : global.L()->nodeArray()) {
            extremes[0] = std::max(extremes[0], n->pos().z());
            extremes[1] = std::max(extremes[1], -n->pos().z());
        }
        MPI_Allreduce(MPI_IN_PLACE, extremes, 2, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
        const double top = extremes[0], bottom = -extremes[1];
        for (Node* n : global.L()->nodeArray())
            if (n->pos().z() < bottom + global.geometry().resolution) n->state() |= Node::bit(18);
        sampleEveryStep(global, {new latCalibrationForceHist(&global)});
        global.L()->motion().calibrationState().selectPlatenNodes(
            global, global.L()->nodeArray(), 2, DVect3(0.0, 0.0, top), DVect3(0.0, 0.0, 1.0), -1.0, 0.0, nullptr);
    }
    if (mode == "sink") {
        // a sink of 0 Pa around x = -0.5 m, y = 0.1 m through the joint,
        // which the open network at 1 MPa drains into
        FluidJoint& network = placeSink(global, model, 0.0);
        network.identifySinkJoints();
        if (!network.activateSink().isEmpty()) throw std::runtime_error("the sink does not open");
        global.histories()->setSinkValuesNeeded(true);
        sampleEveryStep(global, {new SinkTotalEnergyHist(&global), new SinkProducedPowerHist(&global)});
    }
    if (mode == "calibration" || mode == "calibration-built")
        sampleEveryStep(global, {new latCalibrationForceHist(&global)});
    if (mode == "implicit-cg") {
        global.fluid().maxIterations = 4;
        global.fluid().minIterations = 1;
        global.fluid().convergenceCriterion = 1e-200;
    }

    const auto* domain = static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
    std::vector<JointProp> cut;
    std::vector<int64_t> sinkValues, sinkJoints;
    if (mode == "joints") {
        cutJoints(*global.L(), cut);
    } else if (mode == "sink-mean") {
        sinkValues = sinkMean(global, model);
    } else if (mode == "point-sink") {
        sinkJoints = pointSinks(global, model, scope.facade);
    } else {
        options.duration = (double(steps) - 0.5) * global.clock().computedTimeStep;
        if (const char* failure = scope.facade.cycle(convergence, physics == Physics::Matrix, options))
            throw std::runtime_error(failure);
    }

    const bool sampled = mode == "platen" || mode == "sink" || mode == "calibration" || mode == "calibration-built";
    const int64_t samples = sampled ? foldedSamples(*global.histories(), steps) : 0;
    auto nodeId = [domain](int64_t n) { return domain ? domain->nodeGlobalId(n) : n; };
    const Lattice& lattice = *global.L();
    const NodeArray& nodes = lattice.nodeArray();
    std::vector<int64_t> owned;
    for (size_t n = 0; n < nodes.size(); ++n) {
        if (domain && domain->isIn(nodes[n], nullptr, nullptr) != 1) continue;
        owned.push_back(nodeId(int64_t(n)));
        for (const DVect3& v : {nodes[n]->pos(), nodes[n]->disp(), nodes[n]->vel()})
            for (int k = 0; k < 3; ++k)
                owned.push_back(splitcycle::bitsOf(v[k]));
    }
    // A broken spring counts once: by the rank that holds it as its own
    // (inner or boundary, boundary ones on both ranks, deduplicated below).
    std::vector<int64_t> broken, crossing;
    for (const SpringML* s : lattice.failures().brokenSprings) {
        if (domain && s->id_ >= domain->localSpringCount()) continue;
        broken.push_back(splitcycle::springKey(nodeId(s->end1()), nodeId(s->end2())));
        if (domain && domain->classifySpring(*s, nullptr, nullptr) == 2) crossing.push_back(broken.back());
    }
    std::vector<int64_t> joints;
    if (const FluidJoint* network = global.fluidNetwork(); network && fluid) {
        for (const FJoint* j : network->joints()) {
            if (domain && domain->isIn(j, nullptr, nullptr) != 1) continue;
            joints.push_back(scope.facade.generateGlobalIDBasedOnPos(&model, j->getLocation()));
            joints.push_back(splitcycle::bitsOf(j->pressure_));
            joints.push_back(splitcycle::bitsOf(j->aperture_));
            joints.push_back(splitcycle::bitsOf(j->temperature_));
        }
    }
    std::vector<int64_t> springs, cuts;
    for (const SpringML* s : lattice.springs()) {
        if (!countedHere(domain, *s)) continue;
        const int64_t key = splitcycle::springKey(nodeId(s->end1()), nodeId(s->end2()));
        if (physics == Physics::Heat || physics == Physics::Matrix) {
            springs.push_back(key);
            springs.push_back(splitcycle::bitsOf(s->relativeMatrixPressureValue()));
            springs.push_back(splitcycle::bitsOf(s->temperatureValue()));
        }
        for (size_t j = 0; j < cut.size(); ++j)
            if (s->getJointProp() == &cut[j]) {
                cuts.push_back(int64_t(j));
                cuts.push_back(key);
            }
    }
    const std::vector<int64_t> allSprings = gatheredOnRankZero(springs);
    const std::vector<int64_t> allCuts = gatheredOnRankZero(cuts);
    const std::vector<int64_t> allOwned = gatheredOnRankZero(owned);
    const std::vector<int64_t> allJoints = gatheredOnRankZero(joints);
    const std::vector<int64_t> allBroken = gatheredOnRankZero(broken);
    const std::vector<int64_t> allSinkValues = gatheredOnRankZero(sinkValues);
    const std::vector<int64_t> allSinkJoints = gatheredOnRankZero(sinkJoints);
    const std::vector<int64_t> allCrossing = gatheredOnRankZero(crossing);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0) {
        splitcycle::Outcome outcome;
        outcome.steps = int64_t(global.clock().stepCount);
        outcome.nodes = splitcycle::nodesById(allOwned);
        outcome.broken.insert(allBroken.begin(), allBroken.end());
        outcome.crossing.insert(allCrossing.begin(), allCrossing.end());
        outcome.joints = splitcycle::jointsById(allJoints);
        outcome.springs = splitcycle::springsByKey(allSprings);
        if (physics == Physics::Implicit) outcome.iterations = global.fluid().implicitIterations;
        outcome.samples = samples;
        for (size_t j = 0; j < cut.size(); ++j)
            outcome.scales[int64_t(j)] = splitcycle::bitsOf(cut[j].areaFactor_);
        for (size_t i = 0; i + 1 < allCuts.size(); i += 2)
            outcome.cuts.emplace(allCuts[i], allCuts[i + 1]);
        for (size_t i = 0; i < allSinkValues.size(); ++i)
            outcome.scales[int64_t(i)] = allSinkValues[i];
        for (size_t i = 0; i + 1 < allSinkJoints.size(); i += 2)
            outcome.cuts.emplace(allSinkJoints[i], allSinkJoints[i + 1]);
        splitcycle::write(outcome, argv[6]);
    }
    scope.facade.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return splitcycle::mainUnderMpi(argc, argv, "lattice_split_cycle_run", run); }
