// Jointed and flat-joint springs with a real fluid joint of the network:
// the joint's pressure on the faces in full coupling, the share w of a pressure change
// that reaches the spring, the joint's aperture and volume, and the fluid
// joint that a flat-joint spring gets when its last element fails, with its
// registration as a broken spring (once, and alike at 1 and 8 threads).

#include "../core/MaterialTerms.h"
#include "ForceDisplacementSupport.h"
#include "events/AEContainer.h"

#include "../fluid/NetworkTestSupport.h"

#include "core/FlatJoint.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "mechanics/FlatJointLaw.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/JointSpringLaw.h"
#include "mechanics/SetupPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace morvellattice;
using networktest::NetworkModel;

namespace {

constexpr double rel = 1e-12;
constexpr double kn = 3e9;           // N/m
constexpr double dt = 1e-4;          // s
constexpr double contact = 0.01;     // m2
constexpr double o = 1.07 * contact; // joint area, area value 1
// The fluid joint's face area D G d^2 sf^2 (D = G = 1, d = 0.1 m, sf = 1):
// the fluid's pressure acts on it and the joint stores V = ap w on it.
constexpr double ap = 0.01;

void expectRel(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected) + 1e-12) << what;
}

// A spring across the origin cut by a joint with normal +z, carrying a
// fluid joint of the network (aperture 1e-3 m, pressure p, free).
struct JointWithFluid {
    NetworkModel model;
    SpringML* spring = nullptr;
    FJoint* fluid = nullptr;
    JointSpringLawSettings settings;
    SpringWorkRecord last;

    explicit JointWithFluid(double p) {
        model.global.geometry().resolution = 0.1;
        model.jointProp->normal_ = {0, 0, 1};
        model.jointProp->friction_ = 0.5;
        spring = &model.spring({0, 0, 0}, 0.0);
        for (int64_t e : {spring->end1(), spring->end2()})
            model.lattice->nodeAt(e).connectionCount() = 10;
        fluid = model.network->createFJoint(*spring, model.global, *model.lattice, false, 1e-3);
        fluid->pressureFree_ = true;
        fluid->pressure_ = p;
        settings.timeStep = dt;
        settings.fluid.timeStep = dt;
    }
    // Joint normal stiffness per area with kj o = kn (w = 1/2 unpacked).
    void halfShare() { spring->setNormalStiffness(1.3 * kn / o); }
    // One step at normal velocity un; the force is stored as the workers do.
    void step(double un, bool fluidActive, bool simplified, ClusterVolumeLog* sums = nullptr) {
        SpringWorkRecord r;
        r.spring = spring;
        r.normal = {0, 0, 1};
        r.length = 0.1;
        r.normalStiffness = kn;
        r.contactArea = contact;
        r.relativeVelocity = {0, 0, un};
        r.fluidActive = fluidActive;
        r.simplifiedRegime = simplified;
        JointSpringLaw::apply(settings, model.lattice->nodeArray(), r, false, sums);
        spring->normalForceRef() = r.normal * r.normalForce + r.shearForce;
        last = r;
    }
};

