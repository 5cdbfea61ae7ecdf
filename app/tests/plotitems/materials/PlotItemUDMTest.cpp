// The user-defined-model item over the fixture with a fake spring-model
// plug-in on three springs: the names the plug-in offers, the property
// asked for (index + 1), the limits (inclusive; not-a-number values never
// drawn), no points without the plug-in the description names, the
// mouse-over lines, the caption and the blocks (a version-0 block keeps
// the limits).

#include "MaterialsFixture.h"

#include "materials/PlotItemUDM.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/ISpring.h"
#include "core/ISpringModel.h"
#include "core/Spring.h"
#include "core/SpringModelLookup.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QWidget>

#include <cmath>
#include <limits>

using materialtest::MaterialsFixture;
using materialtest::over;

namespace {

// A plug-in whose springs' state blocks are three doubles: property n is
// the n-th; numbers beyond them are not a number.
class FakeModel : public morvellattice::ISpringModel {
public:
    // This has to be the same text as the lookup key and the description's springModel in the
    // fixture below, since the item finds its plug-in by name.
    const char* name() const override { return "Fake"; }
    void* createSpringState() override { return nullptr; }
    int32_t springStateSize() const override { return 0; }
    void releaseSpringState(void*) override {}
    const char* propertyNames() const override { return names; }
    double propertyValue(const void* state, int number) const override {
        // The number is noted before the checks, so a test can see what was asked for even when
        // the answer is not a number. It is mutable because the method is const, and it keeps the
        // last request alone.
        asked = number;
        // Property numbers start at 1, so number 1 reads state[0]. A spring without a state block
        // is answered like an unknown property.
        if (!state || number < 1 || number > 3) return std::numeric_limits<double>::quiet_NaN();
        return static_cast<const double*>(state)[number - 1];
    }
    // One string with commas between the names, which the item splits into its list. It can be
    // changed so that a test can let the plug-in name fewer properties later.
    const char* names = "Damage,Slip,Energy";
    mutable int asked = 0;
};

struct UdmFixture : MaterialsFixture {
    UdmFixture() { model.springModel = QStringLiteral("Fake"); }
    // The lookup is shared by the whole program and holds a pointer to the plugin member. This
    // body runs before members are destroyed, so springs and lookup let go of the plug-in while it
    // still exists; an entry left behind would dangle into the next test. lattice is null if
    // build() never ran.
    ~UdmFixture() {
        if (lattice)
            for (int i = 0; i < 3; ++i)
                spring(i)->setSpringModel(nullptr);
        morvellattice::SpringModelLookup::models().remove(QStringLiteral("Fake"));
    }
    morvellattice::Spring* spring(int i) { return const_cast<morvellattice::ISpring*>(lattice->spring(i))->spring(); }
    void build() {
        // The base build comes first because it sets lattice, which spring() needs.
        MaterialsFixture::build();
        morvellattice::SpringModelLookup::models().insert(QStringLiteral("Fake"), &plugin);
        // Three springs get the model. The others have none and must not be drawn, which is why
        // the tests expect 3 points and not the lattice's spring count.
        for (int i = 0; i < 3; ++i) {
            spring(i)->setSpringModel(&plugin);
            spring(i)->setModelState(states[i]);
        }
    }
    FakeModel plugin;
    // One row for each spring, one column for each property: Damage, Slip, Energy. The third
    // spring has no valid Slip, so that property draws one point fewer.
    double states[3][3] = {{1.0, 10.0, 100.0}, {2.0, 20.0, 200.0}, {3.0, std::nan(""), 300.0}};
};

TEST(PlotItemUDM, drawsThePluginsSpringsWithTheChosenPropertyInsideTheLimits) {
    UdmFixture f;
    f.build();
    PlotItemUDM item;
    // Names are read here and not by generate(), so the list has to be filled before it is
    // checked.
    item.initialize(nullptr);
    ASSERT_EQ(3, item.variableNames().size());
    EXPECT_EQ("Slip", item.variableNames().value(1));
    item.generate(nullptr);
    // Index 0 in the item is property 1 for the plug-in.
    EXPECT_EQ(1, f.plugin.asked);
    ASSERT_EQ(3, item.points().size());
    EXPECT_DOUBLE_EQ(2.0, item.points().getValue(1));
    EXPECT_EQ(QStringLiteral("Spring Variable : Damage"), testsupport::captionOf(item).last());
    // the second property: the not-a-number value is not drawn
    item.setVariableIndex(1);
    item.generate(nullptr);
    EXPECT_EQ(2, f.plugin.asked);
    EXPECT_EQ(2, item.points().size());
    // limits are inclusive
    struct Case {
        double lower, upper;
        int drawn;
    };
    item.setVariableIndex(2);
    // Energy is 100, 200 and 300. The range 100 to 300 keeps all three because both ends count;
    // 100.5 drops the first, 299 drops the last, and a lower limit of 400 leaves none.
    for (const Case c : {Case{100.0, 300.0, 3}, Case{100.5, 300.0, 2}, Case{100.0, 299.0, 2}, Case{400.0, 1e30, 0}}) {
        SCOPED_TRACE(c.lower);
        item.setLowerLimit(c.lower);
        item.setUpperLimit(c.upper);
        item.generate(nullptr);
        EXPECT_EQ(c.drawn, item.points().size());
        EXPECT_EQ(size_t(c.drawn), item.records().size());
    }
    // a property the plug-in does not name: asked for all the same
    item.setVariableIndex(5);
    item.generate(nullptr);
    // Index 5 is passed on as 6 without a check against the three names. The plug-in answers with
    // not a number, so no point results.
    EXPECT_EQ(6, f.plugin.asked);
    EXPECT_EQ(0, item.points().size());
}

TEST(PlotItemUDM, mouseOverGivesTheValueAndTheEnds) {
    UdmFixture f;
    f.build();
    PlotItemUDM item;
    // initialize() is left out on purpose of the check: values need the plug-in and the index, not
    // the list of names.
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size());
    const morvellattice::ISpring* s = f.lattice->spring(0);
    const DVect3 a = f.lattice->nodePosition(s->end1(), false), b = f.lattice->nodePosition(s->end2(), false);
    // Coordinates are shortened to float and then to six significant digits, so the expected text
    // has to go through the same two steps.
    const auto g = [](double v) { return QString::number(float(v), 'g', 6); };
    EXPECT_EQ((QStringList{QStringLiteral("Value = 1"), QStringLiteral("End1 (%1,%2,%3) End2 (%4,%5,%6)")
                                                            .arg(g(a.x()), g(a.y()), g(a.z()))
                                                            .arg(g(b.x()), g(b.y()), g(b.z()))}),
              over(item, 0, 3));
    EXPECT_EQ(1, item.records()[0].ordinal);
    // Three records take the numbers 0 to 2, so 3 has none and gives no lines.
    EXPECT_TRUE(over(item, 3, 3).isEmpty());
}

