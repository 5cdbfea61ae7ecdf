// "Joint" CAD layers cut as facet joints and "Excavation" CAD layers marking
// the nodes they enclose, on the 5 x 5 x 5 grid lattice with drawings written
// as DXF text.

#include "../cycle/DomainScope.h"
#include "../dxf/DXFTestSupport.h"
#include "../generation/JointTestSupport.h"

#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/ProcessDomain.h"
#include "mechanics/CadLayers.h"
#include "model/CADLayer.h"
#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

// std::to_string writes six decimals, so 0.55 becomes "0.550000". The coordinates used here have
// at most two decimals and keep their value; anything finer than 1e-6 would be lost from the
// drawing.
std::string num(double v) { return std::to_string(v); }

// Writes the DXF group codes of a 3DFACE: corner k has x under 1k, y under 2k and z under 3k.
// Corner 2 at (1.5, -0.2, 3.3) becomes " 12 1.500000 22 -0.200000 32 3.300000". The index is
// pasted on as a digit, so k must stay below 10. The leading and trailing spaces keep codes and
// values apart when entities are joined.
std::string corners(const std::vector<DVect3>& c) {
    std::string t;
    for (size_t k = 0; k < c.size(); ++k)
        t += " 1" + std::to_string(k) + " " + num(c[k].x()) + " 2" + std::to_string(k) + " " + num(c[k].y()) + " 3" +
             std::to_string(k) + " " + num(c[k].z());
    return t + " ";
}

// One triangle (a 3DFACE whose last corner repeats the third).
std::string triangle(const std::string& layer, const DVect3& a, const DVect3& b, const DVect3& c) {
    return "0 3DFACE 8 " + layer + corners({a, b, c, c});
}

// The closed surface of the box lo..hi, six quadrilateral faces.
std::string box(const std::string& layer, const DVect3& lo, const DVect3& hi) {
    // Picks a box corner by three flags, 0 for lo and 1 for hi: p(1, 0, 1) is (hi.x, lo.y, hi.z).
    // Each face below lists its corners around the perimeter, since a diagonal order would give a
    // self-crossing quadrilateral. The windings are not all outward: the faces at z = lo and z =
    // hi both turn the same way about z.
    auto p = [&](int i, int j, int k) { return DVect3(i ? hi.x() : lo.x(), j ? hi.y() : lo.y(), k ? hi.z() : lo.z()); };
    std::string t;
    for (const auto& f : std::vector<std::vector<DVect3>>{{p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)},
                                                          {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)},
                                                          {p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)},
                                                          {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)},
                                                          {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)},
                                                          {p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1)}})
        t += "0 3DFACE 8 " + layer + corners(f);
    return t;
}

// Fields not set here keep the defaults of CADLayer. In the excavation tests state 0 is not to be
// excavated, 1 is pending and 2 is done.
CADLayer layer(const char* name, int kind, int excavationState = 0) {
    CADLayer l;
    l.name = name;
    l.kind = kind;
    l.excavationState = excavationState;
    return l;
}

// Process domain that reports itself initialised and owns the first own nodes. With the default of
// 0 it only serves to signal a decomposed run; the last test sets a real count.
struct InitialisedDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return own; }
    int64_t own = 0;
};

// Reports a decomposed run for the life of the object.
struct DecomposedRunScope {
    // Declared before scope, which holds its address: members are destroyed in reverse order, so
    // the scope ends while the domain still exists.
    InitialisedDomain domain;
    facadetest::DomainScope scope{&domain};
};

// The grid lattice with a drawing and CAD layers in its model.
struct CadGrid {
    // The model only points at the drawing. It is therefore a member declared before g, so that it
    // outlives the lattice and model, and a copied CadGrid would still point at the drawing of its
    // source.
    explicit CadGrid(const std::string& entities) {
        dxftest::readText(drawing, dxftest::entitiesFile(entities));
        g.model.dxfData = &drawing;
    }
    // Asking for progress is not enough to get it: calls are recorded only while a
    // DecomposedRunScope is alive.
    void addJointLayers(bool progress = true) {
        g.lattice->cadLayers().addCadJointLayers(*g.lattice, g.cells(), g.nodes(), progress, false);
    }
    std::set<int64_t> excavatedNodes() const {
        std::set<int64_t> out;
        for (size_t i = 0; i < g.lattice->nodeArray().size(); ++i)
            if (g.lattice->nodeArray()[i]->isExcavated()) out.insert(int64_t(i));
        return out;
    }

    DXFData drawing;
    GridLattice g;
};

// ---- Joint layers ----

