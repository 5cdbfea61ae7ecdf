// Nodes of the sub-lattice grid from brick replicas and their Voronoi contacts.

#include "SubLatticeModel.h"
#include "generation/NodeBrick.h"

#include "core/NodeSB.h"
#include "generation/VoronoiFaces.h"

#include "gorsk/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace morvellattice;
using sltest::BrickRecord;
using sltest::SubLatticeModel;

namespace {

// Builds small sub-lattices by tiling a node brick over a box and compares the outcome with values
// counted by hand. SubLatticeModel holds the model, the owner with its brick, and the grid; a test
// changes these first and then calls build, which creates zones, nodes and contacts in one go. The
// checks cover which replicas supply nodes, how nodes are filed in zones, the Voronoi contacts
// recorded on both nodes, and the empty grid left by a failed build.
DCube box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return DCube(DVect3(x0, y0, z0), DVect3(x1, y1, z1));
}

// Nodes at the very same place merge in the set, so the tests compare the node count separately.
std::set<std::tuple<double, double, double>> positions(const GridSB& g) {
    std::set<std::tuple<double, double, double>> out;
    for (int32_t i = 0; i < g.nodeCount(); ++i) {
        const DVect3 p = g.node(i)->position(false);
        out.insert({p.x(), p.y(), p.z()});
    }
    return out;
}

} // namespace

TEST(GridSBNodes, subgridResolutionInCentimetresOrFeet) {
    struct Case {
        double value;
        bool fieldUnits;
        double metres;
    };
    // The value is read as centimetres, or as feet with field units: 10 gives 0.1 m or 10 * 0.3048
    // = 3.048 m.
    const Case cases[] = {{10.0, false, 0.1}, {10.0, true, 3.048}, {20.0, false, 0.2}, {0.5, true, 0.1524}};
    for (const Case& c : cases) {
        ModelData m;
        m.subgridResolution = c.value;
        m.useFieldUnits = c.fieldUnits;
        EXPECT_NEAR(GridSB::subLatticeResolution(m), c.metres, 1e-15) << c.value << " " << c.fieldUnits;
    }
}

TEST(GridSBNodes, periodicImagesOnlyInTheOutermostReplicaOfTheirSide) {
    // One record at the brick's lower x and z corner, tiled 3 x 1 x 3 over a
    // 0.8 x 0.2 x 0.8 m box (replica edge 0.4 m): replica (i, k) puts it at
    // (0.4 i, 0.1, 0.4 k), all inside the closed box.
    struct Case {
        int32_t flags;
        std::set<std::pair<int, int>> replicas; // (i, k)
    };
    std::set<std::pair<int, int>> all;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            all.insert({i, k});
    const Case cases[] = {
        {0x12, {{2, 0}, {2, 1}, {2, 2}}}, // x face, upper side: last x replica
        {0x02, {{0, 0}, {0, 1}, {0, 2}}}, // x face, lower side: first x replica
        {0x13, all},                      // bit 0: a face node, everywhere
        {0x0A, {{0, 0}}},                 // x and z faces, lower: i = 0 and k = 0
        {0x00, all},                      // plain
    };
    for (const Case& c : cases) {
        SubLatticeModel s;
        s.setBrick(0.0, 0.4, {{c.flags, DVect3(0.0, 0.1, 0.0)}});
        s.build(box(0, 0, 0, 0.8, 0.2, 0.8), 0.4);
        std::set<std::tuple<double, double, double>> expected;
        for (const auto& r : c.replicas)
            expected.insert({0.4 * r.first, 0.1, 0.4 * r.second});
        std::set<std::tuple<double, double, double>> got;
        // The set compares doubles exactly, so x and z are rounded to tenths to remove last-digit
        // differences from the tiling. All the values expected there are multiples of 0.4.
        for (const auto& p : positions(s.grid))
            got.insert(
                {std::round(std::get<0>(p) * 10.0) / 10.0, std::get<1>(p), std::round(std::get<2>(p) * 10.0) / 10.0});
        EXPECT_EQ(got, expected) << "flags 0x" << std::hex << c.flags;
        // Catches two nodes at one position, which the set above would hide.
        EXPECT_EQ(size_t(s.grid.nodeCount()), c.replicas.size()) << "flags 0x" << std::hex << c.flags;
    }
}