TEST(PlotItemUDM, withoutTheNamedPluginNothing) {
    UdmFixture f;
    f.build();
    // The springs still carry the fake plug-in and it is still registered. Drawing nothing shows
    // that the name in the description decides.
    f.model.springModel = QStringLiteral("Other");
    PlotItemUDM item;
    item.initialize(nullptr);
    EXPECT_TRUE(item.variableNames().isEmpty());
    item.generate(nullptr);
    EXPECT_EQ(0, item.points().size());
    QWidget parent;
    // Taken while the list of names is empty, as the base for the comparison at the end of the
    // test.
    const int withoutNames = item.addControls(&parent).size();
    f.model.springModel.clear();
    item.generate(nullptr);
    EXPECT_EQ(0, item.points().size());
    // names of a former plug-in stay when the next names fewer
    f.model.springModel = QStringLiteral("Fake");
    item.initialize(nullptr);
    // The new list overwrites entries from the front and the rest remain, so the result is Only,
    // Slip, Energy.
    f.plugin.names = "Only";
    item.initialize(nullptr);
    EXPECT_EQ(3, item.variableNames().size());
    EXPECT_EQ("Only", item.variableNames().value(0));
    EXPECT_EQ("Slip", item.variableNames().value(1));
    EXPECT_EQ(withoutNames + 1, item.addControls(&parent).size()); // the "Variable Name" row
}

TEST(PlotItemUDM, blocksReadBackAndTheVersionZeroKeepsTheLimits) {
    PlotItemUDM written;
    written.setVariableIndex(2);
    written.setLowerLimit(-5.0);
    written.setUpperLimit(7.5);
    PlotItemUDM read;
    // Two restores follow before the last limits are read, but the count is taken after the first,
    // where the lower limit goes from none to -5.
    QSignalSpy lower(&read, &PlotItemUDM::lowerLimitChanged);
    const QByteArray bytes = testsupport::saved(written);
    {
        QDataStream in(bytes);
        read.restore(in);
    }
    EXPECT_EQ(2, read.variableIndex());
    EXPECT_DOUBLE_EQ(-5.0, read.lowerLimit());
    EXPECT_DOUBLE_EQ(7.5, read.upperLimit());
    EXPECT_EQ(1, lower.count());
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        written.morvel3d::PlotItem::save(out);
        // A version-0 block ends after the points and the index. The item read into already has
        // the limits -5 and 7.5 from the first restore, so keeping them differs from falling back
        // to the defaults.
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemUDM"));
        written.points().save(out);
        out << qint32(1);
    }
    {
        QDataStream in(old);
        read.restore(in);
    }
    EXPECT_EQ(1, read.variableIndex());
    EXPECT_DOUBLE_EQ(-5.0, read.lowerLimit());
    // NaN limits read as none
    QByteArray nanLimits;
    {
        QDataStream out(&nanLimits, QIODevice::WriteOnly);
        written.morvel3d::PlotItem::save(out);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("PlotItemUDM"));
        written.points().save(out);
        // Version 1 adds the two limits after the index. A comparison with not a number is false,
        // so such a limit can't be used as a bound and is replaced by the "no limit" constant.
        out << qint32(0) << std::nan("") << std::nan("");
    }
    {
        QDataStream in(nanLimits);
        read.restore(in);
    }
    EXPECT_DOUBLE_EQ(PlotItemUDM::noLowerLimit, read.lowerLimit());
    EXPECT_DOUBLE_EQ(PlotItemUDM::noUpperLimit, read.upperLimit());
    QByteArray cut = bytes;
    cut.chop(4);
    PlotItemUDM kept;
    QDataStream in(cut);
    // The uncut bytes hold index 2 and an upper limit of 7.5. The item must keep index 0 and no
    // upper limit, so values read before the end of the data was hit are not applied.
    EXPECT_THROW(kept.restore(in), std::exception);
    EXPECT_EQ(0, kept.variableIndex());
    EXPECT_DOUBLE_EQ(PlotItemUDM::noUpperLimit, kept.upperLimit());
    EXPECT_EQ("udm", kept.getKeyword());
    EXPECT_EQ("UDM", kept.getTypeName());
    EXPECT_EQ("User Defined Model", kept.getTreeNames().value(0).path);
}

} // namespace
