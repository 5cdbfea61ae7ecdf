// The fracture-conductivity, proppant-concentration and proppant-stress
// items over the shared model (50 open fluid joints, two clusters with
// their paths to the well): the joints each draws with its filters, the
// values, mouse-over lines, legend lines, controls and blocks.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemFractureConductivity.h"
#include "plotitems/fluid/PlotItemsProppantConcentration.h"
#include "plotitems/fluid/PlotItemsProppantStress.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/INode.h"
#include "core/Node.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <limits>

using namespace fluiditemtest;
using plotitemtest::PlotItemFixture;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The joints the connected filters keep: attached to a cluster, and with
// byCluster an end node on a cluster's path.
struct Connected {
    // The counts are taken once, on construction, so changes to clusters or links must come first.
    // They look neither at whether a joint is open nor at its value, so a test has to take off the
    // attached joints that its item leaves out.
    explicit Connected(PlotItemFixture& f) {
        const morvellattice::ILattice* lattice = f.global()->getLattice();
        for (morvellattice::IFJoint* j : joints(f)) {
            const morvellattice::ISpring* s = j->getSpring();
            if (!lattice->hasActiveFluidJoint(s)) continue;
            ++connected;
            // One linked end is enough, and a joint with two linked ends still counts once, so
            // byCluster can never exceed connected.
            if (lattice->node(s->end1())->boreholeLink() || lattice->node(s->end2())->boreholeLink()) ++byCluster;
        }
    }
    size_t connected = 0;
    size_t byCluster = 0;
};

// The first joint attached to a cluster loses its end nodes' links to the
// well: connected keeps it, byCluster does not.
void unlinkFirstConnected(PlotItemFixture& f) {
    const morvellattice::ILattice* lattice = f.global()->getLattice();
    for (morvellattice::IFJoint* j : joints(f)) {
        const morvellattice::ISpring* s = j->getSpring();
        if (!lattice->hasActiveFluidJoint(s)) continue;
        // Both ends must lose the link, since either one would keep the joint in the by-cluster
        // count. Neighbouring joints that share a node are affected too, so that count may fall by
        // more than one; tests therefore take their counts after this call.
        for (int64_t n : {s->end1(), s->end2()})
            const_cast<morvellattice::Node*>(dynamic_cast<const morvellattice::Node*>(lattice->node(n)))
                ->boreholeLink_ = nullptr;
        return;
    }
}

// The joint gives its spring as const; the cast lets a test set the break time. The joint must
// have a spring, as the pointer is dereferenced unchecked.
morvellattice::ISpring& springOf(PlotItemFixture& f, uint64_t i) {
    return const_cast<morvellattice::ISpring&>(*f.joint(i).getSpring());
}

} // namespace

