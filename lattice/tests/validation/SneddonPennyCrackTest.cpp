// Sneddon's penny crack in the plain lattice: a crack cut into unbreakable
// rock and pushed open by a uniform pressure on its faces opens as
// Sneddon's ellipsoid with his magnitude, its faces take p pi R^2 and
// enclose his volume. The full cases (16 spacings per radius, larger boxes,
// the lattice's toughness) are run by scripts/validate.sh.

#include "PennyCrackModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace pennytest;

// Relaxed under 1 MPa: the opening against Sneddon's, fitted with the
// strain between each node pair, ring by ring, and the face force. Measured
// (built-in brick, fixed faces): 4 spacings in a 6 R box c = 0.969, force
// 0.956 (a disk of 4 spacings is crossed by 3.9 % more or fewer springs from
// place to place; this one by fewer); 8 spacings in a 4 R box c = 0.912
// (the clamped faces 2 R away stiffen it by about 7 %), force 0.992. Before
// the pressure area followed the brick the openings were 1.8 times these.
// The cut springs are open and carry their pressure (at most one in a
// hundred, steep ones near the front that the faces' sliding shortens,
// closes: at 8 spacings 1 of 575).
TEST(SneddonPennyCrack, opensAsSneddonsEllipsoidAndItsFacesTakePTimesTheArea) {
    struct Case {
        PennyCase model;
        double magnitudeLow, magnitudeHigh; // c, opening over Sneddon's
        double forceTolerance;              // relative, face force against p pi R^2
    };
    const Case cases[] = {
        {{4.0, 6.0}, 0.93, 1.03, 0.06},
        {{8.0, 4.0}, 0.88, 0.97, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model.spacingsPerRadius << " spacings per radius, box " << c.model.boxRadii
                                        << " R");
        PennyCrackModel m(c.model);
        ASSERT_EQ(nullptr, m.build());
        m.pressurise(1e6);
        ASSERT_LE(m.relax(2e-3), 60) << "not settled";
        EXPECT_EQ(0u, m.newBreaks());
        size_t closed = 0;
        for (const morvellattice::SpringML* s : m.crack())
            closed += s->apertureValue() > 0.0 ? 0 : 1;
        EXPECT_LE(100 * closed, m.crack().size());
        EXPECT_NEAR(1.0, m.faceForceRatio(), c.forceTolerance);
        const Opening o = m.opening();
        EXPECT_GT(o.magnitude, c.magnitudeLow);
        EXPECT_LT(o.magnitude, c.magnitudeHigh);
        // Elliptical: inside 0.8 R every ring within 6 % of the fit; the
        // ring at the front wider (the front lies between the last cut and
        // the first intact spring, beyond R), within 15 %.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(o.magnitude, o.rings[k], 0.06 * o.magnitude) << "ring " << k;
        EXPECT_NEAR(o.magnitude, o.rings[4], 0.15 * o.magnitude);
        // The faces enclose Sneddon's volume. Measured: 1.051 at 4 spacings,
        // 0.983 at 8 (the openings take the strain of the rock between the
        // nodes, which the profile's fit removes).
        EXPECT_NEAR(1.0, m.volumeRatio(), 0.08);
    }
}

// The faces of 96 disks of 4 spacings per radius, at random places and
// orientations in one cube, after one force pass under 1 MPa: each crack
// spring pushes with p Ap along itself, and over the disks the force along
// their normals averages p pi R^2, on the plain lattice and on Voronoi
// springs. Before the pressure areas followed the brick and the facets:
// 1.85 and 1.12 p pi R^2. Measured: plain 0.993, spread 3.9 %; Voronoi
// 1.006, spread 2.8 %.
TEST(SneddonPennyCrack, cutSpringsCarryThePressureOverTheCrackArea) {
    for (const bool voronoi : {false, true}) {
        SCOPED_TRACE(voronoi ? "Voronoi springs" : "plain lattice");
        PennyCrackModel m({4.0, voronoi ? 8.0 : 10.0, 1e12, 10.0, voronoi});
        ASSERT_EQ(nullptr, m.build());
        std::mt19937_64 draw(20240611);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        const double R = m.radius(), half = 0.5 * (voronoi ? 8.0 : 10.0) * R;
        const DVect3 centre(-half, 0.0, -half);
        struct Placed {
            PennyCrackModel::Disk disk;
            DVect3 normal;
        };
        std::vector<Placed> disks;
        while (disks.size() < 96) {
            DVect3 n(unit(draw), unit(draw), unit(draw));
            if (n.mag() > 1.0 || n.mag() < 0.1) continue;
            const DVect3 at = centre + DVect3(unit(draw), unit(draw), unit(draw)) * (half - 1.5 * R);
            disks.push_back({m.cutDisk(at, n / n.mag(), R), n / n.mag()});
        }
        m.pressurise(1e6);
        for (Placed& d : disks)
            for (morvellattice::SpringML* s : d.disk.springs)
                s->matrixPressureRef() = 1e6;
        m.step();
        double sum = 0.0, squares = 0.0;
        for (const Placed& d : disks) {
            double force = 0.0;
            for (const morvellattice::SpringML* s : d.disk.springs)
                force += std::fabs(s->normalForceRef().dot(d.normal));
            const double ratio = force / (1e6 * pi * R * R);
            sum += ratio;
            squares += ratio * ratio;
        }
        const double mean = sum / double(disks.size());
        const double spread = std::sqrt(squares / double(disks.size()) - mean * mean);
        EXPECT_NEAR(1.0, mean, 0.015);
        EXPECT_LT(spread, 0.06);
    }
}

