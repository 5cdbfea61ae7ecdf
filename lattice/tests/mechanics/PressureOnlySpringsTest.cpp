// The force pass's pressure-only loop against the general path (work
// record, prepareSpring, pressureOnlySpring) on generated plain and Voronoi
// cubes with a share of pressure-only springs, half of them with a fluid
// joint under pressure: the same bits in every force, moment, spring value
// and joint geometry, under each setting the loop reads. A thermal pass
// sends every spring the general way and, with no temperature change,
// leaves the physics as it is: it is the reference.

#include "ForceDisplacementSupport.h"
#include "OwnLoopSupport.h"

#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/PressureOnlySprings.h"
#include "mechanics/SpringForceWorkers.h"

#include "generation/VoronoiSprings.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

using ownloop::differingBits;
using ownloop::putBits;
using ownloop::putFlagAndFactors;
using ownloop::putNodeSums;

using pooltest::PoolScope;

constexpr double pi = 3.14159265358979323846;

// A cube stretched along x and spinning, every third spring pressure-only
// and every sixth with a fluid joint of pressure 0.1 - 0.5 MPa and an
// aperture between 0.5 um and 0.3 mm.
struct WallCube {
    std::vector<std::unique_ptr<FJoint>> joints; // outlive the springs that point to them
    JointProp jointProp;
    buildtest::CubeModel cube;
    // Refers into cube, so it has to stay declared after it. Members are destroyed in reverse
    // order, which is why joints and jointProp stand before cube: they are still there while its
    // springs are destroyed.
    Lattice& lattice = *cube.lattice;

    explicit WallCube(bool voronoi) : cube(voronoi ? 3.0 : 2.0, 50.0, voronoi) {
        Global& g = cube.global;
        // Has to come before the loops below, so that the added springs also take part in the
        // every-third and every-sixth choice.
        if (voronoi) VoronoiSprings().addVoronoiSprings(lattice, g);
        const double res = cube.resolution();
        // Comes first because the lines after it replace some of the model's values.
        fdtest::setUnitModel(g, lattice);
        g.geometry().resolution = res;
        g.springModel().springProperty1 = 2.634;
        g.springModel().springProperty2 = 1.15;
        g.springModel().springProperty3 = 1.7;
        g.material(0).bulkModulus() = 1e10;
        g.material(0).fractureToughness = 1e9;
        lattice.runSettings().spin = true;
        int i = 0;
        for (Node* n : lattice.nodeArray()) {
            n->material() = 0;
            n->connectionCount() = 12;
            // Cycling through three factors gives springs whose ends differ in size, so a loop
            // that read only one end would be noticed.
            n->sizeFactor() = sizeFactors[i++ % 3];
            // The x velocity grows by 8e-7 per resolution length. A spring of that length along x
            // therefore opens by 8e-7 x 40 = 3.2e-5 m in the 40 s step used below.
            n->vel() = DVect3(8e-7 * n->pos().x() / res, -1e-7 * n->pos().z() / res, 0.0);
            n->angularVelocity() = DVect3(1e-7 * n->pos().y(), -2e-7 * n->pos().z(), 5e-8 * n->pos().x());
        }
        jointProp.normal_ = DVect3(0.0, 0.6, 0.8);
        SpringList& springs = lattice.springs();
        for (size_t k = 0; k < springs.size(); k += 3) {
            SpringML& s = *springs[k];
            s.addFlags(Spring::CORE_EDGE);
            if (k % 6 != 0) continue;
            joints.emplace_back(new FJoint(int64_t(joints.size())));
            FJoint& j = *joints.back();
            j.setSpring(&s);
            // For the fluid joints k is a multiple of 6, so the pressure repeats after 5 joints
            // and the aperture after 4; a pair of the two comes back only after 20. Spring 24 has
            // 1e5 x 5 = 0.5 MPa and the first aperture again.
            j.pressure_ = 1e5 * double(1 + k % 5);
            j.aperture_ = apertures[(k / 6) % 4];
            j.volume_ = 1e-9 * double(k % 7);
            j.averageLength_.fromDouble(0.5 * res * (1.0 + 0.1 * double(k % 3)));
            s.setFluidElement(&j);
        }
    }
    static constexpr double sizeFactors[3] = {0.8, 1.0, 1.3};
    // The first lies below the lower limit of 1e-6 m and the last above the upper limit of 2.5e-4
    // m, so both clamps have work from the first pass on.
    static constexpr double apertures[4] = {5e-7, 2e-5, 1e-4, 3e-4}; // m
    SpringForceSettings settings() {
        // Takes the settings as the lattice and the model stand at this moment. A later change to
        // either does not reach the returned copy, so it has to be made in both places.
        SpringForceSettings s = SpringForceWorkers::currentSettings(lattice, cube.global);
        s.halfStiffnessMultiplier = 0.5 * cube.global.constants().latticeConstantJ;
        s.areaScale = cube.resolution() * cube.resolution();
        s.flatJoint.contact.looseNodeApertureLimit = 2.5e-4;
        return s;
    }
    // The pressure-only springs by index.
    std::vector<SpringML*> pressureOnly() {
        std::vector<SpringML*> out;
        for (SpringML* s : lattice.springs())
            if (s->hasFlag(Spring::CORE_EDGE)) out.push_back(s);
        return out;
    }
};

