// Fluid joints and pipes: entity identity, unit conversions, the proppant
// update, the aperture cap, cluster attachment, depletion, the upstream
// choice and the neighbour lists.

#include "NetworkTestSupport.h"

#include "fluid/Clust.h"
#include "fluid/JointConductivityTerms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

using namespace networktest;

namespace {

// Builds a free-standing cluster, with number 1, that is not entered in the lattice's cluster
// list. The caller owns it, while joints and springs hold only plain pointers to it, so it has to
// live as long as a test reads it through them.
std::unique_ptr<Clust> makeCluster() {
    return std::make_unique<Clust>(nullptr, DVect3(), 1.0, 1, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(),
                                   QString(), 0);
}

} // namespace

// Pins the type codes, names and starting values that callers may rely on. The first joint comes
// from the model with a spring and a position. The later ones are built bare from a number, which
// shows what the constructor alone sets.
TEST(FJointEntity, typeCodesNamesAndStartingValues) {
    NetworkModel m;
    FJoint& j = m.joint({1, 2, 3});
    EXPECT_EQ(0x4E5110BDu, j.getType());
    EXPECT_STREQ("FJoint", j.getTypeName());
    EXPECT_EQ(static_cast<const void*>(&j), j.convertToType(0x4E5110BD));
    // The expected pointer is cast to the interface before it becomes void, because a base
    // subobject may lie at another address than the joint itself. An unknown code must give null
    // rather than the joint.
    EXPECT_EQ(static_cast<const void*>(static_cast<const IFJoint*>(&j)), j.convertToType(0x4CBA333A));
    EXPECT_EQ(nullptr, j.convertToType(0x12345678));
    EXPECT_NEAR(0.0, (j.getLocation() - DVect3(1, 2, 3)).mag(), 1e-15);
    EXPECT_EQ(0u, j.getID());
    EXPECT_EQ(1, j.linkFlag());

    // Without a network or a spring the joint still answers every getter: the links read as null,
    // the leak-off start as -1, and the joint counts as closed because it has no spring to be open
    // on.
    FJoint fresh(7);
    EXPECT_EQ(7, fresh.getSeq());
    EXPECT_TRUE(fresh.isPressureFree());
    EXPECT_EQ(-1.0, fresh.leakoffStartTime());
    EXPECT_EQ(nullptr, fresh.getSpring());
    EXPECT_EQ(nullptr, fresh.getCluster());
    EXPECT_EQ(nullptr, fresh.getUpstreamFJoint());
    EXPECT_FALSE(fresh.isOpen());

    Pipe p(3);
    EXPECT_EQ(0x4E6720ADu, p.getType());
    EXPECT_STREQ("Pipe", p.getTypeName());
    EXPECT_EQ(static_cast<const void*>(static_cast<const IPipe*>(&p)), p.convertToType(0x12BA42AA));
    EXPECT_EQ(nullptr, p.getFJoint1());
}

// The link's two places and its flag share one word: writing one leaves the
// others, up to the largest place.
TEST(FJointEntity, theListLinkKeepsItsPlacesAndFlagApart) {
    FJoint j(0);
    EXPECT_EQ(0u, j.linkPrev());
    EXPECT_EQ(0u, j.linkNext());
    const uint32_t top = morvel::Link<FJoint>::maxPlace;
    const struct {
        uint32_t prev, next;
        uint8_t flag;
    } cases[] = {{top, 0, 0}, {0, top, 255}, {top, top, 1}, {1, 2, 0}, {0x0ABCDEF, 0x0FEDCBA, 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prev << " " << c.next << " " << int(c.flag));
        // The complement of the wanted flag is written first, so the final write has to clear old
        // bits as well as set new ones. For a flag of 0 the field holds 255 beforehand, and a
        // setter that only ORed bits in would leave 255.
        j.setLinkFlag(uint8_t(~c.flag));
        j.setLinkPrev(c.prev);
        // A different next place goes in before the real one, for the same reason: with prev 1 and
        // next 2 the field first holds top - 1, and the second write must replace it without
        // touching prev or the flag.
        j.setLinkNext(top - c.prev);
        j.setLinkNext(c.next);
        j.setLinkFlag(c.flag);
        EXPECT_EQ(c.prev, j.linkPrev());
        EXPECT_EQ(c.next, j.linkNext());
        EXPECT_EQ(c.flag, j.linkFlag());
    }
}