TEST(FractureConductivity, openJointsWithTheCapTheItemHandsOnAndTheConnectedFilters) {
    PlotItemFixture f;
    f.build();
    // With joint 0 closed, record 0 belongs to joint 1, which is why the conductivity below is
    // compared with that joint's.
    f.closeJoint(0);
    unlinkFirstConnected(f);
    const Connected expected(f);
    ASSERT_GT(expected.byCluster, 0u);
    ASSERT_LT(expected.byCluster, expected.connected);
    PlotItemFractureConductivity item(nullptr);
    EXPECT_EQ(-1.0, item.capInUse()) << "no cap while useThisCap is off";
    // The cap's value and its switch are separate settings: storing 2e-3 changes nothing in use
    // until useThisCap is on, and -1 stands for no cap until then.
    item.setApertureCap(2e-3);
    EXPECT_EQ(-1.0, item.capInUse());
    item.setUseThisCap(true);
    EXPECT_EQ(2e-3, item.capInUse());
    item.generate(nullptr);
    ASSERT_EQ(49u, item.records().size()) << "every open joint";
    // The expected value is asked of the joint with the same cap, so this checks that the item
    // hands its cap on, not the conductivity formula itself.
    EXPECT_DOUBLE_EQ(f.joint(1).getConductivity(false, 2e-3), item.points().getValue(0));
    EXPECT_EQ(QStringLiteral("Conductivity %1").arg(double(item.records()[0].value), 0, 'e', 3),
              item.pickLines(0).value(0));
    // The leading space belongs to the unit part of the line; the filter text goes in front of it
    // and is empty while no filter is on.
    EXPECT_EQ(" (m^2.m)", captionTail(item, 1));

    // Connected counts closed joints as well. In the connected case the bool for joint 0 therefore
    // acts as 1 or 0 and takes the closed joint off only if it was attached to a cluster.
    struct Case {
        bool connected, byCluster;
        size_t count;
        const char* caption;
    } cases[] = {
        {false, true, 49, " (m^2.m)"}, // by cluster alone filters nothing
        {true, false, expected.connected - (f.global()->getLattice()->hasActiveFluidJoint(f.joint(0).getSpring())),
         "Connected microcracks (m^2.m)"},
        {true, true, expected.byCluster - (f.global()->getLattice()->hasActiveFluidJoint(f.joint(0).getSpring())),
         "Connected microcracks by cluster (m^2.m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        PlotItemFractureConductivity filtered(nullptr);
        filtered.setConnected(c.connected);
        filtered.setByCluster(c.byCluster);
        filtered.generate(nullptr);
        EXPECT_EQ(c.count, filtered.records().size());
        EXPECT_EQ(c.caption, captionTail(filtered, 1));
    }
    f.model.useFieldUnits = true;
    item.setConnected(true);
    item.setByCluster(true);
    // The caption is read with no generate call after the changes, so the legend has to follow the
    // switches and the unit by itself.
    EXPECT_EQ("Connected microcracks by cluster (mD-ft)", captionTail(item, 1));
}

TEST(FractureConductivity, theCapTakesTheModelsFixedCapOnlyWhileItIsZero) {
    PlotItemFixture f;
    f.model.fixedApertureCap = 3e-3;
    f.model.allowApertureChange = false;
    f.build();
    PlotItemFractureConductivity item(nullptr);
    // The item starts with a cap of 0, which means not set, so the model's 3e-3 is taken over.
    // Once the cap is 1e-3, a second initialize must leave it alone although the model has moved
    // to 5e-3.
    item.initialize(nullptr);
    EXPECT_EQ(3e-3, item.apertureCap());
    item.setApertureCap(notANumber);
    EXPECT_EQ(3e-3, item.apertureCap()) << "a NaN cap is refused";
    item.setApertureCap(1e-3);
    f.model.fixedApertureCap = 5e-3;
    item.initialize(nullptr);
    EXPECT_EQ(1e-3, item.apertureCap()) << "a cap of its own stays";

    QWidget panel;
    const morvel3d::AWList controls = item.addControls(&panel);
    // The rows are reached by position, connected first and the cap switch second, so the size is
    // asserted before indexing. Changing the order in addControls breaks the lookups below.
    ASSERT_GE(controls.size(), 2);
    morvel3d::AttributeWidget* useRow = controls[1];
    EXPECT_FALSE(useRow->isEnabled()) << "the model keeps its apertures";
    // The cap's row is nested in the row of its switch. The qobject_cast gives null if another
    // kind of widget sits there, and the assertion then stops the test before it is used.
    auto* capRow = qobject_cast<morvel3d::AttributeWidget*>(useRow->contentAt(0));
    ASSERT_NE(nullptr, capRow);
    EXPECT_EQ("Aperture cap (m)", capRow->title().toStdString());
    auto* edit = qobject_cast<morvel3d::DoubleEdit*>(capRow->toolAt(0));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(0.0, edit->minimum());
    EXPECT_EQ(99.99, edit->maximum());
    QSignalSpy enabled(&item, &PlotItemFractureConductivity::useThisCapEnabled);
    // The argument is only a request: it is combined with the model's allowApertureChange. The
    // same true therefore signals false while the model keeps its apertures and true once it lets
    // them change.
    item.setUseThisCapEnabled(true);
    f.model.allowApertureChange = true;
    item.setUseThisCapEnabled(true);
    ASSERT_EQ(2, enabled.count());
    EXPECT_FALSE(enabled[0][0].toBool());
    EXPECT_TRUE(enabled[1][0].toBool());
    EXPECT_TRUE(useRow->isEnabled());

    // the connected row shows its by-cluster row while it is ticked
    morvel3d::AttributeWidget* connectedRow = controls[0];
    auto* box = qobject_cast<QCheckBox*>(connectedRow->toolAt(0));
    QWidget* clusterRow = connectedRow->contentAt(0);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, clusterRow);
    box->setChecked(true);
    // The panel is never shown, so isVisible would be false in both states; isHidden tells whether
    // the row itself was hidden.
    EXPECT_FALSE(clusterRow->isHidden());
    box->setChecked(false);
    EXPECT_TRUE(clusterRow->isHidden());

    PlotItemFractureConductivity back(nullptr);
    // Only one of the two filter switches is turned on, so the block cannot pass with the two
    // confused.
    item.setConnected(true);
    roundTrip(item, back);
    EXPECT_TRUE(back.connected());
    EXPECT_EQ(1e-3, back.apertureCap());
    EXPECT_FALSE(back.useThisCap());
    QByteArray v1;
    {
        QDataStream out(&v1, QIODevice::WriteOnly);
        static_cast<const morvel3d::PlotItem&>(item).PlotItem::save(out);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("PlotItemFractureConductivity"));
        // Version 1 ends after the two switches, connected and then byCluster. The false written
        // for connected is the opposite of what the item holds since the round trip, so the
        // restore has a visible effect.
        out << false << true;
    }
    QDataStream in(v1);
    back.restore(in);
    EXPECT_FALSE(back.connected());
    EXPECT_TRUE(back.byCluster());
    EXPECT_EQ(1e-3, back.apertureCap()) << "version 1 holds no cap";
}

