// The fluid-pressure, injection-rate and matrix-pressure items over the
// shared model (50 open fluid joints on two horizontal joints, two active
// clusters): what each draws, its records, mouse-over lines, legend lines
// and block.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemsFluidInjectionRate.h"
#include "plotitems/fluid/PlotItemsFluidPressure.h"
#include "plotitems/fluid/PlotItemsPressureMatrix.h"

#include "cassel/SaveBlock.h"

#include "core/SpringData.h"
#include "fluid/Clust.h"

#include <QSignalSpy>

#include <limits>

using namespace fluiditemtest;
using plotitemtest::PlotItemFixture;

namespace {

// One NaN plays two parts: as a sample on a joint or spring it must drop that record, and as a
// setting it must be refused.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Joint i's pressure is 1e6 + 1e3 i Pa.
void setPressures(PlotItemFixture& f) {
    // Each joint gets its own value, so a record can be traced to its joint and a threshold cuts
    // the set at a known index: joint 10 holds 1.01e6 Pa, joint 11 holds 1.011e6 Pa.
    for (uint64_t i = 0; i < 50; ++i)
        f.joint(i).setPressure(1e6 + 1e3 * double(i));
}

// A pressure block as a writer of the given version left it: the threshold
// and the active-clusters switch where the version holds them.
QByteArray pressureBlock(quint32 version, double threshold, bool active) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    PlotItemsFluidPressure writer(nullptr);
    // The qualified name switches off virtual dispatch, so only the base item's part is written
    // here, ahead of the block.
    static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
    morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemsFluidPressure"));
    writer.markers().save(out);
    // Versions only append: a version-3 block holds the markers, the threshold, one switch and the
    // active flag, in that order. The stream carries no field names, so restore relies on this
    // exact order and on the types written.
    if (version >= 1) out << threshold;
    if (version >= 2) out << true;
    if (version >= 3) out << active;
    if (version >= 4) writer.points().save(out);
    if (version >= 5) writer.refMinStress().save(out);
    return bytes;
}

} // namespace

// Records, points and mouse-over lines share one index, and a joint left out moves the later ones
// down. With joints 3 and 4 gone, record 3 belongs to joint 5.
TEST(FluidPressure, openJointsAboveTheThresholdRaisedByTheReference) {
    PlotItemFixture f;
    f.model.overrideMinStressReference = 5.0; // MPa
    f.build();
    setPressures(f);
    f.closeJoint(3);
    f.joint(4).setPressure(notANumber);
    PlotItemsFluidPressure item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(48u, r.size()) << "the closed joint and the NaN pressure are left out";
    ASSERT_EQ(48, item.points().size());
    // The record's number counts from 1 although its index starts at 0; the id in the mouse-over
    // line is likewise one above the joint's getSeq.
    EXPECT_EQ(1u, r[0].number);
    EXPECT_EQ(f.joint(0).getSeq(), r[0].jointId);
    EXPECT_DOUBLE_EQ(6e6, item.points().getValue(0)) << "1e6 Pa plus the reference 5e6 Pa";
    EXPECT_EQ(f.joint(5).getSeq(), r[3].jointId);
    EXPECT_EQ(QStringLiteral("Id = %1, Pressure 6.000e+06").arg(f.joint(0).getSeq() + 1), item.pickLines(0).value(0));
    // Index 48 is one past the last record. It must give an empty list here, and a false result
    // from getSurfacePosition below, rather than an access outside the records.
    EXPECT_TRUE(item.pickLines(48).isEmpty());
    EXPECT_EQ("Fluid nodes (48)\nPressure (Pa)\nRef. Min. Pressure 5e+06 Pa", captionTail(item, 3));
    DVect3 at;
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 0, &at));
    EXPECT_DOUBLE_EQ(f.joint(0).getPosition(false).z(), at.z());
    EXPECT_FALSE(item.getSurfacePosition(nullptr, QPoint(), 48, &at));

    // The threshold acts on the joint's own pressure, strictly above it.
    item.setPressureThreshold(1e6 + 1e3 * 10);
    item.generate(nullptr);
    // Joint 10 sits exactly on the threshold of 1.01e6 Pa and drops out, which leaves 49 - 11 + 1
    // = 39. Were the raised value compared, joint 5 with 6.005e6 Pa would pass and come first.
    ASSERT_EQ(39u, item.records().size()) << "joints 11 to 49";
    EXPECT_EQ(f.joint(11).getSeq(), item.records()[0].jointId);
    // Any ordered comparison with NaN is false, so the setter has to turn it away and keep the
    // previous threshold.
    item.setPressureThreshold(notANumber);
    EXPECT_EQ(1e6 + 1e3 * 10, item.pressureThreshold()) << "a NaN threshold is refused";
}