// Triangle in the plane x = 1.5 over y, z >= -0.2, y + z <= 3.1.
const std::string fault = triangle("FAULT", {1.5, -0.2, -0.2}, {1.5, 3.3, -0.2}, {1.5, -0.2, 3.3});

// The joint layer "FAULT" with its own values (SI: MPa, m, GPa/m).
CADLayer userDefinedFault() {
    CADLayer l = layer("FAULT", CADLayer::Joint);
    // With this condition the layer's own friction angle, tensile strength and cohesion are used;
    // a named strength class replaces all three.
    l.jointCondition = CADLayer::userDefinedJointCondition;
    l.jointFriction = 30.0;
    l.jointTensileStrength = 2.0;
    l.jointCohesion = 3.0;
    l.jointAperture = 1e-3;
    l.jointNormalStiffness = 2.0;
    l.jointShearStiffness = 1.0;
    return l;
}

TEST(CadJointLayer, cutsExactlyTheSpringsItsTrianglesCrossWithTheLayersProperties) {
    CadGrid c(fault);
    CADLayer l = userDefinedFault();
    l.jointImpermeable = true;
    // WALL has no facets in the drawing, yet nothing is thrown: a layer of another kind is passed
    // over before facets are required of it.
    c.g.model.cadData.layers = {layer("WALL", CADLayer::Fixed), l};
    c.addJointLayers();

    ASSERT_EQ(1, c.g.lattice->jointProps().size());
    const JointProp* j = c.g.lattice->jointProps()[0];
    // The sloping edge y + z = 3.1 runs between the node rows y + z = 3 and 4, and the -0.2
    // margins keep springs at y = 0 or z = 0 off the triangle's border. That leaves 4 + 3 + 2 + 1
    // = 10 springs between x = 1 and x = 2.
    EXPECT_EQ(c.g.xSprings(1, [](int y, int z) { return y + z <= 3; }), c.g.cut(j));
    EXPECT_EQ(10u, c.g.cut().size()) << "no other spring carries a joint";
    // The edges from the first corner give (0, 3.5, 0) x (0, 0, 3.5) = (12.25, 0, 0), which
    // normalises to +x.
    EXPECT_NEAR(1.0, j->normal_.x(), 1e-15);
    EXPECT_NEAR(0.0, j->normal_.y(), 1e-15);
    EXPECT_NEAR(0.0, j->normal_.z(), 1e-15);
    // The layer holds an angle in degrees, the joint a coefficient: 30 degrees becomes about
    // 0.577.
    EXPECT_NEAR(std::tan(30.0 * M_PI / 180.0), j->friction_, 1e-12);
    EXPECT_DOUBLE_EQ(2e6, j->tensileStrength_);
    EXPECT_DOUBLE_EQ(3e6, j->cohesion_);
    // The id counts from 1 within the layer, the index from 0 over all joint layers. The layer's
    // name is not carried over to the joint.
    EXPECT_EQ(0, j->jointNumber_);
    EXPECT_EQ(1, j->jointId_);
    EXPECT_EQ(0, j->jointIndex_);
    EXPECT_EQ("", j->name_);
    const SpringML& s = *c.g.xSpring(1, 1, 1);
    // Aperture and stiffnesses are also written to each cut spring: 1e-3 m stays as it is, and 2
    // GPa/m becomes 2e9 Pa/m.
    EXPECT_DOUBLE_EQ(1e-3, s.jointValue());
    EXPECT_DOUBLE_EQ(2e9, s.normalStiffness());
    EXPECT_DOUBLE_EQ(1e9, s.shearStiffness());
    EXPECT_TRUE(s.hasFlag(Spring::IMPERMEABLE_JOINT));
    EXPECT_FALSE(s.hasFlag(Spring::EXCLUDE_FROM_SUB_LATTICE));
    EXPECT_TRUE(c.g.output.progressCalls.empty()) << "progress needs an initialised process domain";
}

