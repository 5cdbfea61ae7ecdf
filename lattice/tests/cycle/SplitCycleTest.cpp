// A mechanical run of a model split over processes moves the nodes and
// breaks the springs as the one-process run of the same saved state does:
// the rock cube, built from an irregular brick and saved by one process
// with integer node sums, is cycled under mpirun on one process and on
// 2x1x1 and 2x2x1 boxes (lattice_split_cycle_run), long enough for springs
// at and near the cuts to break; positions, displacements, velocities and
// broken springs agree bit for bit by global node id.
// With fluid flow on (water in a joint across the cuts) the fluid joints
// end with the one-process pressures and apertures as well, with heat
// carried by the flow and exchanged with the rock, with matrix flow and
// with the implicit solver (sweeps and conjugate gradients); joints cut
// into the split lattice get the one-process stiffness scales and springs.
// A calibration state continued presses its platen as the uninterrupted
// run does, and the sink is watched and placed as on one process.

#include "../../../common/tests/RunProgram.h"
#include "FacadeScope.h"
#include "SplitCycleModel.h"
#include "SplitCycleRecords.h"
#include "SplitCycleState.h"
#include "SplitRunFixture.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <set>
#include <tuple>
#include <utility>

using namespace morvellattice;

namespace {

const QString runner = QStringLiteral(DRAVO_SPLIT_CYCLE_RUN);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);

class SplitCycle : public splitcycle::SplitRunFixture {
protected:
    // The one-process model, saved; mode: the runner's argument.
    // A mode ending in +d: compensated node sums (accumulation mode 1).
    void saveCube(splitcycle::Physics physics, const QString& mode = {}) {
        physics_ = physics;
        mode_ = mode;
        const bool calibration = mode.startsWith(QLatin1String("calibration"));
        splitcycle::saveCube(dir.path(), statePath, physics, mode.endsWith(QLatin1String("+d")) ? 1 : 2,
                             calibration ? &splitcycle::describeCalibration : nullptr, calibration);
    }

    // The saved state cycled for `steps` on nx x ny x nz boxes.
    splitcycle::Outcome cycled(int nx, int ny, int nz, int steps) {
        const QString out = dir.filePath(QStringLiteral("run-%1%2%3-%4.txt").arg(nx).arg(ny).arg(nz).arg(steps));
        QStringList extra;
        if (!mode_.isEmpty()) extra << mode_;
        const programtest::ProgramResult r = runSplit(mpirun, runner, nx, ny, nz, steps, out, extra);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (r.exitCode != 0) return {};
        return splitcycle::read(out.toStdString());
    }

    splitcycle::Physics physics_ = splitcycle::Physics::Mechanics;
    QString mode_;
};

// How many nodes of `split` differ from `one` in any bit.
size_t differingNodes(const splitcycle::Outcome& one, const splitcycle::Outcome& split) {
    size_t differing = 0;
    for (const auto& [id, v] : one.nodes) {
        const auto it = split.nodes.find(id);
        differing += it == split.nodes.end() || it->second != v ? 1 : 0;
    }
    return differing;
}

} // namespace

TEST_F(SplitCycle, splitRunsBreakAndMoveAsOneProcessDoes) {
    saveCube(splitcycle::Physics::Mechanics);
    for (const int steps : {20, 60}) {
        SCOPED_TRACE(steps);
        const splitcycle::Outcome one = cycled(1, 1, 1, steps);
        ASSERT_EQ(one.steps, steps);
        ASSERT_GT(one.nodes.size(), 100u);
        EXPECT_GE(one.broken.size(), 4u) << "the run breaks too few springs to test breakage";
        size_t moving = 0;
        for (const auto& node : one.nodes)
            moving += node.second[6] != 0 || node.second[7] != 0 || node.second[8] != 0 ? 1 : 0;
        EXPECT_GT(moving, 0u);
        for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
            SCOPED_TRACE(nx * ny);
            const splitcycle::Outcome split = cycled(nx, ny, 1, steps);
            EXPECT_EQ(split.steps, one.steps);
            EXPECT_EQ(split.nodes.size(), one.nodes.size());
            EXPECT_EQ(differingNodes(one, split), 0u);
            EXPECT_EQ(split.broken, one.broken);
            // By 60 steps springs across the cuts have broken too.
            EXPECT_TRUE(steps < 60 || !split.crossing.empty()) << "no spring between two boxes breaks";
        }
    }
}