// The cold groups: a joint has none until a pass that writes one asks the
// network for it; then every joint has it, joints made later are born with
// it, and the other groups stay missing, reading as their defaults.
TEST(FJointEntity, coldGroupsComeWhenAPassAsksAndNewJointsAreBornWithThem) {
    NetworkModel m;
    FJoint& before = m.joint({1, 0, 0});
    EXPECT_FALSE(before.hasThermal() || before.hasLeakoff() || before.hasProppant());
    // These reads go through the const-style accessors and must return the shared defaults without
    // creating a group, so that reading a joint never makes it grow.
    EXPECT_EQ(before.leakoff().leakoffStartTime, -1.0);
    EXPECT_EQ(before.thermal().heatTotal.toDouble(), 0.0);
    EXPECT_EQ(before.getProppantStress(), 0.0);
    m.network->ensureColdGroups(FJoint::thermalGroup);
    FJoint& after = m.joint({2, 0, 0});
    for (const FJoint* j : {&before, &after}) {
        EXPECT_TRUE(j->hasThermal());
        EXPECT_FALSE(j->hasLeakoff() || j->hasProppant());
        // made with the limits of a new joint's sums
        EXPECT_EQ(j->thermal().heatExchange.limit(), FJointThermal::fresh().heatExchange.limit());
    }
    // A writer outside the passes makes its group on first use; a default
    // written makes none.
    before.updateProppantConcentration(0.5, -1.0, 0.0, 1.0, false);
    // No proppant is in the joint yet, so the stress comes out as 0. That equals the default, and
    // the group is not made.
    EXPECT_FALSE(before.hasProppant());
    // 0.6 lies above the threshold of 0.5, so the pack is full and carries -N/A - p = 10/1 - 0 =
    // 10. A value other than the default has to be stored, and this joint alone gets the group.
    before.proppantConcentration_ = 0.6;
    EXPECT_GT(before.updateProppantConcentration(0.5, -10.0, 0.0, 1.0, false), 0.0);
    EXPECT_TRUE(before.hasProppant());
    EXPECT_FALSE(after.hasProppant());
    // The second fluid's fraction follows a volume change only where it is
    // not 0: a joint of the first fluid alone gets no group.
    before.volume_ = 2.0;
    // The volume doubles, but the fraction is still 0 and 0 x 1/2 stays 0, so there is nothing to
    // store even though the two-fluid argument is true.
    before.oldVolume_ = 1.0;
    before.updateProppantConcentration(0.5, -1.0, 0.0, 1.0, true);
    EXPECT_FALSE(before.hasTwoFluid());
    // With a fraction of 0.5 the same volumes now matter: 0.5 x 1/2 = 0.25. The call above left
    // volume and old volume at 2 and 1, so each call applies the ratio again; rolling the old
    // volume forward is up to the caller.
    before.setFluidFraction(0.5);
    before.updateProppantConcentration(0.5, -1.0, 0.0, 1.0, true);
    EXPECT_EQ(before.twoFluid().fluidFraction, 0.25);
    EXPECT_FALSE(after.hasTwoFluid() || after.hasStageBalance());
}