TEST(CadJointLayer, fieldUnitsStrengthClassesAndDegenerateFacets) {
    // The second triangle has edges (0, 1, 1) and (0, 2, 2), whose cross product is zero. Its line
    // passes through (1.5, 1, 1), the middle of a spring the fault cuts, so a degenerate facet
    // that still cut would show up here.
    CadGrid c(fault + triangle("FAULT", {1.5, 0, 0}, {1.5, 1, 1}, {1.5, 2, 2}));
    c.g.model.useFieldUnits = true;
    CADLayer l = layer("FAULT", CADLayer::Joint);
    // A strength class gives the friction coefficient directly, 0.9 rather than an angle, and sets
    // both strengths to zero whatever the layer holds. Aperture and stiffness still come from the
    // layer.
    l.jointCondition = "Strong (0.90)";
    l.jointTensileStrength = 5.0;
    l.jointCohesion = 5.0;
    l.jointAperture = 0.01;       // in
    l.jointNormalStiffness = 2.0; // psi/ft
    c.g.model.cadData.layers = {l};
    c.addJointLayers();

    ASSERT_EQ(2, c.g.lattice->jointProps().size());
    for (const JointProp* j : c.g.lattice->jointProps()) {
        EXPECT_DOUBLE_EQ(0.9, j->friction_);
        EXPECT_EQ(0.0, j->tensileStrength_);
        EXPECT_EQ(0.0, j->cohesion_);
    }
    // The degenerate facet still takes a joint record, so record numbers keep in step with the
    // facets of the drawing.
    const JointProp* flat = c.g.lattice->jointProps()[1];
    EXPECT_EQ(DVect3(0.0, 0.0, 0.0), flat->normal_) << "collinear corners give the zero normal";
    EXPECT_TRUE(c.g.cut(flat).empty());
    const auto cut = c.g.cut(c.g.lattice->jointProps()[0]);
    ASSERT_EQ(10u, cut.size());
    for (const SpringML* s : cut) {
        // 0.01 in x 0.0254 m/in = 0.000254 m.
        EXPECT_NEAR(0.000254, s->jointValue(), 1e-18);
        // 2 psi/ft at 22620.5709 Pa/m each is 45241.1418 Pa/m.
        EXPECT_NEAR(2.0 * 22620.5709, s->normalStiffness(), 1e-9);
    }
}

// A joint layer of a field project (psi, in, psi/ft) cuts as its SI twin
// (MPa, m, GPa/m) does, within 3e-6 relative; the drawing is the same.
TEST(CadJointLayer, aFieldLayerCutsAsItsSITwin) {
    using namespace units;
    const CADLayer si = userDefinedFault();
    CADLayer field = si;
    // The friction angle is left alone because degrees are the same in both unit systems.
    field.jointTensileStrength *= psiPerMegapascal;
    field.jointCohesion *= psiPerMegapascal;
    field.jointAperture *= inchesPerMetre;
    // Goes through Pa/m: 2 GPa/m is 2e9 Pa/m, or about 88,400 psi/ft.
    field.jointNormalStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;
    field.jointShearStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;

    struct Run {
        // Held by value because the model each run builds is gone when the lambda returns.
        std::vector<JointProp> joints;
        size_t cut = 0;
        double aperture = 0.0, normalStiffness = 0.0, shearStiffness = 0.0; // of the spring (1, 1, 1) along x
    };
    // One model at a time.
    const auto run = [](const CADLayer& l, bool fieldUnits) {
        CadGrid c(fault);
        c.g.model.useFieldUnits = fieldUnits;
        c.g.model.cadData.layers = {l};
        c.addJointLayers(false);
        Run r;
        for (const JointProp* j : c.g.lattice->jointProps())
            r.joints.push_back(*j);
        r.cut = c.g.cut().size();
        const SpringML& s = *c.g.xSpring(1, 1, 1);
        r.aperture = s.jointValue();
        r.normalStiffness = s.normalStiffness();
        r.shearStiffness = s.shearStiffness();
        return r;
    };
    const Run a = run(si, false), b = run(field, true);
    ASSERT_EQ(1u, a.joints.size());
    ASSERT_EQ(1u, b.joints.size());
    const JointProp& x = a.joints[0];
    const JointProp& y = b.joints[0];
    const double tolerance = 3e-6;
    // Ties the SI run to an absolute value. The comparisons that follow only show that the two
    // runs agree, which they would also do if both were off by the same factor.
    EXPECT_NEAR(2e6, x.tensileStrength_, 1e-9);
    EXPECT_NEAR(x.tensileStrength_, y.tensileStrength_, tolerance * x.tensileStrength_);
    EXPECT_NEAR(x.cohesion_, y.cohesion_, tolerance * x.cohesion_);
    EXPECT_NEAR(x.normalStiffness_, y.normalStiffness_, tolerance * x.normalStiffness_);
    EXPECT_NEAR(x.shearStiffness_, y.shearStiffness_, tolerance * x.shearStiffness_);
    // Exact equality holds because the same angle goes through the same conversion in both runs.
    EXPECT_EQ(x.friction_, y.friction_);
    EXPECT_EQ(a.cut, b.cut);
    EXPECT_DOUBLE_EQ(1e-3, a.aperture);
    EXPECT_NEAR(a.aperture, b.aperture, tolerance * a.aperture);
    EXPECT_NEAR(a.normalStiffness, b.normalStiffness, tolerance * a.normalStiffness);
    EXPECT_NEAR(a.shearStiffness, b.shearStiffness, tolerance * a.shearStiffness);
}

