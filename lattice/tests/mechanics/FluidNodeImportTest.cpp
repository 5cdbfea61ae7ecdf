// Fluid nodes of an earlier run mapped onto the springs of a lattice: their
// apertures open cracks, their proppant fills fluid elements.

#include "ServicesTestSupport.h"

#include "../cycle/FacadeModelSupport.h"

#include "core/FlatJoint.h"
#include "mechanics/FluidNodeLoads.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/ImportedFJoint.h"
#include "mechanics/SpringWorkRecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvellattice;
using servicestest::addSegment;
using servicestest::fillCells;

namespace {

// Here proppant is a mass per joint area in kg/m2, not a volume fraction; the import divides it by
// particle density and element aperture.
ImportedFJoint recordAt(const DVect3& p, double aperture, double proppant) {
    ImportedFJoint r;
    r.x = p.x();
    r.y = p.y();
    r.z = p.z();
    r.aperture = aperture;
    r.proppantConcentration = proppant;
    return r;
}

DVect3 midpoint(const Lattice& lattice, const SpringML& s) {
    return (lattice.nodeArray()[size_t(s.end1())]->pos() + lattice.nodeArray()[size_t(s.end2())]->pos()) * 0.5;
}

} // namespace

// The records carry only coordinates, so the test first finds a spring that a lookup by position
// returns unambiguously, then checks the import's effect on its state, stamps and forces.
TEST(FluidNodeImport, apertureBreaksAnIntactSpringAndOpensItOncePerRecord) {
    facadetest::FacadeModel m;
    ASSERT_EQ(nullptr, m.init());
    Global& g = m.global();
    Lattice& lattice = *g.L();
    const int32_t loose = g.mechanics().looseNodeCriterion;

    // An intact spring without fluid joint whose midpoint no other spring shares.
    SpringML* target = nullptr;
    for (SpringML* s : lattice.springs()) {
        // The spring must start intact and without a fluid element, otherwise the broken state of
        // 1 and the single new element expected below would not prove that the import made them.
        if (s->getFluidElement() || s->getJointProp() || s->brokenState() != 0) continue;
        // A node with exactly the criterion's number of connections already counts as loose here.
        if (lattice.nodeAt(s->end1()).connectionCount() <= loose ||
            lattice.nodeAt(s->end2()).connectionCount() <= loose)
            continue;
        if (lattice.findClosestSpring(midpoint(lattice, *s), 0) == s) {
            target = s;
            break;
        }
    }
    // Stops the test here, since target is dereferenced from the next statement on.
    ASSERT_NE(nullptr, target);
    // Two flat-joint contacts share the spring's new force.
    target->setFlatJoint(new FlatJoint);
    target->getFlatJoint()->createContacts(2);
    SpringWorkRecord r;
    r.spring = target;
    r.fluidActive = true;
    r.halfStiffnessMultiplier = 0.5 * g.constants().latticeConstantJ;
    r.areaScale = g.constants().latticeConstantG * g.geometry().resolution * g.geometry().resolution;
    // Fills in the normal and normal stiffness that the expected force below is built from, while
    // the spring is still unbroken.
    ForcePass::prepareSpring(lattice.nodeArray(), lattice.runSettings(), r, g);
    ASSERT_GT(r.normalStiffness, 0.0);
    // Held by value, because the import changes the spring's force in place.
    const DVect3 before = target->normalForceRef();

    // Opened twice by 0.1 mm; the record of aperture 0 only stamps.
    const DVect3 p = midpoint(lattice, *target);
    const std::vector<ImportedFJoint> records{recordAt(p, 1e-4, 0.0), recordAt(p, 0.0, 0.0), recordAt(p, 1e-4, 0.0)};
    // Mapped counts records, not springs: three records on one spring give 3 of 3. Only one
    // element is new, because the later records find the one already made. The arguments 7 and 2.5
    // come back below as stamp and break time.
    EXPECT_EQ(
        QStringLiteral("Total Fluid elements read 3.\nFluid mapped 3. (100% of total)\nNew fluid elements added 1."),
        m.facade.importFluidNodeAperture(records, 7, 2.5));
    EXPECT_EQ(1, target->brokenState());
    EXPECT_NE(nullptr, target->getFluidElement());
    EXPECT_EQ(7, lattice.changeCounter()) << "the microcrack counter";
    EXPECT_EQ(7u, target->breakStamp());
    EXPECT_TRUE(target->hasFlag(Spring::BREAK_STAMPED));
    EXPECT_EQ(2.5, target->breakTime());
    // Each opening record adds 0.4 of its aperture times the normal stiffness against the normal:
    // 2 x 0.4 x 1e-4 m = 8e-5 m of stiffness in total. The zero record adds nothing, and any shear
    // part of the earlier force stays.
    const DVect3 expected = before - r.normal * (2.0 * 0.4 * 1e-4 * r.normalStiffness);
    // The added 1 keeps the tolerance above zero on axes where the expected force vanishes.
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(expected[a], target->normalForceRef()[a], 1e-9 * (1.0 + std::fabs(expected[a]))) << "axis " << a;
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(target->normalForceRef() * 0.5, target->getFlatJoint()->contacts_[k].force_) << "contact " << k;
}