// The same with compensated node sums (accumulation mode 1): a node's sum
// is not exact, so it must be made in the same order of springs on every
// split, and the copies of a node must go on from the same sums.
TEST_F(SplitCycle, compensatedSumsMoveAsOnOneProcess) {
    for (const QString& mode : {QStringLiteral("mechanics+d"), QStringLiteral("fluid+d")}) {
        SCOPED_TRACE(mode.toStdString());
        saveCube(mode == QLatin1String("fluid+d") ? splitcycle::Physics::Fluid : splitcycle::Physics::Mechanics, mode);
        const int steps = 60;
        const splitcycle::Outcome one = cycled(1, 1, 1, steps);
        ASSERT_EQ(one.steps, steps);
        EXPECT_GE(one.broken.size(), 4u);
        for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
            SCOPED_TRACE(nx * ny);
            const splitcycle::Outcome split = cycled(nx, ny, 1, steps);
            EXPECT_EQ(split.steps, one.steps);
            EXPECT_EQ(differingNodes(one, split), 0u);
            EXPECT_EQ(split.broken, one.broken);
            EXPECT_TRUE(split.joints == one.joints) << "pressures or apertures differ";
        }
    }
}

double valueOf(int64_t bits) {
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Fluid flow through the pipes, heat carried by it and exchanged with the
// rock, matrix flow, and the implicit solver's sweeps and conjugate
// gradients.
TEST_F(SplitCycle, fluidHeatAndMatrixFlowAcrossTheCutsEvolveAsOnOneProcess) {
    using splitcycle::Physics;
    const std::pair<Physics, QString> runs[] = {{Physics::Fluid, "fluid"},
                                                {Physics::Heat, "heat"},
                                                {Physics::Matrix, "matrix"},
                                                {Physics::Implicit, "implicit"},
                                                {Physics::Implicit, "implicit-cg"}};
    for (const auto& [physics, mode] : runs) {
        SCOPED_TRACE(mode.toStdString());
        saveCube(physics, mode);
        const int steps = 30;
        const splitcycle::Outcome one = cycled(1, 1, 1, steps);
        ASSERT_EQ(one.steps, steps);
        ASSERT_GT(one.joints.size(), 10u);
        std::set<int64_t> pressures, temperatures, matrix;
        for (const auto& joint : one.joints) {
            pressures.insert(joint.second[0]);
            temperatures.insert(joint.second[2]);
        }
        for (const auto& spring : one.springs)
            matrix.insert(spring.second[0]);
        if (physics == Physics::Heat) {
            EXPECT_GT(temperatures.size(), 2u) << "no heat moves";
            // The joints mix water and rock between 20 and 80 C (to rounding).
            for (const int64_t bits : temperatures) {
                EXPECT_GE(valueOf(bits), 20.0 - 1e-9);
                EXPECT_LE(valueOf(bits), 80.0 + 1e-9);
            }
        } else {
            EXPECT_GT(pressures.size(), 2u) << "the joints keep one pressure: nothing flows";
        }
        if (physics == Physics::Matrix) {
            EXPECT_GT(matrix.size(), 2u) << "no pore pressure moves";
        }
        if (physics == Physics::Implicit) {
            EXPECT_GT(one.iterations, 0);
        }
        for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
            SCOPED_TRACE(nx * ny);
            const splitcycle::Outcome split = cycled(nx, ny, 1, steps);
            EXPECT_EQ(split.steps, one.steps);
            EXPECT_EQ(differingNodes(one, split), 0u);
            EXPECT_EQ(split.broken, one.broken);
            EXPECT_EQ(split.joints.size(), one.joints.size());
            size_t differing = 0;
            for (const auto& [id, v] : one.joints) {
                const auto it = split.joints.find(id);
                differing += it == split.joints.end() || it->second != v ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_EQ(split.springs.size(), one.springs.size());
            EXPECT_TRUE(split.springs == one.springs) << "spring pore pressures or temperatures differ";
            EXPECT_EQ(split.iterations, one.iterations);
        }
    }
}

// Flow initialisation runs its passes until the whole network's fixed
// joints balance: the boxes beyond x = -0.5 m hold none (on their own they
// balance at once), yet they pass as long as one process does, and the
// joints end as on one process.
TEST_F(SplitCycle, flowInitialisationEndsAtTheOneProcessPassOnEveryBox) {
    saveCube(splitcycle::Physics::Fluid, QStringLiteral("initial"));
    const splitcycle::Outcome one = cycled(1, 1, 1, 1);
    ASSERT_GT(one.joints.size(), 10u);
    std::set<int64_t> pressures;
    for (const auto& joint : one.joints)
        pressures.insert(joint.second[0]);
    EXPECT_GT(pressures.size(), 4u) << "nothing flows between the fixed joints";
    for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(nx * ny);
        const splitcycle::Outcome split = cycled(nx, ny, 1, 1);
        EXPECT_EQ(split.steps, one.steps);
        EXPECT_TRUE(split.joints == one.joints) << "pressures or apertures differ";
        EXPECT_EQ(differingNodes(one, split), 0u);
    }
}

