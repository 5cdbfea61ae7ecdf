// Pore-pressure drops from built-in depletion domains and from zone files,
// and the load they put on the springs.

#include "ServicesTestSupport.h"
#include "cycle/LatticeParts.h"

#include "../core/PoolScope.h"

#include "cells/HexhedronBucket.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/NodeSB.h"
#include "geometry/Hexahedron.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using servicestest::addSegment;
using servicestest::fillCells;

namespace {

constexpr double biot = 0.8;
constexpr double resolution = 0.2; // m

// A model of one material (Biot 0.8) at 0.2 m resolution whose lattice the
// test fills; vertical springs of 0.2 m at (x, y, z +- 0.1).
struct DepletionModel {
    Global global{nullptr};
    Lattice* lattice = nullptr;
    ModelData description;

    DepletionModel() {
        global.adoptLattice(newLattice(nullptr));
        // Read back after the adoption, as a plain pointer for the tests to use.
        lattice = global.L();
        lattice->runSettings().modelData = &description;
        // The table needs its one record before material(0) is written.
        global.resetMaterialTable(1);
        global.material(0).biotCoefficient = biot;
        global.geometry().resolution = resolution;
    }
    // Members are destroyed in reverse order, so description goes before global. Clearing the
    // pointer first keeps the run settings from pointing to a destroyed description in between.
    ~DepletionModel() { lattice->runSettings().modelData = nullptr; }

    // End 1 is the upper node, which is why the plain load on these springs is expected along +z.
    // The spring's midpoint is the point (x, y, z) passed in.
    SpringML& vertical(double x, double y = 0.0, double z = 0.0) {
        return addSegment(*lattice, DVect3(x, y, z + 0.1), DVect3(x, y, z - 0.1));
    }
    // Radii and height are in metres, but the drop is in MPa while the springs are checked in Pa,
    // so 2.0 here shows up as 2e6. The returned reference is the stored record, not the local d,
    // so edits through it reach the model.
    DepletionSpecification& domain(double r1, double r2, double dropMPa, double height = 1.0) {
        DepletionSpecification d;
        d.layerName = QStringLiteral("None");
        // The size is read before the push, so names run D1, D2 and so on; the skip messages are
        // checked against them.
        d.name = QStringLiteral("D%1").arg(description.depletionSpecifications.size() + 1);
        d.height = height;
        d.radius1 = r1;
        d.radius2 = r2;
        d.pressureDrop = dropMPa;
        description.depletionSpecifications.push_back(d);
        return description.depletionSpecifications.back();
    }
};

// The load of a plain vertical spring of 0.2 m between nodes of size 1:
// alpha drop (1 x 0.2 x R x 1.42 / 2.73) along +z.
double plainLoad(double drop) { return biot * drop * (0.2 * resolution * 1.42 / 2.73); }

// Expects lo below hi on each axis; otherwise the first four corners would not be the bottom face
// and the turning sense would flip.
Hexahedron box(const DVect3& lo, const DVect3& hi) {
    Hexahedron h;
    // Bottom face 0-3, top face 4-7, both counter-clockwise seen from above.
    for (double z : {lo.z(), hi.z()}) {
        h.addVertex(DVect3(lo.x(), lo.y(), z));
        h.addVertex(DVect3(hi.x(), lo.y(), z));
        h.addVertex(DVect3(hi.x(), hi.y(), z));
        h.addVertex(DVect3(lo.x(), hi.y(), z));
    }
    return h;
}

} // namespace