TEST(GridSBNodes, replicasFillTheBoxAndEachNodeLiesInOneZone) {
    SubLatticeModel s(0.4);
    // The material has to be in the table under its name before the build, which gives the nodes
    // the index that belongs to the name: 1 here.
    s.global.resetMaterialTable(2);
    s.global.material(1).setName("shale");
    s.model.material = "shale";
    // 0.8 x 0.4 x 0.4 m: 3 x 2 x 2 replicas of 8 records, of which the 16 at
    // x = 0.1 .. 0.7, y, z = 0.1, 0.3 lie inside.
    s.build(box(0, 0, 0, 0.8, 0.4, 0.4), 0.4);
    const GridSB& g = s.grid;
    ASSERT_EQ(g.zoneCount(), 2);
    ASSERT_EQ(g.nodeCount(), 16);
    std::set<std::tuple<double, double, double>> expected;
    for (double x : {0.1, 0.3, 0.5, 0.7})
        for (double y : {0.1, 0.3})
            for (double z : {0.1, 0.3})
                expected.insert({x, y, z});
    std::set<std::tuple<double, double, double>> got;
    for (const auto& p : positions(g))
        got.insert({std::round(std::get<0>(p) * 100.0) / 100.0, std::round(std::get<1>(p) * 100.0) / 100.0,
                    std::round(std::get<2>(p) * 100.0) / 100.0});
    EXPECT_EQ(got, expected);

    for (int32_t z = 0; z < 2; ++z) {
        const ZoneSB* zone = g.zoneSB(z);
        // The box is two zones of 0.4 m along x. Zone 0 takes x = 0.1 and 0.3, zone 1 takes 0.5
        // and 0.7, each with four pairs of y and z, so eight nodes apiece.
        ASSERT_EQ(zone->getNumberNodes(), 8);
        for (int32_t index : zone->nodeIndices()) {
            const NodeSB* n = g.gridNode(uint32_t(index));
            // The lookup gives one zone per position, so a node listed in both zones would fail in
            // one of them.
            EXPECT_EQ(g.findZoneIndex(n->pos()), z);
            EXPECT_EQ(n->state(), uint64_t(0x80000000u));
            EXPECT_DOUBLE_EQ(n->sizeFactor(), 0.5); // 0.2 m in a 0.4 m lattice
            EXPECT_EQ(n->material(), 1);
        }
    }
    EXPECT_EQ(g.connectivity().size(), 16u);
}

TEST(GridSBNodes, contactsAreTheSharedVoronoiFacesOnBothNodes) {
    SubLatticeModel s;
    s.build(box(0, 0, 0, 0.8, 0.4, 0.4), 0.4);
    const GridSB& g = s.grid;
    ASSERT_EQ(g.nodeCount(), 16);
    // Cubic cells on a 4 x 2 x 2 arrangement: 3*2*2 + 4*1*2 + 4*2*1 = 28
    // faces, each of 0.2 x 0.2 m, midway between axis neighbours.
    size_t records = 0;
    // Keyed by the node owning the list and then the other node, so the two records of one face
    // get separate keys. The pointers lead into the grid's lists, which must not change while the
    // map is in use.
    std::map<std::pair<uint64_t, uint64_t>, const ConnectivityPoint*> byPair;
    for (uint64_t a = 0; a < g.connectivity().size(); ++a) {
        const DVect3 pa = g.node(int32_t(a))->position(false);
        for (const ConnectivityPoint& q : g.connectivity()[a].points) {
            ++records;
            const DVect3 pb = g.node(int32_t(q.other))->position(false);
            EXPECT_NEAR((pa - pb).mag(), 0.2, 1e-12) << a << " - " << q.other;
            EXPECT_NEAR(q.area, 0.04, 1e-12);
            EXPECT_NEAR((q.point - (pa + pb) * 0.5).mag(), 0.0, 1e-12);
            EXPECT_EQ(q.used, 0);
            EXPECT_TRUE(byPair.insert({{a, q.other}, &q}).second) << "one record per face and node";
        }
        EXPECT_EQ(g.connectivity()[a].flag, 0);
    }
    // Each of the 28 faces is recorded on both its nodes: 2 * 28 = 56.
    EXPECT_EQ(records, 56u);
    for (const auto& e : byPair) {
        const auto twin = byPair.find({e.first.second, e.first.first});
        ASSERT_NE(twin, byPair.end());
        // Unlike the comparisons with hand values above, this one allows no tolerance: both nodes
        // must hold the very same area and point.
        EXPECT_EQ(twin->second->area, e.second->area);
        EXPECT_EQ(twin->second->point, e.second->point);
    }
}

