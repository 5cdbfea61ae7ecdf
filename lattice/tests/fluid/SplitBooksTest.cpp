// The fluid books of a split run: a joint that two processes hold (a copy,
// not a ghost, on the process that does not own it) is updated on both,
// and only its owner books what it took in and what it was asked to give
// beyond what it held, so that the sums over the processes count each
// joint once.

#include "FlowNetworkSupport.h"

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"

#include <gtest/gtest.h>

#include <memory>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

// A process box that owns the points with x below 1 and holds the others
// as copies within its ghost tolerance.
class HalfBox : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t fjointOwnership(const double* point, std::vector<int32_t>*, const double*) const override {
        return point[0] < 1.0 ? 1 : 3;
    }
};

} // namespace

TEST(SplitFluidBooks, aJointHeldByTwoProcessesIsBookedByItsOwnerAlone) {
    // Two like joints drained in one explicit update beyond what they hold:
    // V = 1e-6 m3 full at 1e5 Pa (K = 2e9 Pa) holds V (1 + p / K); asked for
    // Q dt = 2e-6 m3 it is left empty and the rest is the shortfall. The
    // joints also take in I dt = 1e-9 m3 each.
    const double V = 1e-6, dt = 1e-3, Q = -2e-3, I = 1e-6;
    const double shortfall = -(V * (1.0 + 1e5 / 2e9) + (Q + I) * dt);
    const struct {
        const char* name;
        bool split;
        double booked; // joints booked
    } cases[] = {{"one process books both joints", false, 2.0}, {"the copy is not booked", true, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        FJoint* joints[] = {&m.addJoint(DVect3(0, 0, 0), 1e-4, 1e5), &m.addJoint(DVect3(2, 0, 0), 1e-4, 1e5)};
        for (FJoint* j : joints) {
            j->volume_ = V;
            j->referenceAperture_ = 1e-4;
            j->flowRate_.fromDouble(Q);
            j->injectionRate_ = I;
        }
        m.network->timeStep_ = dt;
        HalfBox box;
        {
            std::unique_ptr<facadetest::DomainScope> scope;
            if (c.split) scope = std::make_unique<facadetest::DomainScope>(&box);
            m.network->updatePressures({}, true, false, false);
        }
        for (FJoint* j : joints) {
            EXPECT_EQ(0.0, j->pressure_); // both processes update the joint
            EXPECT_EQ(0.0, j->saturation_);
        }
        EXPECT_NEAR(c.booked * shortfall, m.network->shortfall_, 1e-12 * shortfall);
        EXPECT_NEAR(c.booked * I * dt, m.network->balance_.injected, 1e-12 * I * dt);
    }
}