TEST(Depletion, builtInDomainDrainsTheInnerCylinderFullyAndTheRingLogarithmically) {
    // r1 = 0.5 m, r2 = 1.5 m, 2 MPa: k = 2e6 / ln 3.
    const double dp = 2e6;
    // This factor joins the ring to both its borders: k ln(1.5 / 0.5) is the full 2 MPa at r1, and
    // k ln(1.5 / 1.5) is 0 at r2. At x = 1.0 it gives about 0.74 MPa, at 1.45 about 0.06 MPa.
    const double k = dp / std::log(3.0);
    const struct Case {
        const char* name;
        double x; // horizontal distance of the spring from the axis, m
        double drop;
        bool depleted;
    } cases[] = {
        {"inside r1", 0.2, dp, true},
        {"in the ring", 1.0, k * std::log(1.5), true},
        {"just inside r2", 1.45, k * std::log(1.5 / 1.45), true},
        {"beyond r2", 1.8, 0.0, false},
    };
    DepletionModel m;
    m.domain(0.5, 1.5, 2.0);
    std::vector<SpringML*> springs;
    for (const Case& c : cases)
        springs.push_back(&m.vertical(c.x));
    // The springs have to exist before the cells are filled, and the cells are filled before the
    // domains are applied.
    fillCells(*m.lattice);

    // The spring beyond r2 is not counted, hence 3 of 4; no sub-lattice was adopted, hence 0
    // nodes.
    EXPECT_EQ(
        QStringLiteral(
            "1 'Depletion built-in' record(s) was(were) applied pore pressure to 3 springs and 0 sub-lattice nodes"),
        m.lattice->applyDepletion());
    for (size_t i = 0; i < springs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const SpringML& s = *springs[i];
        // The drop is stored as a negative change of the matrix pressure, while the load from the
        // same drop is positive along z: 2 MPa gives about 33.3 kN.
        EXPECT_NEAR(-c.drop, s.matrixPressureRef(), 1e-6) << "Pa";
        EXPECT_NEAR(plainLoad(c.drop), s.normalForceRef().z(), 1e-9) << "N";
        EXPECT_EQ(c.depleted, s.hasFlag(Spring::DEPLETED));
    }
}

// An active sub-lattice's nodes record the drop at their positions.
TEST(Depletion, builtInDomainMarksTheSubLatticeNodes) {
    const double dp = 2e6;
    const double k = dp / std::log(3.0);
    DepletionModel m;
    m.domain(0.5, 1.5, 2.0);
    // The parts are created before the grid is used, and global then adopts the sub-lattice;
    // applyDepletion is called on the main lattice and has to reach the nodes through global.
    auto* sub = new SBLattice(nullptr, &m.global);
    createLatticeParts(*sub);
    m.global.adoptSubLattice(sub);
    const double xs[] = {0.2, 1.0, 1.8};
    for (double x : xs) {
        auto* n = new NodeSB;
        n->pos() = DVect3(x, 0.0, 0.0);
        sub->grid().nodes().push_back(n);
    }
    EXPECT_EQ(
        QStringLiteral(
            "1 'Depletion built-in' record(s) was(were) applied pore pressure to 0 springs and 2 sub-lattice nodes"),
        m.lattice->applyDepletion());
    // The cast is valid because the loop above put only NodeSB objects into the grid. Unlike a
    // spring's matrix pressure, the recorded value is the drop with a positive sign.
    auto value = [&](int i) { return static_cast<NodeSB*>(sub->grid().nodes()[size_t(i)])->value_; };
    EXPECT_NEAR(dp, value(0), 1e-6);
    EXPECT_NEAR(k * std::log(1.5), value(1), 1e-6);
    EXPECT_EQ(0.0, value(2)) << "beyond r2";
}

