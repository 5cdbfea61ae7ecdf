// The joint-set pass of model initialisation: dispatch by kind, progress,
// hand-over of the generated joints, "Exclude Joint" CAD layers, and a
// project in oil-field units against its SI twin.

#include "JointTestSupport.h"

#include "assembly/ModelBuildStages.h"
#include "core/JointProp.h"
#include "dxf/DXFData.h"
#include "model/CADLayer.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

// One infinite plane x = 1.5 (25 springs).
JointSetStat planeSet() {
    // Both angles are 90 degrees with no spread, so the plane is vertical with its normal along x,
    // and nothing about it is random. The radius of 0 makes it unbounded: it cuts all 5 x 5
    // springs between x = 1 and x = 2.
    JointSetStat set;
    set.number = 1;
    set.dipAngle = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.dipDirection = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.radius = Distribution(0.0, 0.0, QStringLiteral("Gauss"));
    set.aperture = Distribution(1e-4, 0.0, QStringLiteral("Gauss"));
    set.normalStiffness = 3.0;
    set.referencePoint = {1.5, 2.0, 2.0};
    return set;
}

// One DFN triangle in the plane x = 3.5 (13 springs).
JointSetDFN triangleSet() {
    // The reference point is the first corner and the triangle record holds the other two. Springs
    // with y and z from 1 to 4 and y + z <= 6 are cut, edges included: 4 + 4 + 3 + 2 = 13 for y =
    // 1 to 4.
    JointSetDFN set;
    set.referencePoint = {3.5, 1.0, 1.0};
    set.triangles.push_back({{3.5, 5.0, 1.0}, {3.5, 1.0, 5.0}});
    return set;
}

// The closed box [lo, hi] as six quadrilaterals of one layer.
void addBox(DXFData& drawing, const QString& layer, const DVect3& lo, const DVect3& hi) {
    // The layer must be set first, as the quads that follow are added to the current one.
    drawing.setLayer(layer);
    // Picks a corner of the box: 0 takes the low and 1 the high coordinate on each axis. Opposite
    // faces are wound the same way, so the normals do not all point outwards and no test may rely
    // on that.
    auto p = [&](int i, int j, int k) { return DVect3(i ? hi.x() : lo.x(), j ? hi.y() : lo.y(), k ? hi.z() : lo.z()); };
    drawing.addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0));
    drawing.addQuad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1));
    drawing.addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1));
    drawing.addQuad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1));
    drawing.addQuad(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1));
    drawing.addQuad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1));
}

CADLayer layer(const QString& name, int kind) {
    CADLayer l;
    l.name = name;
    l.kind = kind;
    return l;
}

} // namespace

TEST(JointSetPass, cutsEveryKindAndHandsTheGeneratedJointsToTheModel) {
    GridLattice g;
    g.model.jointSets.push_back(new JointSetStat(planeSet()));
    g.model.jointSets.push_back(new JointSetDFN(triangleSet()));
    // Passes the model's own springs and no separate list, which is the mode that reports progress
    // and hands the generated joints back.
    generation::addLayerJointSets(*g.lattice, g.lattice->springs(), nullptr, g.cells(), g.nodes());

    ASSERT_EQ(2, g.lattice->jointProps().size());
    EXPECT_EQ(25u, g.cut(g.lattice->jointProps()[0]).size());
    EXPECT_EQ(13u, g.cut(g.lattice->jointProps()[1]).size());
    // The joint number is the index of the set counted from 0, while the progress messages below
    // count sets and triangles from 1.
    EXPECT_EQ(0, g.lattice->jointProps()[0]->jointNumber_);
    EXPECT_EQ(1, g.lattice->jointProps()[1]->jointNumber_);

    // The statistical set became the joint it generated; the DFN set stays.
    ASSERT_EQ(2u, g.model.jointSets.size());
    // The cast checks the type of the first entry. Pointers to the model's sets taken before the
    // pass must not be used after it, as this entry may be a different object.
    const auto* generated = dynamic_cast<const JointSetStat*>(g.model.jointSets[0]);
    ASSERT_NE(nullptr, generated);
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), generated->referencePoint);
    EXPECT_NE(nullptr, dynamic_cast<const JointSetDFN*>(g.model.jointSets[1]));

    const auto& calls = g.output.progressCalls;
    ASSERT_FALSE(calls.empty());
    // Messages come with -1 in place of a progress value, and the last call of the pass carries
    // 101.
    EXPECT_EQ(std::make_pair(-1, QStringLiteral("Adding joints sets...")), calls.front());
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 1 ...")));
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 2 ...")));
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 2, triangle 1...")));
    EXPECT_EQ(101, calls.back().first);
}

