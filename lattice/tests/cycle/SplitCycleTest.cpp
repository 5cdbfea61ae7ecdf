// A mechanical run of a model split over processes moves the nodes and
// breaks the springs as the one-process run of the same saved state does:
// the rock cube, built from an irregular brick and saved by one process
// with integer node sums, is cycled under mpirun on one process and on
// 2x1x1 and 2x2x1 boxes (lattice_split_cycle_run), long enough for springs
// at and near the cuts to break; positions, displacements, velocities and
// broken springs agree bit for bit by global node id.
//
// The brick is irregular on purpose: a regular lattice fails springs of
// exactly equal force, which one process orders by spring id and a split
// run by global (position) id, so the two may rightly break different ones.

#include "../../../common/tests/RunProgram.h"
#include "../core/RockCubeSupport.h"
#include "FacadeScope.h"
#include "SplitCycleRecords.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fstream>

using namespace morvellattice;

namespace {

const QString runner = QStringLiteral(DRAVO_SPLIT_CYCLE_RUN);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);

// Four plain nodes at unequal places in the box [0, 0.2]^3.
QByteArray irregularBrick() {
    const double places[4][3] = {
        {0.047, 0.061, 0.039}, {0.143, 0.052, 0.112}, {0.068, 0.151, 0.131}, {0.132, 0.128, 0.058}};
    morvellattice::Pbrick header;
    header.numb = 4;
    for (int a = 0; a < 3; ++a)
        header.boxMax[a] = 0.2;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& p : places) {
        morvellattice::PbrickNode node;
        for (int a = 0; a < 3; ++a)
            node.pos[a] = p[a];
        node.radius = 0.03;
        node.density = 2650.0;
        bytes.append(reinterpret_cast<const char*>(&node), sizeof node);
    }
    return bytes;
}

class SplitCycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile brick(dir.filePath("pbrick.bin"));
        ASSERT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(irregularBrick());
        brick.close();
        statePath = dir.filePath("cube.sav");
        session = dir.filePath("mpi-session");
        QDir().mkpath(session);
        saveCube();
    }

    // The one-process model with integer node sums, saved.
    void saveCube() {
        const morvel::AccumulatorConfig accumulators = morvel::Accumulator::config_;
        facadetest::FacadeScope scope;
        ModelData model;
        rockcube::describeOneRockCube(model);
        model.deterministicBehaviorType = 2;
        auto* global = new Global(nullptr);
        scope.facade.setGlobal(global, true);
        InitializationReport report;
        report.continuePastMissing = true;
        global->initialize(scope.facade.runControl(), &model, false, dir.path(), {}, true, &report);
        std::fstream out(statePath.toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
        scope.facade.archive(true, &model, out, true, false);
        scope.facade.reset();
        morvel::Accumulator::config_ = accumulators;
    }

    // The saved state cycled for `steps` on nx x ny x nz boxes.
    splitcycle::Outcome cycled(int nx, int ny, int nz, int steps) {
        const int processes = nx * ny * nz;
        const QString out = dir.filePath(QStringLiteral("run-%1%2%3-%4.txt").arg(nx).arg(ny).arg(nz).arg(steps));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMPI_ALLOW_RUN_AS_ROOT"), QStringLiteral("1"));
        env.insert(QStringLiteral("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM"), QStringLiteral("1"));
        env.insert(QStringLiteral("OMPI_MCA_rmaps_base_oversubscribe"), QStringLiteral("1"));
        env.insert(QStringLiteral("OMPI_MCA_orte_tmpdir_base"), session);
        env.remove(QStringLiteral("DISPLAY"));
        const programtest::ProgramResult r = programtest::runProgram(
            mpirun,
            {QStringLiteral("--oversubscribe"), QStringLiteral("-np"), QString::number(processes), runner, statePath,
             QString::number(nx), QString::number(ny), QString::number(nz), QString::number(steps), out},
            env);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (r.exitCode != 0) return {};
        return splitcycle::read(out.toStdString());
    }

    QTemporaryDir dir;
    QString statePath;
    QString session;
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

TEST_F(SplitCycle, splitRunsBreakAndMoveAsOneProcessBoxDoes) {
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