// One departure from the basic set-up. It gets the cube and the settings already read from it, and
// is applied to two separately built cubes, so it must do the same each time.
struct Variant {
    const char* name;
    std::function<void(WallCube&, SpringForceSettings&)> apply;
};

// Every value two passes leave.
std::vector<double> twoPasses(bool voronoi, const Variant& variant, bool general) {
    WallCube t(voronoi);
    Lattice& lattice = t.lattice;
    SpringForceSettings settings = t.settings();
    variant.apply(t, settings);
    // Set after the variant, so that no variant can decide which path is taken: true is the
    // reference, false lets the pressure-only loop work.
    settings.thermalActive = general;
    BreakCandidateLists candidates;
    // The second pass starts from the apertures, volumes and variability factors the first one
    // left, so a value stored wrongly shows even if the first forces agree.
    for (int pass = 0; pass < 2; ++pass)
        SpringForceWorkers::run(lattice, t.cube.global, settings, candidates);
    // Has to precede the reading of the node sums, which are gathered from the springs' forces and
    // may still be due after the pass.
    lattice.forcePass().gather().completeDue(lattice.nodeArray(), morvel::ThreadPool::global_);
    std::vector<double> out;
    putNodeSums(out, lattice);
    for (const SpringML* s : lattice.springs()) {
        putBits(out, s->normalForceRef());
        out.push_back(s->matrixPressureRef());
        putFlagAndFactors(out, *s);
    }
    for (const auto& j : t.joints) {
        out.push_back(j->aperture_);
        out.push_back(j->volume_);
        // The previous volume is compared too, since the loop has to keep it when it writes a new
        // one.
        out.push_back(j->oldVolume_);
    }
    return out;
}

} // namespace

