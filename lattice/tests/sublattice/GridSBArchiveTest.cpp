// The sub-lattice grid's section of the state file: the bytes of a small
// hand-built grid against a stored copy, the round trip, the older layouts
// and the refusal of damaged sections. DRAVO_WRITE_GOLDEN=1 rewrites the
// copy and the restore fuzz target's seed.

#include "../../../common/tests/GoldenFile.h"
#include "cycle/LatticeParts.h"

#include "sublattice/ConnectivityPacking.h"
#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Archive.h"
#include "core/NodeSB.h"
#include "core/PackedWriter.h"
#include "core/SpringSB.h"
#include "core/StateVersion.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

// Builds a four-node, two-zone grid by hand, writes it through GridSB::archive into a string and
// reads it back into an empty grid. The stored helper does the writing and restore the reading;
// refusal wraps restore and turns an exception into its text. Layout works out where each block of
// the section starts, so that a test can cut the bytes or overwrite one field and know which part
// must be named. What is written depends on the StateVersion in force, so bytes, offsets and
// restore in one test have to share one version.
const char* goldenPath = DRAVO_SUBLATTICE_GOLDEN_DIR "/grid_section.hex";
const char* fuzzSeedPath = DRAVO_FUZZ_CORPUS "/fuzz_sublatticerestore/seed-two-zones";

// Two unit zones along x over (0, 0, 0)-(2, 1, 1).
ModelData twoZoneModel() {
    // With the zone edge of 1.0 that HandBuiltGrid passes to createZones, this extent splits at x
    // = 1 into zone 0 and zone 1.
    ModelData m;
    m.useFieldUnits = false;
    m.subgridExtent = DCube(DVect3(0, 0, 0), DVect3(2, 1, 1));
    return m;
}

// A placeholder is a SpringSB with its base fields and FLAG_100000.
SpringSB* addSpring(ZoneSB& zone, bool placeholder, int64_t id, int64_t end1, int64_t end2) {
    // The zone's list holds this same pointer, so callers can go on changing the returned spring
    // before the grid is stored, as HandBuiltGrid does for the broken state and the aperture.
    SpringSB* s = new SpringSB;
    s->id_ = id;
    s->setEnd1(end1);
    s->setEnd2(end2);
    s->setFlags(Spring::SUB_LATTICE | (placeholder ? Spring::FLAG_100000 : 0u));
    // The area follows from the id, so a restored spring can be recognised by it: spring 2 must
    // come back with 0.02.
    s->setArea(0.01 * double(id));
    zone.springs().push_back(s);
    return s;
}

// Four nodes, two per zone; node 0 and 1 joined by a used contact (the
// springs of zone 0 were made from it) and open contacts between the
// others; zone 0 active with a placeholder and a full spring.
struct HandBuiltGrid {
    ModelData model = twoZoneModel();
    GridSB grid;