// A calibration platen pressed into the cube: the platen force history is
// at every step the exact sum of every process's reactions, the
// one-process bits (two boxes stacked in z included).
TEST_F(SplitCycle, thePlatenForceOfASplitRunIsTheOneProcessForce) {
    saveCube(splitcycle::Physics::Mechanics, QStringLiteral("platen"));
    const splitcycle::Outcome one = cycled(1, 1, 1, 30);
    ASSERT_EQ(one.steps, 30);
    ASSERT_NE(one.samples, 0) << "not one sample a step, or all 0";
    for (const auto& [nx, ny, nz] : {std::tuple{2, 1, 1}, std::tuple{2, 2, 1}, std::tuple{1, 1, 2}}) {
        SCOPED_TRACE(nx * 100 + ny * 10 + nz);
        const splitcycle::Outcome split = cycled(nx, ny, nz, 30);
        EXPECT_EQ(split.steps, one.steps);
        EXPECT_EQ(differingNodes(one, split), 0u);
        EXPECT_EQ(split.samples, one.samples) << "the platen force differs at some step";
    }
}

// A calibration run continued from its state: the restored platen presses
// as the built one does, so the platen force history of the run restored on
// one process and on 2x1x1 boxes is at every step the uninterrupted run's.
TEST_F(SplitCycle, aCalibrationRunContinuedFromItsStateKeepsItsPlatenForce) {
    saveCube(splitcycle::Physics::Mechanics, QStringLiteral("calibration"));
    mode_ = QStringLiteral("calibration-built");
    const splitcycle::Outcome built = cycled(1, 1, 1, 30);
    ASSERT_EQ(built.steps, 30);
    ASSERT_NE(built.samples, 0) << "not one sample a step, or all 0";
    mode_ = QStringLiteral("calibration");
    for (const auto& [nx, ny, nz] : {std::tuple{1, 1, 1}, std::tuple{2, 1, 1}}) {
        SCOPED_TRACE(nx * 100 + ny * 10 + nz);
        const splitcycle::Outcome restored = cycled(nx, ny, nz, 30);
        EXPECT_EQ(restored.steps, built.steps);
        EXPECT_EQ(restored.samples, built.samples) << "the platen force differs at some step";
        EXPECT_EQ(differingNodes(built, restored), 0u);
    }
}

// The sink watched for its threshold and point sinks about the cut: every
// process of a split run sees the whole model's mean sink pressure (and
// opens the sink as one process does), a point sink is one joint, the
// one-process one, on every process that holds it, and no process reports
// the sink missing, also where its box holds none of the sink's joints
// (the lowest of four boxes stacked in z holds no fluid joint).
TEST_F(SplitCycle, everyProcessWatchesAndPlacesTheSinkAsOneProcessDoes) {
    saveCube(splitcycle::Physics::Fluid, QStringLiteral("sink-mean"));
    const splitcycle::Outcome oneMean = cycled(1, 1, 1, 0);
    ASSERT_EQ(oneMean.scales.size(), 3u);
    ASSERT_EQ(oneMean.scales.at(2), 0) << "the sink marks no joint";
    mode_ = QStringLiteral("point-sink");
    const splitcycle::Outcome onePoint = cycled(1, 1, 1, 0);
    ASSERT_EQ(onePoint.cuts.size(), 17u) << "not one sink joint at each place";
    for (const auto& [nx, ny, nz] : {std::tuple{2, 1, 1}, std::tuple{2, 2, 1}, std::tuple{1, 1, 4}}) {
        SCOPED_TRACE(nx * 100 + ny * 10 + nz);
        mode_ = QStringLiteral("sink-mean");
        const splitcycle::Outcome mean = cycled(nx, ny, nz, 0);
        ASSERT_EQ(mean.scales.size(), size_t(3 * nx * ny * nz));
        const char* const what[] = {"mean", "opened", "reports of a missing sink"};
        for (const auto& [rank, value] : mean.scales)
            EXPECT_EQ(value, oneMean.scales.at(rank % 3)) << what[rank % 3] << " on rank " << rank / 3;
        mode_ = QStringLiteral("point-sink");
        EXPECT_EQ(cycled(nx, ny, nz, 0).cuts, onePoint.cuts);
    }
}