// Full coupling, open joint (a = 1e-4 m) opened by du = un dt = 1e-7 m,
// p = 1 MPa on its fluid joint (aperture 1e-4 m, storage area A, bulk
// factor beta = 1e11 Pa/m, K = beta w), pm = p. Without aperture change
// the fluid joint is left to the network: p stays, the joint carries -p ap.
// With it the fluid joint follows the opening, w = a, and keeps its fluid
// c = V (1 + p / K): p' = p - beta du, carried as -p' ap.
TEST(FluidLaws, jointedSpringCarriesItsFluidJointsPressureInFullCoupling) {
    constexpr double beta = 1e11, w0 = 1e-4, un = 1e-3;
    for (const bool follows : {false, true}) {
        SCOPED_TRACE(follows ? "aperture change" : "fixed apertures");
        JointWithFluid j(1e6);
        j.halfShare();
        j.settings.fluid.allowApertureChange = follows;
        j.spring->setHydraulicStart(beta);
        j.spring->setAperture(w0);
        j.spring->matrixPressureRef() = 1e6;
        j.fluid->aperture_ = w0;
        j.fluid->averageLength_.fromDouble(0.1);
        j.fluid->volume_ = ap * w0;
        j.fluid->saturation_ = 1.0;
        const double held = j.fluid->volume_ * (1.0 + 1e6 / (beta * w0));
        j.step(un, true, false);
        const double du = un * dt;
        const double p = follows ? 1e6 - beta * du : 1e6;
        expectRel(w0 + du, j.spring->apertureValue(), "the joint opens by un dt");
        expectRel(follows ? w0 + du : w0, j.fluid->aperture_, "fluid joint aperture");
        expectRel(p, j.fluid->pressure_, "joint pressure");
        expectRel(p, j.spring->matrixPressureRef(), "pm = p");
        expectRel(-p * ap, j.last.normalForce, "open joint carries -p ap");
        expectRel(held, j.fluid->volume_ * (1.0 + j.fluid->pressure_ / (beta * j.fluid->aperture_)), "fluid held");
    }
}