    HandBuiltGrid() {
        grid.createZones(Global::instance(), true, model, 1.0, nullptr);
        // The first two positions lie in zone 0 and the last two in zone 1. The nodes go only into
        // the grid's table here; the section carries no node list per zone, and the restore files
        // each node by its position.
        const double xs[] = {0.25, 0.75, 1.25, 1.75};
        for (int i = 0; i < 4; ++i) {
            NodeSB* n = new NodeSB;
            grid.nodes().push_back(n);
            n->pos() = DVect3(xs[i], 0.5, 0.5);
            n->vel() = DVect3(0.001 * i, 0.0, -0.002);
            n->state() = 0x80000000u;
            n->sizeFactor() = 0.5;
            // Multiples of 0.125 are exact in binary, so the tests can compare them with
            // EXPECT_EQ; node 3 gets 0.375.
            n->value_ = 0.125 * i;
        }
        const auto contact = [](uint64_t other, double area, double x, uint8_t used) {
            return ConnectivityPoint{other, area, DVect3(x, 0.5, 0.5), used};
        };
        // Each contact stands in the lists of both its nodes with the same area and point: 0-1 at
        // x = 0.5, 0-2 at 0.75, 1-2 at 1.0 and 2-3 at 1.5. These are eight records, of which the
        // two of the used contact 0-1 are not stored, leaving six. Layout and the restore test
        // rely on that split of 1, 1, 3 and 1.
        grid.connectivity() = {
            {{contact(1, 0.02, 0.5, 1), contact(2, 0.03, 0.75, 0)}, 1},
            {{contact(0, 0.02, 0.5, 1), contact(2, 0.04, 1.0, 0)}, 1},
            {{contact(0, 0.03, 0.75, 0), contact(1, 0.04, 1.0, 0), contact(3, 0.05, 1.5, 0)}, 0},
            {{contact(2, 0.05, 1.5, 0)}, 0},
        };
        ZoneSB& zone0 = *grid.zoneSB(0);
        zone0.setActive(true, nullptr);
        addSpring(zone0, true, 1, 0, 1);
        Spring* full = addSpring(zone0, false, 2, 1, 0);
        full->setBrokenState(1);
        full->dataPart("test").setAperture(2.5e-4);
        // One more than the two springs, which is also what a restore sets, so the counter itself
        // does not make the first and the second stored bytes differ.
        grid.setSpringCounter(3);
    }
};

std::string stored(GridSB& grid, bool resultsSave = false) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    // The second argument gives the direction: true writes here, false reads in restore. The
    // stream has to be binary, or line-end translation on some platforms would change the bytes.
    Archive ar(&s, true, true, resultsSave);
    grid.archive(Global::instance(), nullptr, 1.0, ar);
    return s.str();
}

// A restore ends by linking the grid to the current model's main lattice:
// here one without nodes or springs.
struct MainModel {
    Global global{nullptr};
    MainModel() {
        global.adoptLattice(newLattice(nullptr));
        global.geometry().resolution = 0.2;
        Lattice& main = *global.L();
        main.nodeCellsSlot().reset(new NodeBucket);
        // The cells run from -1 to 3 on each axis and so enclose the whole sub-lattice box of 2 x
        // 1 x 1.
        main.nodeCells()->setup(0.008, DVect3(-1.0), DVect3(3.0));
        auto* springs = new SpringBucket;
        main.springCellsSlot().reset(springs);
        // The springs are filled from the node cells, so those must exist and be set up first. The
        // slot already holds the bucket at this point; the raw pointer only serves the call.
        springs->fill(main.springs(), *main.nodeCells(), main.nodeArray(), 0.1, false, main.runControl());
    }
};

// The model and the owner live only as long as this call, while the grid belongs to the caller and
// is inspected afterwards. An exception from the archive passes through to the caller.
void restore(GridSB& grid, const ModelData& model, const std::string& bytes) {
    MainModel main;
    // The grid's owner stands for the sub-lattice the model holds: its zones
    // reach the model through it.
    Lattice owner(nullptr);
    owner.bindModel(&main.global);
    struct Owned {
        GridSB& grid;
        // Declared after the owner, this guard is destroyed before it, on a normal return and on a
        // throw alike. Without it the grid would keep a pointer to a destroyed Lattice.
        ~Owned() { grid.setOwner(nullptr); }
    } owned{grid};
    grid.setOwner(&owner);
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    grid.archive(&main.global, &model, 1.0, ar);
}

// Returns the text of the refusal. The grid is declared outside the try block so that its
// emptiness can still be checked in the handler.
std::string refusal(const std::string& bytes) {
    GridSB grid;
    try {
        restore(grid, twoZoneModel(), bytes);
    } catch (const Exception& e) {
        EXPECT_EQ(0, grid.zoneCount()) << "a refused restore leaves the grid empty";
        return e.what();
    }
    // An accepted section gives this word, which matches none of the expected messages, so a
    // damage that goes unnoticed fails its case.
    return "restored";
}