// Hot water drained into a sink across the cut at x = -0.5 m: the sink's
// energy and power histories are at every step the exact sums of every
// process's joints, the one-process bits, and the joints end as on one
// process, cut along y too (the strong flow carries heat across the cuts
// at every advection step).
TEST_F(SplitCycle, theSinkEnergyAndPowerOfASplitRunAreTheOneProcessValues) {
    saveCube(splitcycle::Physics::Heat, QStringLiteral("sink"));
    const splitcycle::Outcome one = cycled(1, 1, 1, 30);
    ASSERT_EQ(one.steps, 30);
    ASSERT_NE(one.samples, 0) << "not one sample a step, or all 0";
    for (const auto& [nx, ny, nz] : {std::tuple{2, 1, 1}, std::tuple{1, 2, 1}, std::tuple{2, 2, 1}}) {
        SCOPED_TRACE(nx * 100 + ny * 10 + nz);
        const splitcycle::Outcome split = cycled(nx, ny, nz, 30);
        EXPECT_EQ(split.steps, one.steps);
        EXPECT_TRUE(split.joints == one.joints) << "pressures, apertures or temperatures differ";
        EXPECT_EQ(split.samples, one.samples) << "the sink energy or power differs at some step";
    }
}

// Four boxes stacked in z: the lowest holds no fluid joint (the joint lies
// at z = -0.4 m, the box below -0.75 m), yet its process takes part in
// every exchange and reduction of the implicit solve; the others end as on
// one process.
TEST_F(SplitCycle, aProcessWithoutFluidJointsKeepsStepInTheImplicitSolve) {
    for (const QString& mode : {QStringLiteral("implicit"), QStringLiteral("implicit-cg")}) {
        SCOPED_TRACE(mode.toStdString());
        saveCube(splitcycle::Physics::Implicit, mode);
        const splitcycle::Outcome one = cycled(1, 1, 1, 10);
        ASSERT_GT(one.iterations, 0);
        const splitcycle::Outcome split = cycled(1, 1, 4, 10);
        EXPECT_EQ(split.steps, one.steps);
        EXPECT_EQ(split.iterations, one.iterations);
        EXPECT_TRUE(split.joints == one.joints) << "pressures or apertures differ";
    }
}

// A rectangle, a repeated disk joint and a triangle cut into the saved cube:
// a split lattice counts the springs and nodes of every box once, so the
// joints get the one-process stiffness scales and cut the same springs.
TEST_F(SplitCycle, jointsCutIntoASplitLatticeCountAsOnOneProcess) {
    saveCube(splitcycle::Physics::Mechanics, QStringLiteral("joints"));
    const splitcycle::Outcome one = cycled(1, 1, 1, 1);
    ASSERT_EQ(one.scales.size(), 3u);
    std::set<int64_t> cutBy[3];
    for (const auto& [joint, key] : one.cuts)
        cutBy[joint].insert(key);
    EXPECT_GT(cutBy[0].size(), 4u);
    EXPECT_GT(cutBy[1].size(), 2u);
    EXPECT_GT(cutBy[2].size(), 4u);
    for (const auto& scale : one.scales)
        EXPECT_NE(valueOf(scale.second), 1.0) << "joint " << scale.first << " cut nothing";
    for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(nx * ny);
        const splitcycle::Outcome split = cycled(nx, ny, 1, 1);
        EXPECT_EQ(split.scales, one.scales);
        EXPECT_EQ(split.cuts, one.cuts);
    }
}