TEST(JointSetPass, subLatticeSpringsShowNoProgressAndKeepTheModelsSets) {
    GridLattice g;
    g.model.jointSets.push_back(new JointSetStat(planeSet()));
    // The list holds all springs of the lattice, so the cut must again be 25. What differs from
    // the main pass is the handling of progress and of the model's sets.
    const std::vector<Spring*> list(g.lattice->springs().begin(), g.lattice->springs().end());
    // The springs come either as the lattice's own container in the third argument or as a list in
    // the fourth, with the other one null.
    g.lattice->jointCutting().applyJointSets(g.lattice->jointCuttingTarget(), nullptr, &list, g.cells(), g.nodes());
    EXPECT_EQ(25u, g.cut().size());
    EXPECT_EQ(-1.0, g.lattice->jointProps()[0]->areaFactor_);
    EXPECT_TRUE(g.output.progressCalls.empty());
    ASSERT_EQ(1u, g.model.jointSets.size());
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), g.model.jointSets[0]->referencePoint);
    EXPECT_EQ(1, static_cast<const JointSetStat*>(g.model.jointSets[0])->number);
}

TEST(JointSetPass, excludeJointLayersRemoveTheJointsInsideThem) {
    DXFData drawing;
    // Around the midpoints (1.5, y, z) of the plane's springs with y, z in {2, 3}.
    // Corners off the grid lines so that no test ray meets a face diagonal.
    addBox(drawing, QStringLiteral("KEEP OUT"), {1.2, 1.6, 1.4}, {1.8, 3.3, 3.7});
    // This box encloses the whole plane, but its layer is of kind Joint. If the pass went by
    // geometry without checking the kind, it would remove all 25 joints.
    addBox(drawing, QStringLiteral("JOINT"), {1.2, -1.0, -1.0}, {1.8, 9.0, 9.0});
    // Called once both boxes are in the drawing, so that the bounds cover them.
    drawing.computeBounds();

    for (bool withSets : {true, false}) {
        SCOPED_TRACE(withSets);
        GridLattice g;
        g.model.dxfData = &drawing;
        // The first name contains format markers and has no geometry in the drawing, so it must
        // pass through the messages and the lookup without effect. The second differs from the
        // drawing's layer in case and must still match it.
        g.model.cadData.layers = {layer(QStringLiteral("%1 %s"), CADLayer::ExcludeJoint),
                                  layer(QStringLiteral("keep out"), CADLayer::ExcludeJoint),
                                  layer(QStringLiteral("JOINT"), CADLayer::Joint)};
        JointProp* before = nullptr;
        if (withSets) {
            g.model.jointSets.push_back(new JointSetStat(planeSet()));
        } else {
            // With no joint sets, the 25 springs that the plane would cut get their joint by hand,
            // so that an exclusion pass would have something to remove.
            before = g.joint({1, 0, 0});
            for (int y = 0; y < 5; ++y)
                for (int z = 0; z < 5; ++z)
                    g.xSpring(1, y, z)->setJointProp(before);
        }
        g.lattice->jointCutting().applyJointSets(g.lattice->jointCuttingTarget(), &g.lattice->springs(), nullptr,
                                                 g.cells(), g.nodes());

        if (!withSets) {
            // Without joint sets nothing runs, not even the layers.
            EXPECT_EQ(25u, g.cut(before).size());
            EXPECT_TRUE(g.output.progressCalls.empty());
            continue;
        }
        // The box spans y from 1.6 to 3.3 and z from 1.4 to 3.7, so of the grid values 0 to 4 just
        // 2 and 3 are inside on each axis. Four springs lose their joint and 21 keep it.
        const auto inside = [](int y, int z) { return y >= 2 && y <= 3 && z >= 2 && z <= 3; };
        EXPECT_EQ(g.xSprings(1, [&](int y, int z) { return !inside(y, z); }), g.cut());
        const SpringML& excluded = *g.xSpring(1, 2, 3);
        // Exclusion drops the link to the joint but not the values written to the spring, so a
        // null joint does not mean that the joint values are unset. The 3e9 is the set's stiffness
        // of 3 GPa/m in Pa/m.
        EXPECT_EQ(nullptr, excluded.getJointProp());
        EXPECT_DOUBLE_EQ(3e9, excluded.normalStiffness()); // its joint values stay
        EXPECT_DOUBLE_EQ(1e-4, excluded.jointValue());
    }
}