// Where each block of the hand-built grid's section starts.
struct Layout {
    // The offsets add up block by block, each from the one before, so a change to the stored
    // layout has to be followed here in the same order. Record sizes are asked from the code, and
    // an object of this type is therefore made while the version that wrote the bytes is in force.
    size_t nodes = 8; // after the spring counter
    size_t nodeRecords = 12;
    size_t connectivity;
    size_t lists;
    size_t zone0;
    size_t zone0Springs;
    size_t zone1;
    size_t faces;
    Layout() {
        connectivity = nodeRecords + 4 * size_t(NodeSB::recordBytes());
        lists = connectivity + 8;
        const size_t open = 1 + 1 + 3 + 1; // contacts not yet used, per node above
        // Four lists, each with a four-byte count, then the six open contacts. With 40-byte
        // records that is 16 + 240 = 256 bytes.
        zone0 = lists + 4 * 4 + open * size_t(connectivityRecordSize());
        // Six doubles for the zone's box and one byte more come before the spring count, 49 bytes
        // in all.
        zone0Springs = zone0 + 6 * 8 + 1;
        const size_t fullSpringBytes = size_t(SpringSB().packState(true, 0, 0).size());
        // After the eight-byte spring count come 37 bytes and one full spring. The size of the
        // latter is measured by packing a default SpringSB, so it follows changes to the packed
        // form.
        zone1 = zone0Springs + 8 + 37 + fullSpringBytes;
        // Zone 1 holds no springs, so its part ends with the eight bytes of a zero count.
        faces = zone1 + 6 * 8 + 1 + 8;
    }
};

// For fields inside packed records, such as the length of a contact list, a contact's node or a
// spring's end. Four bytes replace four, so the offsets in Layout stay valid after the change.
void putBigEndian32(std::string& bytes, size_t at, int32_t v) {
    PackedWriter w;
    w << v;
    bytes.replace(at, 4, w.data(), 4);
}

void putBigEndian64(std::string& bytes, size_t at, int64_t v) {
    PackedWriter w;
    w << v;
    bytes.replace(at, 8, w.data(), 8);
}

// For the counts and face fields written outside the packed records. The bytes are copied in the
// host's order, which is little-endian on the usual platforms. Callers name T explicitly because
// its size must equal the field's: int32_t for the node count, int64_t for the number of lists,
// uint64_t for a zone's springs.
template <typename T> void putLittleEndian(std::string& bytes, size_t at, T v) {
    std::memcpy(&bytes[at], &v, sizeof v);
}

} // namespace

