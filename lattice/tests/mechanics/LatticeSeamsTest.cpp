// Seams in the lattice: which nodes a plane, volume or DXF seam marks, what
// a mark writes, the order of seams, and when the seam stress applies.

#include "../core/RockCubeSupport.h"
#include "../core/SpringTestModel.h"
#include "../geometry/BoxSurface.h"

#include "assembly/InitializationReport.h"

#include "core/SpringML.h"
#include "cycle/ModelBuild.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

constexpr uint64_t inSeam = Node::bit(29);
constexpr uint64_t carterLeakoff = Node::bit(25);

// Nodes at the given positions, materials "rock", "shale", "sand" and the
// model description the lattice reads; the model box is -10 .. 10.
struct SeamModel : springtest::TestModel {
    explicit SeamModel(std::initializer_list<DVect3> positions) : TestModel(positions) {
        global.resetMaterialTable(3);
        const char* names[] = {"rock", "shale", "sand"};
        for (int i = 0; i < 3; ++i)
            global.material(i).setName(names[i]);
        lattice->runSettings().materials.resize(3);
        lattice->runSettings().modelData = &model;
    }
    ~SeamModel() { lattice->runSettings().modelData = nullptr; }

    Seam& addSeam(int32_t type, const char* material, double thickness, const DVect3& origin = DVect3()) {
        auto* s = new Seam;
        s->setSeamType(type);
        s->setMaterial(material);
        s->setThickness(thickness);
        s->setOrigin(origin);
        model.seams.push_back(s);
        return *s;
    }
    SeamDXF& addDxfSeam(const char* material) {
        auto* s = new SeamDXF;
        s->setMaterial(material);
        s->setUsesGlobalCoordinate(false);
        model.seams.push_back(s);
        return *s;
    }
    void apply() {
        lattice->seamPasses().applySeams(*lattice, Global::instance(), &lattice->springs(), nullptr,
                                         lattice->nodeArray(), -10, 10, -10, 10, -10, 10, nullptr);
    }
    SpringML& join(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        lattice->springs().push_back(s);
        return *s;
    }
    bool marked(int i) { return (node(i).state() & inSeam) != 0; }

    ModelData model;
};

} // namespace

// A horizontal plane seam 2 m thick (normal z) marks the nodes strictly
// within 1 m of its origin: z = -0.99, 0 and 0.99, not z = +-1.0, wherever
// they lie in x and y. A mark sets bit 29 (and bit 25 with Carter leak-off),
// the seam's material and index; the seam records its lowest marked z.
// In global coordinates the origin is taken relative to the model origin.
TEST(LatticeSeams, planeSeamMarksTheNodesWithinHalfItsThickness) {
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global);
        SeamModel m({{0, 0, -1.0}, {0, 0, -0.99}, {0, 0, 0}, {7, -3, 0.99}, {0, 0, 1.0}});
        m.addSeam(0, "rock", 1.0, DVect3(0, 0, 8)); // seam 0, far away: marks nothing
        Seam& seam = m.addSeam(0, "sand", 2.0, global ? DVect3(0, 0, 50) : DVect3());
        seam.setCarterLeakoffActive(true);
        if (global) {
            seam.setUsesGlobalCoordinate(true);
            m.model.referencePoint = DVect3(0, 0, 50);
        }
        m.apply();
        const bool expected[] = {false, true, true, true, false};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(expected[i], m.marked(i));
            EXPECT_EQ(expected[i], (m.node(i).state() & carterLeakoff) != 0);
            EXPECT_EQ(expected[i] ? 2 : 0, m.node(i).material());
            EXPECT_EQ(expected[i] ? 1 : -1, m.node(i).regionNumber_);
        }
        EXPECT_EQ(-0.99, seam.depthOffset());
    }
}