// ---- Units ----
// A jointed project in oil-field units against the same project in SI: the
// joint records, the joint values of the cut springs and the placed joints
// handed back to the description agree within 3e-6 relative (the factor
// pairs of the two unit systems agree to about 2.6e-6); the placed joints
// keep the entered values of their set exactly.

namespace {

using namespace morvellattice::units;

constexpr double tolerance = 3e-6;

// The tolerance is relative to the expected value, so an expected 0 allows no difference at all.
// The absolute value keeps the tolerance from becoming negative.
void near(double expected, double actual, const std::string& what) {
    EXPECT_NEAR(expected, actual, tolerance * std::fabs(expected)) << what;
}

// The base values every kind of set carries, in SI (MPa, GPa/m, mm, m).
void describe(JointSet& set, double aperture) {
    // The units are mixed: zeroDilationSlip is in millimetres, while gap and aperture are in
    // metres. The aperture gets a spread of 10 percent, so each spring's value depends on the
    // random sequence.
    set.description = "user defined";
    set.friction = 30.0;
    set.tensileStrength = 2.0;
    set.cohesion = 3.0;
    set.normalStiffness = 20.0;
    set.shearStiffness = 10.0;
    set.dilationAngle = 5.0;
    set.zeroDilationSlip = 0.5;
    set.gap = 2e-5;
    set.setAperture(Distribution(aperture, aperture * 0.1, QStringLiteral("Gauss")));
}

// The same values in field units (psi, psi/ft, in).
void toField(JointSet& set) {
    // Friction and dilation angle are angles and are left alone. A new field with a unit in
    // describe needs its conversion here, or the twins no longer describe the same set.
    set.tensileStrength *= psiPerMegapascal;
    set.cohesion *= psiPerMegapascal;
    // Goes through Pa/m: 20 GPa/m is 2e10 Pa/m, which is then divided by the Pa/m in one psi/ft.
    set.normalStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;
    set.shearStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;
    // The slip is entered in millimetres and needs the extra step to metres: 0.5 mm is 5e-4 m, or
    // about 0.0197 in. The gap on the next line is in metres already.
    set.zeroDilationSlip *= metresPerMillimetre * inchesPerMetre;
    set.gap *= inchesPerMetre;
    // The mean and the spread are both lengths and are scaled alike, which keeps their ratio and
    // the kind of distribution.
    set.setAperture(Distribution(set.aperture.val() * inchesPerMetre, set.aperture.stdDev() * inchesPerMetre,
                                 set.aperture.distribution()));
    set.referencePoint *= feetPerMetre;
}

// A statistical set of two parallel rectangles (x = 1.5, 2.5) and one of a
// disk (x = 3.5), a DFN triangle (y = 0.5), a FracMan fracture (y = 1.5) and
// a DXF facet (y = 3.5): no corner or edge near a node.
void addSets(ModelData& model, bool field) {
    auto stat = std::make_unique<JointSetStat>();
    describe(*stat, 1e-4);
    stat->dipAngle = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    stat->dipDirection = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    stat->number = 2;
    stat->jointShape = 1;
    stat->length = 3.0;
    stat->width = 2.5;
    stat->spacing = Distribution(1.0, 0.0, QStringLiteral("Gauss"));
    stat->referencePoint = DVect3(2.5, 2.0, 2.0);
    // Copied while the values are still in SI. The copy shares nothing with the first set, so the
    // conversion below has to visit both.
    JointSetStat disk = *stat;
    disk.number = 1;
    disk.jointShape = 0;
    disk.radius = Distribution(1.2, 0.0, QStringLiteral("Gauss"));
    disk.areaRatio = Distribution(0.0, 0.0, QStringLiteral("Gauss")); // one disk, at the centre
    disk.referencePoint = DVect3(3.5, 2.0, 2.0);

    auto dfn = std::make_unique<JointSetDFN>();
    describe(*dfn, 2e-4);
    dfn->usesGlobalCoordinate = true;
    dfn->referencePoint = DVect3(-0.4, 0.5, -0.4);
    dfn->triangles.push_back({DVect3(3.0, 0.5, -0.4), DVect3(-0.4, 0.5, 3.0)});

    auto fracman = std::make_unique<JointSetFracman>();
    describe(*fracman, 1e-4);
    // A fracture carries its own aperture and stiffnesses besides those of its set. toField does
    // not reach them, so they are converted separately below.
    JointFracture f;
    f.vertexes = {DVect3(1.2, 1.5, 1.2), DVect3(4.3, 1.5, 1.2), DVect3(1.2, 1.5, 4.3)};
    f.aperture = 3e-4;
    f.normalStiffness = 4.0;
    f.shearStiffness = 2.0;

    auto dxf = std::make_unique<JointSetDXF>();
    describe(*dxf, 5e-4);
    dxf->surface.addFace({2.2, 3.5, 2.2}, {4.4, 3.5, 2.2}, {2.2, 3.5, 4.4});

    if (field) {
        // The list needs one common pointer type, hence the casts. toField handles the shared
        // values and the reference point, and the statements after it handle the geometry of each
        // kind; a length treated in both places would be scaled twice.
        for (JointSet* s :
             {static_cast<JointSet*>(stat.get()), static_cast<JointSet*>(&disk), static_cast<JointSet*>(dfn.get()),
              static_cast<JointSet*>(fracman.get()), static_cast<JointSet*>(dxf.get())})
            toField(*s);
        for (JointSetStat* s : {stat.get(), &disk}) {
            s->length *= feetPerMetre;
            s->width *= feetPerMetre;
            s->spacing = Distribution(s->spacing.val() * feetPerMetre, 0.0, s->spacing.distribution());
            s->radius = Distribution(s->radius.val() * feetPerMetre, 0.0, s->radius.distribution());
        }
        // The first corner is the set's reference point, which toField has already converted, so
        // just the other two are left.
        for (JointTriangle& t : dfn->triangles)
            t = {t.point1 * feetPerMetre, t.point2 * feetPerMetre};
        for (DVect3& v : f.vertexes)
            v *= feetPerMetre;
        f.aperture *= inchesPerMetre;
        f.normalStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;
        f.shearStiffness *= pascalPerMetrePerGigapascalPerMetre / pascalPerMetrePerPsiPerFoot;
        SurfaceSet feet;
        for (const StlFacet& face : dxf->surface.faces)
            feet.addFace(face.t1 * feetPerMetre, face.t2 * feetPerMetre, face.t3 * feetPerMetre);
        dxf->surface = feet;
    }
    // The fracture is copied into the set, so this has to come after its conversion.
    fracman->fractures.push_back(f);
    // The model takes over the released sets. The two-rectangle set must stay first, because cut()
    // reads entry 0 as a JointSetStat without checking.
    model.jointSets.push_back(stat.release());
    model.jointSets.push_back(new JointSetStat(disk));
    model.jointSets.push_back(dfn.release());
    model.jointSets.push_back(fracman.release());
    model.jointSets.push_back(dxf.release());
}

// What one run of the pass left: the joint records, the joint values of
// every spring (in spring order, listIndex -1 without a joint), the
// statistical sets the description holds afterwards and its first set as
// it was before (one model exists at a time, so each twin runs alone).
struct Cut {
    struct Spring {
        // The index of the joint in the lattice's list, used instead of a pointer because it can
        // be compared between two runs.
        int32_t joint = -1;
        double aperture = 0.0, initialAperture = 0.0, normalStiffness = 0.0, shearStiffness = 0.0;
    };
    std::vector<JointProp> joints;
    std::vector<Spring> springs;
    std::vector<JointSetStat> placed;
    JointSetStat entered;
};

// Builds one twin, runs the pass and returns copies, since the lattice and its joints are gone
// when the function returns.
Cut cut(bool field) {
    GridLattice g;
    g.model.useFieldUnits = field;
    addSets(g.model, field);
    Cut out;
    // Copied before the pass, which replaces the statistical sets in the description with the
    // joints it placed.
    out.entered = static_cast<const JointSetStat&>(*g.model.jointSets[0]);
    // The generator is shared, so both runs must start from the same seed directly before the
    // pass. Otherwise the apertures would be drawn differently and the springs could not be
    // compared.
    Distribution::setSeed(2718);
    g.lattice->jointCutting().applyJointSets(g.lattice->jointCuttingTarget(), &g.lattice->springs(), nullptr, g.cells(),
                                             g.nodes());
    for (const JointProp* j : g.lattice->jointProps())
        out.joints.push_back(*j);
    for (const SpringML* s : g.lattice->springs()) {
        Cut::Spring r;
        if (s->getJointProp()) {
            r = {s->getJointProp()->listIndex_, s->jointValue(), s->initialAperture(), s->normalStiffness(),
                 s->shearStiffness()};
        }
        out.springs.push_back(r);
    }
    // The sets that are not statistical stay in the description but are skipped here, which leaves
    // three entries: two rectangles and the disk.
    for (const JointSet* s : g.model.jointSets)
        if (const auto* stat = dynamic_cast<const JointSetStat*>(s)) out.placed.push_back(*stat);
    return out;
}

} // namespace

