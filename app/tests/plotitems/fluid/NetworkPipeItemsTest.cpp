// The pipe and flow-rate items over the shared model with pipes added
// between its open fluid joints (joint 0 at z = -0.42 m straight below
// joint 1 at z = -0.22 m): cylinders, arrows, their filters and cut-offs,
// the fracture area, mouse-over lines, legend lines and blocks.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemsFlowRate.h"
#include "plotitems/fluid/PlotItemsPipes.h"

#include "cassel/SaveBlock.h"

#include <cmath>
#include <limits>

using namespace fluiditemtest;
using plotitemtest::PlotItemFixture;

namespace {

// Every joint 1 mm wide holding 1e-6 m3; pipes 0-1, 2-3, 4-5 open and
// 6-7 with a closed end; joint apertures 1, 3 (0-1), 2, 2 (2-3) and 4, 4
// mm (4-5).
struct PipeModel {
    // Builds the fixture's model itself, so it takes a fixture that has not been built yet. The
    // pipe pointers refer to pipes reached through that fixture, which therefore has to outlive
    // this object.
    explicit PipeModel(PlotItemFixture& f) {
        f.build();
        // The common values come first because the next loop overwrites the apertures of joints 0
        // to 5. At 1 mm, a joint of 1e-6 m3 contributes 1e-6 / 1e-3 = 1e-3 m2 of fracture area.
        for (uint64_t i = 0; i < 50; ++i) {
            f.joint(i).aperture_ = 1e-3;
            f.joint(i).volume_ = 1e-6;
        }
        // The mean apertures of the three open pipes become 2, 2 and 4 mm, which the limit filters
        // are tested against.
        const double apertures[6] = {1e-3, 3e-3, 2e-3, 2e-3, 4e-3, 4e-3};
        for (uint64_t i = 0; i < 6; ++i)
            f.joint(i).aperture_ = apertures[i];
        for (uint64_t i = 0; i < 8; i += 2) {
            pipes[i / 2] = &f.pipe(i, i + 1);
            // The pipes' own apertures are 1, 3, 5 and 7 mm, all different from the means at their
            // joints except by design of neither, so a mix-up of the two shows in the results.
            pipes[i / 2]->aperture_ = 1e-3 * double(i + 1);
        }
        f.closeJoint(7);
    }
    // Slot i / 2 holds the pipe that starts at joint i, so slot 3 is the one with the closed end.
    morvellattice::Pipe* pipes[4] = {};
};

} // namespace

