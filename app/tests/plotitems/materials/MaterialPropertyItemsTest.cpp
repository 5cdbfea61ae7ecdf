// The rock-property contours over the fixture with two rocks: Young's
// modulus from the bulk modulus and Poisson's ratio (the worked cases of
// the conversion), the other properties and their display units, the node
// switches of the property item, the springs' mean of their two ends times
// their own factor, the mouse-over and caption texts, and the save blocks.

#include "MaterialsFixture.h"

#include "materials/MaterialItemAccess.h"
#include "materials/PlotItemMaterialProp.h"
#include "materials/PlotItemMaterialSpacialVar.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "core/IGlobal.h"
#include "core/ISpring.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QWidget>

using materialtest::MaterialsFixture;
using materialtest::over;

namespace {

TEST(MaterialPropertyItems, youngsModulusFromBulkModulusAndPoissonsRatio) {
    // K = 20 GPa: E = 3 K (1 - 2 p) with p in [0, 0.499]; 3 K on Voronoi
    struct Case {
        double p;
        bool voronoi;
        double e;
    };
    // From K = 20 GPa: p = 0.25 gives 3 * 20 * 0.5 = 30 GPa, and Voronoi leaves out the bracket,
    // giving 60 GPa. p = 0.6 is held at 0.499, so the bracket is 1 - 0.998 = 0.002 and E is 0.12
    // GPa. p = -0.1 is held at 0, which gives 3 K again.
    for (const Case c :
         {Case{0.25, false, 30e9}, Case{0.25, true, 60e9}, Case{0.6, false, 60e9 * 0.002}, Case{-0.1, false, 60e9}}) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(c.e, materialitems::youngsModulus(20e9, c.p, c.voronoi), 1.0);
    }
}