TEST(PressureOnlySprings, loopGivesTheGeneralPathsBitsUnderEverySetting) {
    PoolScope restorePool;
    PoolScope::use(3);
    const Variant variants[] = {
        {"fixed apertures, spin", [](WallCube&, SpringForceSettings&) {}},
        {"without spin",
         [](WallCube& t, SpringForceSettings& s) {
             // The settings were read before the variant runs, so spin is switched off in the
             // lattice and in the copy alike.
             t.lattice.runSettings().spin = false;
             s.spin = false;
         }},
        {"aperture change, clamped at both limits",
         [](WallCube&, SpringForceSettings& s) {
             s.flatJoint.contact.allowApertureChange = true;
             s.flatJoint.contact.timeStep = 40.0;
         }},
        {"aperture change in a unit step, without spin, other pressure-area scales",
         [](WallCube& t, SpringForceSettings& s) {
             t.lattice.runSettings().spin = false;
             s.spin = false;
             s.flatJoint.contact.voronoiPressureAreaScale = 0.7;
             s.flatJoint.contact.plainPressureAreaScale = 0.52;
             s.flatJoint.contact.allowApertureChange = true;
             s.flatJoint.contact.timeStep = 0.37;
             s.unitStep = true;
         }},
        {"ends in the removed core and low ends",
         [](WallCube& t, SpringForceSettings&) {
             int i = 0;
             for (Node* n : t.lattice.nodeArray()) {
                 // The two conditions overlap at every twentieth node, so nodes with either, both
                 // and neither occur.
                 if (i % 4 == 0) n->state() |= Node::bit(Node::InRemovedCore);
                 if (i % 5 == 0) n->connectionCount() = 2;
                 ++i;
             }
             // Spring 0 is pressure-only and has a fluid joint, so the flag meets a spring the
             // loop would otherwise handle.
             t.lattice.springs()[0]->addFlags(Spring::SUB_LATTICE);
         }},
        {"other kinds among the pressure-only springs",
         [](WallCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.allowApertureChange = true;
             std::vector<SpringML*> walls = t.pressureOnly();
             for (size_t i = 0; i < walls.size(); ++i) {
                 SpringML& w = *walls[i];
                 // Entry i is spring 3i, and those with even i have a fluid joint. Halving i gives
                 // both of a pair the same kind: i = 2 and 3 are springs 6 and 9, both case 1, the
                 // first with a joint and the second without. Case 0 leaves its pair unchanged.
                 switch ((i / 2) % 9) { // with and without a fluid joint
                 case 1:
                     w.setJointProp(&t.jointProp);
                     break;
                 case 2:
                     w.setBrokenState(1);
                     break;
                 case 3:
                     w.setNormalDirection(DVect3(0.0, 0.6, 0.8));
                     break;
                 case 4:
                     // Turns the sign of an existing area and gives springs without one a positive
                     // area. The sign matters because only a positive area takes the smaller
                     // Voronoi share of the pressure area.
                     w.setArea(w.area_ != 0.0 ? -w.area_ : 0.02);
                     break;
                 case 5:
                     w.addFlags(Spring::SKIP_MECH);
                     break;
                 case 6:
                     w.addFlags(Spring::INACTIVE);
                     break;
                 case 7:
                     w.setJointProp(&t.jointProp);
                     w.setArea(0.02);
                     break;
                 case 8:
                     w.setFlatJoint(new FlatJoint); // the general path's
                     break;
                 default:
                     break;
                 }
             }
         }},
        {"variability drawn, two anisotropic rocks",
         [](WallCube& t, SpringForceSettings&) {
             Global& g = t.cube.global;
             g.resetMaterialTable(2);
             // The run settings keep their own row per material, so they need a second one before
             // nodes are given material 1; it starts as a copy of the first.
             t.lattice.runSettings().materials.resize(2, t.lattice.runSettings().materials[0]);
             for (int m = 0; m < 2; ++m) {
                 MaterialRecord& r = g.material(m);
                 r.bulkModulus() = 1e10;
                 r.tensileStrength = 1e6;
                 r.fractureToughness = 1e9;
                 r.ucs = 1e7;
                 r.shearModulus() = 1e10;
                 r.youngsModulusVariability = 0.2;
                 r.toughnessVariability = 0.1;
                 r.variabilityDistribution = "Gauss";
                 r.anisotropic = true;
                 // Both normals have unit length: (0, 0.6, 0.8) for material 0 and (0, 0, 1) for
                 // material 1.
                 r.anisotropyNormal = DVect3(0.0, 0.6 * (1 - m), 0.8 + 0.2 * m);
                 r.stiffnessAnisotropyRatio = 2.0;
             }
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->material() = (i++ % 3 == 0) ? 1 : 0;
             t.lattice.springs()[3]->setYoungsModulusFactor(0.75); // drawn factors are kept
         }},
    };
    for (bool voronoi : {false, true}) {
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(v.name) + (voronoi ? ", Voronoi cube" : ", plain cube"));
            const std::vector<double> loop = twoPasses(voronoi, v, false);
            const std::vector<double> reference = twoPasses(voronoi, v, true);
            ASSERT_EQ(loop.size(), reference.size());
            EXPECT_EQ(differingBits(loop, reference), 0u);
        }
    }
}