TEST(JointUnits, aFieldProjectCutsTheSameJointsAsItsSITwin) {
    const Cut si = cut(false), field = cut(true);
    const std::vector<JointProp>& a = si.joints;
    const std::vector<JointProp>& b = field.joints;
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(6u, a.size()) << "two rectangles, a disk, a triangle, a fracture and a facet";
    // Joints are compared by index, so the two runs must also create them in the same order.
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].name_, b[i].name_);
        near(a[i].friction_, b[i].friction_, "friction");
        near(a[i].tensileStrength_, b[i].tensileStrength_, "tensile strength");
        near(a[i].cohesion_, b[i].cohesion_, "cohesion");
        near(a[i].normalStiffness_, b[i].normalStiffness_, "normal stiffness");
        near(a[i].shearStiffness_, b[i].shearStiffness_, "shear stiffness");
        near(a[i].tanDilation_, b[i].tanDilation_, "dilation");
        // The record's aperture_ holds the zero-dilation slip in metres; the opening of a joint is
        // kept on each spring and compared further down.
        near(a[i].aperture_, b[i].aperture_, "zero-dilation slip");
        near(a[i].areaFactor_, b[i].areaFactor_, "stiffness scale");
    }
    // Fixed values guard against both twins being wrong by the same factor: 2 MPa is 2e6 Pa, 20
    // GPa/m is 2e10 Pa/m and 0.5 mm is 5e-4 m.
    EXPECT_NEAR(2e6, a[0].tensileStrength_, 1e-9);
    EXPECT_NEAR(2e10, a[0].normalStiffness_, 1e-6);
    EXPECT_NEAR(5e-4, a[0].aperture_, 1e-18);

    ASSERT_EQ(si.springs.size(), field.springs.size());
    int jointed = 0;
    for (size_t i = 0; i < si.springs.size(); ++i) {
        SCOPED_TRACE(i);
        const Cut::Spring& x = si.springs[i];
        const Cut::Spring& y = field.springs[i];
        // Stops at the first mismatch, since the values of springs cut by different joints cannot
        // be compared. Springs without a joint have -1 in both runs and are skipped.
        ASSERT_EQ(x.joint, y.joint);
        if (x.joint < 0) continue;
        ++jointed;
        near(x.aperture, y.aperture, "aperture");
        near(x.initialAperture, y.initialAperture, "initial aperture");
        near(x.normalStiffness, y.normalStiffness, "spring normal stiffness");
        near(x.shearStiffness, y.shearStiffness, "spring shear stiffness");
    }
    // Without this lower bound the test would also pass if neither run had cut a spring.
    EXPECT_GT(jointed, 20);
}