TEST(MaterialPropertyItems, valuesAreShownInTheDescriptionsUnits) {
    using P = MaterialPropertyItem;
    struct Case {
        int property;
        double si;
        bool field;
        double shown;
    };
    // One psi is 6894.757 Pa, hence the rows that give 1.0. UCS differs from the other stresses in
    // SI display: it goes in as Pa and comes out as MPa, so 1e6 becomes 1, while a Young's modulus
    // of 5 Pa stays 5.
    const Case cases[] = {
        {P::YoungsModulus, 6894.757, true, 1.0},
        {P::TensileStrength, 6894.757, true, 1.0},
        {P::Ucs, 6894.757, true, 1.0},
        {P::Ucs, 1e6, false, 1.0},
        {P::Toughness, 1.0, true, 0.0009100477437},
        {P::Density, 1000.0, true, 62.427961},
        {P::YoungsModulus, 5.0, false, 5.0},
        {P::Density, 2400.0, false, 2400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // The tolerance is relative because the expected values run from 0.0009 to 2400; a fixed
        // one would be too loose for the small ones.
        EXPECT_NEAR(c.shown, P::shown(c.property, c.si, c.field), 1e-6 * c.shown);
    }
}

TEST(MaterialPropertyItems, nodesShowTheirMaterialsProperty) {
    MaterialsFixture f;
    f.build();
    const morvellattice::ILattice& l = *f.lattice;
    struct Case {
        int choice;
        bool field;
        double rock, shale;
        const char* caption;
    };
    // Rock's 2e10 Pa is about 2.9e6 psi. Choice 7 names no property: the nodes are still drawn,
    // with the value 0, and the caption ends after "of".
    const Case cases[] = {
        {0, false, 2e10, 1e10, "Contour of Young's Modulus (Pa)"},
        {0, true, 2e10 * 0.0001450377438972831, 1e10 * 0.0001450377438972831, "Contour of Young's Modulus (psi)"},
        {1, false, 1e6, 2e6, "Contour of Fracture toughness (Pa*m^0.5)"},
        {2, false, 0.0, 5e6, "Contour of Tensile strength(Pa)"},
        {3, false, 0.0, 50.0, "Contour of UCS (Mpa)"},
        {4, false, 2650.0, 2400.0, "Contour of  Density (kg/m^3)"},
        {4, true, 2650.0 * 0.062427961, 2400.0 * 0.062427961, "Contour of Density (lb/ft^3)"},
        {7, false, 0.0, 0.0, "Contour of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The units belong to the description and not to the lattice, so changing them needs a new
        // generate() but no new build().
        f.model.useFieldUnits = c.field;
        PlotItemMaterialProp item;
        item.setContourBy(c.choice);
        item.generate(nullptr);
        // All node switches start on, so seam nodes and the excavated node are included and each
        // node has a point.
        ASSERT_EQ(l.nodeCount(), item.points().size());
        for (size_t r = 0; r < item.records().size(); ++r) {
            const MaterialPropertyRecord& rec = item.records()[r];
            // Ordinals start at 1 while records and points are indexed from 0.
            EXPECT_EQ(int64_t(r) + 1, rec.ordinal);
            const bool shale = l.node(rec.entity)->material() == 1;
            // The tolerance scales with rock's value. For tensile strength and UCS that value is
            // 0, and max() then keeps a usable 1e-6.
            EXPECT_NEAR(shale ? c.shale : c.rock, item.points().getValue(int(r)), 1e-6 * std::max(1.0, c.rock));
        }
        EXPECT_EQ(QLatin1String(c.caption), testsupport::captionOf(item).last());
    }
}

TEST(MaterialPropertyItems, voronoiAndAMissingMaterialChangeOnlyYoungsModulus) {
    MaterialsFixture f;
    f.build();
    // Rock has K = 2e10 / (3 * 0.5) = 1.333e10 Pa, so with Voronoi on its modulus becomes 3 K =
    // 4e10 in place of 2e10. Shale, erased from the description, falls back to 0.
    f.model.useVoronoi = true;
    f.model.materials.erase("shale");
    PlotItemMaterialProp item;
    item.generate(nullptr);
    for (size_t r = 0; r < item.records().size(); ++r) {
        const bool shale = f.lattice->node(item.records()[r].entity)->material() == 1;
        EXPECT_NEAR(shale ? 0.0 : 4e10, item.records()[r].value, 1e4);
    }
    // Choice 4 is density. Rock has 2650 and shale 2400, so the bound of 2000 holds for both and
    // would catch a shale node that dropped to 0 because its description entry is gone.
    item.setContourBy(4);
    item.generate(nullptr);
    for (size_t r = 0; r < item.records().size(); ++r)
        EXPECT_GT(item.records()[r].value, 2000.0f);
}

TEST(MaterialPropertyItems, theNodeSwitchesFilterThePropertyItem) {
    MaterialsFixture f;
    f.build();
    const int64_t n = f.lattice->nodeCount();
    PlotItemMaterialProp item;
    item.setPlotMaterial(false);
    item.generate(nullptr);
    const int64_t seamOrExcavated = item.points().size();
    EXPECT_LT(seamOrExcavated, n);
    // The count equals seamNodes when the excavated node also carries the seam bit, and is one
    // higher when it doesn't.
    EXPECT_GE(seamOrExcavated, f.seamNodes);
    // With plain material nodes hidden, a drawn node must carry at least one of the two bits.
    for (size_t r = 0; r < item.records().size(); ++r)
        EXPECT_NE(0u, f.lattice->node(item.records()[r].entity)->stateWord() &
                          (materialtest::seamBit | materialtest::excavatedBit));
    // ordinals count the drawn nodes only
    EXPECT_EQ(seamOrExcavated, item.records()[size_t(seamOrExcavated - 1)].ordinal);
    item.setPlotExcavation(false);
    item.generate(nullptr);
    // Exactly one node goes, even if it is a seam node as well: excavation decides before the seam
    // switch does.
    EXPECT_EQ(seamOrExcavated - 1, item.points().size());
    // the spring item has no such switches: every spring
    PlotItemMaterialSpacialVar springs;
    springs.generate(nullptr);
    EXPECT_EQ(f.lattice->springCount(), springs.points().size());
}

TEST(MaterialPropertyItems, springsCarryTheMeanOfTheirEndsTimesTheirFactor) {
    MaterialsFixture f;
    f.build();
    const morvellattice::ILattice& l = *f.lattice;
    // Each property is scaled by a factor of its own on the spring. The member pointer lets one
    // loop check all three, and a factor taken from the wrong property would show wherever the
    // factors differ.
    struct Case {
        int choice;
        double rock, shale;
        double (morvellattice::ISpring::*factor)() const;
    };
    // rock: E 20 GPa, p 0.25, K 13.3 GPa; shale: E 10 GPa, p 0.3, K 8.33 GPa
    const Case cases[] = {
        {1, 1e6, 2e6, &morvellattice::ISpring::toughnessFactor},
        {2, 0.0, 5e6, &morvellattice::ISpring::tensileStrengthFactor},
        {3, 0.0, 50.0, &morvellattice::ISpring::ucsFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        PlotItemMaterialSpacialVar item;
        item.setContourBy(c.choice);
        item.generate(nullptr);
        ASSERT_EQ(l.springCount(), item.points().size());
        for (int64_t i = 0; i < l.springCount(); ++i) {
            const morvellattice::ISpring* s = l.spring(i);
            const double a = l.node(s->end1())->material() == 1 ? c.shale : c.rock;
            const double b = l.node(s->end2())->material() == 1 ? c.shale : c.rock;
            // A toughness spring between rock and shale has 0.5 * (1e6 + 2e6) = 1.5e6 times its
            // factor. The + 1.0 keeps the tolerance above zero for rock to rock springs, whose
            // tensile strength and UCS are 0.
            EXPECT_NEAR(0.5 * (a + b) * (s->*c.factor)(), item.points().getValue(int(i)), 1e-6 * (a + b + 1.0));
            // A spring is drawn as one point, halfway between its two end nodes.
            EXPECT_EQ((l.nodePosition(s->end1(), false) + l.nodePosition(s->end2(), false)) * 0.5,
                      item.points().getVertex(int(i)));
            EXPECT_EQ(i + 1, item.records()[size_t(i)].ordinal);
        }
    }
    // Young's modulus from the mean bulk modulus and the mean ratio
    PlotItemMaterialSpacialVar item;
    item.generate(nullptr);
    // K = E / (3 (1 - 2 p)): the divisor is 3 * 0.5 = 1.5 for rock and 3 * 0.4 = 1.2 for shale.
    const double kRock = 2e10 / 1.5, kShale = 1e10 / 1.2;
    for (int64_t i = 0; i < l.springCount(); ++i) {
        const morvellattice::ISpring* s = l.spring(i);
        const bool sa = l.node(s->end1())->material() == 1, sb = l.node(s->end2())->material() == 1;
        const double k = 0.5 * ((sa ? kShale : kRock) + (sb ? kShale : kRock));
        const double p = 0.5 * ((sa ? 0.3 : 0.25) + (sb ? 0.3 : 0.25));
        // The order of averaging matters. A rock to shale spring has K = 1.0833e10 and p = 0.275,
        // so E = 3 * 1.0833e10 * 0.45 = 1.4625e10 before its factor, whereas averaging the two
        // moduli would give 1.5e10. The tolerance of 1e3 tells the two apart.
        EXPECT_NEAR(s->youngsModulusFactor() * 3.0 * k * (1.0 - 2.0 * p), item.points().getValue(int(i)), 1e3);
    }
    const MaterialPropertyRecord& r = item.records()[0];
    // The record holds the spring's id, not its index, read as an unsigned 32-bit number so that a
    // high bit doesn't turn it negative.
    EXPECT_EQ(int64_t(uint32_t(l.spring(0)->id())), r.entity);
    EXPECT_EQ(
        QStringList{QStringLiteral("Spring ID = %1, Young's Modulus %2").arg(r.entity).arg(double(r.value), 0, 'e', 3)},
        over(item, 0, unsigned(item.records().size())));
}

TEST(MaterialPropertyItems, mouseOverFollowsTheChoiceAtOnce) {
    MaterialsFixture f;
    f.build();
    PlotItemMaterialProp item;
    item.generate(nullptr);
    const unsigned objects = unsigned(item.records().size());
    EXPECT_EQ(
        QStringList{
            QStringLiteral("Node Index = 0, Young's Modulus %1").arg(double(item.records()[0].value), 0, 'e', 3)},
        over(item, 0, objects));
    // No generate() follows, so the number in the text is still the Young's modulus from before.
    // The name is looked up when the mouse moves; the value is stored in the record.
    item.setContourBy(4); // the name changes before the values do
    EXPECT_EQ(QStringList{QStringLiteral("Node Index = 0, Density %1").arg(double(item.records()[0].value), 0, 'e', 3)},
              over(item, 0, objects));
    // Valid numbers end at objects - 1, so this is the first one past the records.
    EXPECT_TRUE(over(item, int(objects), objects).isEmpty());
}

TEST(MaterialPropertyItems, blocksReadBackAndEqualValuesSignalNothing) {
    PlotItemMaterialProp written;
    written.setContourBy(3);
    written.setPlotSeam(false);
    written.setPlotExcavation(false);
    PlotItemMaterialProp read;
    // The spy has to be connected before the first restore, whose change from 0 to 3 is the one
    // signal expected.
    QSignalSpy choice(&read, &MaterialPropertyItem::contourByChanged);
    const QByteArray bytes = testsupport::saved(written);
    {
        QDataStream in(bytes);
        read.restore(in);
    }
    EXPECT_EQ(3, read.contourBy());
    EXPECT_FALSE(read.plotSeam());
    EXPECT_FALSE(read.plotExcavation());
    EXPECT_TRUE(read.plotMaterial());
    EXPECT_EQ(1, choice.count());
    {
        // A second stream is opened because the first has been read to its end. The setters
        // compare before they signal, so the count stays at 1.
        QDataStream in(bytes); // the same values again: no signal
        read.restore(in);
    }
    EXPECT_EQ(1, choice.count());
    QByteArray cut = bytes;
    cut.chop(3);
    PlotItemMaterialProp kept;
    QDataStream in(cut);
    EXPECT_THROW(kept.restore(in), std::exception);
    // The bytes hold choice 3 and a seam switch turned off, the item has 0 and on. Seeing the
    // defaults shows that no field is applied until the whole block has been read.
    EXPECT_EQ(0, kept.contourBy());
    EXPECT_TRUE(kept.plotSeam());

    PlotItemMaterialSpacialVar springs;
    springs.setContourBy(2);
    PlotItemMaterialSpacialVar back;
    const QByteArray s = testsupport::saved(springs);
    QDataStream sin(s);
    back.restore(sin);
    EXPECT_EQ(2, back.contourBy());
    // a copy takes the choice; reset returns to Young's modulus
    PlotItemMaterialSpacialVar copy;
    // The source is the restored item, which holds 2, so the copy must lose its default of 0 for
    // the check to pass; reset() then brings the 0 back.
    copy.copy(&back);
    EXPECT_EQ(2, copy.contourBy());
    copy.reset(nullptr);
    EXPECT_EQ(0, copy.contourBy());
}

TEST(MaterialPropertyItems, tableAnswersAndControls) {
    PlotItemMaterialProp prop;
    PlotItemMaterialSpacialVar springs;
    EXPECT_EQ("materialprop", prop.getKeyword());
    EXPECT_EQ("Material Properties", prop.getTypeName());
    EXPECT_EQ("Materials/Properties", prop.getTreeNames().value(0).path);
    EXPECT_EQ("materialspacvar", springs.getKeyword());
    EXPECT_EQ("Spatial Variability", springs.getTypeName());
    EXPECT_EQ("Materials/Spatial Variability", springs.getTreeNames().value(0).path);
    EXPECT_TRUE(prop.usesCutPlane());
    QWidget parent;
    // The property item offers the contour choice and three node switches, the spring item just
    // the choice. Both bounds are minimums, so further rows do not break the test.
    EXPECT_GE(prop.addControls(&parent).size(), 4);
    EXPECT_GE(springs.addControls(&parent).size(), 1);
}

} // namespace