// The loop applies every pressure-only spring of known materials, an end
// in the removed core included: Fn = -p Ac (Ac = res^2 s^2, Voronoi facets
// 0.39 Ac) along the unit vector n from end 2 to end 1, no force without a
// fluid joint; with aperture change the joint's aperture moves by
// (v1 - v2) . n dt within [1e-6 m, 0.25 mm] and its volume becomes
// pi L^2 w 1.18, the old one kept as the previous volume. An end of an
// unknown material is the general path's.
TEST(PressureOnlySprings, loopAppliesThePressureOfEveryWallSpring) {
    for (bool voronoi : {false, true}) {
        SCOPED_TRACE(voronoi ? "Voronoi cube" : "plain cube");
        WallCube t(voronoi);
        t.lattice.nodeArray()[0]->state() |= Node::bit(Node::InRemovedCore);
        t.lattice.runSettings().spin = false;
        SpringForceSettings settings = t.settings();
        settings.spin = false;
        settings.flatJoint.contact.allowApertureChange = true;
        settings.flatJoint.contact.timeStep = 40.0;
        // Driven directly here, without the workers, so each spring's outcome can be checked:
        // beginPass with the settings, then apply for one spring after another.
        PressureOnlySprings loop;
        loop.beginPass(t.lattice, t.cube.global, settings);
        ASSERT_TRUE(loop.enabled());
        SpringGather& gather = t.lattice.forcePass().gather();
        SpringList& springs = t.lattice.springs();
        // The gather is sized for all springs, not only the pressure-only ones, because forces are
        // stored under the spring's index in the list.
        gather.beginPass(int64_t(springs.size()), false);
        const double res = t.cube.resolution();
        size_t applied = 0, inCore = 0, atMinimum = 0, atLimit = 0;
        for (size_t k = 0; k < springs.size(); ++k) {
            SpringML& s = *springs[k];
            const bool wall = s.hasFlag(Spring::CORE_EDGE);
            ASSERT_EQ(PressureOnlySprings::isPressureOnly(s.kindMask(), s.flagWord()), wall);
            if (!wall) continue;
            FJoint* j = s.getFluidElement();
            // Read before apply, which overwrites the aperture and the volume; the checks below
            // need the old values.
            const double w0 = j ? j->aperture_ : 0.0, volume0 = j ? j->volume_ : 0.0;
            ASSERT_EQ(loop.apply(int64_t(k), s, gather), PressureOnlySprings::Outcome::applied);
            ++applied;
            if (s.end1() == 0 || s.end2() == 0) ++inCore;
            const Node& n1 = *t.lattice.nodeArray()[size_t(s.end1())];
            const Node& n2 = *t.lattice.nodeArray()[size_t(s.end2())];
            const DVect3 n = (n1.pos() - n2.pos()).unit();
            // The mean of both ends' factors, squared in the area: ends of 0.8 and 1.3 give 1.05,
            // so Ac is 1.1025 res^2, or about 0.43 res^2 for a Voronoi facet.
            const double sf = 0.5 * (n1.sizeFactor() + n2.sizeFactor());
            const double Ac = res * res * sf * sf * (s.area_ > 0.0 ? 0.39 : 1.0);
            const double p = j ? j->pressure_ : 0.0;
            for (int a = 0; a < 3; ++a) {
                // The tolerance scales with the pressure, so without a fluid joint it is 0 and the
                // force has to be exactly zero.
                EXPECT_NEAR(gather.force(int64_t(k))[a], -p * Ac * n[a], 1e-12 * p * Ac) << k;
                EXPECT_EQ(s.normalForceRef()[a], gather.force(int64_t(k))[a]);
            }
            EXPECT_EQ(s.matrixPressureRef(), p);
            if (!j) continue;
            // The 40.0 is the time step set above and has to change with it.
            const double opened = w0 + (n1.vel() - n2.vel()).dot(n) * 40.0;
            const double w = std::min(std::max(opened, 1e-6), 2.5e-4);
            // Counts the joints that really needed a clamp. An aperture of 3e-4 m that opens by
            // 3.2e-5 m would reach 3.32e-4 m and is cut to 2.5e-4 m.
            atMinimum += opened < 1e-6;
            atLimit += opened > 2.5e-4;
            EXPECT_NEAR(j->aperture_, w, 1e-12 * w) << k;
            const double L = j->averageLength_.toDouble();
            // Uses the aperture after clamping, so a volume computed from the unclamped one fails
            // here.
            EXPECT_NEAR(j->volume_, pi * L * L * w * 1.18, 1e-12 * j->volume_) << k;
            EXPECT_EQ(j->oldVolume_, volume0);
        }
        // Every third spring is pressure-only, so more than a quarter must have been applied.
        // These counts keep the test from passing when the loop above met no spring of a kind.
        EXPECT_GT(applied, springs.size() / 4);
        EXPECT_GT(inCore, 0u);
        EXPECT_GT(atMinimum, 0u);
        EXPECT_GT(atLimit, 0u);

        SpringML& wall = *t.pressureOnly().front();
        // Changed after beginPass, so apply has to look at the ends' materials for each spring and
        // cannot rely on a check made once per pass.
        t.lattice.nodeArray()[size_t(wall.end1())]->material() = 7;
        EXPECT_EQ(loop.apply(0, wall, gather), PressureOnlySprings::Outcome::general);
    }
}
