// The fluid books of a split run: a joint that two processes hold (a copy,
// not a ghost, on the process that does not own it) is updated on both,
// and only its owner books what it took in and what it was asked to give
// beyond what it held, so that the sums over the processes count each
// joint once.

#include "ExchangeLog.h"
#include "FlowNetworkSupport.h"

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// The exchanges of a split run in which the copy's owner holds a twin of
// the copy's chain: at every exchange of the solve the copy takes what its
// owner computed, the values of the twin.
class TwinExchange : public flowtest::ExchangeLog {
public:
    TwinExchange(const FJoint& twin, FJoint& copy) : twin_(twin), copy_(copy) {}
    bool exchangeFluidJoints(FluidJointValues values, int tag) override {
        if (values == FluidJointValues::ImplicitSolve || values == FluidJointValues::Implicit)
            std::copy(std::begin(twin_.implicitValues_), std::end(twin_.implicitValues_), copy_.implicitValues_);
        return ExchangeLog::exchangeFluidJoints(values, tag);
    }

private:
    const FJoint& twin_;
    FJoint& copy_;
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

// Two like chains, a joint held at 1e5 Pa feeding a free joint drained by a
// production far beyond its fluid in one implicit step (I dt = -1e-3 m3
// against about 1e-4 m3): the free joints are left empty. The second
// chain lies in the other process's box; its free joint, a copy here,
// takes at every exchange what its owner (the twin of the first) computed,
// and its shortfall is the owner's to book.
TEST(SplitFluidBooks, theImplicitStepBooksTheShortfallOfAJointHeldByTwoProcessesOnce) {
    const double dt = 1e-3, I = -1.0;
    double shortfalls[2] = {0.0, 0.0}; // one process, split
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "one process");
        FlowModel m;
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        FJoint& owned = m.addJoint(DVect3(0, 0, 0), 1e-4, 1e5);
        FJoint& copy = m.addJoint(DVect3(2, 0, 0), 1e-4, 1e5);
        FJoint& held = m.addJoint(DVect3(0, 1, 0), 1e-4, 1e5);
        FJoint& heldFar = m.addJoint(DVect3(2, 1, 0), 1e-4, 1e5);
        m.connect(held, owned, 1e-4, 1.0);
        m.connect(heldFar, copy, 1e-4, 1.0);
        m.prepare();
        m.network->computeConductances();
        m.network->computeTimeStep();
        held.pressureFree_ = heldFar.pressureFree_ = false;
        owned.injectionRate_ = copy.injectionRate_ = I;
        m.global.fluid().fluidTimeStepFactor = 2.0;
        m.global.fluid().minIterations = m.global.fluid().maxIterations = 1;
        m.network->timeStep_ = dt;
        HalfBox box;
        TwinExchange driver(owned, copy);
        {
            std::unique_ptr<facadetest::DomainScope> scope;
            if (split) {
                scope = std::make_unique<facadetest::DomainScope>(&box);
                m.global.runControl().setListener(&driver);
            }
            m.network->computeFlowRates(false, false);
            m.network->solveImplicitPressures(false);
            m.global.runControl().setListener(nullptr);
        }
        for (const FJoint* j : {&owned, &copy})
            EXPECT_EQ(0.0, j->saturation_);
        shortfalls[split ? 1 : 0] = m.network->shortfall_;
    }
    EXPECT_GT(shortfalls[0], 0.0);
    EXPECT_NEAR(0.5 * shortfalls[0], shortfalls[1], 1e-12 * shortfalls[0]);
}
