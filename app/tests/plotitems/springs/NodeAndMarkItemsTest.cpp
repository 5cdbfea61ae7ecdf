// The fixity, unbreakable-spring and flat-joint items over the fixture's
// lattice: what they draw and the records behind it, their labels, units,
// mouse-over lines and captions, a model with nothing to show, and the
// broken unbreakable spring that stops the unbreakable-spring item.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemSpringFlatJoint.h"
#include "plotitems/springs/PlotItemUnbreakableSprings.h"
#include "plotitems/springs/PlotItemsFixity.h"

#include "support/QtPrinters.h"

#include "core/FlatJoint.h"
#include "core/Spring.h"

#include "gorsk/Exception.h"

#include <cmath>

using namespace morvellattice;
using springtest::over;
using springtest::ownCaption;

namespace {

// Sets three spring plot items to work on one built lattice and compares what they produce with
// values worked out afresh from that lattice. A test edits nodes or springs first, then calls
// generate(), then reads the item's records, points, disks or lines. The record at index k
// describes the drawn element at index k and carries the number k + 1, and the mouse-over is asked
// by the same index. Changes made after generate() show only once it runs again on the item.
constexpr double feet = 3.280839895013123;

struct NodeAndMarkItems : ::testing::Test {
    void SetUp() override {
        fixture.build();
        lattice = fixture.global()->getLattice();
        // A fatal failure in SetUp() keeps the test body from running, so the tests may address
        // the first nodes without checking the count again.
        ASSERT_GT(lattice->nodeCount(), 40);
    }
    plotitemtest::PlotItemFixture fixture;
    // Borrowed from the fixture's Global and valid only after build().
    ILattice* lattice = nullptr;
};

// The numbers of "End1 (x,y,z) End2 (x,y,z)", each read back as a float.
QVector<float> endNumbers(const QString& line) {
    QString inner = line;
    // remove() and replace() edit the string in place, and chop(1) drops the last parenthesis.
    // "End1 (1,2,3) End2 (4,5,6)" thus becomes "1,2,3,4,5,6", which splits into six numbers.
    inner.remove(QStringLiteral("End1 (")).replace(QStringLiteral(") End2 ("), QStringLiteral(",")).chop(1);
    QVector<float> numbers;
    for (const QString& n : inner.split(QLatin1Char(',')))
        numbers << n.toFloat();
    return numbers;
}

TEST_F(NodeAndMarkItems, fixityColoursEachNodeByItsCodeAndCountsOnlyTheNodesDrawn) {
    // node 0 fixed in x, y and z, node 1 in y only, node 2 in x and z; the rest as the model has them
    springtest::nodeAt(lattice, 0).state() |= Node::bit(16) | Node::bit(17) | Node::bit(18);
    // Bits 16 and 18 are cleared before bit 17 is set, so the node reads "_Y_" whatever the model
    // had fixed there. Node 0 needs no clearing because all three of its bits are set.
    springtest::nodeAt(lattice, 1).state() =
        (springtest::nodeAt(lattice, 1).state() & ~(Node::bit(16) | Node::bit(18))) | Node::bit(17);
    springtest::nodeAt(lattice, 2).state() =
        (springtest::nodeAt(lattice, 2).state() & ~Node::bit(17)) | Node::bit(16) | Node::bit(18);
    // Makes sure at least one node is free, so that hiding the free nodes really leaves something
    // out.
    springtest::nodeAt(lattice, 3).state() &= ~(Node::bit(16) | Node::bit(17) | Node::bit(18));
    // Works the text out from the state word itself, as a check on the item's own codeText(). Bits
    // 16 and 18 without 17 give "X_Z".
    auto codeOf = [&](int64_t i) {
        const uint64_t w = lattice->node(i)->stateWord();
        QString c = QStringLiteral("___");
        if (w & Node::bit(16)) c[0] = 'X';
        if (w & Node::bit(17)) c[1] = 'Y';
        if (w & Node::bit(18)) c[2] = 'Z';
        return c;
    };
    EXPECT_EQ("XYZ", codeOf(0));
    EXPECT_EQ("_Y_", codeOf(1));
    EXPECT_EQ("X_Z", codeOf(2));
    EXPECT_EQ("___", codeOf(3));
    struct Case {
        const char* what;
        bool field;
        // When false, the label "___" is switched off before generate(), and nodes with none of
        // the three bits take neither a point nor a record.
        bool freeShown;
    };
    for (const Case c :
         {Case{"SI", false, true}, Case{"field units", true, true}, Case{"free nodes off", false, false}}) {
        SCOPED_TRACE(c.what);
        fixture.model.useFieldUnits = c.field;
        PlotItemsFixity item;
        if (!c.freeShown)
            item.points().getAttList()->setBool(item.points().getAttList()->findOrCreateLabel("___", true), false);
        item.generate(nullptr);
        // k counts drawn nodes while i counts all nodes. With the free nodes hidden, node 3 is
        // skipped, so if node 4 is fixed it has record 3 and number 4.
        size_t k = 0;
        for (int64_t i = 0; i < lattice->nodeCount(); ++i) {
            const QString code = codeOf(i);
            if (!c.freeShown && code == "___") continue;
            // Has to be fatal, since the next line indexes the records with k.
            ASSERT_LT(k, item.records().size());
            const springitems::FixityRecord& r = item.records()[k];
            EXPECT_EQ(uint32_t(k + 1), r.number);
            EXPECT_EQ(code, PlotItemsFixity::codeText(r.code));
            // The item must draw in the chosen unit: a coordinate of 2 is expected at about 6.5617
            // in field units.
            const DVect3 p = lattice->node(i)->position(false) * (c.field ? feet : 1.0);
            EXPECT_NEAR(0.0, (item.points().getVertex(int(k)) - p).mag(), 1e-12);
            // nodes of one code share a label
            EXPECT_EQ(item.points().getAttList()->findLabel(code), item.points().getColorIndex(int(k)));
            ++k;
        }
        EXPECT_EQ(k, item.records().size());
        EXPECT_EQ(int(k), item.points().size());
        ASSERT_GT(k, 32u); // the records left the inner store
        EXPECT_FALSE(item.records().isInline());
        // Nodes 0 to 2 all have a fixed direction, so record and node indices still agree here
        // when free nodes are hidden. The expected line is "_Y_" for index 1 with them shown and
        // "XYZ" for index 0 without.
        EXPECT_EQ(QStringList{codeOf(c.freeShown ? 1 : 0)}, over(item, c.freeShown ? 1 : 0));
        EXPECT_EQ(QStringList{PlotItemsFixity::codeText(item.records()[k - 1].code)}, over(item, unsigned(k - 1)));
        EXPECT_TRUE(over(item, unsigned(k)).isEmpty()); // past the records
    }
}

// A plain TEST, because the fixture class above would build a lattice in SetUp(). Each item must
// get through generate() without one and put its message in the caption.
TEST(NodeAndMarkItemsWithoutModel, drawNothingAndSaySo) {
    plotitemtest::PlotItemFixture fixture; // no model built
    PlotItemsFixity fixity;
    PlotItemUnbreakableSprings unbreakable;
    PlotItemSpringFlatJoint flat;
    struct Case {
        morvel3d::PlotItem* item;
        QString line;
    };
    for (const Case& c : {Case{&fixity, "No nodes to show"}, Case{&unbreakable, "No unbreakable springs to show"},
                          Case{&flat, "No flat-joint springs to show"}}) {
        SCOPED_TRACE(c.line.toStdString());
        c.item->generate(nullptr);
        EXPECT_EQ(QStringList{c.line}, ownCaption(*c.item, 1));
        EXPECT_TRUE(over(*c.item, 0).isEmpty());
    }
    EXPECT_TRUE(fixity.records().empty());
    EXPECT_EQ(0, fixity.points().size());
}

// The springs are marked in rising order, which is also the order expected of the records, so
// record k belongs to marked[k].
TEST_F(NodeAndMarkItems, unbreakableSpringsGetADiskAtTheirMiddleFacingAlongThem) {
    const int64_t marked[] = {0, 7, 40};
    for (int64_t i : marked)
        springtest::springAt(lattice, i).addFlags(Spring::UNBREAKABLE);
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field);
        fixture.model.useFieldUnits = field;
        // A new item for each unit, so the label switched off at the end of one round is not
        // carried into the next.
        PlotItemUnbreakableSprings item;
        item.generate(nullptr);
        ASSERT_EQ(3u, item.records().size());
        ASSERT_EQ(3, item.disks().size());
        const double unit = field ? feet : 1.0;
        for (int k = 0; k < 3; ++k) {
            const ISpring* s = lattice->spring(marked[k]);
            const DVect3 p1 = lattice->nodePosition(s->end1(), false) * unit;
            const DVect3 p2 = lattice->nodePosition(s->end2(), false) * unit;
            EXPECT_NEAR(0.0, (item.disks().getVertex(k) - (p1 + p2) * 0.5).mag(), 1e-12);
            // The direction counts, not just the axis. For ends (0,0,0) and (2,0,0) the disk sits
            // at (1,0,0) with normal (1,0,0); a normal pointing from end 2 to end 1 would be off
            // by 2.
            EXPECT_NEAR(0.0, (item.disks().getNormal(k) - (p2 - p1) / (p2 - p1).mag()).mag(), 1e-12);
            // the radius in the positions' unit
            EXPECT_NEAR(lattice->springRadius(s) * unit, item.disks().getRadius(k), 1e-12);
            EXPECT_EQ(uint64_t(k + 1), item.records()[size_t(k)].number);
            const QStringList lines = over(item, unsigned(k));
            ASSERT_EQ(1, lines.size());
            const QVector<float> numbers = endNumbers(lines[0]);
            // Narrowed to float to match what endNumbers() reads back. The comparison is exact, so
            // the line must print enough digits for each float to survive the trip through text.
            const QVector<float> expected = {float(p1.x()), float(p1.y()), float(p1.z()),
                                             float(p2.x()), float(p2.y()), float(p2.z())};
            EXPECT_EQ(expected, numbers) << lines[0].toStdString();
        }
        EXPECT_TRUE(ownCaption(item, 1)[0] != "No unbreakable springs to show");
        // the label off: no disk and no line
        morvel3d::AttList* list = item.disks().getAttList();
        list->setBool(list->findLabel(PlotItemUnbreakableSprings::labelText()), false);
        // The same item is generated again, so this pass also has to clear the three disks and
        // records of the first.
        item.generate(nullptr);
        EXPECT_EQ(0, item.disks().size());
        EXPECT_TRUE(over(item, 0).isEmpty());
        EXPECT_EQ(QStringList{"No unbreakable springs to show"}, ownCaption(item, 1));
    }
    // without a model description nothing is drawn
    fixture.kernel->setModelData(nullptr);
    // The springs still carry their flag, so the missing model description alone accounts for the
    // empty result.
    PlotItemUnbreakableSprings item;
    item.generate(nullptr);
    EXPECT_EQ(0, item.disks().size());
}