TEST(GridSBArchive, storesTheGoldenSectionAndRestoresItByteForByte) {
    StateVersion::Scope version(StateVersion::current);
    HandBuiltGrid original;
    const std::string bytes = stored(original.grid);
    // Two cubes sharing one side have 2 * 6 - 1 = 11 faces. Each takes 4 + 96 + 48 + 10 = 158
    // bytes, so the faces add 1738 bytes. This also checks Layout itself, on which the damage
    // cases rest.
    EXPECT_EQ(Layout().faces + 11 * (4 + 12 * 8 + 6 * 8 + 2 * 5), bytes.size());
    EXPECT_TRUE(golden::matchesHex(goldenPath, bytes));
    EXPECT_TRUE(golden::matchesBytes(fuzzSeedPath, bytes));

    GridSB restored;
    restore(restored, original.model, bytes);
    ASSERT_EQ(4, restored.nodeCount());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(original.grid.gridNode(i)->pos(), restored.gridNode(i)->pos());
        EXPECT_EQ(0.125 * i, restored.gridNode(i)->value_);
        EXPECT_EQ(0x80000000u, restored.gridNode(i)->state());
    }
    // The used contacts stay out; the lists' flags restore as false.
    const std::vector<NodeConnectivity>& lists = restored.connectivity();
    ASSERT_EQ(4u, lists.size());
    const size_t open[] = {1, 1, 3, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(open[i], lists[i].points.size());
        EXPECT_FALSE(lists[i].flag);
    }
    // The hand-built list of node 0 began with the used contact to node 1. That one was not
    // stored, so the contact to node 2 has moved up to the first place.
    EXPECT_EQ(2u, lists[0].points[0].other);
    EXPECT_EQ(0.03, lists[0].points[0].area);
    EXPECT_EQ(DVect3(0.75, 0.5, 0.5), lists[0].points[0].point);

    const ZoneSB& zone0 = *restored.zoneSB(0);
    const ZoneSB& zone1 = *restored.zoneSB(1);
    EXPECT_TRUE(zone0.isActive());
    EXPECT_FALSE(zone1.isActive());
    EXPECT_EQ(std::vector<int32_t>({0, 1}), zone0.nodeIndices());
    EXPECT_EQ(std::vector<int32_t>({2, 3}), zone1.nodeIndices());
    ASSERT_EQ(2u, zone0.springs().size());
    EXPECT_TRUE(zone1.springs().empty());
    const ISpring& placeholder = *zone0.springs()[0];
    const ISpring& full = *zone0.springs()[1];
    // The restore made the placeholder a full spring with its base fields.
    EXPECT_FALSE(placeholder.hasFlag100000());
    ASSERT_NE(nullptr, dynamic_cast<const SpringSB*>(placeholder.spring()));
    EXPECT_EQ(1, placeholder.id());
    EXPECT_EQ(0, placeholder.end1());
    EXPECT_EQ(1, placeholder.end2());
    ASSERT_NE(nullptr, dynamic_cast<const SpringSB*>(full.spring()));
    EXPECT_EQ(2, full.id());
    EXPECT_EQ(1, full.end1());
    EXPECT_EQ(1, full.brokenState());
    EXPECT_EQ(0.02, full.areaRef());
    EXPECT_EQ(2.5e-4, full.aperture(false));
    EXPECT_EQ(3u, restored.springCounter());
    // Zone 0's sides are active: the shared face and its five outer faces.
    int boundary = 0;
    for (const Face* f : restored.faces())
        boundary += f->isBoundary();
    EXPECT_EQ(6, boundary);

    // With the placeholder full and the active zone's face nodes filed, a
    // further restore keeps the bytes.
    const std::string second = stored(restored);
    EXPECT_NE(bytes, second);
    GridSB again;
    restore(again, original.model, second);
    EXPECT_EQ(second, stored(again));
}

TEST(GridSBArchive, springCounterBecomesOnePlusTheRestoredSprings) {
    HandBuiltGrid original;
    // The stored value of 77 must not survive: two springs are restored, so the counter becomes 1
    // + 2 = 3.
    original.grid.setSpringCounter(77);
    GridSB restored;
    restore(restored, original.model, stored(original.grid));
    EXPECT_EQ(3u, restored.springCounter());
}

TEST(GridSBArchive, refusesToSaveListsThatDoNotMatchTheNodes) {
    HandBuiltGrid g;
    g.grid.connectivity().pop_back();
    try {
        // The save has to throw here; if it returns, the next line records a failure.
        stored(g.grid);
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string("Unable to save model state: the sub-lattice holds 3 connectivity lists for 4 nodes"),
                  e.what());
    }
}

TEST(GridSBArchive, resultsSaveKeepsBrokenSpringsOnly) {
    HandBuiltGrid g;
    ZoneSB& zone1 = *g.grid.zoneSB(1);
    // Together with zone 0 this covers both kinds of spring, broken and unbroken. Of the five
    // springs only 2 and 3 are kept. Zone 1 is not active, which does not stop its broken spring
    // from being saved.
    addSpring(zone1, true, 3, 2, 3)->setBrokenState(1);
    addSpring(zone1, false, 4, 2, 3);
    addSpring(zone1, true, 5, 3, 2);
    GridSB restored;
    restore(restored, g.model, stored(g.grid, true));
    // Zone 0 keeps its broken full spring, zone 1 its broken placeholder.
    ASSERT_EQ(1u, restored.zoneSB(0)->springs().size());
    EXPECT_EQ(2, restored.zoneSB(0)->springs()[0]->id());
    ASSERT_EQ(1u, restored.zoneSB(1)->springs().size());
    EXPECT_EQ(3, restored.zoneSB(1)->springs()[0]->id());
}