TEST(Pipes, openPipesByMeanApertureWithRadiiAtTheirJointsApertures) {
    PlotItemFixture f;
    PipeModel m(f);
    m.pipes[0]->flowRate_ = 0.02;
    PlotItemsPipes item(nullptr);
    EXPECT_EQ(PlotItemsPipes::Aperture, item.property());
    EXPECT_TRUE(item.usesCutPlane());
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size()) << "the pipe with a closed end is left out";
    // The radius at each end is the full aperture of the joint there, 1 mm and 3 mm, while the
    // value that colours the cylinder is their mean, 2 mm.
    EXPECT_DOUBLE_EQ(1e-3, item.cylinders().getRadius(0, 0));
    EXPECT_DOUBLE_EQ(3e-3, item.cylinders().getRadius(0, 1));
    EXPECT_DOUBLE_EQ(2e-3, item.cylinders().getValue(0));
    // 50 joints of 1e-6 m3 over their apertures: 45 of 1 mm, one of 3, two
    // of 2 and of 4 mm.
    const double area = 45 * 1e-3 + 2 * 5e-4 + 1e-6 / 3e-3 + 2 * 2.5e-4;
    // The sum is about 0.04683 m2. Joint 7 is among the 45 joints of 1 mm, so a closed joint still
    // counts towards the area although its pipe is not drawn.
    EXPECT_NEAR(area, item.fractureArea(), 1e-15);
    EXPECT_EQ((QStringList{"Aperture 0.002  FlowRate 0.02  Seq 1", "End1 (-0.92,-0.42,-0.42) End2 (-0.92,-0.42,-0.22)",
                           QStringLiteral("Area of nodes (apert. above 0 m) %1 m2").arg(area, 0, 'e', 4)}),
              item.pickLines(0));
    // Index 3 is one past the last record and gives no lines.
    EXPECT_TRUE(item.pickLines(3).isEmpty());
    EXPECT_EQ("Aperture (m)", captionTail(item, 1));

    // The 45 joints of 1 mm drop out, while joints 2 and 3, exactly at the threshold, stay. About
    // 1.833e-3 m2 remains.
    item.setApertThreshold(2e-3);
    item.generate(nullptr);
    EXPECT_NEAR(2 * 5e-4 + 1e-6 / 3e-3 + 2 * 2.5e-4, item.fractureArea(), 1e-15) << "from the threshold up";

    item.setUsesSameRadius(true);
    item.generate(nullptr);
    EXPECT_DOUBLE_EQ(5e-3, item.cylinders().getRadius(0, 0)) << "the widest open pipe; the closed one is 7 mm";
    EXPECT_DOUBLE_EQ(5e-3, item.cylinders().getRadius(2, 1));

    f.model.useFieldUnits = true;
    // With field units on, the threshold is read in inches: 0.01 in is 0.254 mm, below the
    // narrowest joint, so the whole area counts again, now as about 0.504 ft2.
    item.setApertThreshold(0.01); // in
    item.setUsesSameRadius(false);
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size());
    EXPECT_NEAR(1e-3 * 3.280839895013123, item.cylinders().getRadius(0, 0), 1e-15) << "ft beside positions in ft";
    EXPECT_NEAR(area * 10.76391041670972, item.fractureArea(), 1e-9) << "every joint is above 0.01 in";
    EXPECT_EQ(QStringLiteral("Area of nodes (apert. above 0.01 in) %1 ft2").arg(item.fractureArea(), 0, 'e', 4),
              item.pickLines(0).value(2));
    // Apertures are labelled in inches even though the radii are drawn in feet.
    EXPECT_EQ("Aperture (in)", captionTail(item, 1));
}

TEST(Pipes, filtersKeepTheirPipesAndUniformPipesHideWithTheirLabel) {
    PlotItemFixture f;
    PipeModel m(f);
    // Each case sets up an item of its own, so no filter carries over to the next. The counts
    // follow from the mean apertures of 2, 2 and 4 mm.
    struct Case {
        const char* what;
        std::function<void(PlotItemsPipes&)> set;
        size_t count;
    } cases[] = {
        {"a mean equal to the lower limit is drawn", [](PlotItemsPipes& i) { i.setLowerLimit(2e-3); }, 3},
        {"a mean equal to the upper limit is drawn", [](PlotItemsPipes& i) { i.setUpperLimit(2e-3); }, 2},
        {"above the lower limit", [](PlotItemsPipes& i) { i.setLowerLimit(2.5e-3); }, 1},
        {"permeable only drops the plugged pipe", [](PlotItemsPipes& i) { i.setPermeableOnly(true); }, 2},
        {"uniform with the label off",
         [](PlotItemsPipes& i) {
             i.setProperty(PlotItemsPipes::Uniform);
             // Uniform pipes have a single label entry, and switching entry 0 off hides every
             // pipe.
             i.cylinders().getAttList()->setBool(0, false);
         },
         0},
        {"reynolds: the pipes keep none", [](PlotItemsPipes& i) { i.setProperty(PlotItemsPipes::Reynolds); }, 0},
    };
    // Set for all the cases, yet only the permeable filter acts on it; the lower-limit case still
    // counts all three open pipes.
    m.pipes[1]->plugged_ = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsPipes item(nullptr);
        c.set(item);
        item.generate(nullptr);
        EXPECT_EQ(c.count, item.records().size());
        // Records and cylinders have to stay in step, because the same index is used for a pipe's
        // mouse-over lines and its shape.
        EXPECT_EQ(int(c.count), item.cylinders().size());
    }

    PlotItemsPipes item(nullptr);
    item.setProperty(PlotItemsPipes::Reynolds);
    item.setPermeableOnly(true);
    EXPECT_EQ("Reynolds number: not kept by the pipes\nPermeable", captionTail(item, 2));

    // Connected: at least one end in a cluster.
    std::vector<morvellattice::IFJoint*> list = joints(f);
    // The expected number is worked out from the joints' clusters instead of being fixed. Pipe p
    // joins joints 2p and 2p + 1, and the fourth pipe is left out because its closed end excludes
    // it whatever its cluster.
    size_t connected = 0;
    for (int p = 0; p < 3; ++p)
        connected += list[size_t(2 * p)]->getCluster() || list[size_t(2 * p + 1)]->getCluster() ? 1 : 0;
    PlotItemsPipes only(nullptr);
    only.setConnectedOnly(true);
    only.generate(nullptr);
    EXPECT_EQ(connected, only.records().size());
    EXPECT_EQ("Connected", captionTail(only, 1));
}