// Each getter takes a flag: false returns the stored value, true the converted one. The table
// reads both and checks their ratio, so a factor changed in one getter shows up under its own
// name.
TEST(FJointEntity, unitFlagConvertsOnTheWayOut) {
    FJoint j(0);
    j.position_ = DVect3(1, 2, 3);
    j.pressure_ = 1e6;
    j.volume_ = 2.0;
    j.flowRate_.fromDouble(0.01);
    j.temperature_ = 100.0;
    j.injectionRate_ = 0.02;
    j.aperture_ = 0.001;
    // The leak-off volume sits in a cold group that a bare joint does not have, so it is written
    // through the edit accessor, which makes the group. The plain accessor only reads.
    j.editLeakoff().leakoffVolume = 0.5;
    struct Case {
        const char* name;
        double si, field, factor;
    } cases[] = {
        {"position", j.getPosition(false).y(), j.getPosition(true).y(), 3.280839895013123},
        {"pressure", j.getPressure(false), j.getPressure(true), 1.450377438972831e-4},
        {"volume", j.getVolume(false), j.getVolume(true), 35.31466672148859},
        {"flow rate", j.getFlowRate(false), j.getFlowRate(true), 377.38864623},
        {"injection rate", j.getInjectionRate(false), j.getInjectionRate(true), 377.38864623},
        {"aperture", j.getAperture(false), j.getAperture(true), 39.37007874015748},
        {"leak-off volume", j.getLeakoffVolume(false), j.getLeakoffVolume(true), 35.31466672148859},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative to the converted value, since the rows range from about 0.04
        // for the aperture to about 145 for the pressure.
        EXPECT_NEAR(c.si * c.factor, c.field, std::fabs(c.field) * 1e-14);
    }
    // Temperature cannot be a row of the table because its conversion has an offset as well as a
    // factor: 100 x 1.8 + 32 = 212.
    EXPECT_DOUBLE_EQ(212.0, j.getTemperature(true));
    EXPECT_DOUBLE_EQ(100.0, j.getTemperature(false));

    Pipe p(0);
    p.flowRate_ = 0.01;
    p.length_ = 2.0;
    p.aperture_ = 0.001;
    EXPECT_DOUBLE_EQ(0.01 * 377.38864623, p.getFlowRate(true));
    // A pipe's length converts with the same factor as its aperture, not with the 3.28 factor used
    // for a joint's position.
    EXPECT_DOUBLE_EQ(2.0 * 39.37007874015748, p.getLength(true));
    EXPECT_DOUBLE_EQ(0.001 * 39.37007874015748, p.getAperture(true));
}

TEST(FJointSetters, initialPressureAndPressureHaveTheSameEffect) {
    FJoint a(0), b(1);
    a.setPressure(3.5e5);
    b.setInitialPressure(3.5e5);
    EXPECT_EQ(a.pressure_, b.pressure_);
    a.setFlowRate(2.5);
    EXPECT_DOUBLE_EQ(2.5, a.flowRate_.toDouble());
    // The accessor hands out a reference to the field, so assigning through it changes the joint
    // directly.
    a.saturation() = 0.4;
    EXPECT_DOUBLE_EQ(0.4, a.saturation_);
}