// The same penny as a joint: a disk joint of no strength whose fluid joints
// are held at p opens as Sneddon's crack, its springs push along the
// joint's normal with p times their share of its plane, and its fluid
// joints store that share times the opening. 4 spacings in a 6 R box, the
// springs the cut penny cuts, under 10 MPa (the joints' 1e-6 m floor is 0.5
// % of the opening). Measured: opening c 0.990 (centre 0.989), face force
// 0.955 (the cut penny's), fluid gained 0.936 of Sneddon's volume (the
// nodes' jump, which takes the rock's strain between them: b E / p = -0.35)
// and a x pressure area 0.999. Before the joint's springs took their share
// of the plane they pushed and stored on their whole pressure area: c
// 1.55, force 1.41, fluid 2.12.
TEST(SneddonPennyCrack, pressurisedJointOpensAsSneddonsCrackAndStoresItsVolume) {
    PennyCase c{4.0, 6.0};
    c.jointNotch = true;
    PennyCrackModel m(c);
    ASSERT_EQ(nullptr, m.build());
    ASSERT_GT(m.crack().size(), 100u);
    m.pressurise(1e7);
    ASSERT_LE(m.relax(2e-4), 60) << "not settled";
    EXPECT_EQ(0u, m.newBreaks());
    const Opening o = m.opening();
    EXPECT_NEAR(1.0, o.magnitude, 0.05);
    EXPECT_NEAR(1.0, o.centre, 0.05);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(o.magnitude, o.rings[k], 0.06 * o.magnitude) << "ring " << k;
    EXPECT_NEAR(1.0, m.faceForceRatio(), 0.06);
    EXPECT_NEAR(1.0, m.storedVolumeRatio(), 0.08);
    EXPECT_NEAR(1.0, m.volumeRatio(), 0.08);
}

// The lattice's effective toughness under in-situ stress: a joint-set penny
// notch (R = 4 d = 0.744 m at 20 cm, cube of 4 R) in rock of T = 5 MPa
// under a vertical least stress of 10 MPa, its fluid at sigma3 + p_n, p_n
// raised in steps of 3 %, breaks down (the crack grown by half the notch's
// springs) at the net pressure the fitted law gives,
//   K_eff = 6.35 d^0.69 (T + 0.53 sigma3)   (MPa m^0.5; d in m, MPa),
//   p_n,b = K_eff / (2 sqrt(R / pi)) = 21.0 MPa,
// within 10 % (the law fits the measured table of scripts/validate.sh keff
// within 3.4 %, the pressure's steps add 3 %; measured 21.3 MPa). Without
// the stress the same notch breaks down at 10.0 MPa: the compression acts
// as toughness.
TEST(SneddonPennyCrack, aNotchUnderTheLeastStressBreaksDownAtTheFittedToughness) {
    PennyCase c{4.0, 4.0, 5e6, 20.0};
    c.jointNotch = true;
    c.leastStress = 1e7;
    PennyCrackModel m(c);
    ASSERT_EQ(nullptr, m.build());
    const double d = m.global().geometry().resolution, R = m.radius();
    const double K = 6.35 * std::pow(d, 0.69) * (5.0 + 0.53 * 10.0) * 1e6;
    const double law = K / (2.0 * std::sqrt(R / pi));
    const PennyCrackModel::Breakdown b = m.breakdown(0.8 * law, c.leastStress, 5e6 + c.leastStress);
    EXPECT_EQ(0u, b.brokenAtStress) << "the stress alone breaks nothing";
    EXPECT_GT(b.firstBreak, 0.0);
    EXPECT_NEAR(law, b.netPressure, 0.1 * law) << "K_eff " << 2.0 * b.netPressure * std::sqrt(R / pi) * 1e-6;
}
