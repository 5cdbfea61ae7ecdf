// The sub-lattice through an adaptive-resolution rebuild of the main
// lattice: the rock cube with its sub-lattice (SplitSubLatticeModel.h), the
// lower zones active, rebuilt through the facade with a finer box in one
// corner of the main lattice (so that the main nodes and springs are other
// ones, at other indices). Inside the kernel's scope the sub-lattice comes
// back with its zones, nodes and springs and tied to the new main lattice
// (also after a restore, whose springs hold the old main lattice's joint
// properties; a horizontal joint at z = -0.6 m cuts the active zones);
// without the scope the rebuilt model makes a sub-lattice of its own; a
// failed rebuild leaves neither model nor sub-lattice.

#include "FacadeScope.h"
#include "SplitCycleModel.h"
#include "SplitSubLatticeModel.h"

#include "assembly/Global.h"
#include "core/JointProp.h"
#include "core/NeighboringNode.h"
#include "core/NodeSB.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "cycle/LatticeInterface.h"
#include "cycle/MPIAdaptiveResolution.h"
#include "cycle/ModelCycle.h"
#include "model/DomainRecords.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace morvellattice;

namespace {

// The main lattice at 10 cm in the box (-0.9..-0.7, -0.1..0.1, -0.3..-0.1),
// away from the sub-lattice box.
std::vector<ResolutionSpecification> finerCorner() {
    ResolutionSpecification box;
    box.shape = ResolutionSpecification::Rectangular;
    box.seamType = ResolutionSpecification::ClosedVolume;
    box.origin = DVect3(-0.8, 0.0, -0.2);
    box.length = box.width = box.thickness = 0.2;
    box.localResolution = 10.0;
    return {box};
}

struct CubeWithSubLattice : facadetest::FacadeScope {
    CubeWithSubLattice() {
        QFile brick(dir.filePath("pbrick.bin"));
        if (brick.open(QIODevice::WriteOnly)) brick.write(splitcycle::irregularBrick());
        brick.close();
        splitsublattice::describe(model);
        JointSetDFN joint;
        joint.referencePoint = DVect3(-1.5, -1.0, -0.6);
        joint.triangles.push_back({DVect3(0.5, -1.0, -0.6), DVect3(-0.5, 2.0, -0.6)});
        model.jointSets.push_back(new JointSetDFN(joint));
    }
    ~CubeWithSubLattice() { facade.reset(); }
    // Built with the lower zones active; false when it could not be.
    bool build() {
        if (facade.init(&model, false, dir.path(), {}, false)) return false;
        return Global::instance()->activateSubLatticeZones(true, -0.69, -0.31, -0.19, 0.19, -0.69, -0.51);
    }
    // Saved and restored in place; false when either failed. change alters
    // the description in between.
    bool saveAndRestore(void (*change)(ModelData&) = nullptr) {
        const std::string path = dir.filePath("cube.sav").toStdString();
        {
            std::fstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
            if (!facade.archive(true, &model, out, true, false)) return false;
        }
        facade.reset();
        if (change) change(model);
        std::fstream in(path, std::ios::in | std::ios::binary);
        return facade.archive(true, &model, in, false, false) && Global::instance();
    }
    QString rebuild() { return facade.applyAdaptiveResolution(&model, dir.path(), 1.0, finerCorner()); }

    QTemporaryDir dir;
    ModelData model;
};

// Zone flags and spring counts, in zone order.
std::vector<std::pair<bool, size_t>> zonesOf(const GridSB& grid) {
    std::vector<std::pair<bool, size_t>> zones;
    for (const ZoneSB* zone : grid.zones())
        zones.emplace_back(zone->isActive(), zone->springs().size());
    return zones;
}

size_t springsWithJoint(const GridSB& grid) {
    size_t n = 0;
    for (const ZoneSB* zone : grid.zones())
        for (const ISpring* s : zone->springs())
            n += static_cast<const SpringSB*>(s)->getJointProp() ? 1 : 0;
    return n;
}

// The duplicate reports of every zone and of every pair of zones that
// share a face count nothing.
void expectNoDuplicates(const GridSB& grid) {
    for (const ZoneSB* zone : grid.zones()) {
        const QString own = zone->checkDuplicates();
        EXPECT_TRUE(
            own.contains(QStringLiteral("Test (1) Number of duplicates in for zone %1 is 0").arg(zone->index())))
            << own.toStdString();
        EXPECT_TRUE(
            own.contains(QStringLiteral("Test (2) Number of duplicates in for zone %1 is 0").arg(zone->index())))
            << own.toStdString();
        const ZoneSB* upper = zone->index() + 1 < grid.zoneCount() ? grid.zoneSB(zone->index() + 1) : nullptr;
        if (!upper) continue;
        const QString pair = grid.checkConnectivity(zone, upper);
        EXPECT_TRUE(pair.contains("Test (3): Number of duplicates in these zones: 0")) << pair.toStdString();
        EXPECT_TRUE(pair.contains("Test (4): Number of duplicates in these zones: 0")) << pair.toStdString();
    }
}

// Every tie of the active zones to the main lattice is to main: the nodes'
// nearest main nodes lie where their records say, the springs' links are
// to main's springs, the joint properties are the sub-lattice's own.
void expectTiedTo(const SBLattice& sub, const Lattice& main) {
    const NodeArray& mainNodes = main.nodeArray();
    const std::unordered_set<const SpringML*> mainSprings(main.springs().begin(), main.springs().end());
    const std::unordered_set<const JointProp*> own(sub.jointProps().begin(), sub.jointProps().end());
    const GridSB& grid = sub.grid();
    size_t neighbours = 0, links = 0;
    for (const ZoneSB* zone : grid.zones()) {
        if (!zone->isActive()) continue;
        for (const int32_t index : zone->nodeIndices()) {
            const NodeSB& node = *grid.gridNode(uint32_t(index));
            for (const NeighboringNode* n : node.neighbours()) {
                ASSERT_LT(n->neighbour(), mainNodes.size());
                EXPECT_NEAR((mainNodes[size_t(n->neighbour())]->pos() - node.pos()).mag(), n->distance(), 1e-12);
                ++neighbours;
            }
        }
        for (const ISpring* s : zone->springs()) {
            const auto& spring = *static_cast<const SpringSB*>(s);
            for (const SpringSB::CrossingLink& link : spring.crossingSprings_) {
                EXPECT_TRUE(mainSprings.count(link.spring)) << "a link to a spring of the old lattice";
                ++links;
            }
            const JointProp* joint = spring.getJointProp();
            EXPECT_TRUE(!joint || own.count(joint)) << "a joint property the sub-lattice does not hold";
        }
    }
    EXPECT_GT(neighbours, 100u);
    EXPECT_GT(links, 10u);
}

} // namespace