// After the opening call, each layer reports its own share of the 8 facets, truncated and not
// accumulated: 3/8 = 37.5 gives 37, then 5/8 = 62.5 gives 62. The "Processing" text appears only
// when the joint layer is first in the list. Without a joint layer the opening and closing calls
// still come; without CAD data there are none.
TEST(CadJointLayer, numbersFacetsAcrossLayersAndReportsEachLayersShare) {
    // Layer A: 3 triangles, layer B: 5, all far outside the lattice.
    std::string entities;
    for (int k = 0; k < 3; ++k)
        entities += triangle("A", {50.0 + k, 0, 0}, {50.0 + k, 1, 0}, {50.0 + k, 0, 1});
    for (int k = 0; k < 5; ++k)
        entities += triangle("B", {70.0 + k, 0, 0}, {70.0 + k, 1, 0}, {70.0 + k, 0, 1});

    using Calls = std::vector<std::pair<int, QString>>;
    const QString open = "Adding joints sets";
    struct Case {
        const char* name;
        bool cadData;
        QList<CADLayer> layers;
        int records;
        Calls progress;
    } cases[] = {
        {"no CAD data", false, {layer("A", CADLayer::Joint)}, 0, {}},
        {"no joint layer",
         true,
         {layer("A", CADLayer::Fixed), layer("B", CADLayer::ExcludeJoint)},
         0,
         {{-1, open}, {101, ""}}},
        {"joint layers after another",
         true,
         {layer("PIT", CADLayer::ExcavationLayer, 1), layer("A", CADLayer::Joint), layer("B", CADLayer::Joint)},
         8,
         {{-1, open}, {37, ""}, {62, ""}, {101, ""}}},
        {"joint layer first",
         true,
         {layer("A", CADLayer::Joint), layer("B", CADLayer::Joint)},
         8,
         {{-1, open}, {-1, "Processing joint layer A ..."}, {37, ""}, {62, ""}, {101, ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CadGrid c(entities);
        if (!k.cadData) c.g.model.dxfData = nullptr;
        c.g.model.cadData.layers = k.layers;
        // Must be alive before the layers are added, otherwise no progress is recorded and the
        // expected calls cannot match.
        DecomposedRunScope decomposed;
        c.addJointLayers();
        EXPECT_EQ(k.progress, c.g.output.progressCalls);
        ASSERT_EQ(k.records, c.g.lattice->jointProps().size());
        for (int i = 0; i < k.records; ++i) {
            const JointProp& j = *c.g.lattice->jointProps()[i];
            EXPECT_EQ(0, j.jointNumber_);
            // Records 0 to 2 belong to layer A and get 1 to 3; records 3 to 7 belong to B and
            // start again at 1, so i = 7 gives 5.
            EXPECT_EQ(i < 3 ? i + 1 : i - 2, j.jointId_) << "fracture number within its layer";
            EXPECT_EQ(i, j.jointIndex_) << "running joint id";
        }
        EXPECT_TRUE(c.g.cut().empty());
    }
}

TEST(CadJointLayer, aJointLayerWithoutFacetsFailsBeforeAnySpringIsCut) {
    CadGrid c(fault);
    // FAULT comes first and has a facet, so the empty joint list below shows that the facets of
    // all joint layers are checked before the first cut.
    c.g.model.cadData.layers = {layer("FAULT", CADLayer::Joint), layer("GHOST", CADLayer::Joint)};
    // Caught by hand because the message, which must name the layer, is checked too.
    try {
        c.addJointLayers();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Joint GHOST does not have facets!", e.message());
    }
    EXPECT_TRUE(c.g.cut().empty());
    EXPECT_TRUE(c.g.lattice->jointProps().empty());
}

// ---- Excavation layers ----

// Corners off the node grid so that no ray of the inside test runs along a
// face diagonal; encloses the nodes with x, y, z in {1, 2}.
const DVect3 pitLo(0.55, 0.6, 0.35), pitHi(2.45, 2.7, 2.3);

// The integers strictly between the pit corners are 1 and 2 on each axis, giving 2 x 2 x 2 = 8
// nodes.
std::set<int64_t> pitNodes(const GridLattice& g) {
    std::set<int64_t> out;
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
            for (int z = 1; z <= 2; ++z)
                out.insert(g.index(x, y, z));
    return out;
}

// The return value counts marks per layer, not distinct nodes: two layers over the same 8 nodes
// give 16. A layer moves from pending to done only if it enclosed a node, so FAR, shifted to x =
// 10.55 to 12.45, stays at 1.
TEST(CadExcavation, marksTheEnclosedNodesOfPendingLayersOnly) {
    const std::string drawing =
        box("PIT", pitLo, pitHi) + box("FAR", pitLo + DVect3(10, 0, 0), pitHi + DVect3(10, 0, 0));
    struct Case {
        const char* name;
        bool cadData;
        QList<CADLayer> layers;
        int32_t marks;
        std::vector<int> statesAfter;
    } cases[] = {
        {"pending", true, {layer("PIT", CADLayer::ExcavationLayer, 1)}, 8, {2}},
        {"inside two layers counts twice",
         true,
         {layer("PIT", CADLayer::ExcavationLayer, 1), layer("PIT", CADLayer::ExcavationLayer, 1)},
         16,
         {2, 2}},
        {"already excavated", true, {layer("PIT", CADLayer::ExcavationLayer, 2)}, 0, {2}},
        {"not to be excavated", true, {layer("PIT", CADLayer::ExcavationLayer, 0)}, 0, {0}},
        {"not an excavation layer", true, {layer("PIT", CADLayer::SeamLayer, 1)}, 0, {1}},
        {"encloses no node", true, {layer("FAR", CADLayer::ExcavationLayer, 1)}, 0, {1}},
        {"no CAD data", false, {layer("PIT", CADLayer::ExcavationLayer, 1)}, 0, {1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CadGrid c(drawing);
        if (!k.cadData) c.g.model.dxfData = nullptr;
        c.g.model.cadData.layers = k.layers;
        EXPECT_EQ(k.marks, c.g.lattice->cadLayers().markExcavationNodes(c.g.lattice->nodeArray(), c.g.model));
        std::vector<int> states;
        for (const CADLayer& l : c.g.model.cadData.layers)
            states.push_back(l.excavationState);
        EXPECT_EQ(k.statesAfter, states);
        // Compared as a set, so the case with 16 marks still expects the same 8 nodes.
        EXPECT_EQ(k.marks ? pitNodes(c.g) : std::set<int64_t>{}, c.excavatedNodes());
        EXPECT_EQ(0, c.g.lattice->cadLayers().markExcavationNodes(c.g.lattice->nodeArray(), c.g.model))
            << "a second excavation marks nothing new";
    }
}

// Unlike joint layers, excavation layers are checked one at a time as they are reached. What
// earlier layers did is not rolled back: PIT keeps its marks and state 2, while GHOST stays
// pending.
TEST(CadExcavation, aPendingLayerWithoutFacetsFailsAfterEarlierLayersAreDone) {
    CadGrid c(box("PIT", pitLo, pitHi));
    c.g.model.cadData.layers = {layer("PIT", CADLayer::ExcavationLayer, 1),
                                layer("GHOST", CADLayer::ExcavationLayer, 1)};
    try {
        c.g.lattice->cadLayers().markExcavationNodes(c.g.lattice->nodeArray(), c.g.model);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Excavation does not have facets!", e.message());
    }
    EXPECT_EQ(2, c.g.model.cadData.layers[0].excavationState);
    EXPECT_EQ(1, c.g.model.cadData.layers[1].excavationState);
    EXPECT_EQ(pitNodes(c.g), c.excavatedNodes());
}

TEST(CadExcavation, onlyOwnNodesOfADecomposedRunAreMarked) {
    CadGrid c(box("PIT", pitLo, pitHi));
    c.g.model.cadData.layers = {layer("PIT", CADLayer::ExcavationLayer, 1)};
    InitialisedDomain domain;
    // Works because nodes are numbered with x varying slowest, so all nodes with x < 2 come before
    // this index. Of the 8 pit nodes, the 4 at x = 1 are own nodes.
    domain.own = c.g.index(2, 0, 0); // the nodes with x < 2
    c.g.lattice->nodeArray().setDomain(&domain);
    EXPECT_EQ(4, c.g.lattice->cadLayers().markExcavationNodes(c.g.lattice->nodeArray(), c.g.model));
    std::set<int64_t> own;
    for (int64_t i : pitNodes(c.g))
        if (i < domain.own) own.insert(i);
    EXPECT_EQ(own, c.excavatedNodes());
    // The domain is declared after the grid and so is destroyed first; without this reset the node
    // array would be left with a dangling pointer.
    c.g.lattice->nodeArray().setDomain(nullptr);
}

} // namespace
