// Under mpirun: the batch reset of a split run. A settings-only step runs on
// every rank without converting the model; a whole-lattice change gathers
// the model to rank 0 first, and when that gather fails every rank ends the
// step with the same outcome (none is left waiting at a barrier), the wait
// notice cleared, the temporary dataset gone and its model still in place.

#include "core/KernelTestSupport.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <QDir>

#include <mpi.h>

#include <functional>

using namespace morvellattice;

namespace {

bool onEveryRank(bool ok) {
    int value = ok ? 1 : 0;
    MPI_Allreduce(MPI_IN_PLACE, &value, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    return value == 1;
}

const QString gatherStarted = QStringLiteral("Stating 'MPI Prepare Lattice Reset' (e.g. apply adptive resolution)");

struct RanksCase {
    const char* what;
    std::function<void(ResetLattice&)> set;
    bool done;         // the step's outcome, the same on every rank
    bool gathers;      // the model was to be gathered to rank 0
    QString lastError; // on every rank; empty: none at all
};

TEST(LatticeResetRanks, everyRankEndsTheStepAlikeWithOrWithoutGatheringTheModel) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    // The state of a lattice split over processes cannot be written yet, so
    // the gather ends at the save of the dataset.
    const RanksCase cases[] = {
        {"settings only", [](ResetLattice& r) { r.resetSimulationTime = true, r.newSimulationTime = 7.0; }, true, false,
         QString()},
        {"microcracks healed", [](ResetLattice& r) { r.healMicrocracks = true; }, false, true,
         QStringLiteral("'MPI Prepare Lattice Reset': Failed writing dataset prior to reset lattice (2).")},
        {"calibration velocity", [](ResetLattice& r) { r.resetCalibrationVelocity = true; }, false, true,
         QStringLiteral("'MPI Prepare Lattice Reset': Failed writing dataset prior to reset lattice (2).")},
    };
    for (const RanksCase& c : cases) {
        SCOPED_TRACE(c.what);
        kerneltest::KernelScope s;
        ModelData model;
        facadetest::describeCubeWithWell(model);
        ASSERT_TRUE(onEveryRank(s.kernel->run(&model, kerneltest::KernelScope::mechanical(1e-4), {}).isEmpty()));
        kerneltest::RankDomain domain(rank);
        s.facade().setMPIDomain(&domain);
        s.output.informations.clear();
        s.output.notices.clear();
        const IGlobal* before = s.kernel->getGlobal();
        const int64_t steps = s.kernel->stepCount();

        BatchSimulation batch;
        ParametricStudyData study;
        ResetLattice r;
        c.set(r);
        const bool done = s.kernel->resetLattice(false, false, r, s.dir.path(), batch, study);
        EXPECT_TRUE(onEveryRank(done == c.done)) << "rank " << rank << " ended " << done;
        EXPECT_EQ(c.gathers, s.output.informations.contains(gatherStarted));
        if (c.lastError.isEmpty()) {
            EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
        } else {
            ASSERT_FALSE(s.output.errors.isEmpty());
            EXPECT_EQ(c.lastError, s.output.errors.last());
        }
        ASSERT_FALSE(s.output.notices.isEmpty());
        EXPECT_EQ(QString(), s.output.notices.last()) << "the wait notice is cleared";
        EXPECT_EQ(QString(), s.kernel->mpiTempFile());
        EXPECT_TRUE(QDir(s.dir.path()).entryList({QStringLiteral("mpiAdaptiveRes*")}).isEmpty())
            << "the temporary dataset and its folder are removed";
        EXPECT_EQ(before, s.kernel->getGlobal()) << "the split model stays in place";
        EXPECT_EQ(steps, s.kernel->stepCount());
        if (c.done) {
            EXPECT_EQ(7.0, s.kernel->simulationTime());
        }
        MPI_Barrier(MPI_COMM_WORLD);
    }
}

} // namespace