TEST(FluidPressure, activeClustersOnlyKeepsJointsOfActiveClustersAndFieldUnitsShowPsi) {
    PlotItemFixture f;
    f.build();
    setPressures(f);
    PlotItemsFluidPressure item(nullptr);
    // The spy has to exist before the first call. One signal from two equal calls also shows that
    // the switch starts off.
    QSignalSpy spy(&item, &PlotItemsFluidPressure::displayActiveClustersChanged);
    item.setDisplayActiveClusters(true);
    item.setDisplayActiveClusters(true);
    EXPECT_EQ(1, spy.count()) << "an equal value signals nothing";
    size_t inCluster = 0;
    for (morvellattice::IFJoint* j : joints(f))
        inCluster += j->getCluster() ? 1 : 0;
    // These two bounds guard the test itself: if no joint or all 50 belonged to a cluster, the
    // count below could not tell a working filter from one that does nothing.
    ASSERT_GT(inCluster, 0u);
    ASSERT_LT(inCluster, 50u);
    item.generate(nullptr);
    EXPECT_EQ(inCluster, item.records().size());
    // The joints keep their clusters here and only the active flag goes, so an empty result shows
    // that belonging to a cluster is not enough.
    for (morvellattice::Clust* c : morvellattice::Global::instance()->L()->clusters())
        c->active_ = false;
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    // With nothing to draw the legend still gives all its lines, and the reference reads 0 when
    // the model sets no override.
    EXPECT_EQ("Fluid nodes (0)\nPressure (Pa)\nRef. Min. Pressure 0 Pa", captionTail(item, 3));

    f.model.useFieldUnits = true;
    item.setDisplayActiveClusters(false);
    item.generate(nullptr);
    ASSERT_EQ(50u, item.records().size());
    // 1e6 Pa times 1.450377e-4 psi per Pa is about 145.04 psi; the tolerance leaves room for
    // rounding in the conversion.
    EXPECT_NEAR(1e6 * 0.0001450377438972831, item.points().getValue(0), 1e-9);
    // The comparison stops after 14 characters, the length of the expected text, so the reference
    // line that follows is not checked here.
    EXPECT_EQ("Pressure (psi)", captionTail(item, 2).substr(0, 14));
}