TEST_F(NodeAndMarkItems, aBrokenUnbreakableSpringStopsTheItemWithItsMessage) {
    springtest::springAt(lattice, 3).addFlags(Spring::UNBREAKABLE);
    // Spring 3 is sound and spring 9 is the broken one, so a pass in index order has already met a
    // good spring when it throws. The empty records at the end show that nothing gathered before
    // the exception is kept.
    springtest::springAt(lattice, 9).addFlags(Spring::UNBREAKABLE);
    springtest::springAt(lattice, 9).setBrokenState(1);
    PlotItemUnbreakableSprings item;
    try {
        item.generate(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Error: detected a broken spring with 'SPRING_UNBREAKABLE'flag", e.what());
    }
    EXPECT_TRUE(item.records().empty()); // the base empties the display items with them
}

TEST_F(NodeAndMarkItems, flatJointSpringsAreColouredByTheirContactCount) {
    auto* three = new FlatJoint;
    three->createContacts(3);
    springtest::springAt(lattice, 5).setFlatJoint(three);
    auto* none = new FlatJoint;
    none->createContacts(0); // no contact elements
    // A flat joint with no contacts still counts as a flat-joint spring: it gets a line and a
    // record with the value 0 rather than being left out.
    springtest::springAt(lattice, 11).setFlatJoint(none);
    PlotItemSpringFlatJoint item;
    // With the automatic interval off and a step of 1, neighbouring whole contact counts lie
    // exactly one contour step apart.
    EXPECT_FALSE(item.lines().getAttContour()->getIntAuto());
    EXPECT_EQ(1.0, item.lines().getAttContour()->getInterval());
    // Set before generate(), which applies the map to the vertices. The three offsets differ, so
    // exchanged axes would show.
    item.map().setOffset(DVect3(1, 2, 3));
    item.generate(nullptr);
    ASSERT_EQ(2u, item.records().size());
    struct Expected {
        int64_t spring;
        int contacts;
    };
    const Expected expected[] = {{5, 3}, {11, 0}};
    for (int k = 0; k < 2; ++k) {
        const ISpring* s = lattice->spring(expected[k].spring);
        EXPECT_EQ(uint64_t(k + 1), item.records()[size_t(k)].number);
        EXPECT_EQ(expected[k].contacts, item.records()[size_t(k)].contacts);
        // The contour value of the line is the contact count itself, so the colour and the
        // mouse-over text describe the same number.
        EXPECT_EQ(double(expected[k].contacts), item.lines().getValue(k));
        EXPECT_EQ(quint64(k + 1), item.lines().getID(k));
        // both ends through the coordinate map
        const morvel3d::DI2Vertex::Object o = item.lines().getObject(k);
        // Each line is an object of two consecutive vertices: o.first is end 1 of the spring and
        // o.first + 1 is end 2.
        EXPECT_EQ(2, o.count);
        EXPECT_NEAR(0.0,
                    (item.lines().getVertex(o.first) - lattice->nodePosition(s->end1(), false) - DVect3(1, 2, 3)).mag(),
                    1e-12);
        EXPECT_NEAR(
            0.0,
            (item.lines().getVertex(o.first + 1) - lattice->nodePosition(s->end2(), false) - DVect3(1, 2, 3)).mag(),
            1e-12);
        EXPECT_EQ(QStringList{QStringLiteral("No of contacts %1").arg(expected[k].contacts)}, over(item, unsigned(k)));
    }
}

} // namespace