// A full fluid joint (p = 1e5 Pa, beta = 1e11 Pa/m, aperture 1e-4 m, so
// K = 1e7 Pa) that its joint widens in full coupling with aperture change:
// its pressure falls with the widening down to minus the cavitation pressure
// pc and no further; beyond, it desaturates at -pc (at 0 without pc). It
// keeps its fluid c = V s (1 + p / K) either way, and the joint carries
// -p ap.
TEST(FluidLaws, aWideningFullJointFallsToTheCavitationPressureAndDesaturates) {
    constexpr double beta = 1e11, w0 = 1e-4;
    const struct Case {
        const char* name;
        double un; // m/s; the widening is un dt
        double pc; // Pa
        bool full; // stays full, above -pc
    } cases[] = {
        {"slight widening: still above zero", 1e-3, 1e6, true},
        {"a tenth wider: below zero, above -pc", 0.1, 1e6, true},
        {"twice as wide: desaturates at -pc", 1.0, 1e6, false},
        {"a tenth wider without pc: desaturates at 0", 0.1, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JointWithFluid j(1e5);
        j.settings.fluid.allowApertureChange = true;
        j.settings.fluid.cavitationPressure = c.pc;
        j.spring->setHydraulicStart(beta);
        j.spring->setAperture(w0);
        j.spring->matrixPressureRef() = 1e5;
        j.fluid->aperture_ = w0;
        j.fluid->averageLength_.fromDouble(0.1);
        j.fluid->volume_ = ap * w0;
        j.fluid->saturation_ = 1.0;
        const double held = j.fluid->volume_ * (1.0 + 1e5 / (beta * w0));
        j.step(c.un, true, false);
        const double w = w0 + c.un * dt, K = beta * w;
        expectRel(w, j.fluid->aperture_, "the fluid joint follows the opening");
        const FJoint& f = *j.fluid;
        expectRel(held, f.volume_ * f.saturation_ * (1.0 + f.pressure_ / K), "fluid held");
        EXPECT_GE(f.pressure_, -c.pc);
        if (c.full) {
            EXPECT_EQ(1.0, f.saturation_);
            expectRel(K * (held / f.volume_ - 1.0), f.pressure_, "full: p = K (c / V - 1)");
        } else {
            EXPECT_LT(f.saturation_, 1.0);
            EXPECT_EQ(-c.pc, f.pressure_);
        }
        expectRel(-f.pressure_ * ap, j.last.normalForce, "open joint carries -p ap");
    }
}

// Opening and closing of the joint itself, kj = 0 (w = 0), pm = 0, Fn = 0
// at the start. Full coupling: a closed joint opens when p' ap + Fn exceeds
// S = 1.5 tj o (tj = 1e5 Pa), with a = (p' ap + Fn) / kn and Fn = -p' ap.
// Simplified: an open joint moves by un dt and carries -p ap, or closes with
// Fn = a kn - p ap.
TEST(FluidLaws, jointWithFluidJointOpensAndClosesAgainstThePressure) {
    const double S = 1.5 * 1e5 * o;
    struct Case {
        const char* name;
        bool simplified;
        double p, a, un;
        double aperture, normalForce; // expected
    } cases[] = {
        {"coupled, closed, p' ap > S: opens", false, 1e6, 0.0, 0.0, 1e6 * ap / kn, -1e6 * ap},
        {"coupled, closed, p' ap < S: stays closed", false, 1e5, 0.0, 0.0, 0.0, 0.0},
        {"simplified, open, widens", true, 1e6, 1e-3, 0.1, 1e-3 + 0.1 * dt, -1e6 * ap},
        {"simplified, open, closes", true, 1e6, 1e-6, -1.0, 0.0, (1e-6 - dt) * kn - 1e6 * ap},
    };
    for (const Case& c : cases) {
        JointWithFluid j(c.p);
        j.spring->setJointTensileStrength(1e5);
        j.spring->setAperture(c.a);
        j.step(c.un, true, c.simplified);
        expectRel(c.aperture, j.spring->apertureValue(), c.name);
        expectRel(c.normalForce, j.last.normalForce, c.name);
        expectRel(c.p, j.spring->matrixPressureRef(), c.name);
    }
    EXPECT_GT(1e6 * ap, S);
    EXPECT_LT(1e5 * ap, S);
}

// Whatever the spring does, the mechanics never moves a joint's pressure
// by itself: with fixed apertures a weakly connected spring, a strong
// opening and a fixed pressure all leave it; with aperture change a fixed
// pressure is kept while the volume follows.
TEST(FluidLaws, fullCouplingPressureRules) {
    struct Case {
        const char* name;
        bool weak, fixed, follows;
        double p;
    } cases[] = {
        {"weakly connected", true, false, false, 1e6},
        {"opening far beyond p o / kn", false, false, false, 1e3},
        {"fixed pressure", false, true, false, 1e6},
        {"fixed pressure, aperture change", false, true, true, 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JointWithFluid j(c.p);
        j.settings.fluid.allowApertureChange = c.follows;
        j.spring->setHydraulicStart(1e11);
        j.fluid->averageLength_.fromDouble(0.1);
        j.fluid->saturation_ = 1.0;
        if (c.weak) j.spring->lowConnectivityFlag() = 1;
        j.fluid->pressureFree_ = !c.fixed;
        j.spring->setAperture(1e-4);
        j.step(1.0, true, false);
        EXPECT_EQ(c.p, j.fluid->pressure_);
        EXPECT_EQ(c.p, j.spring->matrixPressureRef());
        if (c.follows) {
            expectRel(1e-4 + dt, j.fluid->aperture_, "the volume follows");
        }
    }
}

// Simplified exchange on a closed joint in compression (Fn = -1e5 N, un = 0,
// p = 1 MPa, pm = 0): Fn = -1e5 - p ap w, w the share of the pressure change
// that reaches the spring; pm becomes p.
TEST(FluidLaws, shareOfThePressureChangeThatReachesTheSpring) {
    const double Ep = 1e9, ja = 1e-3;
    struct Case {
        const char* name;
        bool packed;
        bool jointStiffness; // kj o = kn, else kj = 0
        double w;
    } cases[] = {
        {"unpacked, no joint stiffness", false, false, 0.0},
        {"unpacked, kj o = kn", false, true, 0.5},
        {"packed, kj o = kn", true, true, kn / ((kn / o + Ep / ja) * o + kn)},
        {"packed, kj = 0", true, false, kn / (Ep / ja * o + kn)},
    };
    for (const Case& c : cases) {
        JointWithFluid j(1e6);
        j.model.global.proppant().packedModulus = Ep;
        j.settings.fluid.proppantPackModulus = Ep; // the pass reads the model's modulus once
        if (c.packed) j.fluid->proppantConcentration_ = j.model.global.proppant().maxPackingFraction;
        if (c.jointStiffness) j.halfShare();
        j.spring->normalForceRef() = {0, 0, -1e5};
        j.step(0.0, true, true);
        expectRel(-1e5 - 1e6 * ap * c.w, j.last.normalForce, c.name);
        expectRel(1e6, j.spring->matrixPressureRef(), c.name);
        EXPECT_EQ(0.0, j.spring->apertureValue()) << c.name;
    }
}

// With "allow aperture change" the fluid joint moves by un dt within
// [1e-6 m, limit]; on a cluster it stays at least 1e-4 m open, and its
// volume change V - V0 (V = ap ja) goes to the worker's cluster sum.
TEST(FluidLaws, fluidJointApertureAndVolumeFollowTheJoint) {
    JointWithFluid j(0.0);
    j.model.global.fluid().allowApertureChange = true;
    j.settings.fluid = ContactLaw::currentSettings(*j.model.lattice, &j.model.global);
    j.settings.fluid.timeStep = dt;
    j.fluid->averageLength_.fromDouble(0.5);
    const double v0 = ap * 1e-3;
    j.fluid->volume_ = v0;

    j.step(2.0, false, false); // ja = 1e-3 + 2e-4
    expectRel(1.2e-3, j.fluid->aperture_, "ja + un dt");
    expectRel(ap * 1.2e-3, j.fluid->volume_, "volume");
    expectRel(v0, j.fluid->oldVolume_, "previous volume");

    Clust cluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0, 0, 0, DVect3(), DVect3(1, 0, 0), "s", 0);
    j.fluid->cluster_ = &cluster;
    WorkerClusterLogs logs(1);
    const double before = j.fluid->volume_;
    j.step(-100.0, false, false, &logs[0]); // closes far below the floors
    std::vector<double> sums(1, 0.0);
    SpringOrderScratch order;
    sumInSpringOrder(logs, order, sums);
    expectRel(1e-4, j.fluid->aperture_, "held open on a cluster");
    expectRel(j.fluid->volume_ - before, sums[0], "cluster volume change");
    j.fluid->cluster_ = nullptr;
}

// A flat joint of 4 elements across the origin, three failed and closed,
// the last loaded to 900 N of its 1000 N share; kn = 4e9, dt = 1e-4 so an
// element stiffness of 1e5 N/m: un = 2e-3 m/s adds 200 N and breaks it.
struct FlatJointWithNetwork {
    NetworkModel model;
    SpringML* spring = nullptr;
    FlatJointLawSettings settings;
    FlatJointBreakLists breaks = FlatJointBreakLists(2);

    FlatJointWithNetwork() {
        spring = &model.spring({0, 0, 0});
        for (int64_t e : {spring->end1(), spring->end2()})
            model.lattice->nodeAt(e).connectionCount() = 10;
        spring->setFlatJoint(new FlatJoint);
        spring->getFlatJoint()->createContacts(4);
        for (int32_t i = 0; i < 3; ++i)
            spring->getFlatJoint()->contacts_[i].state_ = 1;
        spring->getFlatJoint()->contacts_[3].force_ = {0, 0, 900};
        spring->matrixPressureRef() = 2e5;
        settings.contact = ContactLaw::currentSettings(*model.lattice, &model.global);
        settings.contact.timeStep = dt;
        settings.spin = false;
        settings.fluidNetwork = model.network;
        settings.breaks = &breaks;
    }
    bool step() {
        SpringWorkRecord r;
        r.spring = spring;
        r.workerIndex = 1;
        r.normal = {0, 0, 1};
        r.length = 0.1;
        r.normalStiffness = 4e9;
        r.contactArea = contact;
        r.tensileLimit = 4e3;
        r.toughnessLimit = 1e300;
        r.relativeVelocity = {0, 0, 2e-3};
        r.fluidActive = true;
        return FlatJointLaw::apply(settings, model.lattice->nodeArray(), r, false, nullptr);
    }
};

// The last element's failure couples the spring: its pressure at break
// and pm become 0 (with or without a cavitation pressure); after the pass
// the spring gets an empty fluid joint (the rock has no porosity) and is
// registered once, with one tension event.
TEST(FluidLaws, flatJointWhoseLastElementFailsGetsAFluidJointAndIsRegisteredOnce) {
    for (double cavitation : {0.0, -1e5}) {
        FlatJointWithNetwork f;
        // New tension events wait on worker 0's list for the step's merge.
        AEContainer& events = f.model.lattice->acousticEmission();
        events.active_ = true;
        events.mode_ = 1;
        events.prepareWorkerLists(1);
        const std::vector<AETensionEvent*>& created = events.workerTensionEvents()[0];
        f.settings.contact.cavitationPressure = cavitation;
        ASSERT_TRUE(f.step());
        EXPECT_EQ(0.0, f.spring->pressureAtBreak());
        EXPECT_EQ(0.0, f.spring->matrixPressureRef());
        expectRel(4e9 / contact, f.spring->crackStiffnessPerArea(), "crack stiffness per area");
        ASSERT_EQ(1u, f.breaks[1].size());
        EXPECT_TRUE(f.breaks[1][0].needsFluidJoint);
        EXPECT_EQ(nullptr, f.spring->getFluidElement()) << "made after the pass";

        FlatJointLaw::registerBreaks(*f.model.lattice, f.model.global, f.breaks);
        ASSERT_NE(nullptr, f.spring->getFluidElement());
        EXPECT_EQ(0.0, f.spring->getFluidElement()->pressure_);
        EXPECT_EQ(0.0, f.spring->getFluidElement()->saturation_);
        EXPECT_EQ(0.0, f.model.network->balance_.drawnFromMatrix);
        EXPECT_TRUE(f.spring->getFluidElement()->pressureFree_);
        EXPECT_EQ(std::vector<SpringML*>{f.spring}, f.model.lattice->failures().brokenSprings);
        ASSERT_EQ(1u, created.size());
        EXPECT_EQ(QList<SpringML*>{f.spring}, created[0]->springs_);
        EXPECT_TRUE(f.breaks[1].empty());

        // Broken already: the next step neither breaks nor registers it again.
        EXPECT_FALSE(f.step());
        FlatJointLaw::registerBreaks(*f.model.lattice, f.model.global, f.breaks);
        EXPECT_EQ(1u, f.model.lattice->failures().brokenSprings.size());
        EXPECT_EQ(1u, created.size());
    }
}

// A crack's joint starts empty and takes the pore fluid of the rock the
// spring stands for, phi (s d)^3 (here 1 m3 x phi), at most its volume V;
// with matrix flow also at most what the matrix holds, phi (s d)^3 +
// pm / M (M = s (kn1 + kn2) (B / 2) / (s d)^4 = 1e9 Pa/m3 here), taken
// from the matrix at its next sub-step. The joint holds it at zero
// pressure; the balance books it; the spring gets a crack's bulk factor.
TEST(FluidLaws, newCrackDrawsAtMostThePoreFluidTheRockHolds) {
    constexpr double w = 1e-4, r = 0.5;
    const double V = M_PI * r * r * 1.18 * w; // 9.27e-5 m3
    constexpr double M = 1e9;
    struct Case {
        const char* name;
        double porosity;
        bool matrixFlow;
        double matrixPressure; // Pa
        double drawn;          // m3
    } cases[] = {
        {"no porosity: nothing", 0.0, false, 0.0, 0.0},
        {"pores hold less than the crack", 1e-5, false, 0.0, 1e-5},
        {"pores hold more: the crack fills", 0.1, false, 0.0, V},
        {"matrix flow: less where the matrix pressure is low", 0.1, true, -M * (0.1 - 1e-5), 1e-5},
        {"matrix flow: nothing from a matrix below its pore volume", 0.1, true, -M * 0.2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        m.global.material(0).porosity = c.porosity;
        materialterms::edit(*m.lattice, 0, [&](LatticeMaterial& row) { row.normalStiffness = 1e9; });
        m.global.run().matrixFlow = c.matrixFlow;
        SpringML& s = m.spring({0, 0, 0});
        s.setRelativeMatrixPressure(c.matrixPressure);
        FJoint* j = m.network->createFJoint(s, m.global, *m.lattice, true, w);
        ASSERT_NE(nullptr, j);
        j->averageLength_.fromDouble(r);
        j->volume_ = V;
        m.lattice->forcePass().startCrackFluid(*m.lattice, s, m.global);
        expectRel(c.drawn, j->saturation_ * V, "fluid held");
        EXPECT_EQ(0.0, j->pressure_);
        EXPECT_EQ(0.0, s.matrixPressureRef());
        // booked with the step's rest fill, at its end
        EXPECT_EQ(0.0, m.network->balance_.drawnFromMatrix);
        m.network->bookRestFill();
        expectRel(c.drawn, m.network->balance_.drawnFromMatrix, "booked as drawn");
        expectRel(c.matrixFlow ? -c.drawn : 0.0, j->leakoff().matrixLeakoffVolume.toDouble(), "taken from the matrix");
        expectRel(m.lattice->setupPasses().bulkFactor(*m.lattice, m.global, s), s.getHydraulicStart(),
                  "a crack's bulk factor");
        EXPECT_GT(s.getHydraulicStart(), 0.0);
    }
}

// Without a fluid network the spring breaks without a fluid joint.
TEST(FluidLaws, flatJointBreakWithoutNetworkMakesNoJoint) {
    FlatJointWithNetwork f;
    f.settings.fluidNetwork = nullptr;
    ASSERT_TRUE(f.step());
    ASSERT_EQ(1u, f.breaks[1].size());
    EXPECT_FALSE(f.breaks[1][0].needsFluidJoint);
    FlatJointLaw::registerBreaks(*f.model.lattice, f.model.global, f.breaks);
    EXPECT_EQ(nullptr, f.spring->getFluidElement());
    EXPECT_EQ(1u, f.model.lattice->failures().brokenSprings.size());
}

// A stretched cube whose every other spring is a one-element flat joint:
// the flat joints break in the pass, the others through the breakage; the
// broken list, its order and the count agree at 1 and 8 threads.
fdtest::StretchedCube::Outcome flatJointCube(uint32_t poolThreads) {
    fdtest::PoolScope::use(poolThreads);
    fdtest::StretchedCube cube;
    for (SpringML* s : cube.lattice.springs()) {
        if (s->id_ % 2 != 0) continue;
        s->setFlatJoint(new FlatJoint);
        s->getFlatJoint()->createContacts(1);
    }
    return cube.run(6);
}

TEST(FluidLaws, flatJointBreaksDoNotDependOnTheThreadCount) {
    fdtest::PoolScope pool;
    const fdtest::StretchedCube::Outcome serial = flatJointCube(0);
    const fdtest::StretchedCube::Outcome threaded = flatJointCube(7);
    ASSERT_GT(serial.broken.size(), 3u);
    size_t flat = 0;
    for (int64_t id : serial.broken)
        flat += id % 2 == 0 ? 1 : 0;
    EXPECT_GT(flat, 0u);
    EXPECT_EQ(serial.broken, threaded.broken);
    EXPECT_EQ(serial.brokenCount, int32_t(serial.broken.size()));
    EXPECT_EQ(serial.brokenCount, threaded.brokenCount);
}

} // namespace
