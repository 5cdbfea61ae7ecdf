// The sub-lattice joined to its grid: a model with "subgrid active" whose
// main lattice breaks inside the sub-lattice box (the main spring law's
// zone request) activates the zone there, which builds its springs from the
// main lattice's state; the springs survive the first 50 iterations; the
// state section stores, restores and stores again to the same bytes.

#include "../core/RockCubeSupport.h"
#include "../generation/LatticeBuildSupport.h"
#include "../geometry/BoxSurface.h"
#include "SBLatticeTestSupport.h"

#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Archive.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "cycle/ModelCycle.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"
#include "zones/Grid.h"
#include "zones/ZoneExport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

using namespace morvellattice;

namespace {

// Main lattice at 0.2 m around the 0.9 x 0.4 x 0.4 m sub-lattice box, two
// zones along x (zone size 0.4 m), sub-lattice nodes 0.2 m apart; the
// whole model moved by shift; another box size when given, and another
// zone edge (the main brick's edge) with the main lattice around a box
// wider than 0.9 m.
struct JoinedModel : sbtest::SubModel {
    ModelData model;
    QTemporaryDir dir;
    DVect3 shift;

    explicit JoinedModel(const DVect3& by = DVect3(), const DVect3& size = DVect3(0.9, 0.4, 0.4), double zoneEdge = 0.4)
        : shift(by) {
        QFile brick(dir.filePath("pbrick.bin"));
        EXPECT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(rockcube::oneNodeBrick());
        brick.close();
        model.useFieldUnits = false;
        model.subgridActive = true;
        model.subgridResolution = 20.0;
        model.subgridExtent = DCube(shift, size + shift);
        main->runSettings().modelData = &model;
        sub->runSettings().modelData = &model;
        buildtest::setBrick(*main, 0.0, zoneEdge, {{0, DVect3(0.2, 0.2, 0.2)}});

        main->nodeCellsSlot().reset(new NodeBucket);
        NodeBucket& cells = *main->nodeCells();
        cells.setup(0.008, DVect3(-1.0) + shift, DVect3(2.0) + shift);
        int n[3] = {6, 4, 4};
        for (int a = 0; a < 3; ++a)
            if (size[a] > 0.9) n[a] = int(std::ceil(size[a] / 0.2)) + 2;
        auto index = [&](int i, int j, int k) { return int64_t(i + n[0] * (j + n[1] * k)); };
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i) {
                    const DVect3 p = DVect3(-0.1 + 0.2 * i, -0.1 + 0.2 * j, -0.1 + 0.2 * k) + shift;
                    mainNode(p);
                    cells.addNode(int(main->nodeArray().size()) - 1, p);
                }
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i)
                    for (int a = 0; a < 3; ++a) {
                        const int d[3] = {a == 0, a == 1, a == 2};
                        if (i + d[0] >= n[0] || j + d[1] >= n[1] || k + d[2] >= n[2]) continue;
                        auto* s = new SpringML;
                        s->id_ = int64_t(main->springs().size());
                        s->setEnd1(index(i, j, k));
                        s->setEnd2(index(i + d[0], j + d[1], k + d[2]));
                        main->springs().push_back(s);
                    }
        auto* springs = new SpringBucket;
        main->springCellsSlot().reset(springs);
        springs->fill(main->springs(), cells, main->nodeArray(), 0.1, false, main->runControl());
        sub->create(model, global, dir.path());
    }

    std::string stored() {
        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, true, true, false);
        sub->archive(&model, ar, global);
        return s.str();
    }
    void restore(const std::string& bytes) {
        std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, false, true, false);
        sub->archive(&model, ar, global);
    }
    int brokenSubSprings() {
        int broken = 0;
        for (ZoneSB* z : grid().zones())
            for (const ISpring* s : z->springs())
                broken += s->brokenState() != 0;
        return broken;
    }
};