TEST(GridSBNodes, voronoiBlocksHoldAboutSixNodes) {
    struct Case {
        DVect3 length;
        int64_t count;
        int expected[3];
    };
    // The expected count on an axis is the length divided by the block edge, plus one. For 24
    // nodes in 4 x 1 x 1 there are 24 / 6 = 4 blocks of volume 1, so the edge is 1 and the counts
    // are 4 + 1, 1 + 1 and 1 + 1. An infinite edge makes the quotient 0 and leaves one block.
    const Case cases[] = {
        {DVect3(1.0, 1.0, 1.0), 5, {1, 1, 1}},  // count div 6 = 0: infinite edge
        {DVect3(1.0, 1.0, 1.0), 6, {2, 2, 2}},  // edge 1
        {DVect3(2.0, 2.0, 2.0), 48, {3, 3, 3}}, // edge 1
        {DVect3(4.0, 1.0, 1.0), 24, {5, 2, 2}}, // edge 1
    };
    for (const Case& c : cases) {
        int n[3];
        voronoiBlockCounts(c.length, c.count, n);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(n[a], c.expected[a]) << c.count << " axis " << a;
    }
}

TEST(GridSBNodes, fewerThanSixNodesStillGetTheirContacts) {
    SubLatticeModel s;
    // Two records 0.2 apart in a 0.4 box: one replica, two nodes, one face.
    s.setBrick(0.0, 0.4, {{0, DVect3(0.1, 0.2, 0.2)}, {0, DVect3(0.3, 0.2, 0.2)}});
    // The box stays just below the brick's edge of 0.4, so a single replica covers it. The face
    // between the nodes then spans the box's full section of 0.39 x 0.39 and lies at x = (0.1 +
    // 0.3) / 2 = 0.2. With two nodes, 2 div 6 is 0, the one-block case of the test above.
    s.build(box(0, 0, 0, 0.39, 0.39, 0.39), 0.4);
    ASSERT_EQ(s.grid.nodeCount(), 2);
    ASSERT_EQ(s.grid.connectivity()[0].points.size(), 1u);
    ASSERT_EQ(s.grid.connectivity()[1].points.size(), 1u);
    EXPECT_EQ(s.grid.connectivity()[0].points[0].other, 1u);
    EXPECT_NEAR(s.grid.connectivity()[0].points[0].area, 0.39 * 0.39, 1e-12);
    EXPECT_NEAR(s.grid.connectivity()[0].points[0].point.x(), 0.2, 1e-12);
}

