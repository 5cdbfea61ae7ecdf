// The node items over the fixture after its short run, three of its nodes
// given known displacements and velocities: the displacement contour's
// points and values by component, the displacement and velocity fields'
// arrows, what each skips (excavated nodes; the fields also nodes in a
// removed core), the thresholds at their edge, the unit systems, captions,
// mouse-over lines and the plot blocks with their older versions; and all
// five field items over a model that is not ready.

#include "FieldItemTestSupport.h"
#include "PlotItemFixture.h"
#include "fields/PlotItemStressContour.h"
#include "fields/PlotItemStressTensor.h"
#include "fields/PlotItemsDisplacementContour.h"
#include "fields/PlotItemsDisplacementField.h"
#include "fields/PlotItemsVelocityField.h"

#include "support/QtPrinters.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Node.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace morvellattice;
using fieldtest::ownCaption;

namespace {

// Feet and inches per metre. In field units the items give positions in feet but displacements in
// inches, so a test needs both factors.
constexpr double feet = 3.280839895013123, inches = 39.37007874015748;

// Each test gets its own fixture and therefore a freshly run model; what one test writes into
// nodes does not reach the next. The lattice pointer and the node count are taken only after
// run(), and the nodes are changed after it too, so the run cannot overwrite the known values.
struct NodeItems : ::testing::Test {
    void SetUp() override {
        fixture.run();
        lattice = fixture.global()->getLattice();
        count = lattice->nodeCount();
        // The tests write to nodes 0 to 3 and subtract skipped nodes from the count, so a handful
        // of nodes must exist. A failed ASSERT in SetUp() keeps the test body from running.
        ASSERT_GT(count, 10);
        // |d| = 3 mm, the total 5 mm; |v| = 0.5 m/s
        node(0).disp() = DVect3(0.001, -0.002, 0.002);
        node(0).totalDisp() = DVect3(0.0, 0.003, -0.004);
        node(0).vel() = DVect3(0.3, 0.0, -0.4);
        // the largest displacement and speed of the model
        node(1).disp() = DVect3(0.0, 0.0, 0.5);
        node(1).vel() = DVect3(0.0, 7.0, 0.0);
    }
    // The lattice hands its nodes out as const. The cast lets a test write displacements,
    // velocities and state bits into the model itself, where the next generate() finds them.
    Node& node(int64_t i) { return *const_cast<INode*>(lattice->node(i))->node(); }
    plotitemtest::PlotItemFixture fixture;
    ILattice* lattice = nullptr;
    int64_t count = 0;
};

// Component 0 is the length of the displacement: the root of 0.001² + 0.002² + 0.002² is 0.003.
// Components 1 to 3 are the signed x, y and z parts. An unknown one such as 7 still gives a point
// at each node, with value 0 and a caption that holds only the unit.
TEST_F(NodeItems, theContourPutsOnePointAtEveryNodeValuedByTheComponent) {
    struct Case {
        int component;
        double value; // of node 0
        const char* caption;
    };
    const Case cases[] = {{0, 0.003, "Component: Maginitude (m)"},
                          {1, 0.001, "Component: X Direction (m)"},
                          {2, -0.002, "Component: Y Direction (m)"},
                          {3, 0.002, "Component: Z Direction (m)"},
                          {7, 0.0, " (m)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        PlotItemsDisplacementContour item;
        item.setComponent(c.component);
        item.generate(nullptr);
        ASSERT_EQ(size_t(count), item.records().size());
        ASSERT_EQ(int(count), item.getContourDisplay()->getVertexCount());
        // Records carry the node number counted from 1, one more than the lattice index.
        for (int64_t i = 0; i < count; ++i)
            EXPECT_EQ(uint64_t(i + 1), item.records()[size_t(i)].number);
        // The record gets a wider tolerance than the display. 1e-9 leaves room for single
        // precision, in which 0.003 can be off by about 1e-10; the display's value has to hold to
        // 1e-15.
        EXPECT_NEAR(c.value, item.records()[0].value, 1e-9);
        EXPECT_NEAR(c.value, item.getContourDisplay()->getVertexValue(0), 1e-15);
        // In SI units the position is passed on unscaled, so it can be compared exactly.
        EXPECT_EQ(lattice->nodePosition(0, false), item.getContourDisplay()->getVertex(0));
        EXPECT_EQ((QStringList{c.caption}), ownCaption(item, 1));
        if (c.component == 7) {
            for (int64_t i = 0; i < count; ++i)
                EXPECT_EQ(0.0f, item.records()[size_t(i)].value);
        }
    }
}

// Node 2 is missing from all three items, node 3 only from the two fields, which gives count - 1
// and count - 2 records. The second half moves each threshold across the largest length to show on
// which side equality falls.
TEST_F(NodeItems, eachItemSkipsWhatItMustAndKeepsANodeAsLongAsTheThreshold) {
    // node 2 excavated, node 3 in a removed core alone
    node(2).state() |= Node::bit(Node::Excavated);
    node(3).state() |= Node::bit(Node::InRemovedCore);
    PlotItemsDisplacementContour contour;
    contour.generate(nullptr);
    EXPECT_EQ(size_t(count - 1), contour.records().size());
    PlotItemsDisplacementField displacement;
    displacement.generate(nullptr);
    // This has to be an ASSERT, as the next check reads the third record and would run past a
    // shorter list.
    ASSERT_EQ(size_t(count - 2), displacement.records().size());
    EXPECT_EQ(5u, displacement.records()[2].number); // node 4, after the two skipped
    PlotItemsVelocityField velocity;
    velocity.generate(nullptr);
    ASSERT_EQ(size_t(count - 2), velocity.records().size());

    // the largest vector is node 1's; a threshold just below it skips it alone
    struct Case {
        // The items name their setters differently, so each row wraps its own. drawn() generates
        // again before it counts, so the number belongs to the threshold set just before. all is
        // the count once the excavated and removed nodes are left out, before the threshold takes
        // any.
        const char* what;
        std::function<void(double)> set;
        std::function<size_t()> drawn;
        double largest;
        size_t all;
    };
    const Case cases[] = {
        {"contour", [&](double t) { contour.setDisplacementThreshold(t); },
         [&] {
             contour.generate(nullptr);
             return contour.records().size();
         },
         0.5, size_t(count - 1)},
        {"displacement", [&](double t) { displacement.setDisplacementThreshold(t); },
         [&] {
             displacement.generate(nullptr);
             return displacement.records().size();
         },
         0.5, size_t(count - 2)},
        {"velocity", [&](double t) { velocity.setVelocityThreshold(t); },
         [&] {
             velocity.generate(nullptr);
             return velocity.records().size();
         },
         7.0, size_t(count - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A length equal to the threshold is kept; only a longer vector is skipped.
        c.set(c.largest);
        EXPECT_EQ(c.all, c.drawn());
        // nextafter() gives the closest double below, for 0.5 that is 0.5 - 2^-54. Losing exactly
        // one record there shows that the comparison has no tolerance of its own.
        c.set(std::nextafter(c.largest, 0.0));
        EXPECT_EQ(c.all - 1, c.drawn());
    }
}

// Vector and position are scaled by separate factors. The total displacement (0, 0.003, -0.004) m
// is drawn as about (0, 0.118, -0.157) in, while its node's position is in feet. The rows look at
// node 0, whose values SetUp() has set.
TEST_F(NodeItems, theFieldsDrawEachNodesVectorInTheUnitSystemWithItsRecord) {
    struct Case {
        const char* what;
        bool field;
        int type; // displacement type; -1 the velocity field
        DVect3 vector;
        const char* caption;
        double positionScale;
    };
    // The velocity uses the rounded factor, not the longer one for positions. For the speed of 0.5
    // m/s the two differ by about 5e-8, far more than the 1e-12 allowed on the display's vector,
    // so they can't be exchanged here.
    const double velocityFeet = 3.28084;
    const Case cases[] = {
        {"relative, SI", false, 0, DVect3(0.001, -0.002, 0.002), " Relative (m)", 1.0},
        {"total, field units", true, 1, DVect3(0.0, 0.003, -0.004) * inches, " Total (in)", feet},
        {"velocity, SI", false, -1, DVect3(0.3, 0.0, -0.4), " (m/s)", 1.0},
        {"velocity, field units", true, -1, DVect3(0.3, 0.0, -0.4) * velocityFeet, " (ft/s)", feet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit system must be set before generate(), which writes already scaled numbers into
        // the records and the display.
        fixture.model.useFieldUnits = c.field;
        std::unique_ptr<PlotItemNodeVectors> item;
        if (c.type < 0) {
            item = std::make_unique<PlotItemsVelocityField>();
        } else {
            // Only the displacement field has a type to set, so that is done through the concrete
            // pointer before the base pointer takes over ownership.
            auto* d = new PlotItemsDisplacementField;
            d->setDispType(c.type);
            item.reset(d);
        }
        item->generate(nullptr);
        ASSERT_EQ(size_t(count), item->records().size());
        const NodeVectorRecord& r = item->records()[0];
        // As with the contour, the record is held to a wider tolerance than the display: 1e-6 for
        // its components against 1e-12 for the drawn vector.
        EXPECT_EQ(1u, r.number);
        EXPECT_NEAR(c.vector.x(), r.x, 1e-6);
        EXPECT_NEAR(c.vector.y(), r.y, 1e-6);
        EXPECT_NEAR(c.vector.z(), r.z, 1e-6);
        EXPECT_NEAR(0.0, (item->getVectorDisplay()->getValue(0) - c.vector).mag(), 1e-12);
        EXPECT_NEAR(
            0.0, (item->getVectorDisplay()->getPosition(0) - lattice->nodePosition(0, false) * c.positionScale).mag(),
            1e-12);
        EXPECT_EQ((QStringList{c.caption}), ownCaption(*item, 1));
        const QString word = c.type < 0 ? QStringLiteral("Velocity") : QStringLiteral("Displacement");
        // The line gives the length in the unit drawn, without naming the unit. For the relative
        // row it is "Node ID 1 Displacement 3.000e-03", for the velocity in SI units "Node ID 1
        // Velocity 5.000e-01".
        EXPECT_EQ((QStringList{QStringLiteral("Node ID 1 %1 %2").arg(word).arg(c.vector.mag(), 0, 'e', 3)}),
                  fieldtest::over(*item, 0, unsigned(count)));
        // Drawn indices run from 0 to count - 1, so a range beginning at count meets no arrow and
        // gives no line.
        EXPECT_TRUE(fieldtest::over(*item, unsigned(count), unsigned(count) + 1).isEmpty());
    }
}

// One item mixes two units here: the value -0.002 m becomes about -0.0787 in, while the point it
// belongs to is placed in feet.
TEST_F(NodeItems, inFieldUnitsTheContourIsInInchesAtPositionsInFeetAndNamesItsPoints) {
    fixture.model.useFieldUnits = true;
    PlotItemsDisplacementContour item;
    item.setComponent(2);
    item.generate(nullptr);
    ASSERT_EQ(size_t(count), item.records().size());
    EXPECT_NEAR(-0.002 * inches, item.records()[0].value, 1e-6);
    EXPECT_NEAR(0.0, (item.getContourDisplay()->getVertex(0) - lattice->nodePosition(0, false) * feet).mag(), 1e-12);
    EXPECT_EQ((QStringList{"Component: Y Direction (in)"}), ownCaption(item, 1));
    // The mouse-over leaves out the unit that the caption shows. Its value is the record's,
    // already converted, so the second line reads "Value = -7.874e-02".
    EXPECT_EQ((QStringList{"Component: Y Direction",
                           QStringLiteral("Value = %1").arg(double(item.records()[0].value), 0, 'e', 3)}),
              fieldtest::over(item, 0, unsigned(count)));
    EXPECT_TRUE(fieldtest::over(item, unsigned(count), unsigned(count) + 1).isEmpty());
    // a surface position only for a point the display holds
    DVect3 at;
    // The position handed back is the display's vertex, thus in feet here. Index count is one past
    // the last point and must be refused.
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 0, &at));
    EXPECT_EQ(item.getContourDisplay()->getVertex(0), at);
    EXPECT_FALSE(item.getSurfacePosition(nullptr, QPoint(), unsigned(count), &at));
}

// Attribute 0 of the vector display is the label's switch. With it off, generate() has to leave
// the records as empty as the display, or a mouse-over would name an arrow that is not drawn.
TEST_F(NodeItems, withTheirLabelSwitchedOffTheFieldsDrawNothing) {
    PlotItemsDisplacementField displacement;
    PlotItemsVelocityField velocity;
    // The casts give both elements the same type; a braced list of pointers to two different
    // classes would not compile in this loop.
    for (PlotItemNodeVectors* item :
         {static_cast<PlotItemNodeVectors*>(&displacement), static_cast<PlotItemNodeVectors*>(&velocity)}) {
        item->getVectorDisplay()->getAttList()->setBool(0, false);
        item->generate(nullptr);
        EXPECT_TRUE(item->records().empty());
        EXPECT_EQ(0, item->getVectorDisplay()->size());
        EXPECT_TRUE(fieldtest::over(*item, 0, 1).isEmpty());
    }
}

// Each item is generated twice over the same model, first with the ready flag off and then with it
// on, so the flag alone makes the difference between nothing and something.
TEST_F(NodeItems, whileTheModelIsNotReadyNoItemReadsItAndEachSaysItShowsNothing) {
    fixture.global()->buildZoneGrid(&fixture.model);
    PlotItemsDisplacementContour contour;
    PlotItemsDisplacementField displacement;
    PlotItemsVelocityField velocity;
    PlotItemStressContour stress;
    PlotItemStressTensor tensor;
    struct Case {
        const char* what;
        morvel3d::PlotItem* item;
        // The five items have no common way to ask what was drawn, so each row brings its own
        // count; for the stress contour that is the number of its cell zones.
        std::function<size_t()> drawn;
        const char* nothing;
    } cases[] = {
        {"displacement contour", &contour, [&] { return contour.records().size(); }, "No nodes to show"},
        {"displacement field", &displacement, [&] { return displacement.records().size(); }, "No nodes to show"},
        {"velocity field", &velocity, [&] { return velocity.records().size(); }, "No nodes to show"},
        {"stress contour", &stress, [&] { return stress.getCellZones().size(); }, "No zones to show"},
        {"stress tensor", &tensor, [&] { return tensor.records().size(); }, "No zones to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag belongs to the global instance and is shared by the items. Each round turns it
        // back on, so the next item does not inherit the off state.
        Global::instance()->setModelReady(false);
        c.item->generate(nullptr);
        EXPECT_EQ(0u, c.drawn());
        EXPECT_EQ((QStringList{c.nothing}), ownCaption(*c.item, 1));
        Global::instance()->setModelReady(true);
        c.item->generate(nullptr);
        // An item that is empty for some other reason would pass the first half; this catches it.
        // The same object must also recover with a plain generate().
        EXPECT_GT(c.drawn(), 0u);
        EXPECT_NE((QStringList{c.nothing}), ownCaption(*c.item, 1));
    }
}

// Without a model generate() must still return normally and leave no records. The contour keeps
// its component line, without the unit, and puts the message after it.
TEST(NodeItemsWithoutModel, drawNothingAndNameNoUnit) {
    plotitemtest::PlotItemFixture fixture; // no model built, no description bound
    PlotItemsDisplacementContour contour;
    PlotItemsDisplacementField displacement;
    PlotItemsVelocityField velocity;
    for (morvel3d::PlotItem* item :
         {static_cast<morvel3d::PlotItem*>(&contour), static_cast<morvel3d::PlotItem*>(&displacement),
          static_cast<morvel3d::PlotItem*>(&velocity)})
        item->generate(nullptr);
    EXPECT_TRUE(contour.records().empty());
    EXPECT_TRUE(displacement.records().empty());
    EXPECT_TRUE(velocity.records().empty());
    // no unit without a description; each says it has nothing to show
    EXPECT_EQ((QStringList{"Component: Maginitude", "No nodes to show"}), ownCaption(contour, 2));
    EXPECT_EQ((QStringList{"No nodes to show"}), ownCaption(velocity, 1));
    EXPECT_EQ((QStringList{"No nodes to show"}), ownCaption(displacement, 1));
}

// Each part saves one item, rebuilds its older layouts by hand and cuts bytes off the end of the
// current one. A field that an older version lacks leaves the item's value as it was, and a block
// that ends too early changes nothing, even though its first values could be read.
TEST(NodeItemBlocks, eachReadsItsBlockAndItsOlderOnesAndRefusesADamagedOneWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        PlotItemsDisplacementContour written;
        written.setComponent(3);
        written.setDisplacementThreshold(0.25);
        const QByteArray current = testsupport::saved(written);
        // The older layouts hold the component alone in version 1 and add the threshold in version
        // 2. The component written is 2, not the 3 set on the source item, so the result shows
        // which bytes were read.
        const auto older = [&](quint32 version, double threshold) {
            return fieldtest::block(written, "PlotItemsDisplacementContour", version, [&](QDataStream& out) {
                out << qint32(2);
                if (version >= 2) out << threshold;
            });
        };
        struct Case {
            const char* what;
            QByteArray bytes;
            bool accepted;
            int component;
            double threshold;
        };
        // 1e30 is the threshold of a new item and stands for no limit. NaN is turned into it on
        // reading, since a NaN compares false with any length and would not work as a limit.
        const Case cases[] = {{"current", current, true, 3, 0.25},
                              {"version 1 keeps the threshold", older(1, 0.0), true, 2, 1e30},
                              {"a NaN threshold is none", older(2, nan), true, 2, 1e30},
                              {"truncated", current.left(current.size() - 3), false, 0, 1e30}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new item in each round makes a refused block visible: the truncated bytes hold
            // component 3 and threshold 0.25, yet the item must still show 0 and 1e30.
            PlotItemsDisplacementContour item;
            EXPECT_EQ(c.accepted, fieldtest::restored(item, c.bytes));
            EXPECT_EQ(c.component, item.getComponent());
            EXPECT_EQ(c.threshold, item.getDisplacementThreshold());
        }
    }
    {
        PlotItemsDisplacementField written;
        written.setDisplacementThreshold(0.5);
        written.setDispType(1);
        // A new display has quality 8, so 12 proves that the display's part of a block was read,
        // and 8 in the truncated row that nothing of it was kept.
        written.getVectorDisplay()->setArrowQuality(12);
        const QByteArray current = testsupport::saved(written);
        // Version 0 holds only the display and version 1 adds the threshold. Neither has the type,
        // so both leave it at 0 although the source item is set to 1.
        const auto older = [&](quint32 version) {
            return fieldtest::block(written, "PlotItemsDisplacementField", version, [&](QDataStream& out) {
                written.getVectorDisplay()->save(out);
                if (version >= 1) out << 0.125;
            });
        };
        struct Case {
            const char* what;
            QByteArray bytes;
            bool accepted;
            double threshold;
            int type, quality;
        };
        const Case cases[] = {{"current", current, true, 0.5, 1, 12},
                              {"version 0: the display alone", older(0), true, 1e30, 0, 12},
                              {"version 1 keeps the type", older(1), true, 0.125, 0, 12},
                              {"truncated", current.left(current.size() - 3), false, 1e30, 0, 8}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PlotItemsDisplacementField item;
            EXPECT_EQ(c.accepted, fieldtest::restored(item, c.bytes));
            EXPECT_EQ(c.threshold, item.getThreshold());
            EXPECT_EQ(c.type, item.getDispType());
            EXPECT_EQ(c.quality, item.getVectorDisplay()->getArrowQuality());
        }
    }
    {
        PlotItemsVelocityField written;
        written.setVelocityThreshold(2.0);
        const QByteArray current = testsupport::saved(written);
        const QByteArray older = fieldtest::block(written, "PlotItemsVelocityField", 0,
                                                  [&](QDataStream& out) { written.getVectorDisplay()->save(out); });
        PlotItemsVelocityField item;
        EXPECT_TRUE(fieldtest::restored(item, current));
        EXPECT_EQ(2.0, item.getThreshold());
        // Starting at 3.0, neither the default nor the 2.0 of the saved block, tells apart a
        // threshold left alone, one that was reset and one that was read. Both the version 0 block
        // and the refused one must leave it.
        PlotItemsVelocityField keeps;
        keeps.setVelocityThreshold(3.0);
        EXPECT_TRUE(fieldtest::restored(keeps, older));
        EXPECT_EQ(3.0, keeps.getThreshold());
        EXPECT_FALSE(fieldtest::restored(keeps, current.left(current.size() - 2)));
        EXPECT_EQ(3.0, keeps.getThreshold());
    }
}

// The sources hold values that differ from a new item's, so a copy() that did nothing would fail
// on the thresholds and the type. The contour's component is the exception: it stays at 0 in the
// copy although the source has 2.
TEST(NodeItemBlocks, copiesTakeTheThresholdsAndTheTypeButNotTheContoursComponent) {
    PlotItemsDisplacementContour contour;
    contour.setComponent(2);
    contour.setDisplacementThreshold(0.1);
    PlotItemsDisplacementContour contourCopy;
    contourCopy.copy(&contour);
    EXPECT_EQ(0.1, contourCopy.getDisplacementThreshold());
    EXPECT_EQ(0, contourCopy.getComponent());
    PlotItemsDisplacementField field;
    field.setDisplacementThreshold(0.2);
    field.setDispType(1);
    PlotItemsDisplacementField fieldCopy;
    fieldCopy.copy(&field);
    EXPECT_EQ(0.2, fieldCopy.getThreshold());
    EXPECT_EQ(1, fieldCopy.getDispType());
    PlotItemsVelocityField velocity;
    velocity.setVelocityThreshold(0.3);
    PlotItemsVelocityField velocityCopy;
    velocityCopy.copy(&velocity);
    EXPECT_EQ(0.3, velocityCopy.getThreshold());
}

} // namespace