TEST(SubLatticeJoin, brokenMainLatticeActivatesAZoneThatRunsAndRoundTrips) {
    StateVersion::Scope version(StateVersion::current);
    JoinedModel m;
    ASSERT_EQ(2, m.grid().zoneCount());
    ASSERT_GT(m.grid().nodeCount(), 0);
    EXPECT_EQ(m.sub, m.grid().owner());

    // The main lattice stretched along x; a spring breaking at (0.2, 0.2,
    // 0.2) requests the zones around it.
    for (Node* node : m.main->nodeArray()) {
        node->totalDisp() = DVect3(1e-3 * node->pos().x(), 0, 0);
        node->vel() = DVect3(1e-4 * node->pos().x(), 0, 0);
    }
    m.sub->requestZones(DVect3(0.2, 0.2, 0.2), 0.05);
    EXPECT_TRUE(m.sub->updateLattice(m.global));
    ZoneSB& zone = m.zone(0);
    ASSERT_TRUE(zone.isActive());
    EXPECT_FALSE(m.zone(1).isActive());
    ASSERT_FALSE(zone.springs().empty());
    // The nodes took the main lattice's displacement field (a mean of the
    // nearest main nodes: within 1 %).
    const NodeSB& first = m.nodeAt(zone.nodeIndices().front());
    EXPECT_NEAR(1e-3 * first.pos().x(), first.totalDisp().x(), 1e-6);

    for (int i = 0; i < 50; ++i) {
        m.sub->interpolateVel(*m.main);
        m.sub->forceDisplacement(m.global);
        m.sub->lawOfMotion(m.global);
    }
    EXPECT_EQ(0, m.brokenSubSprings());

    const std::string bytes = m.stored();
    const size_t springs = zone.springs().size();
    m.restore(bytes);
    EXPECT_TRUE(m.zone(0).isActive());
    EXPECT_EQ(springs, m.zone(0).springs().size());
    for (const ISpring* s : m.zone(0).springs())
        EXPECT_FALSE(s->hasFlag100000());
    EXPECT_EQ(bytes, m.stored());
}

// A model that holds no sub-lattice (a fresh one, as a run continuing from
// a state file has) restores an active section to what was saved: the face
// nodes measured at the sub-lattice's resolution, so the same driven nodes,
// and the iterations since the activation.
TEST(SubLatticeJoin, aModelWithoutSubLatticeRestoresTheSectionAsSaved) {
    StateVersion::Scope version(StateVersion::current);
    // One zone of 3 x 3 x 3 nodes 0.2 m apart; the main lattice's
    // resolution coarser than the sub-lattice's: every node but the centre
    // lies on a face.
    JoinedModel m(DVect3(), DVect3(0.6, 0.6, 0.6));
    m.global.geometry().resolution = 0.4;
    ASSERT_EQ(1, m.grid().zoneCount());
    m.sub->requestZones(DVect3(0.3, 0.3, 0.3), 0.05);
    ASSERT_TRUE(m.sub->updateLattice(m.global));
    int driven = 0;
    for (int32_t i : m.zone(0).nodeIndices())
        driven += m.nodeAt(i).hasState(44) ? 1 : 0;
    ASSERT_EQ(27u, m.zone(0).nodeIndices().size());
    ASSERT_EQ(26, driven);
    const auto section = [&](bool store, const std::string& in) {
        std::stringstream s(in, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, store, true, false);
        sublattice::archiveSection(m.global, &m.model, ar, &createLatticeParts);
        return s.str();
    };
    const std::string saved = section(true, std::string());

    m.global.adoptSubLattice(static_cast<SBLattice*>(nullptr));
    m.sub = nullptr;
    section(false, saved);
    SBLattice* restored = m.global.subLattice();
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(0, restored->stepsSinceActivation_.load());
    int restoredDriven = 0;
    for (int32_t i : restored->grid().zoneSB(0)->nodeIndices())
        restoredDriven += restored->grid().gridNode(uint32_t(i))->hasState(44) ? 1 : 0;
    EXPECT_EQ(26, restoredDriven);
    EXPECT_TRUE(saved == section(true, std::string())) << "the section stored again differs from the one restored";
}

// Inside the model box -2 .. 0 (x), -1 .. 1 (y), -2 .. 0 (z).
const DVect3 inModelBox(-1.0, -0.2, -0.6);

// How often each sub-lattice spring is listed in the export grid.
std::map<const ISpring*, int> listings(const IGrid& grid) {
    std::map<const ISpring*, int> count;
    for (int32_t i = 0; i < grid.zoneCount(); ++i)
        for (const ISpring* s : static_cast<const Grid&>(grid).zoneExport(i)->springs())
            ++count[s];
    return count;
}

