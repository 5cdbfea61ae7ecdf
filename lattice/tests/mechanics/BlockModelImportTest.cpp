// Zones of an imported block model giving the springs their lithology and
// stresses.

#include "../core/PoolScope.h"
#include "../cycle/FacadeModelSupport.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvellattice;

namespace {

// The facade cube (1 m, x in [-1, 0], y in [-0.5, 0.5], z in [-1, 0]) with
// a second rock "sand".
struct ZonedCube {
    // Sand is a copy of rock with another name and stiffness. It has to be in the model before
    // init, because the lattice made there is asked for its index afterwards.
    ZonedCube() {
        MaterialProperty sand = m.model.materials["rock"];
        sand.name = "sand";
        sand.youngsModulus = 5e9;
        m.model.materials["sand"] = sand;
        init = m.init();
        // A non-null init is the error text. The lattice then stays null and both indices stay -1,
        // so each test asserts on init before it touches the cube.
        if (init) return;
        lattice = Global::instance()->L();
        rock = lattice->materialIndex("rock");
        sandIndex = lattice->materialIndex("sand");
    }
    // A 2 x 2 x 2 block model of 0.5 m zones over the cube: sand for
    // x < -0.5, rock elsewhere, all under the stress sigma (Pa, xx yy zz);
    // one more zone outside the cube.
    void describeZones(double sigma) {
        // Replaces the earlier zones, so a test can call this again with another stress.
        std::vector<BlockModelZone>& zones = m.model.blockModelZones;
        zones.clear();
        int number = 1;
        // With x in the outer loop, zones 1 to 4 are sand and zones 5 to 8 are rock.
        for (double x : {-0.75, -0.25})
            for (double y : {-0.25, 0.25})
                for (double z : {-0.75, -0.25}) {
                    BlockModelZone zone;
                    zone.zoneNumber = number++;
                    zone.centroid = DVect3(x, y, z);
                    // The vertical stress is twice the horizontal one, so a mix-up of the axes
                    // changes the forces.
                    zone.normalStress = DVect3(sigma, sigma, 2.0 * sigma);
                    zone.lithology = x < -0.5 ? "sand" : "rock";
                    zones.push_back(zone);
                }
        // A copy of zone 8, so the outside zone is rock under the same stress. It becomes zone 9
        // and the last record, which the refusal test relies on.
        BlockModelZone far = zones.back();
        far.zoneNumber = number;
        far.centroid = DVect3(0.5, 0.0, -1.0);
        zones.push_back(far);
        m.model.blockModelExtent = DCube(DVect3(-1.0, -0.5, -1.0), DVect3(0.0, 0.5, 0.0));
    }
    // One entry per node in array order, so two results can be compared as whole vectors.
    std::vector<int32_t> materials() const {
        std::vector<int32_t> out;
        for (size_t i = 0; i < lattice->nodeArray().size(); ++i)
            out.push_back(lattice->nodeAt(int64_t(i)).material());
        return out;
    }
    // Three entries per spring, in the order of the spring list.
    std::vector<double> forces() const {
        std::vector<double> out;
        for (const SpringML* s : lattice->springs())
            for (int a = 0; a < 3; ++a)
                out.push_back(s->normalForceRef()[a]);
        return out;
    }
    std::vector<int32_t> springCounts() const {
        std::vector<int32_t> out;
        for (size_t i = 0; i < lattice->nodeArray().size(); ++i)
            out.push_back(lattice->nodeAt(int64_t(i)).springCount_);
        return out;
    }
    // Takes what follows the first colon and drops the commas, so "Zones read: 1,234" gives 1234.
    // A missing line or a text that is no number gives 0.
    int reportValue(const QString& report, int line) const {
        return report.split('\n').value(line).section(':', 1).trimmed().remove(',').toInt();
    }

    facadetest::FacadeModel m;
    const char* init = nullptr;
    // Borrowed from the global model; null until init has succeeded.
    Lattice* lattice = nullptr;
    int32_t rock = -1;
    int32_t sandIndex = -1;
};

} // namespace

TEST(BlockModelImport, zonesGiveTheirLithologyAndStressToTheSpringsAround) {
    ZonedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    cube.describeZones(-2e6);
    // Taken before the import, to show later that the import does not count the springs a second
    // time.
    const std::vector<int32_t> counts = cube.springCounts();
    QString text;
    const QString report = cube.lattice->importTarqaBlockModel(text, false);
    EXPECT_EQ(report, text);
    const QStringList lines = report.split('\n');
    ASSERT_EQ(4, lines.size()) << report.toStdString();
    EXPECT_EQ("Zones read: 9", lines[0]); // the records, not the springs
    // The second count holds the springs without a zone plus the zones outside the box. Here zone
    // 9 is the one outside, hence the 1 taken off.
    EXPECT_EQ(int(cube.lattice->springs().size()), cube.reportValue(report, 1) + cube.reportValue(report, 2) - 1);
    EXPECT_EQ("Springs inside seams: 0", lines[3]);

    for (size_t i = 0; i < cube.lattice->nodeArray().size(); ++i) {
        const Node& n = cube.lattice->nodeAt(int64_t(i));
        // The lithology changes at x = -0.5. Nodes within 0.15 m of that plane are left out, as
        // their springs may reach zones on either side.
        if (n.pos().x() < -0.65) {
            EXPECT_EQ(cube.sandIndex, n.material()) << i;
        }
        if (n.pos().x() > -0.35) {
            EXPECT_EQ(cube.rock, n.material()) << i;
        }
    }
    // The initial forces follow the zones' stress; the springs are not
    // counted again on their nodes.
    EXPECT_EQ(counts, cube.springCounts());
    const std::vector<double> once = cube.forces();
    // Twice the stress must give twice the forces. If the second import added to the first, the
    // ratio would be 3 instead.
    cube.describeZones(-4e6);
    cube.lattice->importTarqaBlockModel(text, false);
    const std::vector<double> twice = cube.forces();
    double largest = 0.0;
    for (size_t k = 0; k < once.size(); ++k) {
        // The absolute term covers components that are zero, where the relative tolerance
        // vanishes.
        EXPECT_NEAR(2.0 * once[k], twice[k], 1e-9 * std::abs(twice[k]) + 1e-12);
        largest = std::max(largest, std::abs(once[k]));
    }
    // Without this, forces that are all zero would pass the comparison above.
    EXPECT_GT(largest, 0.0);
}