TEST(GridSBNodes, aFailedBuildLeavesTheGridEmptyAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(SubLatticeModel&)> spoil;
        std::string message;
    };
    const std::string prefix = "Sub-lattice grid error creating Nodes And Connectivity Graph: ";
    // The resolution is set in centimetres, so 1e-6 appears as 1e-08 m in the message. At that
    // spacing the box would take about 8e7 * 4e7 * 4e7 = 1.28e23 nodes, far beyond a 32-bit index,
    // and the build must refuse before trying to create them.
    const Case cases[] = {
        {"no brick", [](SubLatticeModel& s) { s.owner.nodeBrick().nodes.clear(); },
         prefix + "GridSB::makeModel needs the node brick read into the sub-lattice"},
        {"no owner", [](SubLatticeModel& s) { s.grid.setOwner(nullptr); },
         prefix + "GridSB::makeModel needs the node brick read into the sub-lattice"},
        {"zero resolution", [](SubLatticeModel& s) { s.model.subgridResolution = 0.0; },
         prefix + "The sub-lattice resolution must be a positive length, not 0 m"},
        {"too many nodes", [](SubLatticeModel& s) { s.model.subgridResolution = 1e-6; },
         prefix + "The sub-lattice box of 0.8 x 0.4 x 0.4 m needs more node records than a node index reaches at a "
                  "resolution of 1e-08 m"},
    };
    for (const Case& c : cases) {
        SubLatticeModel s;
        // The model is spoiled before the build, since the build is what checks the brick, the
        // owner and the resolution.
        c.spoil(s);
        std::string message = "no error";
        try {
            s.build(box(0, 0, 0, 0.8, 0.4, 0.4), 0.4);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.what;
        // Zones, nodes and contacts must all be gone, so that a caller who catches the exception
        // does not meet a half-built grid.
        EXPECT_EQ(s.grid.zoneCount(), 0) << c.what;
        EXPECT_EQ(s.grid.nodeCount(), 0) << c.what;
        EXPECT_TRUE(s.grid.connectivity().empty()) << c.what;
    }
}

TEST(GridSBNodes, theNodesComeFromTheBrickTheSubLatticeRead) {
    // A brick file in the program's folder replaces the built-in one; with
    // an empty folder text the built-in brick is read, never "/pbrick.bin".
    const std::vector<BrickRecord> records = sltest::cubicBrick();
    // A header of 56 bytes and 48 bytes per record, all zero at first, so fields not written
    // below, such as the first eight bytes of a record, read as zero.
    QByteArray bytes(56 + 48 * int(records.size()), '\0');
    // Writes the bits of the double in little-endian order whatever the host's order is.
    auto putDouble = [&](int offset, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, bytes.data() + offset);
    };
    qToLittleEndian<qint32>(qint32(records.size()), bytes.data());
    // The lower corner goes to bytes 8 to 31 and the upper one to 32 to 55, giving a cube of edge
    // 0.4 at the origin.
    for (int a = 0; a < 3; ++a) {
        putDouble(8 + 8 * a, 0.0);
        putDouble(32 + 8 * a, 0.4);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const int r = 56 + 48 * int(i);
        for (int a = 0; a < 3; ++a)
            putDouble(r + 8 + 8 * a, records[i].second[a]);
        putDouble(r + 32, 0.1);
        putDouble(r + 40, 2630.0);
    }
    // The folder is removed when this object goes out of scope, so it has to outlive the loop that
    // reads the brick.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("pbrick.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; the brick is read through the file's path afterwards and
    // has to find them all.
    file.close();

    struct Case {
        QString directory;
        int32_t records;
        int32_t nodes;
    };
    // A node count of -1 means that the number is not fixed by the test: for the built-in brick
    // only its 3049 records are checked, and that some nodes result.
    const Case cases[] = {{dir.path(), 8, 8}, {QString(), 3049, -1}};
    for (const Case& c : cases) {
        SubLatticeModel s;
        // The brick is read into the owner's slot before the build, replacing the one already
        // there.
        readPBrick(s.owner.nodeBrickSlot(), c.directory, s.owner.runSettings().output);
        EXPECT_EQ(s.owner.nodeBrick().header.numb, c.records);
        s.build(box(0, 0, 0, 0.4, 0.4, 0.4), 0.4);
        if (c.nodes >= 0) {
            EXPECT_EQ(s.grid.nodeCount(), c.nodes);
        }
        EXPECT_GT(s.grid.nodeCount(), 0);
        // Every node comes from a record of that brick, scaled by 1.
        for (int32_t i = 0; i < s.grid.nodeCount(); ++i) {
            const DVect3 p = s.grid.node(i)->position(false);
            bool found = false;
            // The box starts at the origin, so a record of the first replica lands at its own
            // position less the brick's lower corner. The tolerance only allows for rounding.
            for (const PbrickNode& r : s.owner.nodeBrick().nodes)
                found = found || (p - (r.position() - s.owner.nodeBrick().header.lower())).mag() < 1e-12;
            EXPECT_TRUE(found) << i;
        }
    }
}