// The export grid of the sub-lattice lists every spring of every zone in
// the zones of its two ends (once when both lie in one), with the model's
// grid edge; rebuilding the model's zone grid rebuilds it with the springs
// of zones activated since.
TEST(SubLatticeJoin, exportGridListsEveryZoneSpringAndFollowsARebuild) {
    JoinedModel m(inModelBox);
    m.model.length = m.model.width = m.model.height = 2.0;
    m.model.gridEdge = 0.5; // 4 x 4 x 4 zones
    m.sub->requestZones(DVect3(0.2, 0.2, 0.2) + m.shift, 0.05);
    ASSERT_TRUE(m.sub->updateLattice(m.global));
    ASSERT_FALSE(m.zone(1).isActive());

    auto expectListed = [&](const IGrid& grid, const std::vector<int>& zones) {
        const auto count = listings(grid);
        size_t springs = 0;
        for (int z : zones)
            for (const ISpring* s : m.zone(z).springs()) {
                ++springs;
                const int32_t z1 = grid.locateZone(m.nodeAt(int(s->end1())).pos());
                const int32_t z2 = grid.locateZone(m.nodeAt(int(s->end2())).pos());
                ASSERT_GE(z1, 0);
                const auto found = count.find(s);
                ASSERT_NE(found, count.end()) << "zone " << z << " spring " << s->id();
                EXPECT_EQ(z1 == z2 ? 1 : 2, found->second) << "zone " << z << " spring " << s->id();
            }
        EXPECT_EQ(springs, count.size());
    };
    IGrid* grid = m.global.getSubLatticeZoneGrid();
    ASSERT_NE(nullptr, grid);
    ASSERT_EQ(64, grid->zoneCount());
    EXPECT_NEAR(0.5, static_cast<const Grid*>(grid)->zoneSize().x(), 1e-12);
    ASSERT_FALSE(m.zone(0).springs().empty());
    expectListed(*grid, {0});

    m.sub->requestZones(DVect3(0.8, 0.2, 0.2) + m.shift, 0.05);
    ASSERT_TRUE(m.sub->updateLattice(m.global));
    ASSERT_TRUE(m.zone(1).isActive());
    m.global.buildZoneGrid(&m.model);
    EXPECT_EQ(grid, m.global.getSubLatticeZoneGrid());
    expectListed(*grid, {0, 1});
}