TEST(GridSBArchive, olderLayoutsRestore) {
    struct Case {
        int32_t minor;
        bool centroids;
        bool values;
    };
    // The node value is present by minor 9, and the contact's centroid starts at minor 10. A field
    // that a layout lacks must come back as zero.
    const Case cases[] = {{4, false, false}, {9, false, true}, {10, true, true}};
    for (const Case& c : cases) {
        // The section starts directly with the spring counter and carries no version of its own,
        // so the save and the restore both have to run inside this scope.
        StateVersion::Scope version(c.minor);
        HandBuiltGrid original;
        const std::string bytes = stored(original.grid);
        GridSB restored;
        restore(restored, original.model, bytes);
        // The third contact of node 2 is the one with node 3, of area 0.05 at x = 1.5. Being last
        // in the longest list, it would be misread if the record size were wrong.
        const ConnectivityPoint& p = restored.connectivity()[2].points[2];
        EXPECT_EQ(3u, p.other) << c.minor;
        EXPECT_EQ(0.05, p.area) << c.minor;
        EXPECT_EQ(c.centroids ? DVect3(1.5, 0.5, 0.5) : DVect3(0, 0, 0), p.point) << c.minor;
        EXPECT_EQ(c.values ? 0.375 : 0.0, restored.gridNode(3)->value_) << c.minor;
        EXPECT_EQ(original.grid.gridNode(3)->pos(), restored.gridNode(3)->pos()) << c.minor;
        EXPECT_EQ(2u, restored.zoneSB(0)->springs().size()) << c.minor;
    }
}

TEST(ConnectivityPacking, decodesBothRecordSizes) {
    // Node 7, area 0.5, centroid (1, 2, 3) in the 40-byte form; node 7,
    // area 0.5 in the 16-byte form.
    PackedWriter full, shortForm;
    full << qint64(7) << 0.5 << 1.0 << 2.0 << 3.0;
    shortForm << qint64(7) << 0.5;
    struct Case {
        const PackedWriter& bytes;
        int size;
        DVect3 centroid;
    };
    const Case cases[] = {{full, 40, DVect3(1, 2, 3)}, {shortForm, 16, DVect3(0, 0, 0)}};
    for (const Case& c : cases) {
        NodeConnectivity list;
        // A used entry already in the list shows that decoding appends: the decoded contact must
        // land at index 1 and come in as not used.
        list.points.push_back({1, 0.1, DVect3(), 1});
        unpackConnectivityList(list, c.bytes.data(), 1, c.size);
        ASSERT_EQ(2u, list.points.size());
        EXPECT_EQ(7u, list.points[1].other);
        EXPECT_EQ(0.5, list.points[1].area);
        EXPECT_EQ(c.centroid, list.points[1].point);
        EXPECT_EQ(0, list.points[1].used);
    }
}