TEST(BlockModelImport, theResultDoesNotDependOnTheThreads) {
    pooltest::PoolScope pool;
    std::vector<int32_t> materials[2];
    std::vector<double> forces[2];
    int run = 0;
    for (uint32_t threads : {0u, 8u}) {
        // Set before the cube is built, so that its setup and the import both run with this thread
        // count.
        pooltest::PoolScope::use(threads);
        ZonedCube cube;
        ASSERT_EQ(nullptr, cube.init);
        cube.describeZones(-2e6);
        QString text;
        cube.lattice->importTarqaBlockModel(text, false);
        materials[run] = cube.materials();
        forces[run] = cube.forces();
        ++run;
    }
    EXPECT_EQ(materials[0], materials[1]);
    // The forces are compared exactly, so even a different order of summation between threads
    // could fail here.
    EXPECT_EQ(forces[0], forces[1]);
}

// Both cases use the same cube, so a change left behind by the first would also show in the
// second.
TEST(BlockModelImport, refusalsChangeNothing) {
    ZonedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    const std::vector<int32_t> before = cube.materials();
    const std::vector<double> forces = cube.forces();
    const struct {
        const char* name;
        const char* lithology; // null: no zones at all
        const char* expected;
    } cases[] = {
        {"no zones", nullptr, "No data found on imported data. please check file"},
        {"an unknown lithology is named", "granite",
         "Unknown lithology \"granite\" of zone 9: no material of that name. Nothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores all nine zones, since the previous case may have emptied the list.
        cube.describeZones(-2e6);
        if (!c.lithology)
            cube.m.model.blockModelZones.clear();
        else
            cube.m.model.blockModelZones.back().lithology = c.lithology;
        QString text;
        // The bad lithology sits in the last record, after eight valid ones, so an import that
        // applied zones while still checking them would alter the cube.
        EXPECT_EQ(c.expected, cube.lattice->importTarqaBlockModel(text, false));
        EXPECT_EQ(before, cube.materials());
        EXPECT_EQ(forces, cube.forces());
    }
}

TEST(BlockModelImport, zonesOutsideTheBoxAndSeamsAreCounted) {
    ZonedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    // A box of 2 m: (-1, 0, -1) lies inside it, (0.5, 0, -1) outside.
    cube.m.model.length = cube.m.model.width = cube.m.model.height = 2.0;
    std::vector<BlockModelZone>& zones = cube.m.model.blockModelZones;
    zones.assign(2, BlockModelZone());
    zones[0].centroid = DVect3(-1.0, 0.0, -1.0);
    zones[0].lithology = "sand";
    zones[1].centroid = DVect3(0.5, 0.0, -1.0);
    zones[1].lithology = "sand";
    // Drops the extent of the block model, leaving the 2 m dimensions set above to decide which
    // zone is outside.
    cube.m.model.blockModelExtent = DCube();
    // Both ends of the first spring in a seam.
    SpringML& seamSpring = *cube.lattice->springs()[0];
    // The bit is added to the state, so the other flags of the nodes survive.
    for (int64_t end : {seamSpring.end1(), seamSpring.end2()})
        cube.lattice->nodeAt(end).state() |= Node::bit(Node::InSeam);
    QString text;
    const QString report = cube.lattice->importTarqaBlockModel(text, false);
    const int mapped = cube.reportValue(report, 1);
    EXPECT_EQ("Zones read: 2", report.split('\n').value(0));
    // The 1 is the zone at x = 0.5; the rest are springs that found no zone.
    EXPECT_EQ(1 + int(cube.lattice->springs().size()) - mapped, cube.reportValue(report, 2));
    EXPECT_GT(mapped, 0);
    // Other springs may share one end with the seam spring, but only this one has both ends in the
    // seam.
    EXPECT_EQ(1, cube.reportValue(report, 3)) << report.toStdString();
    // Both zones are sand, so finding rock here shows that the import left the seam nodes alone.
    for (int64_t end : {seamSpring.end1(), seamSpring.end2()})
        EXPECT_EQ(cube.rock, cube.lattice->nodeAt(end).material());
}

TEST(BlockModelImport, theZoneSpacingComesFromTheBoxAndTheZoneCount) {
    // The first two centres 1 cm apart must not shrink the search to 1 cm:
    // every spring of the cube still finds its zone.
    ZonedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    cube.describeZones(-2e6);
    std::vector<BlockModelZone>& zones = cube.m.model.blockModelZones;
    // Copied by value, because the insert below may move the elements of the vector.
    BlockModelZone close = zones.front();
    close.centroid += DVect3(0.01, 0.0, 0.0);
    zones.insert(zones.begin() + 1, close);
    QString text;
    const QString report = cube.lattice->importTarqaBlockModel(text, false);
    EXPECT_EQ("Zones read: 10", report.split('\n').value(0));
    // Every spring is mapped, so the count on the next line comes from the outside zone alone.
    EXPECT_EQ(int(cube.lattice->springs().size()), cube.reportValue(report, 1));
    EXPECT_EQ(1, cube.reportValue(report, 2)); // the zone outside the cube
}
