// The rock-temperature item: each spring's temperature at its midpoint in
// C or F, positions in metres or feet and mapped, the mouse-over line of a
// record, the caption's unit, nothing without model description, and its
// header-first block.

#include "MaterialsFixture.h"

#include "materials/PlotItemsTemperature.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/ISpring.h"
#include "core/SpringData.h"

#include <gtest/gtest.h>

#include <QDataStream>

using materialtest::MaterialsFixture;
using materialtest::over;

namespace {

// Checks the temperature item against values worked out by hand, after writing known temperatures
// into springs of a small generated lattice. The tests that draw build the fixture first and then
// call generate, whose points and records are compared with the springs in lattice order. The
// helper casts constness away because the lattice hands out const springs while the setter changes
// their data. The last test needs no lattice: it saves an item to bytes and restores it from a
// whole and a shortened copy.
void setTemperature(const morvellattice::ISpring* s, double t) {
    static_cast<morvellattice::SpringData*>(const_cast<morvellattice::ISpring*>(s)->spring())->setTemperature(t);
}

TEST(PlotItemsTemperature, eachSpringAtItsMidpointInEitherUnitSystem) {
    MaterialsFixture f;
    f.build();
    const morvellattice::ILattice& l = *f.lattice;
    setTemperature(l.spring(0), 100.0);
    setTemperature(l.spring(1), 20.0);
    struct Case {
        bool field;
        double t0, t1, length;
        const char* caption;
    };
    // The springs keep their Celsius values in both cases; only the output changes. 100 C becomes
    // 100 * 1.8 + 32 = 212 F, 20 C becomes 68 F, and one metre becomes 1 / 0.3048 = 3.28084 feet.
    for (const Case c : {Case{false, 100.0, 20.0, 1.0, "Temperature (C)"},
                         Case{true, 212.0, 68.0, 3.280839895013123, "Temperature (F)"}}) {
        SCOPED_TRACE(c.caption);
        f.model.useFieldUnits = c.field;
        PlotItemsTemperature item;
        item.generate(nullptr);
        ASSERT_EQ(l.springCount(), item.points().size());
        EXPECT_NEAR(c.t0, item.points().getValue(0), 1e-9);
        EXPECT_NEAR(c.t1, item.points().getValue(1), 1e-9);
        // Ordinals count from one, while records and points are indexed from zero.
        EXPECT_EQ(1, item.records()[0].ordinal);
        EXPECT_EQ(2, item.records()[1].ordinal);
        const morvellattice::ISpring* s = l.spring(1);
        const DVect3 mid = (l.nodePosition(s->end1(), false) + l.nodePosition(s->end2(), false)) * 0.5 * c.length;
        EXPECT_NEAR(0.0, (mid - item.points().getVertex(1)).mag(), 1e-9);
        EXPECT_EQ(QLatin1String(c.caption), testsupport::captionOf(item).last());
        // The value is in exponent form with three decimals in the current unit: 1.000e+02 for 100
        // C and 2.120e+02 for 212 F.
        EXPECT_EQ(QStringList{QStringLiteral("Temperature %1").arg(c.t0, 0, 'e', 3)},
                  over(item, 0, unsigned(item.records().size())));
    }
}

TEST(PlotItemsTemperature, theMapMovesThePoints) {
    MaterialsFixture f;
    f.build();
    PlotItemsTemperature item;
    item.map().setOffset(DVect3(10.0, 0.0, 0.0));
    item.generate(nullptr);
    const morvellattice::ISpring* s = f.lattice->spring(0);
    const DVect3 mid = (f.lattice->nodePosition(s->end1(), false) + f.lattice->nodePosition(s->end2(), false)) * 0.5;
    // The expectation goes through the item's own map, so it holds whichever way the map applies
    // its offset.
    EXPECT_NEAR(0.0, (item.map().transform(mid) - item.points().getVertex(0)).mag(), 1e-9);
}

TEST(PlotItemsTemperature, withoutDescriptionNothingAndNoCaptionLine) {
    MaterialsFixture f;
    f.build();
    PlotItemsTemperature item;
    item.generate(nullptr);
    // Points must exist here, or the empty result further down would not show that generate clears
    // an earlier drawing.
    ASSERT_GT(item.points().size(), 0);
    f.kernel->setModelData(nullptr);
    item.generate(nullptr);
    EXPECT_EQ(0, item.points().size());
    EXPECT_TRUE(item.records().empty());
    for (const QString& line : testsupport::captionOf(item))
        EXPECT_FALSE(line.startsWith(QLatin1String("Temperature")));
}

TEST(PlotItemsTemperature, theBlockComesFirstAndReadsBack) {
    PlotItemsTemperature item;
    const QByteArray bytes = testsupport::saved(item);
    {
        QDataStream in(bytes);
        morvel3d::RestoreBlock block(in, 0, QStringLiteral("PlotItemsTemperature"));
        EXPECT_EQ(0u, block.version());
    }
    PlotItemsTemperature read;
    QDataStream in(bytes);
    EXPECT_NO_THROW(read.restore(in));
    QByteArray cut = bytes;
    // Four bytes short, the stream ends inside the item's data, and restore has to throw instead
    // of accepting a partial read.
    cut.chop(4);
    QDataStream bad(cut);
    EXPECT_THROW(read.restore(bad), std::exception);
    EXPECT_EQ("temperature", item.getKeyword());
    EXPECT_EQ("Rock temperature", item.getTypeName());
    EXPECT_EQ("Rock Temperature", item.getTreeNames().value(0).path);
}

} // namespace