// An imported concentration replaces the element's own only when it is higher, and a closed
// element takes none.
TEST(FluidNodeImport, proppantFillsTheNearestElementsNeverLowering) {
    contacttest::HandModel m;
    m.global.proppant().particleDensity = 2500.0; // kg/m3
    Lattice& lattice = *m.lattice;
    // Elements of 1 mm holding 0.1 and 0.9, a closed element, all near one
    // corner of the cell space; the fourth record lies in empty cells.
    SpringML& a = addSegment(lattice, DVect3(-1.5, -1.5, -1.6), DVect3(-1.5, -1.5, -1.4));
    SpringML& b = addSegment(lattice, DVect3(-1.5, -1.2, -1.6), DVect3(-1.5, -1.2, -1.4));
    SpringML& c = addSegment(lattice, DVect3(-1.2, -1.5, -1.6), DVect3(-1.2, -1.5, -1.4));
    m.jointOn(a).aperture_ = 1e-3;
    a.getFluidElement()->proppantConcentration_ = 0.1;
    m.jointOn(b).aperture_ = 1e-3;
    b.getFluidElement()->proppantConcentration_ = 0.9;
    // With zero aperture there is no width to divide the areal mass by; the element is still
    // mapped and stamped, but its concentration stays 0.
    m.jointOn(c).aperture_ = 0.0;
    // The import finds springs through these cells; unfilled, it returns early with a message, as
    // the last test shows.
    fillCells(lattice, 0.1);

    // 2.5 kg/m2 / 2500 kg/m3 / 1 mm = 1.0; 0.5 kg/m2 gives 0.2 < 0.9.
    const std::vector<ImportedFJoint> records{
        recordAt(DVect3(-1.5, -1.5, -1.5), 0.0, 2.5), recordAt(DVect3(-1.5, -1.2, -1.5), 0.0, 0.5),
        recordAt(DVect3(-1.2, -1.5, -1.5), 0.0, 2.5), recordAt(DVect3(1.5, 1.5, 1.5), 0.0, 2.5)};
    // The closed element counts as mapped, so 3 of 4 records give 75%. The message reports 2
    // elements although only the first one's concentration changes.
    EXPECT_EQ(QStringLiteral("Total Fluid elements 4.\nFluid mapped 3. (75% of total)\nAdded proppnat to 2 fluid "
                             "elements."),
              lattice.fluidNodeLoads().importFluidNodePropConc(lattice, Global::instance(), records, 5, -1.0));
    EXPECT_NEAR(1.0, a.getFluidElement()->proppantConcentration_, 1e-12);
    // Compared exactly, because the lower value of 0.2 must leave the stored number untouched.
    EXPECT_EQ(0.9, b.getFluidElement()->proppantConcentration_);
    EXPECT_EQ(0.0, c.getFluidElement()->proppantConcentration_);
    // Stamping does not depend on proppant being added. The import was given the time -1.0, yet
    // the break time reads 0.
    for (const SpringML* s : {&a, &b, &c}) {
        EXPECT_EQ(5u, s->breakStamp());
        EXPECT_EQ(0.0, s->breakTime());
    }
    EXPECT_EQ(5, lattice.changeCounter());
}

TEST(FluidNodeImport, withoutSpringCellsNothingChanges) {
    contacttest::HandModel m;
    SpringML& s = addSegment(*m.lattice, DVect3(0.0), DVect3(0.1, 0.0, 0.0));
    // Aperture and proppant are both nonzero and the point is the spring's midpoint, so only the
    // unfilled cells keep either import from acting.
    const std::vector<ImportedFJoint> records{recordAt(DVect3(0.05, 0.0, 0.0), 1e-4, 1.0)};
    EXPECT_EQ(QStringLiteral("Spring cell space is empty"),
              m.lattice->fluidNodeLoads().importFluidNodeAperture(*m.lattice, Global::instance(), records, 9, 1.0));
    EXPECT_EQ(QStringLiteral("Spring cell space is empty"),
              m.lattice->fluidNodeLoads().importFluidNodePropConc(*m.lattice, Global::instance(), records, 9, 1.0));
    // The counter has not taken the 9 passed to both imports.
    EXPECT_EQ(1, m.lattice->changeCounter());
    EXPECT_EQ(0, s.brokenState());
}