TEST(SubLatticeRebuild, theKernelsScopeKeepsTheSubLatticeAndTiesItToTheRebuiltLattice) {
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored first" : "as built");
        CubeWithSubLattice m;
        ASSERT_TRUE(m.build());
        if (restored) {
            ASSERT_TRUE(m.saveAndRestore());
        }
        const Global* before = Global::instance();
        SBLattice* sub = before->subLattice();
        const std::vector<std::pair<bool, size_t>> zones = zonesOf(sub->grid());
        const size_t nodes = sub->grid().nodes().size();
        const size_t jointed = springsWithJoint(sub->grid());
        EXPECT_GT(jointed, 0u) << "the joint cuts sub-lattice springs";
        const int64_t oldMainNodes = int64_t(before->L()->nodeArray().size());
        {
            MPIAdaptiveResolution scope(true);
            EXPECT_EQ(nullptr, Global::instance()->subLattice()) << "the model holds none while it is rebuilt";
            EXPECT_FALSE(m.facade.allowGuiAcess());
            ASSERT_EQ(QString(), m.rebuild());
            EXPECT_EQ(nullptr, Global::instance()->subLattice()) << "the rebuild makes none of its own";
        }
        Global& after = *Global::instance();
        ASSERT_NE(before, &after);
        EXPECT_TRUE(m.facade.allowGuiAcess());
        ASSERT_EQ(sub, after.subLattice()) << "the same sub-lattice, put back";
        ASSERT_TRUE(after.isSubLatticeActive());
        EXPECT_NE(oldMainNodes, int64_t(after.L()->nodeArray().size())) << "the main lattice is another one";
        EXPECT_EQ(zones, zonesOf(sub->grid()));
        EXPECT_EQ(nodes, sub->grid().nodes().size());
        EXPECT_EQ(jointed, springsWithJoint(sub->grid())) << "every joint found again by its number and id";
        expectNoDuplicates(sub->grid());
        expectTiedTo(*sub, *after.L());
        // The model's step is the finer of the two lattices' again.
        EXPECT_LE(after.clock().computedTimeStep,
                  after.computeSubLatticeTimestep(after.geometry().useVoronoi) * 1.0000001);

        // It runs on the new main lattice: the driven nodes follow it.
        for (int i = 0; i < 5; ++i)
            ModelCycle(after).subLatticeIteration(*sub, *after.L());
        for (const Node* node : sub->grid().nodes())
            for (int a = 0; a < 3; ++a)
                ASSERT_TRUE(std::isfinite(node->vel()[a]));
    }
}

TEST(SubLatticeRebuild, outsideTheScopeOrAfterAFailureTheSubLatticeIsNotCarriedOver) {
    struct Case {
        const char* name;
        bool scope;
        bool fail;
    } cases[] = {
        {"no scope: the rebuilt model makes its own, zones inactive", false, false},
        {"a failed rebuild inside the scope: no model, no sub-lattice", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeWithSubLattice m;
        ASSERT_TRUE(m.build());
        const SBLattice* old = Global::instance()->subLattice();
        if (c.fail) m.model.interpolationGridFactor = 1e-5; // a relaxation grid too fine to index
        {
            std::unique_ptr<MPIAdaptiveResolution> scope(c.scope ? new MPIAdaptiveResolution(true) : nullptr);
            EXPECT_EQ(c.fail, !m.rebuild().isEmpty());
        }
        if (c.fail) {
            EXPECT_EQ(nullptr, Global::instance());
            EXPECT_FALSE(m.facade.isValid());
            continue;
        }
        const SBLattice* fresh = Global::instance()->subLattice();
        ASSERT_NE(nullptr, fresh);
        EXPECT_NE(old, fresh);
        EXPECT_TRUE(Global::instance()->isSubLatticeActive());
        for (const ZoneSB* zone : fresh->grid().zones())
            EXPECT_FALSE(zone->isActive());
    }
}

// The restore builds the zones from the description: a file of another
// sub-lattice box is refused, not read into zones of other places.
TEST(SubLatticeRestore, zonesOfAnotherSubLatticeBoxAreRefused) {
    CubeWithSubLattice m;
    ASSERT_TRUE(m.build());
    try {
        // As many zones, each 5 cm further along x.
        m.saveAndRestore([](ModelData& d) {
            d.subgridExtent = DCube(d.subgridExtent.lower() + DVect3(0.05, 0.0, 0.0),
                                    d.subgridExtent.upper() + DVect3(0.05, 0.0, 0.0));
        });
        FAIL() << "restored";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("sub-lattice zones"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("zone 0 of the file is not the zone the model's sub-lattice box gives"),
                  std::string::npos)
            << e.what();
    }
}