TEST(GridSBArchive, refusesDamagedSectionsNamingThePart) {
    StateVersion::Scope version(StateVersion::current);
    HandBuiltGrid g;
    const std::string bytes = stored(g.grid);
    // Made under the same version scope as the bytes, so the offsets fit them.
    const Layout at;
    const std::string damaged = Archive::damagedFile;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string message; // the start of the refusal
    };
    // Keeps the first length bytes and drops the rest. An offset a few bytes past the start of a
    // block ends the data in the middle of that block's field or record.
    const auto cut = [](size_t length) { return [length](std::string& b) { b.resize(length); }; };
    // Apart from the cuts, each case changes a single field in place. For the spring end,
    // zone0Springs + 8 skips the count and 16 more bytes reach the second end of spring 1, hence
    // the message with nodes 0 and 9. For the face's zone, 4 + 96 + 48 = 148 bytes lead to the
    // first zone number of the first face, where 2 is one past the last zone.
    const Case cases[] = {
        {"cut in the spring counter", cut(4), damaged + " in the sub-lattice grid section"},
        {"cut in the node count", cut(at.nodes + 2), damaged + " in the sub-lattice nodes section"},
        {"cut in the node records", cut(at.nodeRecords + 300), damaged + " in the sub-lattice nodes section: 4 node"},
        {"cut in the list count", cut(at.connectivity + 3), damaged + " in the sub-lattice connectivity section"},
        {"cut in the lists", cut(at.lists + 30), damaged + " in the sub-lattice connectivity section"},
        {"cut in a zone box", cut(at.zone0 + 20), damaged + " in the sub-lattice zones section"},
        {"cut in the spring count", cut(at.zone0Springs + 5), damaged + " in the sub-lattice springs section"},
        {"cut in a full spring", cut(at.zone1 - 10), damaged + " in the sub-lattice springs section: spring 2"},
        {"cut in the faces", cut(at.faces + 150), damaged + " in the sub-lattice faces section"},
        {"node count beyond the bytes", [&](std::string& b) { putLittleEndian<int32_t>(b, at.nodes, 1 << 20); },
         damaged + " in the sub-lattice nodes section: 1048576 node records"},
        {"negative node count", [&](std::string& b) { putLittleEndian<int32_t>(b, at.nodes, -1); },
         damaged + " in the sub-lattice nodes section: -1 node records"},
        {"more lists than nodes", [&](std::string& b) { putLittleEndian<int64_t>(b, at.connectivity, 5); },
         damaged + " in the sub-lattice connectivity section: 5 connectivity lists for 4 nodes"},
        {"list count beyond the bytes", [&](std::string& b) { putBigEndian32(b, at.lists, 1 << 28); },
         damaged + " in the sub-lattice connectivity section: the list of node 0 announces 268435456"},
        {"contact beyond the node table", [&](std::string& b) { putBigEndian64(b, at.lists + 4, 4); },
         damaged + " in the sub-lattice connectivity section: node 0 has a contact with node 4 of 4 nodes"},
        {"negative contact", [&](std::string& b) { putBigEndian64(b, at.lists + 4, -3); },
         damaged + " in the sub-lattice connectivity section: node 0 has a contact with node -3 of 4 nodes"},
        {"spring count beyond the bytes",
         [&](std::string& b) { putLittleEndian<uint64_t>(b, at.zone0Springs, uint64_t(1) << 40); },
         damaged + " in the sub-lattice springs section: zone 0 announces 1099511627776 springs"},
        {"spring end beyond the node table", [&](std::string& b) { putBigEndian64(b, at.zone0Springs + 8 + 16, 9); },
         damaged + " in the sub-lattice springs section: spring 1 of zone 0 joins nodes 0 and 9 of 4 nodes"},
        {"face with three active sides", [&](std::string& b) { putLittleEndian<int32_t>(b, at.faces, 3); },
         damaged + " in the sub-lattice faces section: a face counts 3 active sides"},
        {"face naming a zone beyond the zones",
         [&](std::string& b) { putLittleEndian<int32_t>(b, at.faces + 4 + 12 * 8 + 6 * 8, 2); },
         damaged + " in the sub-lattice faces section: a face names zone 2 of 2 zones"},
        {"node outside every zone",
         [&](std::string& b) {
             PackedWriter w;
             w << 5.0;
             // The x coordinate lies 24 bytes into a node record. The zones end at x = 2, so 5 is
             // outside both while y and z stay valid.
             b.replace(at.nodeRecords + 24, 8, w.data(), 8); // node 0's x
         },
         damaged + " in the sub-lattice grid section: node 0 at (5, 0.5, 0.5) lies in no zone"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so no damage carries over into the next one.
        std::string b = bytes;
        c.damage(b);
        const std::string message = refusal(b);
        // Only the start is compared, since a refusal may go on with further detail. A shorter
        // message is compared whole and fails.
        EXPECT_EQ(c.message, message.substr(0, c.message.size())) << c.what << ": " << message;
    }
}