TEST(ProppantConcentration, arealConcentrationOrCappedVolumeFractionOfOpenJointsInTheirTimeWindow) {
    PlotItemFixture f;
    f.build();
    const double density = f.global()->fluidDensity(false);
    ASSERT_GT(density, 0.0);
    // All joints start alike, and then joints 1 to 4 each get one deviation: a high fraction, a
    // zero, a late break time and a closure. Each check below can thus be put down to a single
    // cause.
    for (uint64_t i = 0; i < 50; ++i) {
        f.joint(i).setProppantConcentration(0.5);
        f.joint(i).aperture_ = 2e-3;
        springOf(f, i).setBreakTime(1.0);
    }
    f.joint(1).setProppantConcentration(0.9);
    f.joint(2).setProppantConcentration(0.0);
    springOf(f, 3).setBreakTime(5.0);
    f.closeJoint(4);
    PlotItemsProppantConcentration item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    // Only closed joint 4 is missing, and it comes after the joints checked here, so indices 0 to
    // 3 are still the joint numbers.
    ASSERT_EQ(49u, r.size()) << "a zero value passes the default cut-off 0";
    EXPECT_DOUBLE_EQ(density * 0.5 * 2e-3, item.points().getValue(0)) << "rho_p c w, kg/m2";
    // Joint 2 has exactly the cut-off value 0 and is kept, so the lower bound is inclusive.
    EXPECT_EQ(0.0, item.points().getValue(2));
    EXPECT_EQ(f.joint(0).getSeq(), r[0].jointId);
    EXPECT_EQ(QStringLiteral("ID = %1 Proppant concentration %2")
                  .arg(f.joint(0).getSeq() + 1)
                  .arg(density * 0.5 * 2e-3, 0, 'e', 3),
              item.pickLines(0).value(0));
    EXPECT_EQ("Fluid nodes (49) Min. Cutoff=0\nProppant Concentration  (kg/m2)", captionTail(item, 2));

    item.setDisplayType(PlotItemsProppantConcentration::VolumeFraction);
    item.generate(nullptr);
    // Joint 1 holds 0.9 and is shown as 0.7 while the cap is on, which is the default. With the
    // cap off, the next generate gives the 0.9 itself.
    EXPECT_DOUBLE_EQ(0.7, item.points().getValue(1)) << "capped at the packing fraction at no load";
    item.setCapMaxVolFraction(false);
    item.generate(nullptr);
    EXPECT_DOUBLE_EQ(0.9, item.points().getValue(1));
    EXPECT_EQ("Volume Fraction", captionTail(item, 1));
    EXPECT_EQ(QStringLiteral("ID = %1 Volume fraction 9.000e-01").arg(f.joint(1).getSeq() + 1),
              item.pickLines(1).value(0));

    item.setUpperCreationTime(2.0);
    item.setCutoffValue(0.1);
    item.generate(nullptr);
    // Of 50 joints, 4 is closed, 3 broke at 5.0 and so after the upper time of 2.0, and 2 holds 0,
    // below 0.1. That leaves 47.
    EXPECT_EQ(47u, item.records().size()) << "joint 3's crack is too young, joint 2 below the cut-off";
    item.setCutoffValue(notANumber);
    EXPECT_EQ(0.1, item.cutoffValue()) << "a NaN cut-off is refused";

    f.model.useFieldUnits = true;
    item.setDisplayType(PlotItemsProppantConcentration::Concentration);
    item.generate(nullptr);
    // Both factors are needed, one for the density and one for the aperture. A density of 1000
    // kg/m3 would give 62.43 lb/ft3 times 0.5 times 0.00656 ft, about 0.205 lbm/ft2.
    EXPECT_NEAR(density * 0.062427961 * 0.5 * 2e-3 * 3.280839895013123, item.points().getValue(0), 1e-12)
        << "lb/ft3 times ft: lbm/ft2";
    item.setConnected(true);
    item.setByCluster(true);
    EXPECT_EQ("Connected microcracks by clusterProppant Concentration  (lbm/ft2)", captionTail(item, 1));
}