TEST(Pipes, olderBlocksKeepTheLaterFieldsAndABadPropertyIsRefused) {
    PlotItemsPipes from(nullptr), to(nullptr);
    from.setProperty(PlotItemsPipes::Uniform);
    from.setLowerLimit(1e-4);
    from.setUpperLimit(1e-2);
    from.setPermeableOnly(true);
    from.setUsesSameRadius(true);
    from.setConnectedOnly(true);
    from.setApertThreshold(5e-4);
    roundTrip(from, to);
    EXPECT_EQ(PlotItemsPipes::Uniform, to.property());
    EXPECT_FALSE(to.colourByMagnitude());
    EXPECT_EQ(1e-4, to.lowerLimit());
    EXPECT_EQ(1e-2, to.upperLimit());
    EXPECT_TRUE(to.permeableOnly());
    EXPECT_TRUE(to.usesSameRadius());
    EXPECT_TRUE(to.connectedOnly());
    EXPECT_EQ(5e-4, to.apertThreshold());

    // Writes a block by hand: the base class part through a qualified call, then the block header
    // with the chosen version and five values. The upper limit, the connected filter and the
    // aperture threshold are not among them.
    auto block = [](quint32 version, qint32 property) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemsPipes writer(nullptr);
        static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
        morvel3d::SaveBlock b(out, version, QStringLiteral("PlotItemsPipes"));
        out << property << true << 2e-3 << true << true;
        return bytes;
    };
    PlotItemsPipes older(nullptr);
    // These three differ from a new item's values, so the checks below can tell a field that was
    // kept from one that was reset while restoring.
    older.setUpperLimit(7e-3);
    older.setConnectedOnly(true);
    older.setApertThreshold(1e-3);
    QByteArray v3 = block(3, 2);
    QDataStream in(v3);
    older.restore(in);
    EXPECT_EQ(PlotItemsPipes::Reynolds, older.property());
    EXPECT_EQ(2e-3, older.lowerLimit());
    EXPECT_TRUE(older.usesSameRadius());
    EXPECT_EQ(7e-3, older.upperLimit()) << "version 3 holds no upper limit";
    EXPECT_TRUE(older.connectedOnly());
    EXPECT_EQ(1e-3, older.apertThreshold());

    // The property values run from 0 to 2, so 3 is the first one out of range and restore has to
    // throw.
    QByteArray bad = block(3, 3);
    QDataStream badIn(bad);
    EXPECT_ANY_THROW(older.restore(badIn));
    EXPECT_EQ(PlotItemsPipes::Reynolds, older.property()) << "a refused block leaves the item as it was";
    EXPECT_EQ(2e-3, older.lowerLimit());
}

