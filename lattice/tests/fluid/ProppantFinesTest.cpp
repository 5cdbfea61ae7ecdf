// Fines plugging of the joints of active clusters, narrowest first.

#include "ClusterFinesSupport.h"

#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <set>

using namespace morvellattice;
using namespace flowtest;

namespace {

// Joints by ascending aperture: zero-volume (active), 1, 2, 4 m3 (active);
// one each of an inactive cluster, a cluster closed by balls, no cluster,
// all narrower than the 1 m3 joint.
struct FinesModel {
    // The joints are made out of aperture order, so a pass that took them by index would start
    // with joint 0, the widest, and fail the expected sets. The budget limits only the first
    // cluster.
    explicit FinesModel(double budget = 1e9) {
        active = &addCluster(m, 0, true, budget);
        Clust& inactive = addCluster(m, 0, false);
        // The flag is true as for the active cluster, so only the last two arguments can keep
        // joint 4 out.
        Clust& closed = addCluster(m, 0, true, 1e9, 2, 2);
        clusterJoint(m, active, 3e-4, 4.0);    // 0
        clusterJoint(m, active, 1e-4, 1.0);    // 1
        clusterJoint(m, active, 2e-4, 2.0);    // 2
        clusterJoint(m, &inactive, 1e-5, 1.0); // 3
        clusterJoint(m, &closed, 2e-5, 1.0);   // 4
        // Plugged first and counted in the message, but adds nothing to the placed volume: joints
        // 5 and 1 together give 1 m3.
        clusterJoint(m, active, 3e-5, 0.0);    // 5
        clusterJoint(m, nullptr, 4e-5, 1.0);   // 6
    }
    // Scans the joints of every cluster and of none, so a wrongly plugged joint 3, 4 or 6 shows up
    // too.
    std::set<size_t> plugged() {
        std::set<size_t> s;
        for (size_t i = 0; i < m.network->getNumberFJoints(); ++i)
            if (m.joint(i).pluggedWithFines_) s.insert(i);
        return s;
    }
    FlowModel m;
    Clust* active = nullptr;
};

TEST(ProppantFines, plugsTheNarrowestEligibleJointsUntilTheVolumeIsPassed) {
    const struct Case {
        const char* name;
        bool fieldUnits;
        double requested; // ft3 with fieldUnits, else m3
        // Limits the cluster apart from the request: with 1.5, joint 1 brings it to 1 m3, still
        // below, joint 2 to 3 m3, and joint 0 stays open although 100 m3 were requested. With 0
        // even the zero-volume joint 5 stays open.
        double budget;
        std::set<size_t> plugged;
        double placed; // m3
        const char* message;
    } cases[] = {
        {"the crossing joint is still plugged",
         false,
         0.5,
         1e9,
         {5, 1},
         1.0,
         "Proppant fines: Volume Requested 0.5m3. Volume applied 1m3. Plugged 2 fluid elemenst out of 7"},
        {"stops after passing the limit",
         false,
         2.5,
         1e9,
         {5, 1, 2},
         3.0,
         "Proppant fines: Volume Requested 2.5m3. Volume applied 3m3. Plugged 3 fluid elemenst out of 7"},
        {"every eligible joint",
         false,
         100.0,
         1e9,
         {5, 1, 2, 0},
         7.0,
         "Proppant fines: Volume Requested 100m3. Volume applied 7m3. Plugged 4 fluid elemenst out of 7"},
        {"field units: ft3 in and out",
         true,
         50.0,
         1e9,
         {5, 1, 2},
         3.0,
         "Proppant fines: Volume Requested = 50ft3. Volume applied to active clusters = 105.94400016446578ft3. "
         "Plugged 3 fluid elemenst out of total 7"},
        {"field units: the request shown as entered (0.7 ft3 is 0.7000000000000001 back from m3)",
         true,
         0.7,
         1e9,
         {5, 1},
         1.0,
         "Proppant fines: Volume Requested = 0.7ft3. Volume applied to active clusters = 35.31466672148859ft3. "
         "Plugged 2 fluid elemenst out of total 7"},
        {"a used budget closes the cluster after overshooting",
         false,
         100.0,
         1.5,
         {5, 1, 2},
         3.0,
         "Proppant fines: Volume Requested 100m3. Volume applied 3m3. Plugged 3 fluid elemenst out of 7"},
        {"no budget: nothing",
         false,
         100.0,
         0.0,
         {},
         0.0,
         "Proppant fines: Volume Requested 100m3. Volume applied 0m3. Plugged 0 fluid elemenst out of 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinesModel f(c.budget);
        // The network works in m3: 50 ft3 are about 1.416 m3, more than joint 1 holds, so joint 2
        // is plugged as well.
        const double requested = c.fieldUnits ? c.requested * units::cubicMetresPerCubicFoot : c.requested;
        const FinesPlacement placed = f.m.network->applyProppantFines(requested);
        EXPECT_EQ(c.plugged, f.plugged());
        EXPECT_DOUBLE_EQ(c.placed, f.active->placedFines_);
        // The text also gets the request in m3 and turns it back into ft3 itself, which is where
        // the round-off of 0.7 comes in.
        EXPECT_EQ(QString(c.message), proppantFinesText(c.fieldUnits, requested, placed));
    }
}

// Each request counts its volume from zero: the second skips joints 5 and 1 and plugs joint 2,
// whose 2 m3 pass 0.5, so the total is 1 + 2 = 3 m3.
TEST(ProppantFines, aSecondRequestPassesOverPluggedJoints) {
    FinesModel f;
    f.m.network->applyProppantFines(0.5);
    f.m.network->applyProppantFines(0.5);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::set<size_t>{5, 1, 2}), f.plugged());
    EXPECT_DOUBLE_EQ(3.0, f.active->placedFines_) << "the applied volume only grows";
}

TEST(ProppantFines, anEmptyNetworkPlugsNothing) {
    FlowModel m;
    EXPECT_EQ(QString("Proppant fines: Volume Requested 1m3. Volume applied 0m3. Plugged 0 fluid elemenst out of 0"),
              proppantFinesText(false, 1.0, m.network->applyProppantFines(1.0)));
}

} // namespace