TEST(ProppantConcentration, filtersControlsAndBlocks) {
    PlotItemFixture f;
    f.build();
    unlinkFirstConnected(f);
    const Connected expected(f);
    ASSERT_LT(expected.byCluster, expected.connected);
    PlotItemsProppantConcentration item(nullptr);
    item.setByCluster(true);
    item.generate(nullptr);
    // The by-cluster switch only narrows the connected filter, so alone it must leave all 50
    // joints in.
    EXPECT_EQ(50u, item.records().size()) << "by cluster alone filters nothing";
    item.setConnected(true);
    item.generate(nullptr);
    // No joint is closed in this test, so the expected counts can be used without taking any off.
    EXPECT_EQ(expected.byCluster, item.records().size());
    item.setByCluster(false);
    item.generate(nullptr);
    EXPECT_EQ(expected.connected, item.records().size());

    QWidget panel;
    const morvel3d::AWList controls = item.addControls(&panel);
    ASSERT_NE(nullptr, item.capControl());
    EXPECT_FALSE(item.capControl()->isEnabled()) << "the cap means nothing for areal concentrations";
    // The setter must update the control already on the panel, in both directions, not only the
    // state it is built with.
    item.setDisplayType(PlotItemsProppantConcentration::VolumeFraction);
    EXPECT_TRUE(item.capControl()->isEnabled());
    item.setDisplayType(PlotItemsProppantConcentration::Concentration);
    EXPECT_FALSE(item.capControl()->isEnabled());

    item.setLowerCreationTime(2.0);
    item.setUpperCreationTime(3.0);
    // The cut-off, the cap switch and the display type all differ from a new item's values, so one
    // lost from the block would show after the round trip.
    item.setCutoffValue(-1.0);
    item.setCapMaxVolFraction(false);
    item.setDisplayType(PlotItemsProppantConcentration::VolumeFraction);
    PlotItemsProppantConcentration back(nullptr);
    roundTrip(item, back);
    EXPECT_TRUE(back.connected());
    EXPECT_EQ(PlotItemsProppantConcentration::VolumeFraction, back.displayType());
    EXPECT_EQ(2.0, back.lowerCreationTime());
    EXPECT_EQ(3.0, back.upperCreationTime());
    EXPECT_EQ(-1.0, back.cutoffValue());
    EXPECT_FALSE(back.capMaxVolFraction());

    // The display type goes in as a raw qint32, so the helper can also write a number that the
    // enum does not have. The width matters, because the stream writes as many bytes as the type
    // has.
    auto block = [](quint32 version, qint32 type) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemsProppantConcentration writer(nullptr);
        static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
        morvel3d::SaveBlock b(out, version, QStringLiteral("PlotItemsProppantConcentration"));
        out << false << false << type;
        return bytes;
    };
    const QByteArray v2 = block(2, 0);
    QDataStream in(v2);
    back.restore(in);
    // The item held connected and VolumeFraction since the round trip, so these two checks show
    // that the older block was really read, while the creation time missing from it stays at 2.0.
    EXPECT_FALSE(back.connected());
    EXPECT_EQ(PlotItemsProppantConcentration::Concentration, back.displayType());
    EXPECT_EQ(2.0, back.lowerCreationTime()) << "version 2 holds no time window";
    const QByteArray bad = block(2, 4);
    QDataStream badIn(bad);
    EXPECT_ANY_THROW(back.restore(badIn));
    // The type 4 must be refused with an exception, and the display type from the good block
    // before it must still stand.
    EXPECT_EQ(PlotItemsProppantConcentration::Concentration, back.displayType());
}

