// The sub-lattice joined to its grid: a model with "subgrid active" whose
// main lattice breaks inside the sub-lattice box (the main spring law's
// zone request) activates the zone there, which builds its springs from the
// main lattice's state; the springs survive the first 50 iterations; the
// state section stores, restores and stores again to the same bytes.

#include "../core/RockCubeSupport.h"
#include "../generation/LatticeBuildSupport.h"
#include "SBLatticeTestSupport.h"

#include "core/Archive.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "generation/NodeBucket.h"
#include "generation/SpringBucket.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>

using namespace morvellattice;

namespace {

// Main lattice at 0.2 m around the 0.9 x 0.4 x 0.4 m sub-lattice box, two
// zones along x (zone size 0.4 m), sub-lattice nodes 0.2 m apart.
struct JoinedModel : sbtest::SubModel {
    ModelData model;
    QTemporaryDir dir;

    JoinedModel() {
        QFile brick(dir.filePath("pbrick.bin"));
        EXPECT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(rockcube::oneNodeBrick());
        brick.close();
        model.useFieldUnits = false;
        model.subgridActive = true;
        model.subgridResolution = 20.0;
        model.subgridExtent = DCube(DVect3(0, 0, 0), DVect3(0.9, 0.4, 0.4));
        main->runSettings().modelData = &model;
        sub->runSettings().modelData = &model;
        buildtest::setBrick(*main, 0.0, 0.4, {{0, DVect3(0.2, 0.2, 0.2)}});

        main->stores().nodeCells.reset(new NodeBucket);
        NodeBucket& cells = *main->stores().nodeCells.get();
        cells.setup(0.008, DVect3(-1.0), DVect3(2.0));
        const int n[3] = {6, 4, 4};
        auto index = [&](int i, int j, int k) { return int64_t(i + n[0] * (j + n[1] * k)); };
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i) {
                    const DVect3 p(-0.1 + 0.2 * i, -0.1 + 0.2 * j, -0.1 + 0.2 * k);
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
                        s->id_ = int64_t(main->stores().springs.size());
                        s->setEnd1(index(i, j, k));
                        s->setEnd2(index(i + d[0], j + d[1], k + d[2]));
                        main->stores().springs.push_back(s);
                    }
        auto* springs = new SpringBucket;
        main->stores().springCells.reset(springs);
        springs->fill(main->stores().springs, cells, main->nodeArray(), 0.1, false, main->runControl());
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

} // namespace