TEST(FluidPressure, olderBlocksSetWhatTheyHeldAndARefusedBlockKeepsTheItem) {
    // The threshold and flag in a case are what the item must hold afterwards. The writer gets 2e6
    // and true every time; where the version has no place for them, a new item's own -1e30 and
    // false must remain.
    struct Case {
        quint32 version;
        double threshold;
        bool expectActive;
    } cases[] = {
        {0, -1e30, false}, // the markers only
        {1, 2e6, false},   // and the threshold
        {3, 2e6, true},
        {5, 2e6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A new item for each case, because a field missing from the block keeps the item's
        // present value and would otherwise carry over from the case before.
        PlotItemsFluidPressure item(nullptr);
        const QByteArray bytes = pressureBlock(c.version, 2e6, true);
        QDataStream in(bytes);
        item.restore(in);
        EXPECT_EQ(c.threshold, item.pressureThreshold());
        EXPECT_EQ(c.expectActive, item.displayActiveClusters());
    }

    PlotItemsFluidPressure from(nullptr), to(nullptr);
    from.setPressureThreshold(3e6);
    from.setDisplayActiveClusters(true);
    from.refMinStress().setValue(7e6);
    roundTrip(from, to);
    EXPECT_EQ(3e6, to.pressureThreshold());
    EXPECT_TRUE(to.displayActiveClusters());
    EXPECT_EQ(7e6, to.refMinStress().getValue());

    // Copying is checked apart from saving, since a setting can survive one way and be forgotten
    // in the other.
    PlotItemsFluidPressure copied(nullptr);
    copied.copy(&from);
    EXPECT_EQ(3e6, copied.pressureThreshold());
    EXPECT_EQ(7e6, copied.refMinStress().getValue());

    // The threshold of 1.0 differs from the 3e6 that the item holds since the round trip, so a
    // restore that changed it before throwing would show.
    const QByteArray newer = pressureBlock(9, 1.0, false); // a newer version than the item reads
    QDataStream in(newer);
    EXPECT_ANY_THROW(to.restore(in));
    EXPECT_EQ(3e6, to.pressureThreshold()) << "a refused block leaves the item as it was";
}

TEST(FluidInjectionRate, everyOpenJointAMarkerSizedByItsPipesInThePositionUnit) {
    PlotItemFixture f;
    f.build();
    // Even joints get 0 and odd ones 0.01. Without joints 0 and 1, record 0 is joint 2 with rate 0
    // and record 1 is joint 3 with 0.01.
    for (uint64_t i = 0; i < 50; ++i)
        f.joint(i).setInjectionRate(i % 2 ? 0.01 : 0.0);
    f.closeJoint(0);
    f.joint(1).setInjectionRate(notANumber);
    // The marker size comes from the joint's average length, so joint 2 gets a pipe; with a length
    // of 0 the size check would prove nothing.
    f.pipe(2, 3);
    PlotItemsFluidInjectionRate item(nullptr);
    EXPECT_TRUE(item.markers().usesSameSize) << "one size at the start";
    // The item passes the switch on to its markers at once, before any generate.
    item.setUsesSameSize(false);
    EXPECT_FALSE(item.markers().usesSameSize);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(48u, r.size()) << "a rate of 0 is drawn, the closed joint and NaN are not";
    EXPECT_EQ(f.joint(2).getSeq(), r[0].jointId);
    EXPECT_EQ(0.0, item.markers().getValue(0));
    const double length = f.joint(2).getAverageLength();
    ASSERT_GT(length, 0.0);
    EXPECT_DOUBLE_EQ(length / 1.5, item.markers().getSize(0));
    EXPECT_EQ(QStringLiteral("Id = %1, Injection Rate 1.000e-02").arg(f.joint(3).getSeq() + 1),
              item.pickLines(1).value(0));
    EXPECT_EQ("Injection Rate(m3/s)", captionTail(item, 1));

    f.model.useFieldUnits = true;
    item.generate(nullptr);
    // Sizes must change unit together with the positions, or the markers would be drawn about 3.28
    // times too small.
    EXPECT_DOUBLE_EQ(length / 1.5 * 3.280839895013123, item.markers().getSize(0)) << "ft beside positions in ft";
    EXPECT_NEAR(0.01 * 377.38864623, item.markers().getValue(1), 1e-9);
    EXPECT_EQ("Injection Rate(Bbl/min)", captionTail(item, 1));

    PlotItemsFluidInjectionRate back(nullptr);
    roundTrip(item, back);
    // A new item starts with one size for all, so false can only have come from the block, and it
    // must reach the markers too.
    EXPECT_FALSE(back.usesSameSize());
    EXPECT_FALSE(back.markers().usesSameSize);
}

TEST(PressureMatrix, everySpringAtItsMidpointWithinTheLimitsOfTheRaisedValue) {
    PlotItemFixture f;
    f.model.overrideMinStressReference = 10.0; // MPa
    f.build();
    const morvellattice::ILattice* lattice = f.global()->getLattice();
    const int64_t n = lattice->springCount();
    ASSERT_GT(n, 2);
    // The lattice hands out const springs, so const is cast away to write to them. The
    // dynamic_cast gives null for a spring of another type, which is checked for spring 0 before
    // the loop.
    auto data = [&](int64_t i) {
        return dynamic_cast<morvellattice::SpringData*>(
            const_cast<morvellattice::Spring*>(lattice->spring(i)->spring()));
    };
    ASSERT_NE(nullptr, data(0));
    for (int64_t i = 0; i < n; ++i)
        data(i)->setRelativeMatrixPressure(1e6);
    // Raised by the reference of 1e7 Pa, spring 0 lands exactly on 0 while the others reach 1.1e7
    // Pa, so the limits further down can single it out.
    data(0)->setRelativeMatrixPressure(-1e7);
    data(1)->setRelativeMatrixPressure(notANumber);
    PlotItemsPressureMatrix item(nullptr);
    item.generate(nullptr);
    ASSERT_EQ(size_t(n - 1), item.records().size()) << "every spring but the NaN one";
    EXPECT_EQ(0.0, item.points().getValue(0)) << "-1e7 Pa raised by the reference 1e7 Pa";
    const morvellattice::ISpring* s = lattice->spring(0);
    const DVect3 mid = (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5;
    EXPECT_DOUBLE_EQ(mid.x(), item.points().getVertex(0).x());
    EXPECT_EQ(s->id(), item.records()[0].springId);
    EXPECT_EQ(QStringLiteral("Spring id=%1 Pressure=0.000e+00").arg(s->id() + 1), item.pickLines(0).value(0));
    EXPECT_EQ("Ref. Min. Pressure 1e+07 Pa", captionTail(item, 1));

    // Bounds inclusive, on the raised value.
    item.setLowerLimit(0.0);
    item.setUpperLimit(0.0);
    item.generate(nullptr);
    // Both limits are 0, so the window is a single value. Spring 0 passes only if both bounds are
    // inclusive and the raised value is compared; its own -1e7 Pa would fall below the lower
    // limit.
    ASSERT_EQ(1u, item.records().size());
    EXPECT_EQ(s->id(), item.records()[0].springId);

    PlotItemsPressureMatrix back(nullptr);
    roundTrip(item, back);
    EXPECT_EQ(0.0, back.lowerLimit());
    EXPECT_EQ(0.0, back.upperLimit());
    // A version-0 block holds the base data only.
    QByteArray bytes;
    {
        // The inner scope ends the block and then the stream before the bytes are read. In this
        // item the base data lies inside the block, while the pressure item writes it ahead of its
        // block.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemsPressureMatrix"));
        static_cast<const morvel3d::PlotItem&>(item).PlotItem::save(out);
    }
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(0.0, back.lowerLimit());
    EXPECT_EQ(0.0, back.upperLimit());
}