// The spring at x = 0.6 m is inside an r1 of 1.0 m, so an accepted 1 MPa domain with that radius
// takes its full drop off. The texts also fix how records are counted: skipped ones are left out
// of the number and explained on a line of their own.
TEST(Depletion, builtInDomainsAddUpAndReportWhatTheySkip) {
    const struct Case {
        const char* name;
        std::vector<std::pair<double, double>> radii; // r1, r2 of each 1 MPa domain
        const char* layer;                            // of the last domain
        double drop;                                  // at x = 0.6 m
        const char* text;
    } cases[] = {
        {"no records",
         {},
         "None",
         0.0,
         "There are no built-in Depletion records specified in this model. Applied pore pressure to 0 springs"},
        {"overlapping domains add up",
         {{1.0, 2.0}, {1.0, 2.0}},
         "None",
         2e6,
         "2 'Depletion built-in' record(s) was(were) applied pore pressure to 2 springs and 0 sub-lattice nodes"},
        {"r2 below r1: the inner cylinder only",
         {{1.0, 0.3}},
         "None",
         1e6,
         "1 'Depletion built-in' record(s) was(were) applied pore pressure to 1 springs and 0 sub-lattice nodes"},
        {"a layer that names no seam",
         {{1.0, 2.0}, {1.0, 2.0}},
         " 7-Missing",
         1e6,
         "1 'Depletion built-in' record(s) was(were) applied pore pressure to 1 springs and 0 sub-lattice nodes\n"
         "Depletion record 'D2' skipped: layer ' 7-Missing' names no seam of the model"},
        {"a seam gives the depth and height",
         {{1.0, 2.0}},
         " 1-Sandstone",
         1e6,
         "1 'Depletion built-in' record(s) was(were) applied pore pressure to 1 springs and 0 sub-lattice nodes"},
        {"no inner radius",
         {{0.0, 2.0}},
         "None",
         0.0,
         "0 'Depletion built-in' record(s) was(were) applied pore pressure to 0 springs and 0 sub-lattice nodes\n"
         "Depletion record 'D1' skipped: radius1 must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case keeps drops from adding up across cases and restarts the
        // names at D1.
        DepletionModel m;
        // The seam gets only an origin and a thickness, no name. With this single seam in the
        // list, ' 1-Sandstone' finds it and ' 7-Missing' does not.
        auto* seam = new Seam;
        seam->setOrigin(DVect3(0.0, 0.0, 0.0));
        seam->setThickness(2.0);
        m.description.seams.push_back(seam);
        for (const auto& r : c.radii)
            m.domain(r.first, r.second, 1.0);
        // The case without records has no last domain, and back() on an empty container is
        // undefined.
        if (!m.description.depletionSpecifications.empty()) {
            DepletionSpecification& last = m.description.depletionSpecifications.back();
            last.layerName = QString::fromLatin1(c.layer);
            // Far above the spring: only a seam brings the domain down to it.
            if (last.layerName != QLatin1String("None")) last.origin = DVect3(0.0, 0.0, 50.0);
        }
        SpringML& s = m.vertical(0.6);
        fillCells(*m.lattice);
        EXPECT_EQ(QString::fromLatin1(c.text), m.lattice->applyDepletion());
        EXPECT_NEAR(-c.drop, s.matrixPressureRef(), 1e-6);
    }
}

TEST(Depletion, loadFollowsTheJointNormalOrTheVoronoiFace) {
    const struct Case {
        const char* name;
        DVect3 normal; // of the joint; 0 for none
        double area;   // contact area, m2
        DVect3 load;   // per Pa of drop, N
    } cases[] = {
        {"joint normal along the spring", DVect3(1, 0, 0), 0.0, DVect3(biot * 0.2 * resolution * 1.42 / 2.73, 0, 0)},
        {"joint normal against the spring", DVect3(-1, 0, 0), 0.0, DVect3(biot * 0.2 * resolution * 1.42 / 2.73, 0, 0)},
        {"perpendicular joint: minus the normal", DVect3(0, 0, 1), 0.0,
         DVect3(0, 0, -biot * 0.2 * resolution * 1.42 / 2.73)},
        {"Voronoi face", DVect3(), 0.05, DVect3(biot * 0.941 * 0.05, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepletionModel m;
        // The spring's midpoint is on the axis, inside r1, so it gets the full 1 MPa and the
        // expected loads per Pa can simply be scaled by 1e6.
        m.domain(1.0, 2.0, 1.0);
        // Along x, end 1 at +x.
        SpringML& s = addSegment(*m.lattice, DVect3(0.1, 0.0, 0.0), DVect3(-0.1, 0.0, 0.0));
        JointProp joint;
        joint.normal_ = c.normal;
        // A zero normal in the table stands for no joint at all, not for a joint without
        // direction.
        if (c.normal.mag() > 0.0) s.setJointProp(&joint);
        s.setArea(c.area);
        fillCells(*m.lattice);
        m.lattice->applyDepletion();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(c.load[a] * 1e6, s.normalForceRef()[a], 1e-9) << "axis " << a;
        // The joint is declared after the model and so destroyed before it; the spring must not
        // keep a pointer to it.
        s.setJointProp(nullptr);
    }
}

// Points on a face or edge belong to no zone, so a point on the face shared by two zones is in
// neither. The zone search below depends on this, and it is why the uniform grid can map a spring
// that the search leaves out.
TEST(Hexahedron, holdsOnlyPointsStrictlyInside) {
    const Hexahedron unit = box(DVect3(0.0), DVect3(1.0));
    const struct Case {
        const char* name;
        DVect3 point;
        bool inside;
    } cases[] = {
        {"centre", DVect3(0.5), true},
        {"near a corner", DVect3(1e-9, 1e-9, 1e-9), true},
        {"on a face", DVect3(1.0, 0.5, 0.5), false},
        {"on an edge", DVect3(0.0, 0.0, 0.5), false},
        {"outside the box", DVect3(1.5, 0.5, 0.5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, unit.contains(c.point)) << c.name;
    EXPECT_EQ(DVect3(0.5), unit.centroid());

    // Two corners span a diagonal through (0.5, 0.5, 0.5), yet the incomplete zone must not claim
    // that point.
    Hexahedron partial;
    partial.addVertex(DVect3(0.0));
    partial.addVertex(DVect3(1.0));
    EXPECT_FALSE(partial.contains(DVect3(0.5))) << "a zone of two corners holds nothing";
}

namespace {

// Two unit zones side by side along x: zone 0 at 8 MPa, zone 1 without a
// value (0), an initial pressure of 10 MPa; the filter box ends at x = 1.5.
struct ZoneFile {
    // Zone 0 gives a drop of 10 - 8 = 2 MPa. A value of 0 means no data, so zone 1 gives no drop,
    // not one of 10 MPa.
    QVector<QPair<Hexahedron, double>> zones{{box(DVect3(0.0), DVect3(1.0, 1.0, 1.0)), 8e6},
                                             {box(DVect3(1.0, 0.0, 0.0), DVect3(2.0, 1.0, 1.0)), 0.0}};
    DCube grid{DVect3(0.0), DVect3(2.0, 1.0, 1.0)};
    // Wider than the grid at the low end, so a spring at x = -0.3 passes the filter and is
    // reported as outside the grid instead.
    DCube filter{DVect3(-1.0), DVect3(1.5, 2.0, 2.0)};

    // Passes the grid as 2 x 1 x 1 zones of 1 m with the first corner at the origin. With uniform
    // set, a zone is worked out from these numbers before any search.
    QString apply(Lattice& lattice, bool uniform) const {
        return lattice.applyDepletionFile(10e6, zones, 2, 1, 1, 1.0, 1.0, 1.0, grid, filter, 0.0, 0.0, 0.0, DVect3(),
                                          uniform);
    }
};

} // namespace

// The midpoint picks the zone, but the filter leaves a spring out only if both ends are outside:
// ends at 1.4 and 1.8 are kept although the midpoint, 1.6, is past 1.5. A spring in a zone without
// value is still flagged as depleted, with no drop. The one on the shared face, x = 1.0, is found
// by no search, while the arithmetic puts it into zone 1.
TEST(Depletion, zoneFileDrainsTheSpringsOfEachZone) {
    const struct Case {
        const char* name;
        DVect3 p, q; // end nodes
        double drop; // Pa, with the search and with the uniform grid
        double uniformDrop;
        bool depleted;
        bool uniformDepleted;
    } cases[] = {
        {"in zone 0", DVect3(0.5, 0.5, 0.4), DVect3(0.5, 0.5, 0.6), 2e6, 2e6, true, true},
        {"zone without value", DVect3(1.5, 0.5, 0.4), DVect3(1.4, 0.5, 0.6), 0.0, 0.0, true, true},
        {"on the shared face", DVect3(0.9, 0.5, 0.5), DVect3(1.1, 0.5, 0.5), 0.0, 0.0, false, true},
        {"outside the filter", DVect3(1.7, 0.5, 0.5), DVect3(1.9, 0.5, 0.5), 0.0, 0.0, false, false},
        {"outside the grid", DVect3(-0.4, 0.5, 0.5), DVect3(-0.2, 0.5, 0.5), 0.0, 0.0, false, false},
        {"one end in the filter", DVect3(1.4, 0.5, 0.5), DVect3(1.8, 0.5, 0.5), 0.0, 0.0, true, true},
    };
    const ZoneFile file;
    for (const bool uniform : {false, true}) {
        SCOPED_TRACE(uniform ? "uniform grid" : "zone search");
        DepletionModel m;
        std::vector<SpringML*> springs;
        for (const Case& c : cases)
            springs.push_back(&addSegment(*m.lattice, c.p, c.q));
        const QString text = file.apply(*m.lattice, uniform);
        // The four groups add up to the 6 springs either way: 1 + 3 + 1 + 1 with the search, 1 + 4
        // + 1 + 0 with the uniform grid, where the spring on the shared face moves to the mapped
        // ones.
        EXPECT_EQ(QStringLiteral("\tDepletion from pore-pressure file:\n"
                                 "\t\tTotal number of springs: 6\n"
                                 "\t\tSprings outside filter extent: 1\n"
                                 "\t\tMapped springs (applied pore pressure to): %1.\n"
                                 "\t\tOutside grid extent: 1\n"
                                 "\t\tInside grid but not mapped: %2")
                      .arg(uniform ? 4 : 3)
                      .arg(uniform ? 0 : 1),
                  text);
        for (size_t i = 0; i < springs.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            EXPECT_NEAR(-(uniform ? c.uniformDrop : c.drop), springs[i]->relativeMatrixPressureValue(), 1e-6);
            EXPECT_EQ(uniform ? c.uniformDepleted : c.depleted, springs[i]->hasFlag(Spring::DEPLETED));
            // The file's drop goes into the relative matrix pressure only; matrixPressureRef,
            // which the built-in domains change, has to stay 0.
            EXPECT_EQ(0.0, springs[i]->matrixPressureRef());
        }
    }
}

// A uniform grid listed from its far end (zone 0 at x 1 .. 2, first corner
// x = 1): the arithmetic misses zone 1, whose spring the search finds.
TEST(Depletion, uniformGridListedFromItsFarEndMapsEveryZone) {
    DepletionModel m;
    SpringML& first = addSegment(*m.lattice, DVect3(1.5, 0.5, 0.4), DVect3(1.5, 0.5, 0.6));
    SpringML& second = addSegment(*m.lattice, DVect3(0.5, 0.5, 0.4), DVect3(0.5, 0.5, 0.6));
    // Counted from the first corner at x = 1 in steps of 1 m, the spring at 1.5 lands in zone 0,
    // while the one at 0.5 lies half a zone before the start. Different pressures tell the zones
    // apart: 10 - 8 = 2 MPa and 10 - 6 = 4 MPa.
    const QVector<QPair<Hexahedron, double>> zones{{box(DVect3(1.0, 0.0, 0.0), DVect3(2.0, 1.0, 1.0)), 8e6},
                                                   {box(DVect3(0.0), DVect3(1.0, 1.0, 1.0)), 6e6}};
    const DCube grid{DVect3(0.0), DVect3(2.0, 1.0, 1.0)};
    const QString text =
        m.lattice->applyDepletionFile(10e6, zones, 2, 1, 1, 1.0, 1.0, 1.0, grid, grid, 1.0, 0.0, 0.0, DVect3(), true);
    EXPECT_TRUE(text.contains(QStringLiteral("Mapped springs (applied pore pressure to): 2."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Inside grid but not mapped: 0"))) << text.toStdString();
    EXPECT_NEAR(-2e6, first.relativeMatrixPressureValue(), 1e-6);
    EXPECT_NEAR(-4e6, second.relativeMatrixPressureValue(), 1e-6);
}

TEST(Depletion, zoneFileRefusalsChangeNothing) {
    DepletionModel m;
    // Its midpoint is the centre of zone 0, so a call that went ahead would set its flag and load,
    // and the last two checks would fail.
    SpringML& s = m.vertical(0.5, 0.5, 0.5);
    ZoneFile file;
    // Same grid and filter but an empty zone list, so the number of zones is the only reason to
    // refuse.
    const ZoneFile none{{}, file.grid, file.filter};
    EXPECT_EQ(QStringLiteral("\tDepletion from pore-pressure file:\n"
                             "\t\tCannot apply depletion pore pressure. Number of zones read from file is 0!"),
              none.apply(*m.lattice, false));
    // The zones themselves are valid here; a single size of 0 is enough to refuse, and the message
    // lists all three.
    EXPECT_EQ(QStringLiteral("\tDepletion from pore-pressure file:\n"
                             "\t\tCannot apply depletion pore pressure. Zone sizes 1, 0, 1 must be positive"),
              m.lattice->applyDepletionFile(10e6, file.zones, 2, 1, 1, 1.0, 0.0, 1.0, file.grid, file.filter, 0.0, 0.0,
                                            0.0, DVect3(), false));
    EXPECT_EQ(0u, s.flagWord());
    EXPECT_EQ(DVect3(), s.normalForceRef());
}

// Two unit zones 1 km apart: the cell space over the box between them has
// a few cells, not one per ten zone volumes of the empty box (a thousand
// million cells, 6.5 GB), and each zone still drains its spring.
TEST(Depletion, sparseZoneFileDrainsItsZonesWithAFewCells) {
    const QVector<QPair<Hexahedron, double>> zones{{box(DVect3(0.0), DVect3(1.0)), 8e6},
                                                   {box(DVect3(1000.0), DVect3(1001.0)), 7e6}};
    const DCube grid(DVect3(0.0), DVect3(1001.0));
    const DCube filter(DVect3(-1.0), DVect3(1002.0));
    HexhedronBucket cells;
    cells.setup(HexhedronBucket::nodeVolumeFor(1.0, grid.lower(), grid.upper(), 2), grid.lower(), grid.upper());
    // The bound grows with the number of zones, here 2, and not with the volume of the box, about
    // 1e9 m3.
    EXPECT_LE(cells.cellTotal(), 2 * HexhedronBucket::maxCellsPerZone);

    DepletionModel m;
    // One spring at each end of the diagonal, with drops of 2 and 3 MPa, so a coarse cell that
    // mixed up the zones would show.
    SpringML& near = addSegment(*m.lattice, DVect3(0.5, 0.5, 0.4), DVect3(0.5, 0.5, 0.6));
    SpringML& far = addSegment(*m.lattice, DVect3(1000.5, 1000.5, 1000.4), DVect3(1000.5, 1000.5, 1000.6));
    const QString text = m.lattice->applyDepletionFile(10e6, zones, 2, 1, 1, 1.0, 1.0, 1.0, grid, filter, 0.0, 0.0, 0.0,
                                                       DVect3(), false);
    EXPECT_TRUE(text.contains(QStringLiteral("Mapped springs (applied pore pressure to): 2."))) << text.toStdString();
    EXPECT_NEAR(-2e6, near.relativeMatrixPressureValue(), 1e-6);
    EXPECT_NEAR(-3e6, far.relativeMatrixPressureValue(), 1e-6);
}

TEST(Depletion, zoneFileGivesOneResultAtAnyThreadCount) {
    // A 10 x 10 x 1 grid of 0.1 m zones with pressures by index, 4000
    // springs scattered over it and beyond.
    QVector<QPair<Hexahedron, double>> zones;
    // x runs fastest, so zone (i, j) is entry 10 j + i. The remainder test leaves two zones of
    // each row, 20 of 100, without value. The others fall from 9 MPa in steps of 0.01 MPa, each
    // with its own pressure: zone (1, 0) has 8.9 MPa and a drop of 1.1 MPa.
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            zones.append({box(DVect3(0.1 * i, 0.1 * j, 0.0), DVect3(0.1 * (i + 1), 0.1 * (j + 1), 0.1)),
                          (i * 7 + j * 3) % 5 == 0 ? 0.0 : 9e6 - 1e4 * (i * 10 + j)});
    const DCube grid(DVect3(0.0), DVect3(1.0, 1.0, 0.1));
    // Ends at x = 0.9, inside the grid, so the last column of zones is cut off by the filter.
    const DCube filter(DVect3(-1.0), DVect3(0.9, 2.0, 2.0));

    auto run = [&](uint32_t poolThreads, std::vector<double>& values) {
        // Declared before the model, so it is destroyed after it and the pool setting spans the
        // model's whole life.
        pooltest::PoolScope scope;
        pooltest::PoolScope::use(poolThreads);
        DepletionModel m;
        for (int n = 0; n < 4000; ++n) {
            // Positions come from integer remainders, not random numbers, so both runs build the
            // same springs. x covers about -0.1 to 1.09 and y 0 to 1.03, which puts some springs
            // outside the grid.
            const DVect3 p(0.000271 * ((n * 37) % 4400) - 0.1, 0.00023 * ((n * 53) % 4500), 0.00011 * (n % 900));
            addSegment(*m.lattice, p, p + DVect3(0.01, 0.003 * (n % 3), 0.002));
        }
        const QString text = m.lattice->applyDepletionFile(10e6, zones, 10, 10, 1, 0.1, 0.1, 0.1, grid, filter, 0.0,
                                                           0.0, 0.0, DVect3(), false);
        // Three values per spring, in list order, so equal vectors mean the same result spring by
        // spring and not just in total.
        for (SpringML* s : m.lattice->springs()) {
            values.push_back(s->relativeMatrixPressureValue());
            values.push_back(s->normalForceRef().x());
            values.push_back(double(s->flagWord()));
        }
        return text;
    };
    std::vector<double> one, eight;
    const QString textOne = run(0, one);
    EXPECT_EQ(textOne, run(7, eight));
    // Compared exactly, without a tolerance: even a rounding difference from another order of work
    // would fail.
    EXPECT_EQ(one, eight);
    // Two runs that mapped nothing would also agree; this rules that out.
    EXPECT_FALSE(textOne.contains(QStringLiteral("Mapped springs (applied pore pressure to): 0.")));
    // Accepts the total with or without a thousands separator.
    EXPECT_TRUE(textOne.contains(QStringLiteral("Total number of springs: 4,000")) ||
                textOne.contains(QStringLiteral("Total number of springs: 4000")))
        << textOne.toStdString();
}
