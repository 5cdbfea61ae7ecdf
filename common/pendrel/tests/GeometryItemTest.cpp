// The geometry items over the test kernel's two sets: adopting the first
// set, the node and edge modes, the colour labels by type, set, group and
// extra, hidden labels, picks and mouse-over, the kernel's set signals,
// command words (shortest forms included) and switches, the blocks, the
// "Sets" panel, and nothing drawn without geometry. Every container walk
// is released.

#include "brandol/GeomSetAttributeWidget.h"
#include "brandol/PlotItemGeometry.h"
#include "brandol/PlotItemGeometryContour.h"

#include "CutPlaneObjectSimple.h"

#include "cassel/CutPlaneInformation.h"

#include "support/EntityProbes.h"
#include "support/KernelGeometry.h"
#include "support/PlanTarget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QListWidget>
#include <QSignalSpy>

namespace {

using morvel3d::PlotItemGeometry;
using morvel3d::PlotItemGeometryContour;
using testsupport::KernelGeometry;
using testsupport::saved;
using testsupport::Words;

// A draw target whose list under the mouse is whatever the test puts in picked, so hover results
// depend on the chosen pick numbers and not on where something was drawn. The point passed to the
// mouse-over call can therefore be an empty one.
struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// The constructor offers the geometry to the program, but an item finds that program only while a
// ProgramInAccess holds it. Tests that need the kernel declare one first; the setter, switch and
// block tests leave it out on purpose and so show that those paths work without a kernel. Type
// numbers are kept by the class and not by an item, hence the reset both before and after a test.
struct GeometryFixture : ::testing::Test {
    GeometryFixture() { program.offer<morvel3d::IGeometry>(&geometry); }
    void SetUp() override { PlotItemGeometry::forgetTypeNumbers(); }
    void TearDown() override {
        // TearDown runs after the locals of the test body are gone, so a walk still open here was
        // left so by an item that no longer exists. The check therefore applies to each test of
        // this fixture, whatever else it looks at.
        EXPECT_EQ(0, geometry.open) << "a container walk was not released";
        PlotItemGeometry::forgetTypeNumbers();
    }
    // Hands the line to modify() again and again, one keyword with its arguments at a time, until
    // no word is left. It takes the common base so that plain and contour items can both use it. A
    // refused word leaves run() but not the calling test, which goes on with a half-configured
    // item, so the first failure printed is the one to read. An empty line does nothing.
    void run(morvel3d::PlotItemGeometryBase& item, const QString& line) {
        Words words(line);
        while (!words.atEnd())
            ASSERT_TRUE(item.modify(words)) << qPrintable(line);
    }
    // An object's colour index is its row in the item's label list, so looking the rows up gives
    // one text per drawn object, in drawing order. Two objects sharing a label give the text
    // twice.
    QStringList labelsOf(PlotItemGeometry& item, morvel3d::DI2Vertex* display) {
        QStringList texts;
        for (int i = 0; i < display->size(); ++i)
            texts << item.getList()->getLabel(display->getColorIndex(i));
        return texts;
    }
    FakeProgram program;
    KernelGeometry geometry;
};

// An item without a set needs two passes. The first takes the kernel's first set, announces it
// through setAdded and draws nothing, but leaves the regenerate flag up; the second pass does the
// drawing.
TEST_F(GeometryFixture, ANewItemAdoptsTheFirstSetThenDrawsIt) {
    ProgramInAccess held(&program);
    PlotItemGeometry item;
    QSignalSpy added(&item, &PlotItemGeometry::setAdded);
    item.generate(nullptr);
    ASSERT_EQ(1, added.count());
    EXPECT_EQ(QStringLiteral("faults"), added.at(0).at(0).toString());
    // The sum is zero only if the three displays are each empty, so this one line shows that
    // adopting and drawing do not happen in the same pass.
    EXPECT_EQ(0, item.getPoints()->size() + item.getLines()->size() + item.getPolygons()->size());
    EXPECT_TRUE(item.getRegenerate());
    item.generate(nullptr);
    // free nodes, free edges and the polygon by default
    EXPECT_EQ(QStringList{"Node"}, labelsOf(item, item.getPoints()));
    EXPECT_EQ(QStringList{"Edge"}, labelsOf(item, item.getLines()));
    EXPECT_EQ(QStringList{"Polygon"}, labelsOf(item, item.getPolygons()));
    // Node 5 lies on no edge and edge 14 bounds no polygon, which is why these two are what the
    // default modes leave of the set's five nodes and four edges.
    EXPECT_EQ(5u, item.nodePicks()[0].id);
    EXPECT_EQ(14u, item.edgePicks()[0].id);
    EXPECT_EQ(21u, item.polyPicks()[0].id);
    EXPECT_EQ(3, item.getPolygons()->getObject(0).count);
}

// Each row gives command words and the number of points, lines and polygons they leave. With no
// words the set "faults" gives 1, 1, 1: its free node, its free edge and its triangle. Adding
// "wells" raises the lines to 2, but the points stay at 1 because both of its nodes belong to its
// edge. Dropping "faults" afterwards leaves just that edge: 0, 1, 0.
TEST_F(GeometryFixture, TheModesChooseWhichNodesAndEdgesAreDrawn) {
    ProgramInAccess held(&program);
    struct Case {
        const char* words;
        int points, lines, polygons;
    };
    const Case cases[] = {
        {"", 1, 1, 1},
        {"nodes on", 5, 1, 1},
        {"nodes off edges on", 0, 4, 1},
        {"edges no polys off", 1, 0, 0},
        {"nod ye edg tr", 5, 4, 1}, // the shortest forms
        {"set wells", 1, 2, 1},     // both sets: nodes 31 and 32 are on an edge
        {"set wells nodes fr edges fa", 1, 0, 1},
        {"set wells remove faults", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemGeometry item;
        // Naming a set beforehand avoids the adopting pass, so the single generate() below already
        // draws. The words "set wells" then add to this choice and do not replace it.
        item.addSet(QStringLiteral("faults"));
        run(item, QLatin1String(c.words));
        item.generate(nullptr);
        EXPECT_EQ(c.points, item.getPoints()->size());
        EXPECT_EQ(c.lines, item.getLines()->size());
        EXPECT_EQ(c.polygons, item.getPolygons()->size());
        // The pick list must run parallel to the drawn points, since a pick is resolved by its
        // position in the list.
        EXPECT_EQ(c.points, item.nodePicks().size());
    }
}

// With both sets chosen and the default modes, the drawn objects are node 5, edges 14 and 41 and
// polygon 21, so each row expects one, two and one label. An object outside any group in the slot
// gets an empty label, while a missing extra reads "None". Node 5 does have a first extra, whose
// text is "0", and so differs from the edges in the "colorby extra" row.
TEST_F(GeometryFixture, TheColourSourceNamesTheLabels) {
    ProgramInAccess held(&program);
    struct Case {
        const char* words;
        QStringList points, lines, polygons;
    };
    const Case cases[] = {
        {"colorby set", {"faults"}, {"faults", "wells"}, {"faults"}},
        {"colorby group", {""}, {"", ""}, {"fault A"}},
        {"colorby group slot 2", {""}, {"", ""}, {""}},
        {"colorby extra", {"0"}, {"None", "None"}, {"5"}},
        {"colorby extra index 2", {"None"}, {"None", "None"}, {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemGeometry item;
        // The set words come first in the same line, so the item already has its sets when
        // generate() is called and needs no adopting pass.
        run(item, QStringLiteral("set faults set wells ") + QLatin1String(c.words));
        item.generate(nullptr);
        EXPECT_EQ(c.points, labelsOf(item, item.getPoints()));
        EXPECT_EQ(c.lines, labelsOf(item, item.getLines()));
        EXPECT_EQ(c.polygons, labelsOf(item, item.getPolygons()));
    }
}

TEST_F(GeometryFixture, ALabelSwitchedOffHidesItsObjectsAndTheirPicks) {
    ProgramInAccess held(&program);
    PlotItemGeometry item;
    run(item, QStringLiteral("set faults nodes on"));
    item.generate(nullptr);
    // The label exists only after the first generate(), so that call cannot be left out before
    // looking the label up. Switching it off raises the regenerate flag; the objects disappear
    // with the next pass.
    item.getList()->setBool(item.getList()->findLabel(QStringLiteral("Node")), false);
    EXPECT_TRUE(item.getRegenerate());
    item.generate(nullptr);
    EXPECT_EQ(0, item.getPoints()->size());
    // The five nodes must leave the pick list together with the display. If their entries stayed,
    // later pick numbers would be resolved to the wrong objects.
    EXPECT_TRUE(item.nodePicks().isEmpty());
    // The free edge carries the label "Edge" and is untouched by the switch on "Node".
    EXPECT_EQ(1, item.getLines()->size());
}

TEST_F(GeometryFixture, PicksNameTheObjectItsSetAndItsLabel) {
    ProgramInAccess held(&program);
    PlotItemGeometry item;
    item.addSet(QStringLiteral("faults"));
    PickedTarget target;
    // The third argument is the first pick number the item may use. Points, lines and polygons
    // then take consecutive numbers from there, in that order.
    item.render(&target, false, 100); // point 100, line 101, polygon 102
    // What one pick number must give: the mouse-over lines, and the id and kind of the pick
    // object. Number 103 lies one past the polygon and must give no lines, id 0 and kind 0.
    struct Case {
        unsigned picked;
        QStringList lines;
        quint64 id;
        int kind;
    };
    const Case cases[] = {
        {100, {"Node 5 of set faults", "Label 'Node'"}, 5, 71},
        {101, {"Edge 14 of set faults", "Label 'Edge'"}, 14, 72},
        {102, {"Poly 21 of set faults", "Label 'Polygon'"}, 21, 73},
        {103, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        target.picked = {c.picked};
        EXPECT_EQ(c.lines, item.processMouseOver(&target, QPoint()));
        // Mouse-over works with the target's numbers, but getPickObject() wants the number
        // relative to the item's first one: 102 becomes 2, the polygon.
        const morvel3d::PickObject pick = item.getPickObject(c.picked - 100);
        EXPECT_EQ(c.id, pick.index);
        EXPECT_EQ(c.kind, pick.kind);
        EXPECT_EQ(c.id ? QStringLiteral("faults") : QString(), pick.data.toString());
    }
    DVect3 at;
    // The position is looked up from the relative index, here 0 for node 5, and not from the
    // target's list, which still holds 103 from the last case. Index 9 is beyond the three objects
    // and must be refused.
    EXPECT_TRUE(item.getSurfacePosition(&target, QPoint(), 0, &at));
    EXPECT_EQ(DVect3(2, 1, 0), at);
    EXPECT_FALSE(item.getSurfacePosition(&target, QPoint(), 9, &at));
}

TEST_F(GeometryFixture, KernelSetSignalsAskForADrawingLaterOnTheItemsThread) {
    ProgramInAccess held(&program);
    PlotItemGeometry item;
    item.addSet(QStringLiteral("faults"));
    PlanTarget target;
    // Rendering draws the chosen set and takes the regenerate flag down, so a flag seen later can
    // only come from a signal.
    item.render(&target, false, 0);
    EXPECT_FALSE(item.getRegenerate());
    testsupport::KernelThing other;
    geometry.setSignals.added.raise(&other, &geometry.setSignals);          // not a set
    geometry.setSignals.added.raise(&geometry.wells, &geometry.setSignals); // not chosen
    // Without running the events here the next check would prove little: a wrongly queued request
    // would still be waiting and the flag down in any case.
    QCoreApplication::processEvents();
    EXPECT_FALSE(item.getRegenerate());
    // A signal about a chosen set does not touch the item within the raising call. The flag goes
    // up once the event loop delivers the request, which is why it is read both before and after
    // processEvents().
    geometry.setSignals.removed.raise(&geometry.faults, &geometry.setSignals);
    EXPECT_FALSE(item.getRegenerate()); // queued
    QCoreApplication::processEvents();
    EXPECT_TRUE(item.getRegenerate());
}

// Slot and index are brought into range instead of being refused: 0 becomes 1 and 5000 becomes
// 1024. A new slot matters only while colouring by group, so under the default source it must keep
// the labels and ask for no drawing. Changing the source itself drops the labels, because their
// texts belong to the old source.
TEST_F(GeometryFixture, SettersBoundTheSlotAndIndexAndClearLabelsOnlyForTheirSource) {
    PlotItemGeometry item;
    item.setSlot(0);
    EXPECT_EQ(1, item.getSlot());
    item.setIndex(5000);
    EXPECT_EQ(1024, item.getIndex());
    item.getList()->findOrCreateLabel(QStringLiteral("Node"), true);
    PlanTarget target;
    // Takes the regenerate flag down first, so that the check after setSlot() sees the effect of
    // that call alone.
    item.render(&target, false, 0);
    item.setSlot(3); // colouring by type: nothing to redo
    EXPECT_EQ(1, item.getList()->size());
    EXPECT_FALSE(item.getRegenerate());
    QSignalSpy slot(&item, &PlotItemGeometry::slotActive);
    item.setColorBy(PlotItemGeometry::Group);
    EXPECT_EQ(0, item.getList()->size());
    ASSERT_EQ(1, slot.count());
    // The signal's argument says whether the slot now has an effect, which it does once the source
    // is Group.
    EXPECT_TRUE(slot.at(0).at(0).toBool());
}

// Takes an item's state through both of its written forms, the command switches and the saved
// block, and compares by the switches again. The settings differ from the defaults, so a setting
// lost on the way would show.
TEST_F(GeometryFixture, SwitchesReplayAndTheBlockRestoresWithoutAdopting) {
    PlotItemGeometry item;
    run(item, QStringLiteral("set wells set faults nodes on edges off polys off colorby extra index 2"));
    const QStringList switches = item.getCommandSwitches();
    EXPECT_TRUE(switches.contains(QStringLiteral("set \"faults\"")));
    EXPECT_TRUE(switches.contains(QStringLiteral("nodes on")));
    EXPECT_TRUE(switches.contains(QStringLiteral("colorby extra")));
    PlotItemGeometry again;
    // The switches are turned back into words and fed to a fresh item. A switch that modify() did
    // not accept would stop the test and print the word it stuck on.
    Words replay(testsupport::commandWords(switches));
    while (!replay.atEnd())
        ASSERT_TRUE(again.modify(replay)) << qPrintable(replay.peek());
    EXPECT_EQ(switches, again.getCommandSwitches());

    const QByteArray bytes = saved(item);
    PlotItemGeometry back;
    QSignalSpy added(&back, &PlotItemGeometry::setAdded);
    QDataStream in(bytes);
    back.restore(in);
    // Restoring is silent and also turns off the picking of a first set. Otherwise a restored item
    // could adopt a set of its own accord, although its block states the choice.
    EXPECT_EQ(0, added.count());
    EXPECT_FALSE(back.getPickFirstSet());
    // The sets were chosen as wells, then faults, yet come back with faults first: the names do
    // not keep the order of choosing.
    EXPECT_EQ((QStringList{"faults", "wells"}), back.getSetNames());
    EXPECT_EQ(switches, back.getCommandSwitches());
}

TEST_F(GeometryFixture, ADamagedSetListLeavesNoSetChosen) {
    PlotItemGeometry item;
    run(item, QStringLiteral("set faults"));
    QByteArray bytes = saved(item);
    // the name count of the base's block, found by the name after it
    QByteArray name;
    {
        // The name is written by the same kind of stream as the block, so the bytes searched for
        // include the length that QDataStream puts before a string. What stands directly before
        // them is the count of names.
        QDataStream out(&name, QIODevice::WriteOnly);
        out << QStringLiteral("faults");
    }
    const int at = bytes.lastIndexOf(name);
    // Rules out a name that was not found (-1) as well as one too near the start to have a count
    // before it.
    ASSERT_GT(at, 4);
    // QDataStream writes the high byte first, so this is the top byte of the count: 00 00 00 01
    // becomes 7f 00 00 01, or 2130706433 names.
    bytes[at - 4] = char(0x7f); // a count far past the block
    PlotItemGeometry back;
    // A set chosen beforehand makes the last check meaningful: the list must have been emptied by
    // restore(), not merely have been empty from the start.
    back.addSet(QStringLiteral("wells"));
    QDataStream in(bytes);
    // Whether restore() throws on the damaged block is left open. The rule tested is the state
    // afterwards, which must hold no set in either case.
    try {
        back.restore(in);
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(back.getSetNames().isEmpty());
}

TEST_F(GeometryFixture, TheSetsPanelListsTheKernelsSetsAndChoosesThem) {
    ProgramInAccess held(&program);
    PlotItemGeometry item;
    item.addSet(QStringLiteral("wells"));
    QWidget parent;
    const morvel3d::AWList panels = item.addControls(&parent);
    // The panel is found by its place, third in the list. Should the order of panels change, the
    // cast gives null and the assertion stops the test before the pointer is used.
    auto* sets = qobject_cast<morvel3d::GeomSetAttributeWidget*>(panels.value(2));
    ASSERT_NE(nullptr, sets) << "after ColorBy and Colors";
    QListWidget* list = sets->list();
    // The list shows the sets the kernel has, not those of the item; the item's choice appears in
    // the check marks. Only wells was added, so faults starts unchecked.
    ASSERT_EQ(2, list->count());
    EXPECT_EQ(QStringLiteral("faults"), list->item(0)->text());
    EXPECT_EQ(Qt::Unchecked, list->item(0)->checkState());
    EXPECT_EQ(Qt::Checked, list->item(1)->checkState());
    // a check chooses the set, an uncheck drops it
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ((QStringList{"faults", "wells"}), item.getSetNames());
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(QStringList{"faults"}, item.getSetNames());
    // a typed name the kernel does not know
    sets->addSet(QStringLiteral("caverns"));
    EXPECT_TRUE(item.getSetNames().contains(QStringLiteral("caverns")));
    // a kernel set removed while checked stays listed
    geometry.setSignals.removed.raise(&geometry.faults, &geometry.setSignals);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, list->findItems(QStringLiteral("faults"), Qt::MatchExactly).size());
    geometry.setSignals.removed.raise(&geometry.wells, &geometry.setSignals);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->findItems(QStringLiteral("wells"), Qt::MatchExactly).isEmpty());
}

// The program held here offers no geometry at all. The item must draw nothing and keep its wish
// for a first set, so that it can still adopt one when geometry turns up. Picks give id 0 with no
// set name, and the help text does not depend on the kernel.
TEST_F(GeometryFixture, WithoutGeometryNothingIsDrawnAndTheItemKeepsWaiting) {
    FakeProgram empty;
    ProgramInAccess held(&empty);
    PlotItemGeometry item;
    PlanTarget target;
    item.render(&target, false, 0);
    EXPECT_TRUE(target.drawn.isEmpty());
    EXPECT_TRUE(item.getPickFirstSet());
    EXPECT_EQ(0u, item.getPickObject(0).index);
    EXPECT_EQ(QString(), item.getPickObject(0).data.toString());
    EXPECT_FALSE(item.getHelp().filter(QStringLiteral("GEOMetry LOcation")).isEmpty());
}

// Each row gives the values at the two ends of edge 11 and the value of node 1. By node extra the
// edge runs from 1 to 3, the extras of its end nodes; by its own extra it has 5 at both ends. An
// extra that is not there counts as 0.
TEST_F(GeometryFixture, ContoursCarryTheNodesOrTheObjectsOwnExtra) {
    ProgramInAccess held(&program);
    struct Case {
        const char* words;
        QVector<double> edge11; // the values at its two ends
        double pointValue;      // of node 1
    };
    const Case cases[] = {
        {"contourby nodeextra", {1, 3}, 1},     // from node 1's extra to node 2's
        {"contourby extra", {5, 5}, 1},         // the edge's own extra at both ends
        {"contourby extra index 2", {0, 0}, 0}, // no second extra: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemGeometryContour item;
        run(item, QStringLiteral("set faults nodes on edges on ") + QLatin1String(c.words));
        item.generate(nullptr);
        ASSERT_EQ(4, item.getLines()->size());
        const auto o = item.getLines()->getObject(0);
        EXPECT_EQ(c.edge11, (QVector<double>{item.getLines()->getVertexValue(o.first),
                                             item.getLines()->getVertexValue(o.first + 1)}));
        EXPECT_EQ(c.pointValue, item.getPoints()->getValue(0));
    }
    PlotItemGeometryContour item;
    run(item, QStringLiteral("set faults"));
    PickedTarget target;
    // The default modes draw the free node first, and numbering starts from 0, so pick 0 is node
    // 5. Its mouse-over text ends with the contoured value where a plain item names the label.
    item.render(&target, false, 0);
    target.picked = {0};
    EXPECT_EQ((QStringList{"Node 5 of set faults", "Value 0"}), item.processMouseOver(&target, QPoint()));
}

// The index is held within 1 to 1024: 0 becomes 1 and 2000 becomes 1024. The signal announces that
// the index has an effect for the source just set. The words then use a shortened source name
// followed by an index, and the block must bring back both.
TEST_F(GeometryFixture, TheContourIndexIsBoundedAndItsSourceAlwaysEnablesIt) {
    PlotItemGeometryContour item;
    item.setIndex(0);
    EXPECT_EQ(1, item.getIndex());
    item.setIndex(2000);
    EXPECT_EQ(1024, item.getIndex());
    QSignalSpy active(&item, &PlotItemGeometryContour::indexActiveChanged);
    item.setContourBy(PlotItemGeometryContour::Extra);
    ASSERT_EQ(1, active.count());
    EXPECT_TRUE(active.at(0).at(0).toBool());
    Words words{QStringLiteral("contourby nod index 7")};
    while (!words.atEnd())
        ASSERT_TRUE(item.modify(words));
    EXPECT_EQ(PlotItemGeometryContour::NodeExtra, item.getContourBy());
    const QByteArray bytes = saved(item);
    PlotItemGeometryContour back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(7, back.getIndex());
    EXPECT_EQ(item.getCommandSwitches(), back.getCommandSwitches());
    EXPECT_FALSE(back.getHelp().filter(QStringLiteral("GEOMetry CONtour")).isEmpty());
}

// Node 1 at x = 0 lies behind the plane and nodes 2 to 5 in front. Edges 11 and 13 meet at node 1
// and are therefore cut, each leaving a point on the plane, and the triangle between them leaves a
// line. A pick on such a piece must name the object that was cut, so the point lists edge ids and
// the line list a polygon id.
TEST_F(GeometryFixture, ACutKeepsTheFrontAndTagsWhatItCutsWithTheCutObject) {
    ProgramInAccess held(&program);
    // the plane x = 0.5, its front toward +x, front and section shown
    morvel3d::CutPlaneObjectSimple cut;
    cut.setOrigin(DVect3(0.5, 0, 0));
    cut.setNormal(0, DVect3(1, 0, 0));
    PlotItemGeometry item;
    run(item, QStringLiteral("set faults nodes on edges on"));
    item.setCutPlaneInformation(morvel3d::CutPlaneInformation(&cut, true, true, true, false));
    item.generate(nullptr);
    // Reduces the picks to pairs of id and type. The type is needed because the point list now
    // mixes nodes (71) with edges (72), and the line list edges with a polygon (73).
    auto entries = [](const QVector<morvel3d::GeomPickEntry>& picks) {
        QVector<QPair<quint64, quint32>> out;
        for (const auto& e : picks)
            out << qMakePair(e.id, e.type);
        return out;
    };
    // nodes 2 to 5 in front, then the crossings of edges 11 and 13
    EXPECT_EQ((QVector<QPair<quint64, quint32>>{{2, 71}, {3, 71}, {4, 71}, {5, 71}, {11, 72}, {13, 72}}),
              entries(item.nodePicks()));
    // the front pieces of the four edges, then the triangle's section
    EXPECT_EQ((QVector<QPair<quint64, quint32>>{{11, 72}, {12, 72}, {13, 72}, {14, 72}, {21, 73}}),
              entries(item.edgePicks()));
    EXPECT_EQ((QVector<QPair<quint64, quint32>>{{21, 73}}), entries(item.polyPicks()));
    EXPECT_EQ(6, item.getPoints()->size());
    // Points 0 to 3 are the four nodes in front, so point 4 is the first crossing: edge 11 runs
    // from (0, 0, 0) to (1, 0, 0) and meets the plane half way. In the lines, index 4 is likewise
    // the first entry after the four edges.
    EXPECT_EQ(DVect3(0.5, 0, 0), item.getPoints()->getVertex(4));
    // a cut point is labelled as its edge, a section as its polygon
    EXPECT_EQ(QStringLiteral("Edge"), item.getList()->getLabel(item.getPoints()->getColorIndex(4)));
    EXPECT_EQ(QStringLiteral("Polygon"), item.getList()->getLabel(item.getLines()->getColorIndex(4)));
}

// The triangle has three corners but reports another number: too many, none, negative, or far too
// many to reserve room for. It must be left out together with its pick, without disturbing the
// free node. The value -1 is not among the cases because it is what the field is set back to at
// the end.
TEST_F(GeometryFixture, APolygonClaimingCornersItLacksIsSkipped) {
    ProgramInAccess held(&program);
    for (int claimed : {5, 0, -2, 2000000000}) {
        SCOPED_TRACE(claimed);
        geometry.p21.sizeShown = claimed;
        PlotItemGeometry item;
        run(item, QStringLiteral("set faults"));
        item.generate(nullptr);
        EXPECT_EQ(0, item.getPolygons()->size());
        EXPECT_TRUE(item.polyPicks().isEmpty());
        EXPECT_EQ(1, item.getPoints()->size()); // the rest is drawn
    }
    geometry.p21.sizeShown = -1;
}

} // namespace