TEST(ProppantStress, openJointsCappedAtTheModelsLimitInTheDisplayUnit) {
    PlotItemFixture f;
    f.build();
    for (uint64_t i = 0; i < 50; ++i)
        f.joint(i).editProppant().proppantStress = 1e6;
    // Joint 1 lies above the limit of 2e6 set below and joint 0 under it, so the two show the cap
    // at work and a value passed through unchanged.
    f.joint(1).editProppant().proppantStress = 3e6;
    f.joint(2).editProppant().proppantStress = notANumber;
    f.closeJoint(3);
    unlinkFirstConnected(f);
    f.global()->setProppantStressLimit(2e6);
    PlotItemsProppantStress item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    // Joints 2 and 3 drop out, which leaves 48; records 0 and 1 are still joints 0 and 1.
    ASSERT_EQ(48u, r.size()) << "the NaN stress and the closed joint are left out";
    EXPECT_EQ(1e6, item.points().getValue(0));
    EXPECT_EQ(2e6, item.points().getValue(1)) << "shown as the limit";
    EXPECT_EQ(QStringLiteral("ID = %1 Proppant stress 2.000e+06").arg(f.joint(1).getSeq() + 1),
              item.pickLines(1).value(0));
    EXPECT_EQ("Proppant Stress  (Pa)", captionTail(item, 1));

    f.model.useFieldUnits = true;
    item.generate(nullptr);
    // 1e6 Pa times 1.450377e-4 psi per Pa is about 145.04 psi, and the mouse-over line must show
    // this converted value too.
    EXPECT_NEAR(145.0377438972831, item.points().getValue(0), 1e-9);
    EXPECT_EQ(QStringLiteral("ID = %1 Proppant stress 1.450e+02").arg(f.joint(0).getSeq() + 1),
              item.pickLines(0).value(0));

    const Connected expected(f);
    ASSERT_LT(expected.byCluster, expected.connected);
    // joints 2 (NaN) and 3 (closed) are never drawn
    size_t closedConnected = 0, closedByCluster = 0;
    {
        const morvellattice::ILattice* lattice = f.global()->getLattice();
        // The same two tests as in Connected are applied here, so a joint is taken off only the
        // counts it was part of. If joint 3 is attached but has no link to the well, connected
        // falls by one and byCluster stays.
        for (uint64_t i : {2, 3}) {
            const morvellattice::ISpring* s = f.joint(i).getSpring();
            if (!lattice->hasActiveFluidJoint(s)) continue;
            ++closedConnected;
            if (lattice->node(s->end1())->boreholeLink() || lattice->node(s->end2())->boreholeLink()) ++closedByCluster;
        }
    }
    struct Case {
        bool connected, byCluster;
        size_t count;
        const char* caption;
    } cases[] = {
        {false, true, 48, "Proppant Stress  (psi)"},
        {true, false, expected.connected - closedConnected, "Connected microcracksProppant Stress  (psi)"},
        {true, true, expected.byCluster - closedByCluster, "Connected microcracks by clusterProppant Stress  (psi)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case starts from a new item, so neither switch can linger from the case before.
        PlotItemsProppantStress filtered(nullptr);
        filtered.setConnected(c.connected);
        filtered.setByCluster(c.byCluster);
        filtered.generate(nullptr);
        EXPECT_EQ(c.count, filtered.records().size());
        EXPECT_EQ(c.caption, captionTail(filtered, 1));
    }

    PlotItemsProppantStress back(nullptr);
    // With connected on and byCluster off, a block that mixed up the two switches would fail the
    // checks below.
    item.setConnected(true);
    roundTrip(item, back);
    EXPECT_TRUE(back.connected());
    EXPECT_FALSE(back.byCluster());
}
