// The state file of the save-state tests' tiny model with an active
// sub-lattice: the whole state restores with its zones; the fixtures cut
// short inside the sub-lattice section and with a damaged count in it are
// refused by a message naming the section. This test is the fixtures'
// generator: DRAVO_WRITE_GOLDEN=1 rewrites them and the state-file fuzz
// target's seed (see fixtures/README.md).

#include "../../../common/tests/GoldenFile.h"
#include "../core/SaveStateSupport.h"
#include "cycle/LatticeParts.h"

#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include "core/NodeSB.h"
#include "core/SpringSB.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace savetest;

namespace {

const std::string fixtures = DRAVO_SUBLATTICE_FIXTURES;
const std::string seedPath = DRAVO_FUZZ_CORPUS "/fuzz_restore/seed-tiny-model-sublattice";

void describeWithSubLattice(ModelData& model) {
    describeModel(model);
    describeSubLattice(model);
}

// The tiny model with four sub-lattice nodes, two a zone, open contacts
// between neighbours, zone 0 active with one spring between its nodes,
// saved 7 iterations after that zone's activation.
std::string savedWithSubLattice() {
    ModelData model;
    describeWithSubLattice(model);
    Global global(nullptr);
    buildModel(global, model);
    auto* sub = new SBLattice(nullptr, &global);
    createLatticeParts(*sub);
    sub->resolution_ = 0.08;
    global.adoptSubLattice(sub);
    GridSB& grid = sub->grid();
    grid.createZones(&global, true, model, sub->zoneSize(global), nullptr);
    const double xs[] = {-1.75, -1.25, -0.75, -0.25};
    for (int i = 0; i < 4; ++i) {
        auto* n = new NodeSB;
        n->pos() = DVect3(xs[i], -0.5, -1.5);
        n->sizeFactor() = 0.4;
        n->value_ = 0.5 * i;
        n->state() = i < 2 ? 0 : 0x80000000u;
        grid.nodes().push_back(n);
    }
    const auto contact = [](uint64_t other, double x) {
        return ConnectivityPoint{other, 0.01, DVect3(x, -0.5, -1.5), 0};
    };
    grid.connectivity() = {{{contact(1, -1.5)}, 0},
                           {{contact(0, -1.5), contact(2, -1.0)}, 0},
                           {{contact(1, -1.0), contact(3, -0.5)}, 0},
                           {{contact(2, -0.5)}, 0}};
    ZoneSB& zone = *grid.zoneSB(0);
    zone.setActive(true, nullptr);
    auto* spring = new SpringSB;
    spring->id_ = 1;
    spring->setEnd1(0);
    spring->setEnd2(1);
    spring->setFlags(Spring::SUB_LATTICE);
    spring->setArea(0.01);
    zone.springs().push_back(spring);
    grid.setSpringCounter(2);
    sub->stepsSinceActivation_ = 7;
    return save(global, &model);
}

// Where the sub-lattice grid's node count lies in the state: after the
// section's resolution, mass scale, flag, joint count (none) and the grid's
// spring counter, whose bytes are looked for.
size_t nodeCountAt(const std::string& state) {
    std::string head;
    const auto put = [&head](const void* v, size_t n) { head.append(static_cast<const char*>(v), n); };
    const double resolution = 0.08, massScale = 1.0;
    const char active = 1;
    const int32_t joints = 0;
    const uint64_t springCounter = 2;
    put(&resolution, 8);
    put(&massScale, 8);
    put(&active, 1);
    put(&joints, 4);
    put(&springCounter, 8);
    const size_t at = state.find(head);
    EXPECT_NE(std::string::npos, at);
    EXPECT_EQ(std::string::npos, state.find(head, at + 1));
    return at == std::string::npos ? 0 : at + head.size();
}

} // namespace

TEST(SubLatticeStateFixtures, theStateRestoresAndTheDamagedFixturesAreRefusedNamingTheSection) {
    StateVersion::Scope version(StateVersion::current);
    SpringModelScope models;
    const std::string state = savedWithSubLattice();
    EXPECT_TRUE(golden::matchesBytes(seedPath, state));

    ModelData model;
    describeWithSubLattice(model);
    {
        Restored r = restore(state, &model);
        const SBLattice* sub = r.global->subLattice();
        ASSERT_NE(nullptr, sub);
        ASSERT_EQ(2, sub->grid().zoneCount());
        EXPECT_TRUE(sub->grid().zoneSB(0)->isActive());
        EXPECT_EQ(1u, sub->grid().zoneSB(0)->springs().size());
        EXPECT_EQ(4, sub->grid().nodeCount());
        EXPECT_EQ(7, sub->stepsSinceActivation_.load());
        EXPECT_EQ(0, r.bytesLeft);
    }

    // A cut in the second node record, and a node count the bytes left cannot hold.
    const size_t countAt = nodeCountAt(state);
    int32_t count = 0;
    std::memcpy(&count, &state[countAt], 4);
    ASSERT_EQ(4, count) << "the node count is where the layout puts it";
    std::string truncated = state.substr(0, countAt + 4 + size_t(NodeSB::recordBytes()) + 20);
    std::string damaged = state;
    const int32_t huge = 1 << 24;
    std::memcpy(&damaged[countAt], &huge, 4);
    EXPECT_TRUE(golden::matchesBytes(fixtures + "/state-sublattice-truncated.bin", truncated));
    EXPECT_TRUE(golden::matchesBytes(fixtures + "/state-sublattice-node-count.bin", damaged));

    // A stream that cannot tell its length meets the damage at the read
    // that fails; one that can names the count the bytes cannot hold.
    const std::string in = std::string(Archive::damagedFile) + " in the sub-lattice nodes section";
    struct Case {
        const char* file;
        std::string detail; // after the section, from a stream that knows its length
    };
    const Case cases[] = {
        {"state-sublattice-truncated.bin", ": 4 node"},
        {"state-sublattice-node-count.bin", ": 16777216 node records"},
    };
    for (const Case& c : cases) {
        bool found = false;
        const std::string bytes = golden::read(fixtures + "/" + c.file, found);
        ASSERT_TRUE(found) << c.file;
        for (bool oneWay : {false, true}) {
            std::string message = "restored";
            try {
                restore(bytes, &model, oneWay);
            } catch (const Exception& e) {
                message = e.what();
            }
            const std::string expected = oneWay ? in : in + c.detail;
            EXPECT_EQ(expected, message.substr(0, expected.size())) << c.file << (oneWay ? ", one way" : "");
        }
        EXPECT_EQ(nullptr, Global::instance()) << "a refused restore leaves no model";
    }
}