// A DXF seam in a zone build. With "subgrid add dxf seams with neighbor
// info" the zone's nodes take the seam marks the main lattice holds: number
// and material of the nearest main node, and bit 29 on every node of the
// zone. Without it the surface marks the sub-lattice nodes inside it.
TEST(SubLatticeJoin, dxfSeamMarksOfAZoneBuild) {
    struct Case {
        const char* name;
        bool neighbourInfo;
    };
    for (const Case& c : {Case{"copied from the main lattice", true}, Case{"own surface test", false}}) {
        SCOPED_TRACE(c.name);
        JoinedModel m;
        m.model.subgridAddDxfSeamsWithNeighborInfo = c.neighbourInfo;
        m.global.resetMaterialTable(2);
        m.global.material(0).setName("rock");
        m.global.material(1).setName("shale");
        for (Lattice* l : {static_cast<Lattice*>(m.main), static_cast<Lattice*>(m.sub)})
            l->runSettings().materials.resize(2, m.main->runSettings().materials[0]);
        auto* seam = new SeamDXF;
        seam->setMaterial("shale");
        seam->setUsesGlobalCoordinate(false);
        // Holds the main and sub-lattice nodes at x = -0.1 and 0.1.
        boxsurface::addBox(seam->surface, DVect3(-0.2, -0.2, -0.2), DVect3(0.2, 0.6, 0.6));
        m.model.seams.push_back(seam);
        m.main->seamPasses().applySeams(*m.main, Global::instance(), &m.main->springs(), nullptr, m.main->nodeArray(),
                                        -1, 1, -1, 1, -1, 1, nullptr);

        m.sub->requestZones(DVect3(0.2, 0.2, 0.2), 0.05);
        ASSERT_TRUE(m.sub->updateLattice(m.global));
        const ZoneSB& zone = m.zone(0);
        ASSERT_TRUE(zone.isActive());
        int inside = 0;
        for (int32_t i : zone.nodeIndices()) {
            const NodeSB& n = m.nodeAt(i);
            const bool inSurface = n.pos().x() < 0.2;
            inside += inSurface;
            SCOPED_TRACE(i);
            EXPECT_EQ(inSurface ? 1 : 0, n.material());
            if (c.neighbourInfo) {
                const Node& near = *m.main->nodeArray()[size_t(n.nearest()->neighbour())];
                EXPECT_EQ(near.regionNumber(), n.regionNumber_);
                EXPECT_TRUE(n.hasState(Node::InSeam));
            } else {
                EXPECT_EQ(inSurface ? 0 : -1, n.regionNumber_);
                EXPECT_EQ(inSurface, n.hasState(Node::InSeam));
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_LT(inside, int(zone.nodeIndices().size()));
    }
}

} // namespace

// A run saved 10 iterations after a zone's activation and continued from
// that state ends as the uninterrupted run, byte for byte: the restored
// count keeps the new zone's springs from failing before their 51st
// iteration, after which the stretched interior springs break. A state of
// minor 37 holds no count: its zones restore as settled. One zone of 5 x 5
// x 5 nodes, its inner 3 x 3 x 3 not driven.
TEST(SubLatticeJoin, aRunContinuedWithinTheGraceIterationsEndsAsTheUninterruptedOne) {
    StateVersion::Scope version(StateVersion::current);
    const DVect3 box(1.0, 1.0, 1.0);
    const auto iterate = [](JoinedModel& m, int iterations) {
        for (int i = 0; i < iterations; ++i) {
            ++m.global.clock().stepCount;
            ModelCycle(m.global).subLatticeIteration(*m.sub, *m.main);
        }
    };
    const auto stretch = [](JoinedModel& m) {
        for (Node* node : m.main->nodeArray())
            node->totalDisp() = DVect3(2e-3 * node->pos().x(), 0, 0);
    };
    std::string saved, saved37, end;
    int64_t steps = 0;
    // What the main section of the state holds and the section does not:
    // the time steps the activation set.
    double mainStep = 0.0, modelStep = 0.0, computedStep = 0.0;
    {
        JoinedModel whole(DVect3(), box, 1.0);
        ASSERT_EQ(1, whole.grid().zoneCount());
        stretch(whole);
        whole.sub->requestZones(DVect3(0.5, 0.5, 0.5), 0.05);
        iterate(whole, 10);
        ASSERT_TRUE(whole.zone(0).isActive());
        ASSERT_EQ(9, whole.sub->stepsSinceActivation_.load());
        saved = whole.stored();
        mainStep = whole.main->runSettings().timeStepEstimate;
        modelStep = whole.global.clock().timeStep;
        computedStep = whole.global.clock().computedTimeStep;
        {
            StateVersion::Scope older(37);
            saved37 = whole.stored();
        }
        iterate(whole, 41);
        EXPECT_EQ(0, whole.brokenSubSprings()) << "within the grace iterations";
        iterate(whole, 30);
        EXPECT_GT(whole.brokenSubSprings(), 0);
        end = whole.stored();
        steps = whole.global.clock().stepCount;
    }
    {
        JoinedModel continued(DVect3(), box, 1.0);
        stretch(continued);
        continued.main->runSettings().timeStepEstimate = mainStep;
        continued.global.clock().timeStep = modelStep;
        continued.global.clock().computedTimeStep = computedStep;
        continued.restore(saved);
        EXPECT_EQ(9, continued.sub->stepsSinceActivation_.load());
        continued.global.clock().stepCount = steps - 71;
        iterate(continued, 71);
        EXPECT_TRUE(end == continued.stored()) << "the continued run differs from the uninterrupted one";
    }

    struct Case {
        const char* what;
        int32_t minor;
        const std::string& bytes;
        int32_t iterations;
    };
    const Case cases[] = {
        {"minor 37: settled", 37, saved37, SBLattice::failureGraceIterations + 1},
        {"current: as saved", StateVersion::current, saved, 9},
    };
    for (const Case& c : cases) {
        StateVersion::Scope older(c.minor);
        JoinedModel m(DVect3(), box, 1.0);
        m.restore(c.bytes);
        EXPECT_EQ(c.iterations, m.sub->stepsSinceActivation_.load()) << c.what;
    }
    EXPECT_EQ(saved.size(), saved37.size() + 4);
    std::string negative = saved;
    const int32_t minusOne = -1;
    negative.replace(negative.size() - 4, 4, reinterpret_cast<const char*>(&minusOne), 4);
    JoinedModel refused(DVect3(), box, 1.0);
    try {
        refused.restore(negative);
        ADD_FAILURE() << "restored";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(Archive::damagedFile) + ": -1 iterations since the last zone activation", e.what());
    }
}