TEST(FlowRate, arrowsAboveAHundredthOfTheLargestRatePointingWithTheFlow) {
    PlotItemFixture f;
    PipeModel m(f);
    // Set by hand so that the cut-off, a hundredth of the largest rate, is 0.01 m3/s.
    morvellattice::Global::instance()->fluidNetwork()->maxFlowRate_ = 1.0;
    m.pipes[0]->flowRate_ = 0.01; // exactly the cut-off
    m.pipes[1]->flowRate_ = 0.5;
    m.pipes[2]->flowRate_ = -0.5;
    m.pipes[3]->flowRate_ = 0.5; // a closed end
    // Unit vector pointing from joint b to joint a.
    auto unit = [&](uint64_t a, uint64_t b) {
        const DVect3 d = f.joint(a).getPosition(false) - f.joint(b).getPosition(false);
        return d / d.mag();
    };
    PlotItemsFlowRate item(nullptr);
    item.generate(nullptr);
    // The comparison is strict, so the pipe exactly at 0.01 is left out, as is the one with a
    // closed end. Record 0 is therefore the pipe 2-3 and record 1 the pipe 4-5.
    ASSERT_EQ(2u, item.records().size());
    const DVect3 first = item.vectors().getValue(0);
    // A positive rate flows from a pipe's second joint to its first, here from 3 to 2, and the
    // arrow is as long as the rate.
    const DVect3 toward2 = unit(2, 3) * 0.5;
    EXPECT_NEAR(toward2.x(), first.x(), 1e-12);
    EXPECT_NEAR(toward2.z(), first.z(), 1e-12);
    const DVect3 toward5 = unit(5, 4) * 0.5;
    EXPECT_NEAR(toward5.x(), item.vectors().getValue(1).x(), 1e-12) << "a negative rate flows from joint 1 to joint 2";
    EXPECT_NEAR(toward5.z(), item.vectors().getValue(1).z(), 1e-12);
    // The arrow is placed halfway between the two joints.
    const DVect3 mid = (f.joint(2).getPosition(false) + f.joint(3).getPosition(false)) * 0.5;
    EXPECT_DOUBLE_EQ(mid.z(), item.vectors().getPosition(0).z());
    EXPECT_EQ(QStringList{"Flow Rate 5.000e-01"}, item.pickLines(1)) << "the value shown is positive";
    EXPECT_EQ("Injection Rate (m3/s)", captionTail(item, 1));

    // In bbl/min the cut-off stays 0.01 m3/s: the first pipe passes.
    f.model.useFieldUnits = true;
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size());
    // The first pipe is now record 0, and its rate reads about 3.774 bbl/min.
    EXPECT_NEAR(0.01 * 377.38864623, item.vectors().getValue(0).mag(), 1e-9);
    EXPECT_EQ("Injection Rate (Bbl/min)", captionTail(item, 1));

    // gamma = 8 Q / (a^2 L), the same in either unit system.
    item.setProperty(PlotItemsFlowRate::ShearRate);
    item.generate(nullptr);
    // The joints are 0.2 m apart, so with a = 1 mm the shear rate is 8 * 0.01 / (1e-6 * 0.2) = 4e5
    // per second. Q, a and L enter in SI units even while field units are on.
    const double L = (f.joint(0).getPosition(false) - f.joint(1).getPosition(false)).mag();
    ASSERT_EQ(3u, item.records().size());
    EXPECT_NEAR(8 * 0.01 / (1e-6 * L), item.vectors().getValue(0).mag(), 1e-6);
    f.model.useFieldUnits = false;
    // Back in SI units record 0 is still the first pipe, which the flow rate had left out at its
    // cut-off.
    item.generate(nullptr);
    EXPECT_NEAR(8 * 0.01 / (1e-6 * L), item.vectors().getValue(0).mag(), 1e-6);
    EXPECT_EQ(QStringLiteral("Shear Rate %1").arg(8 * 0.01 / (1e-6 * L), 0, 'e', 3), item.pickLines(0).value(0));
    // The caption keeps its wording for the shear rate, and only the unit changes.
    EXPECT_EQ("Injection Rate (1/s)", captionTail(item, 1));

    item.vectors().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty()) << "the label switched off draws nothing";

    // The chosen property has to survive both ways of duplicating an item, saving and restoring as
    // well as copy.
    PlotItemsFlowRate back(nullptr);
    roundTrip(item, back);
    EXPECT_EQ(PlotItemsFlowRate::ShearRate, back.property());
    PlotItemsFlowRate copied(nullptr);
    copied.copy(&item);
    EXPECT_EQ(PlotItemsFlowRate::ShearRate, copied.property());
}