TEST(JointUnits, placedJointsGoBackInTheDescriptionsUnitsWithTheSetsEnteredValues) {
    const Cut si = cut(false), field = cut(true);
    const std::vector<JointSetStat>& a = si.placed;
    const std::vector<JointSetStat>& b = field.placed;
    ASSERT_EQ(3u, a.size()) << "the two rectangles and the disk";
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        // The SI centre is in metres and the field centre in feet, so the first is converted
        // before the comparison.
        for (int k = 0; k < 3; ++k)
            near(a[i].referencePoint[k] * feetPerMetre, b[i].referencePoint[k], "centre in ft");
        // Each placed joint is a set of one, although the set of the two rectangles was entered
        // with number 2. Its centre is already in the model's own coordinates, so the global flag
        // must be off.
        EXPECT_EQ(1, b[i].number);
        EXPECT_FALSE(b[i].usesGlobalCoordinate);
    }
    // Compared exactly and in the entered units. Values that had been converted to SI and back
    // would differ in the last digits, and the field twin would fail.
    for (const Cut* c : {&si, &field}) {
        const JointSetStat& first = c->placed[0];
        EXPECT_EQ(c->entered.tensileStrength, first.tensileStrength);
        EXPECT_EQ(c->entered.normalStiffness, first.normalStiffness);
        EXPECT_EQ(c->entered.zeroDilationSlip, first.zeroDilationSlip);
        EXPECT_EQ(c->entered.gap, first.gap);
        EXPECT_EQ(c->entered.aperture, first.aperture);
        EXPECT_EQ(c->entered.length, first.length);
    }
}

