// Under mpirun: a cancel that reaches one rank during the sub-lattice
// update's zone scan stops the scan after the same zone on every rank, so
// all ranks keep the same active zones (and the same requests for the next
// update), enter the collective steps together and end cancelled.

#include "../core/MpiRankDomain.h"
#include "../core/QuietRunListener.h"
#include "QuietCommunicator.h"
#include "SBLatticeTestSupport.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <vector>

using namespace sbtest;

namespace {

// Counts the sub-lattice map updates; the other exchanges do nothing.
class CountingComm : public sltest::QuietCommunicator {
public:
    void updateSBMultiMaps() override { ++sbMapUpdates; }

    int sbMapUpdates = 0;
};

// Cancels the run at its first event pump when told to; the sub-lattice
// exchange succeeds.
class CancellingListener : public runtest::QuietRunListener {
public:
    CancellingListener(RunControl& run, bool cancels) : run_(run), cancels_(cancels) {}
    void pumpEvents() override {
        if (cancels_) run_.setCanceled(true);
    }

private:
    RunControl& run_;
    bool cancels_;
};

} // namespace

TEST(SBUpdateCancel, aCancelOnOneRankStopsTheScanAfterTheSameZoneOnAll) {
    const int rank = mpitest::worldRank();
    const int size = mpitest::worldSize();
    struct Case {
        const char* what;
        int cancellingRank; // -1: none
        int activeZones;
    };
    const Case cases[] = {
        {"no cancel", -1, 3},
        {"cancel on the last rank", size - 1, 1},
        {"cancel on rank 0", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m;
        m.zones(3);
        // Zone 2 is requested by rank 0 only: the requests are agreed first.
        for (int z = 0; z < 3; ++z)
            m.zone(z).strainedSprings_ = z < 2 || rank == 0 ? 1 : 0;
        CancellingListener listener(m.global.runControl(), rank == c.cancellingRank);
        m.global.runControl().setListener(&listener);
        mpitest::RankDomain domain;
        CountingComm comm;
        setProcessDomain(&domain, &comm);
        EXPECT_TRUE(m.sub->updateLattice(m.global));
        setProcessDomain(nullptr, nullptr);
        m.global.runControl().setListener(nullptr);

        int mine[3];
        for (int z = 0; z < 3; ++z)
            mine[z] = m.zone(z).isActive() ? 1 : 0;
        std::vector<int> all(size_t(3 * size));
        MPI_Allgather(mine, 3, MPI_INT, all.data(), 3, MPI_INT, MPI_COMM_WORLD);
        for (int r = 0; r < size; ++r)
            for (int z = 0; z < 3; ++z)
                EXPECT_EQ(mine[z], all[size_t(3 * r + z)]) << "zone " << z << " on rank " << r;
        for (int z = 0; z < 3; ++z) {
            EXPECT_EQ(z < c.activeZones, m.zone(z).isActive()) << "zone " << z;
            // Zones the stopped scan did not reach keep their requests.
            EXPECT_EQ(z < c.activeZones ? 0 : 1, m.zone(z).strainedSprings_.load() > 0 ? 1 : 0) << "zone " << z;
        }
        EXPECT_EQ(c.cancellingRank >= 0, m.global.runControl().canceled());
        EXPECT_EQ(1, comm.sbMapUpdates);
    }
}