// In field units the seam's origin, thickness and the model origin are ft:
// a seam 2 m thick entered in ft marks z = -0.9 and 0.9 m, not +-1.1 m,
// in model or global coordinates.
TEST(LatticeSeams, planeSeamInFieldUnitsTakesItsLengthsInFeet) {
    const double ft = 1.0 / 0.3048;
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global);
        SeamModel m({{0, 0, -1.1}, {0, 0, -0.9}, {3, 4, 0.9}, {0, 0, 1.1}});
        m.model.useFieldUnits = true;
        Seam& seam = m.addSeam(0, "shale", 2.0 * ft, global ? DVect3(0, 0, 40.0 * ft) : DVect3());
        if (global) {
            seam.setUsesGlobalCoordinate(true);
            m.model.referencePoint = DVect3(0, 0, 40.0 * ft);
        }
        m.apply();
        const bool expected[] = {false, true, true, false};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(expected[i], m.marked(i));
        }
        EXPECT_EQ(-0.9, seam.depthOffset());
    }
}

// Seams apply in list order, so a later seam takes over the nodes it shares
// with an earlier one; a seam whose material is unknown stops the pass with
// "Unknown seam property name" before it marks anything, and the seams
// before it stay applied.
TEST(LatticeSeams, laterSeamWinsAndUnknownMaterialStopsBeforeMarking) {
    SeamModel m({{0, 0, 0}, {0, 0, 1.5}, {0, 0, 6}});
    m.addSeam(0, "shale", 4.0);
    m.addSeam(0, "sand", 0.5);
    m.addSeam(0, "granite", 1.0, DVect3(0, 0, 6));
    try {
        m.apply();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Unknown seam property name", e.what());
    }
    EXPECT_EQ(2, m.node(0).material());
    EXPECT_EQ(1, m.node(0).regionNumber_);
    EXPECT_EQ(1, m.node(1).material());
    EXPECT_EQ(0, m.node(1).regionNumber_);
    EXPECT_FALSE(m.marked(2));
    EXPECT_EQ(-1, m.node(2).regionNumber_);
}

// A closed-volume seam marks the nodes inside its region (a box here) and
// takes the centre of the marked nodes' box as its centre.
TEST(LatticeSeams, volumeSeamMarksTheNodesInsideItsRegion) {
    std::vector<DVect3> corners;
    Util::calculateCubeVertices(4.0, 4.0, 4.0, DVect3(), 0.0, 0.0, corners);
    DVect3 inside;
    for (const DVect3& c : corners)
        inside += c / 8.0;
    SeamModel m({inside, {9, 9, 9}});
    Seam& seam = m.addSeam(1, "sand", 4.0);
    seam.setShape(Seam::Rectangular);
    seam.setLength(4.0);
    seam.setWidth(4.0);
    m.apply();
    EXPECT_TRUE(m.marked(0));
    EXPECT_EQ(2, m.node(0).material());
    EXPECT_FALSE(m.marked(1));
}

// A DXF seam: every node when its box holds the whole model box (the
// surface, here a single open triangle, is not consulted), none when the
// boxes do not meet, otherwise the nodes inside the closed surface; a
// surface in global coordinates is moved by the model origin first. The
// threaded pass lowers the seam's recorded elevation (it starts just above
// 0) to the lowest marked z.
TEST(LatticeSeams, dxfSeamMarksByBoxThenBySurface) {
    struct Case {
        const char* name;
        bool expected[3];
        double lowest;
    };
    const Case cases[] = {{"box holds the model", {true, true, true}, -9.0},
                          {"boxes apart", {false, false, false}, 2.2250738585072014e-308},
                          {"closed surface", {true, false, false}, -1.0},
                          {"closed surface, global", {true, false, false}, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeamModel m({{1, 1, -1}, {5, 5, 5}, {-9, -9, -9}});
        m.model.referencePoint = DVect3(100, 0, 0);
        SeamDXF& seam = m.addDxfSeam("shale");
        const std::string name = c.name;
        if (name == "box holds the model") {
            seam.surface.addFace(DVect3(-20, -20, -20), DVect3(20, 20, 20), DVect3(20, -20, 20));
        } else if (name == "boxes apart") {
            boxsurface::addBox(seam.surface, DVect3(30, 30, 30), DVect3(40, 40, 40));
        } else {
            const bool global = name == "closed surface, global";
            const DVect3 shift = global ? DVect3(100, 0, 0) : DVect3();
            boxsurface::addBox(seam.surface, DVect3(0.5, 0.5, -2) + shift, DVect3(2, 2, -0.5) + shift);
            seam.setUsesGlobalCoordinate(global);
        }
        m.apply();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected[i], m.marked(i)) << i;
        EXPECT_EQ(c.lowest, seam.depthOffset());
    }
}