// The SI reading of a joint set: both descriptions' sets in Pa, Pa/m and m,
// the SI description's by one factor each.
TEST(JointUnits, theSetsValuesAsAnSIDescriptionEntersThem) {
    JointSetStat set;
    describe(set, 1e-4);
    set.referencePoint = DVect3(1.0, -2.0, 3.0);
    // Copied before the conversion, so that set keeps its SI values and serves as the expected
    // result for both descriptions.
    JointSetStat feet = set;
    toField(feet);
    ModelData si, field;
    field.useFieldUnits = true;
    // The results are plain JointSet values, enough for the base fields compared below, and the
    // sets passed in keep their entered units.
    const JointSet a = ModelInSI::jointSetInSI(si, set);
    const JointSet b = ModelInSI::jointSetInSI(field, feet);
    for (const JointSet* s : {&a, &b}) {
        SCOPED_TRACE(s == &a ? "SI" : "field");
        // An allowance of 0 demands equality to the last bit for the SI description. That holds as
        // long as each value is multiplied once by the same factor as in the expected value; the
        // field twin gets the usual tolerance.
        const double exact = s == &a ? 0.0 : tolerance;
        const auto same = [exact](double e, double v, const char* what) {
            EXPECT_NEAR(e, v, exact * std::fabs(e)) << what;
        };
        same(set.tensileStrength * pascalPerMegapascal, s->tensileStrength, "tensile strength");
        same(set.cohesion * pascalPerMegapascal, s->cohesion, "cohesion");
        same(set.normalStiffness * pascalPerMetrePerGigapascalPerMetre, s->normalStiffness, "normal stiffness");
        same(set.shearStiffness * pascalPerMetrePerGigapascalPerMetre, s->shearStiffness, "shear stiffness");
        same(set.zeroDilationSlip * metresPerMillimetre, s->zeroDilationSlip, "zero-dilation slip");
        // Gap and aperture are entered in metres in an SI description, so no factor applies. The
        // slip above is in millimetres and needs one.
        same(set.gap, s->gap, "gap");
        same(set.aperture.val(), s->aperture.val(), "aperture");
        same(set.aperture.stdDev(), s->aperture.stdDev(), "aperture spread");
        for (int k = 0; k < 3; ++k)
            same(set.referencePoint[k], s->referencePoint[k], "reference point");
        // Angles and text have no unit system and must come through unchanged from both
        // descriptions.
        EXPECT_EQ(set.friction, s->friction);
        EXPECT_EQ(set.dilationAngle, s->dilationAngle);
        EXPECT_EQ(set.description, s->description);
    }
}