// Concentration and fraction scale with oldVolume / volume, so the amount held is kept: growth
// from 1 to 2 takes 0.4 to 0.2. A zero in either volume skips the scaling. The fraction is scaled
// only with two fluids and is capped: 0.8 x 1/0.5 = 1.6 becomes 1.
TEST(FJointProppant, concentrationFollowsTheVolumeAndAFullPackCarriesStress) {
    struct Case {
        const char* name;
        bool twoFluids;
        double volume, oldVolume, concentration, fraction;
        double normal, offset, area;
        double expectConcentration, expectFraction, expectStress;
    } cases[] = {
        {"zero volume keeps the values", true, 0.0, 1.0, 0.3, 0.5, 0, 0, 1, 0.3, 0.5, 0.0},
        {"zero old volume keeps the values", true, 1.0, 0.0, 0.3, 0.5, 0, 0, 1, 0.3, 0.5, 0.0},
        {"growth dilutes", false, 2.0, 1.0, 0.4, 0.5, 0, 0, 1, 0.2, 0.5, 0.0},
        {"one fluid leaves the fraction", false, 0.5, 1.0, 0.1, 0.6, 0, 0, 1, 0.2, 0.6, 0.0},
        {"two fluids scale the fraction", true, 2.0, 1.0, 0.1, 0.6, 0, 0, 1, 0.05, 0.3, 0.0},
        {"fraction capped at 1", true, 0.5, 1.0, 0.1, 0.8, 0, 0, 1, 0.2, 1.0, 0.0},
        {"full pack: -N/A - p", false, 1.0, 1.0, 0.7, 0.0, -5000.0, 1000.0, 2.0, 0.7, 0.0, 1500.0},
        {"full pack never negative", false, 1.0, 1.0, 0.7, 0.0, 5000.0, 1000.0, 2.0, 0.7, 0.0, 0.0},
        {"concentration at the limit", false, 1.0, 1.0, 0.6, 0.0, -5000.0, 0.0, 1.0, 0.6, 0.0, 0.0},
        {"no proppant", false, 1.0, 1.0, 0.0, 0.0, -5000.0, 0.0, 1.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        m.network->singleFluid_ = !c.twoFluids;
        FJoint j(0);
        j.volume_ = c.volume;
        j.oldVolume_ = c.oldVolume;
        j.proppantConcentration_ = c.concentration;
        j.editTwoFluid().fluidFraction = c.fraction;
        // A stale stress is put in first, so the rows that expect 0 prove that the call overwrites
        // it, including those where a zero volume skips the scaling.
        j.editProppant().proppantStress = 123.0;
        // The pack carries stress only strictly above this limit: at exactly 0.6 the stress is 0
        // although -N/A is 5000. Above it, N = -5000, area 2 and offset 1000 give 2500 - 1000 =
        // 1500, and a negative result is raised to 0.
        const double threshold = 0.6;
        const double stress =
            j.updateProppantConcentration(threshold, c.normal, c.offset, c.area, !m.network->isSingleFluid());
        EXPECT_NEAR(c.expectConcentration, j.proppantConcentration_, 1e-15);
        EXPECT_NEAR(c.expectFraction, j.twoFluid().fluidFraction, 1e-15);
        EXPECT_NEAR(c.expectStress, stress, 1e-9);
        EXPECT_EQ(stress, j.proppant().proppantStress);
    }
}

// The effective aperture is the smaller of the joint's 5e-3 and a cap picked by the mode: the
// fixed cap in mode 1, the cluster's average aperture times the factor in mode 2 (2e-3 x 2 =
// 4e-3). A cap of 0 means no cap, not a closed joint.
TEST(FJointAperture, theCapAppliesOnlyWhileAperturesMayChange) {
    struct Case {
        const char* name;
        bool allow;
        int mode;
        double fixedCap;
        bool clusterOnSpring;
        double factor;
        double expected;
    } cases[] = {
        {"no aperture change", false, 1, 1e-3, false, 2.0, 5e-3},
        {"fixed cap", true, 1, 1e-3, false, 2.0, 1e-3},
        {"fixed cap of 0 leaves it", true, 1, 0.0, false, 2.0, 5e-3},
        {"cluster average x factor", true, 2, 0.0, true, 2.0, 4e-3},
        {"mode 2 without a cluster", true, 2, 0.0, false, 2.0, 5e-3},
        {"mode 2 with factor 0", true, 2, 0.0, true, 0.0, 5e-3},
        {"other mode", true, 3, 1e-3, true, 2.0, 5e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        auto cluster = makeCluster();
        cluster->avgAperture_ = 2e-3;
        FJoint& j = m.joint({0, 0, 0}, 5e-3);
        // The cluster is reached through the spring's fluid link; the joint's own setCluster is
        // not called here, so mode 2 has to find it by way of the spring.
        if (c.clusterOnSpring) j.spring_->setFluidLink(cluster.get());
        m.global.fluid().allowApertureChange = c.allow;
        m.global.fluid().apertureCapMode = c.mode;
        m.global.fluid().fixedApertureCap = c.fixedCap;
        m.global.fluid().clusterCapFactor = c.factor;
        EXPECT_DOUBLE_EQ(c.expected, j.getEffectiveAperture());
        // The cluster is declared after the model and so is destroyed first. Taking the link back
        // keeps the spring from pointing at a dead cluster while the model is torn down.
        j.spring_->setFluidLink(nullptr);
    }
}

TEST(FJointConductivity, isZeroWithoutBoreholeNetwork) {
    NetworkModel m;
    FJoint& j = m.joint({0, 0, 0});
    // The aperture passed in is not zero, so the 0 comes from the missing network and not from a
    // closed joint. Both entry points must agree on it.
    EXPECT_EQ(0.0, j.computeConductivity(1e-3, JointConductivityTerms::of(&m.global)));
    EXPECT_EQ(0.0, j.getConductivity(true, 1.0));
}

TEST(FJointCluster, attachingAddsTheCrossSectionOnceAndANewClusterClearsUpstream) {
    NetworkModel m;
    auto first = makeCluster();
    auto second = makeCluster();
    FJoint& j = m.joint({0, 0, 0});
    FJoint& other = m.joint({2, 0, 0});
    // Attaching null to a joint without a cluster must be harmless: there is no cluster to add an
    // area to.
    j.setCluster(nullptr);
    EXPECT_EQ(nullptr, j.cluster_);
    j.setCluster(first.get());
    // s = resolution x mean size factor = 1 m: pi (s/2)^2.
    EXPECT_NEAR(M_PI * 0.25, first->areaIncrement_.value(), 1e-15);
    // An upstream joint is planted by hand so the next calls show when it is dropped: attaching
    // the same cluster again keeps it, attaching a different one clears it.
    j.upstream_ = &other;
    j.setCluster(first.get());
    EXPECT_NEAR(M_PI * 0.25, first->areaIncrement_.value(), 1e-15) << "the same cluster again adds nothing";
    EXPECT_EQ(&other, j.upstream_);
    j.setCluster(second.get());
    EXPECT_EQ(second.get(), j.cluster_);
    EXPECT_EQ(nullptr, j.upstream_);
    EXPECT_EQ(0.0, second->areaIncrement_.value()) << "only a joint without a cluster adds its area";
}

// A positive value becomes the pressure with saturation 1. A negative one depends on the
// cavitation pressure: at 0 the joint empties to pressure 0 and saturation 0, above 0 it keeps the
// negative pressure and stays saturated.
TEST(FJointDepletion, pressureAndSaturationFromTheDepletionValue) {
    struct Case {
        const char* name;
        double aperture, value, cavitation;
        double pressure, saturation;
    } cases[] = {
        {"closed joint untouched", 0.0, 5e5, 0.0, 7.0, 0.25},
        {"positive value", 1e-3, 5e5, 0.0, 5e5, 1.0},
        {"negative without cavitation", 1e-3, -5e5, 0.0, 0.0, 0.0},
        {"negative with cavitation", 1e-3, -5e5, 1e6, -5e5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        m.global.fluid().cavitationPressure = c.cavitation;
        FJoint j(0);
        j.aperture_ = c.aperture;
        // 7.0 and 0.25 are results no open row expects, so the closed row proves that an aperture
        // of 0 returns before anything is written.
        j.pressure_ = 7.0;
        j.saturation_ = 0.25;
        j.applyDepletionPressure(c.value, m.global.fluid().cavitationPressure);
        EXPECT_EQ(c.pressure, j.pressure_);
        EXPECT_EQ(c.saturation, j.saturation_);
    }
}

namespace {

// A joint with three neighbours through pipes, all in cluster C.
struct UpstreamStar {
    NetworkModel m;
    std::unique_ptr<Clust> cluster = makeCluster();
    FJoint* centre;
    FJoint* n[3];
    UpstreamStar() {
        centre = &m.joint({0, 0, 0});
        for (int i = 0; i < 3; ++i) {
            n[i] = &m.joint({0.5 * (i + 1), 0, 0});
            // Making a pipe sets its two ends but does not enter it in their pipe sets. Both
            // linkPipe calls are needed, or the search from the centre would find no neighbours.
            Pipe* p = m.network->makePipe(*centre, *n[i]);
            centre->linkPipe(*p);
            n[i]->linkPipe(*p);
            // The field is set directly instead of through setCluster, so the star leaves the
            // cluster's area increment alone.
            n[i]->cluster_ = cluster.get();
        }
        centre->cluster_ = cluster.get();
        // The search compares joints with the cluster's pressure less its pressure drop, here 1e6
        // - 0. The tests shift either value to move that reference.
        cluster->pressure_ = 1e6;
        cluster->pressureDrop_ = 0.0;
    }
};

} // namespace

TEST(FJointUpstream, aLowClusterPressureGivesNoneAndLeavesTheFlag) {
    UpstreamStar s;
    s.cluster->pressure_ = 1099.0;
    s.cluster->pressureDrop_ = 1000.0; // 99 Pa
    bool reached = false;
    EXPECT_EQ(nullptr, s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
    EXPECT_FALSE(reached);

    // Enough pressure but no pipe: none, and nothing holds the joint back.
    s.cluster->pressureDrop_ = 0.0;
    // This joint has no pipes. With the drop gone the cluster offers 1099 Pa, enough for the
    // search to start; it finds no candidate, yet sets the flag, because no neighbour has a
    // pressure below the joint's.
    FJoint& lone = s.m.joint({4, 4, 4});
    EXPECT_EQ(nullptr, lone.findUpstream(s.cluster.get(), reached, s.m.lattice));
    EXPECT_TRUE(reached);
}

TEST(FJointUpstream, aNeighbourOfTheClusterSetWinsAtOnce) {
    UpstreamStar s;
    // Membership in the cluster's own set is enough: n[2] has no upstream joint itself, and it
    // still beats n[0], which is linked and whose pipe has a lower number.
    s.cluster->fluidJointSet_.insert(s.n[2]);
    s.n[0]->upstream_ = s.n[2];
    s.n[0]->pressure_ = 1.0; // a strong candidate before it
    bool reached = false;
    EXPECT_EQ(s.n[2], s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
    EXPECT_TRUE(reached);
}

TEST(FJointUpstream, theClosestPressureToTheClusterAmongLinkedNeighboursWins) {
    UpstreamStar s;
    // A neighbour counts as a candidate only once it has an upstream joint of its own, so all
    // three are linked to a root that is not a neighbour of the centre.
    FJoint* root = &s.m.joint({5, 5, 5});
    for (FJoint* x : s.n)
        x->upstream_ = root;
    s.n[0]->pressure_ = 2e5; // dp = 8e5
    s.n[1]->pressure_ = 9e5; // dp = 1e5: best
    s.n[2]->pressure_ = 5e5;
    s.centre->pressure_ = 1e5; // below every neighbour
    bool reached = false;
    EXPECT_EQ(s.n[1], s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
    EXPECT_TRUE(reached);

    // Above a neighbour: not reached; a deeper level excludes the candidate.
    s.centre->pressure_ = 6e5;
    reached = true;
    s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice);
    EXPECT_FALSE(reached);
    // Raising the mark on both end nodes of n[1]'s spring puts that joint on a deeper level than
    // the centre. The best of the rest is n[2], with dp = 5e5 against 8e5 for n[0].
    for (int64_t e : {s.n[1]->spring_->end1(), s.n[1]->spring_->end2()})
        s.m.lattice->nodeArray()[size_t(e)]->mark_ = 4;
    EXPECT_EQ(s.n[2], s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
}

TEST(FJointUpstream, tooFewLinkedNeighboursGiveNone) {
    UpstreamStar s;
    FJoint* root = &s.m.joint({5, 5, 5});
    s.n[0]->upstream_ = root; // 1 of 3 pipes counts: 0.33 > 0.3
    s.n[0]->pressure_ = 9e5;
    bool reached = false;
    EXPECT_EQ(s.n[0], s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
    // Four pipes: 1 of 4 = 0.25.
    FJoint& fourth = s.m.joint({0, 0.5, 0});
    // The fourth neighbour has no upstream joint, so it raises only the number of pipes. The
    // candidate n[0] is unchanged, but its share falls below the 0.3 limit and the search gives
    // null.
    Pipe* p = s.m.network->makePipe(*s.centre, fourth);
    s.centre->linkPipe(*p);
    fourth.linkPipe(*p);
    EXPECT_EQ(nullptr, s.centre->findUpstream(s.cluster.get(), reached, s.m.lattice));
}

TEST(FJointNeighbours, namesListEachNeighbourOnceAndIdsFollowPipeNumbers) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    FJoint& c = m.joint({0, 0.5, 0});
    // Two pipes join a and b, one made from each side, and a is the second end of the last two.
    // The lists must therefore look at both ends of a pipe to find the neighbour.
    for (auto [x, y] : {std::pair<FJoint*, FJoint*>{&a, &b}, {&b, &a}, {&c, &a}}) {
        Pipe* p = m.network->makePipe(*x, *y);
        x->linkPipe(*p);
        y->linkPipe(*p);
    }
    // Names are per neighbour, so b appears once despite its two pipes, while ids are per pipe and
    // keep 0, 1 and 2.
    EXPECT_EQ(QStringList({QString::number(b.seq_), QString::number(c.seq_)}), a.getNeighbourNames());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), a.getNeighbourIds());
    EXPECT_EQ((std::vector<int32_t>{0, 1}), b.getNeighbourIds());

    // Whatever the order of insertion (or the addresses), pipes are walked
    // by number.
    FJoint d(9);
    std::vector<std::unique_ptr<Pipe>> pipes;
    for (int64_t n : {7, 3, 11, 5}) {
        pipes.push_back(std::make_unique<Pipe>(n));
        pipes.back()->setJoints(&d, &a);
        d.linkPipe(*pipes.back());
    }
    EXPECT_EQ((std::vector<int32_t>{3, 5, 7, 11}), d.getNeighbourIds());
}

TEST(FJointReaders, pipesByPlaceFollowPipeOrderAndLeakoffStartReadsWithoutARecord) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint d(9);
    std::vector<std::unique_ptr<Pipe>> pipes;
    for (int64_t n : {7, 3, 11}) {
        pipes.push_back(std::make_unique<Pipe>(n));
        pipes.back()->setJoints(&d, &a);
        d.linkPipe(*pipes.back());
    }
    // Reading through the const interface shows that a viewer needs no access to the joint's
    // fields and that asking for a value cannot create a record.
    const IFJoint& reader = d;
    ASSERT_EQ(3, reader.getNumberPipes());
    std::vector<int32_t> seen;
    for (int i = 0; i < reader.getNumberPipes(); ++i)
        seen.push_back(int32_t(static_cast<const Pipe*>(reader.getPipeAt(i))->seq_));
    EXPECT_EQ(d.getNeighbourIds(), seen);
    // Valid places run from 0 to count - 1, so with three pipes both 3 and -1 must throw instead
    // of reading past the set.
    EXPECT_THROW(reader.getPipeAt(3), std::out_of_range);
    EXPECT_THROW(reader.getPipeAt(-1), std::out_of_range);
    EXPECT_EQ(0, a.getNumberPipes()) << "the test inserted into d's set only";

    EXPECT_EQ(-1.0, reader.getLeakoffStartTime());
    // The non-const accessor returns a reference into the leak-off group, making the group if
    // needed; the reader then sees 12.5 in place of the default -1.
    d.leakoffStartTime() = 12.5;
    EXPECT_EQ(12.5, reader.getLeakoffStartTime());
    EXPECT_EQ(nullptr, reader.getSpringCluster()) << "a joint without spring";
}

TEST(FJointNeighbours, thePipeSetKeepsEachPipeOnceInOrderThroughInsertsAndErases) {
    // Two pipes of one number (split runs renumber) are told apart by address.
    std::vector<std::unique_ptr<Pipe>> pipes;
    for (int64_t n : {4, 2, 4, 9, 2})
        pipes.push_back(std::make_unique<Pipe>(n));
    PipeSet set;
    for (const auto& p : pipes)
        EXPECT_TRUE(set.insert(p.get()).second);
    EXPECT_FALSE(set.insert(pipes[2].get()).second) << "a pipe is held once";
    EXPECT_EQ(5u, set.size());
    // Each entry must come strictly before its successor in PipeOrder, which also rules out a pipe
    // held twice. The second test in the loop stops at the last entry, which has no successor.
    const auto inOrder = [&] {
        for (auto it = set.begin(); it != set.end() && std::next(it) != set.end(); ++it)
            if (!PipeOrder()(*it, *std::next(it))) return false;
        return true;
    };
    EXPECT_TRUE(inOrder());

    // Erasing goes by the pipe itself and not by its number: the first pipe numbered 4 leaves, a
    // second erase finds nothing, and the other pipe numbered 4 stays.
    EXPECT_EQ(1u, set.erase(pipes[0].get()));
    EXPECT_EQ(0u, set.erase(pipes[0].get()));
    EXPECT_EQ(0u, set.count(pipes[0].get()));
    EXPECT_EQ(1u, set.count(pipes[2].get()));
    // Erasing at an iterator hands back the next entry, as the removal of
    // deleted pipes walks the set.
    for (auto it = set.begin(); it != set.end();)
        it = (*it)->seq_ == 2 ? set.erase(it) : std::next(it);
    // Of the numbers 4, 2, 4, 9, 2 one 4 and both 2s are gone, which leaves 4 and 9 in that order.
    ASSERT_EQ(2u, set.size());
    EXPECT_EQ(4, (*set.begin())->seq_);
    EXPECT_EQ(9, (*std::next(set.begin()))->seq_);
    EXPECT_TRUE(set.find(pipes[1].get()) == set.end());
    set.clear();
    EXPECT_TRUE(set.empty());
}

// Pipes inserted rising (as a growing network makes them), falling or
// mixed, and each again: the set holds them once, in the order of an
// ordered set of the same pipes.
TEST(FJointNeighbours, thePipeSetOrdersPipesHoweverTheyArrive) {
    const std::vector<std::vector<int64_t>> orders = {
        {}, {7}, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {3, 8, 1, 9, 9, 2, 10, 0}, {5, 5, 5}};
    for (const std::vector<int64_t>& numbers : orders) {
        SCOPED_TRACE(testing::PrintToString(numbers));
        std::vector<std::unique_ptr<Pipe>> pipes;
        for (int64_t n : numbers)
            pipes.push_back(std::make_unique<Pipe>(n));
        PipeSet set;
        // A standard set with the same comparator gives the expected order. For equal numbers, as
        // in {5, 5, 5}, that order depends on the addresses of the run, so it cannot be written
        // down in the table.
        std::set<Pipe*, PipeOrder> reference;
        for (const auto& p : pipes) {
            EXPECT_TRUE(set.insert(p.get()).second);
            reference.insert(p.get());
        }
        for (const auto& p : pipes)
            EXPECT_FALSE(set.insert(p.get()).second);
        EXPECT_EQ(std::vector<Pipe*>(reference.begin(), reference.end()), std::vector<Pipe*>(set.begin(), set.end()));
    }
}

// The text is built up by precedence. Each step adds state to the same spring without removing the
// earlier one, so every new text also shows which state wins over those before it.
TEST(FJointState, stateTextFromTheSpring) {
    NetworkModel m;
    FJoint& j = m.joint({0, 0, 0});
    SpringML& s = *j.spring_;
    EXPECT_EQ(QString("PEJ"), j.getStateText());
    s.addFlags(1u << 5);
    EXPECT_EQ(QString("PEJ slipped"), j.getStateText());
    s.setJointProp(m.jointProp);
    s.addFlags(1u << 24);
    // The slip bit set earlier was never cleared by the test, so open takes precedence over
    // slipped.
    EXPECT_EQ(QString("PEJ open"), j.getStateText());
    // A broken state replaces the whole text, prefix included, although the slip and open bits
    // were both set before.
    s.setBrokenState(1);
    EXPECT_EQ(QString("MC"), j.getStateText());
}

TEST(PipeState, aPluggedPipeIsImpermeableWhateverItsEnds) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    Pipe* p = m.network->makePipe(a, b);
    // The links matter for the steps below: a pipe keeps its own copy of its ends' spring state,
    // and a flag change on a spring reaches it through the joint's pipe set.
    a.linkPipe(*p); // as the network joins them
    b.linkPipe(*p);
    EXPECT_FALSE(p->isImpermeable());
    EXPECT_TRUE(p->isOpen());
    // The plug belongs to the pipe alone, so it takes effect at once while both springs stay
    // permeable, and removing it restores the answer given by the ends.
    p->plugged_ = true;
    EXPECT_TRUE(p->isImpermeable());
    p->plugged_ = false;
    a.spring_->addFlags(Spring::IMPERMEABLE_JOINT);
    EXPECT_FALSE(p->isImpermeable()) << "one impermeable end is not enough";
    b.spring_->addFlags(Spring::IMPERMEABLE_JOINT);
    EXPECT_TRUE(p->isImpermeable());
    // Openness combines the ends the other way round: one inactive spring is enough to close the
    // pipe, whereas impermeability through the ends needs both.
    b.spring_->addFlags(Spring::INACTIVE);
    EXPECT_FALSE(p->isOpen());
}