// The seam stress reaches the springs that touch the seam's nodes unless the
// model is in calibration mode, where the nodes are still marked. A seam of
// type 2 marks nothing, but springs whose nodes already carry its index
// (refined seam nodes) still get its stress.
TEST(LatticeSeams, seamStressOnlyOutsideCalibrationMode) {
    struct Case {
        const char* name;
        int32_t type;
        bool calibration;
        bool marks, stresses;
    };
    const Case cases[] = {{"plane", 0, false, true, true},
                          {"plane in calibration mode", 0, true, true, false},
                          {"type 2 with refined nodes", 2, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeamModel m({{0, 0, 0}, {0, 0, 0.4}, {0, 0, 3}, {0, 0, 4}});
        m.join(0, 1);
        m.join(2, 3);
        m.global.calibration().calibrationMode = c.calibration;
        Seam& seam = m.addSeam(c.type, "shale", 2.0);
        seam.setStressActive(true);
        seam.setSigma1(DVect3(10, 0, 0));
        if (c.type == 2) {
            m.node(0).regionNumber_ = 0;
            m.node(1).regionNumber_ = 0;
        }
        m.apply();
        EXPECT_EQ(c.marks, m.marked(0));
        EXPECT_FALSE(m.marked(2));
        EXPECT_EQ(c.stresses, m.lattice->springs()[0]->hasFlag(Spring::REGION_STRESS));
        EXPECT_FALSE(m.lattice->springs()[1]->hasFlag(Spring::REGION_STRESS));
    }
}

// Model initialisation puts the seams into the generated lattice: the 1 m
// rock cube (nodes every 20 cm, z from -1 to 0) with a 30 cm shale seam
// around z = -0.5 gives exactly the nodes within 15 cm of that plane the
// seam's material, index and bit 29, and the seam its lowest node.
TEST(LatticeSeams, modelInitialisationMarksTheSeamNodesOfTheGeneratedLattice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // A brick of one node in [0, 0.2]^3: one node per 20 cm cell.
        QFile brick(dir.filePath("pbrick.bin"));
        ASSERT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(rockcube::oneNodeBrick());
    }
    ModelData model;
    rockcube::describeOneRockCube(model);
    MaterialProperty shale = model.materials["rock"];
    shale.name = "shale";
    model.materials["shale"] = shale;
    auto* seam = new Seam;
    seam->setMaterial("shale");
    seam->setThickness(0.3);
    seam->setOrigin(DVect3(-0.5, 0.0, -0.5));
    model.seams.push_back(seam);

    auto global = std::make_unique<Global>(nullptr);
    InitializationReport report;
    report.continuePastMissing = true;
    try {
        ModelBuild(*global).initialize(global->runControl(), &model, false, dir.path(), {}, true, &report);
    } catch (const Exception&) {
        // Stages of subsystems not in this build wait; the lattice stands.
    }
    ASSERT_TRUE(report.ranStages().contains("Lattice::applyJointSetsToSprings"));
    Lattice& lattice = *global->L();
    int32_t shaleIndex = -1;
    for (int i = 0; i < global->materialCount(); ++i)
        if (std::string(global->material(i).name()) == "shale") shaleIndex = i;
    ASSERT_GE(shaleIndex, 0);
    int inside = 0;
    double lowest = 1.0;
    for (const Node* n : lattice.nodeArray()) {
        const bool within = std::fabs(n->pos().z() + 0.5) < 0.15;
        EXPECT_EQ(within, (n->state() & inSeam) != 0) << n->pos().z();
        if (!within) continue;
        ++inside;
        lowest = std::min(lowest, n->pos().z());
        EXPECT_EQ(shaleIndex, n->material());
        EXPECT_EQ(0, n->regionNumber_);
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(lowest, seam->depthOffset());
}
