// The spring items' plot blocks: each reads back what it writes, with the
// base's data before or inside its block; older versions keep the settings
// they lack; a NaN limit is no limit; a block of another class, a newer
// version, a truncated one or a choice outside the list is refused and
// leaves the item as it was; restoring equal values signals nothing; copies
// take the settings over. Also the family's names and tree entries.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemSpringFlatJoint.h"
#include "plotitems/springs/PlotItemSpringForce.h"
#include "plotitems/springs/PlotItemSpringLength.h"
#include "plotitems/springs/PlotItemSpringModel.h"
#include "plotitems/springs/PlotItemSpringState.h"
#include "plotitems/springs/PlotItemUnbreakableSprings.h"
#include "plotitems/springs/PlotItemsFixity.h"
#include "plotitems/springs/PlotItemsJointTrace.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>

#include <functional>
#include <limits>
#include <memory>

using springtest::block;
using springtest::restored;

namespace {

// Saves the spring items to bytes, restores them and compares the settings, with no model or
// lattice involved. A block comes either from a saved item or from block(), which frames a payload
// with the base's data, a class name and a version. restored() then offers the bytes to an item
// and tells whether it took them, and the getters are checked against a table row. Payload values
// pass through a QDataStream, so their order and width must match what the item writes; that is
// why the integers are written as qint32.
const double nan = std::numeric_limits<double>::quiet_NaN();
// The property item's upper cut-off when none is set: a new item writes it, and a NaN maximum is
// read back as it.
const double largest = std::numeric_limits<double>::max();

TEST(SpringItemBlocks, eachItemKnowsItsNamesAndItsBlockFrame) {
    struct Case {
        // Makes a new item that the caller owns; the loop hands it straight to a unique_ptr.
        std::function<morvel3d::PlotItem*()> make;
        const char* type;
        const char* keyword;
        const char* entry;
        const char* block;
        // The version the item writes today. It has to rise here whenever the item's block gains a
        // field, and the version after it must be refused.
        quint32 version;
        // True if the base's data stands before the item's block, false if it stands inside it.
        bool baseFirst;
        bool cut;
    };
    const Case cases[] = {
        {[] { return new PlotItemsFixity; }, "Fixity", "fixity", "Monitor/Fixity", "PlotItemsFixity", 1, true, false},
        {[] { return new PlotItemSpringForce; }, "Spring Forces", "springforces", "Monitor/Spring Forces",
         "PlotItemSpringForce", 4, false, false},
        {[] { return new PlotItemSpringLength; }, "Spring Properties", "sprprops", "Monitor/Spring Property",
         "PlotItemSpringLength", 2, true, false},
        {[] { return new PlotItemSpringModel; }, "Spring Model", "spmodel", "Monitor/Spring Model",
         "PlotItemSpringModel", 0, false, false},
        {[] { return new PlotItemSpringState; }, "Spring State", "springstate", "Monitor/Spring State",
         "PlotItemSpringState", 1, false, false},
        {[] { return new PlotItemSpringFlatJoint; }, "Flat Joint", "flatjoint", "Monitor/Flat Joints",
         "PlotItemSpringFlatJoint", 1, false, false},
        {[] { return new PlotItemUnbreakableSprings; }, "UnbreakableSprings", "unbreakablesprings",
         "Cluster/Unbreakable springs", "PlotItemUnbreakableSprings", 0, true, true},
        {[] { return new PlotItemsJointTrace; }, "Joint Trace", "jointTrace", "Joints/Joint Traces",
         "PlotItemsJointTrace", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        EXPECT_EQ(c.type, item->getTypeName());
        EXPECT_EQ(c.type, item->getTypeNameString());
        EXPECT_EQ(c.keyword, item->getKeyword());
        ASSERT_EQ(1, item->getTreeNames().size());
        EXPECT_EQ(c.entry, item->getTreeNames()[0].path);
        EXPECT_EQ(c.cut, item->usesCutPlane());
        EXPECT_TRUE(item->usesClipBox());
        // Cloned through the base pointer; the class name check shows that the copy has the
        // derived class and not just the base's. The clone then serves as the reader of the bytes.
        std::unique_ptr<morvel3d::PlotItem> clone(item->getClone(nullptr));
        EXPECT_EQ(c.block, QString::fromLatin1(clone->metaObject()->className()));
        // the block written is the frame of the table: read back whole, a truncated one refused
        const QByteArray bytes = testsupport::saved(*item);
        // The lambda writes the payload of a new item, field by field in stream order. Items it
        // does not name add no fields of their own, so their block is only the frame and the
        // base's data.
        EXPECT_EQ(bytes, block(*item, c.baseFirst, c.block, c.version, [&](QDataStream& s) {
                      if (QString(c.block) == "PlotItemSpringForce")
                          s << qint32(1) << false << false << -1e30 << 1e30 << false;
                      else if (QString(c.block) == "PlotItemSpringLength")
                          s << 0.0 << largest << qint32(0);
                      else if (QString(c.block) == "PlotItemsJointTrace") {
                          s << false << qint32(0) << false << false;
                          // The intersection settings write themselves, so this payload follows
                          // their format without repeating it here.
                          static_cast<PlotItemsJointTrace&>(*item).getIntersect()->save(s);
                      }
                  }));
        EXPECT_TRUE(restored(*clone, bytes));
        EXPECT_FALSE(restored(*clone, bytes.left(bytes.size() - 3)));
        // For an item without a payload nothing but the version differs from a good block: the
        // fixity item writes 1 and is offered 2.
        EXPECT_FALSE(restored(*clone, block(*item, c.baseFirst, c.block, c.version + 1, [](QDataStream&) {})));
        EXPECT_FALSE(restored(*clone, block(*item, c.baseFirst, "PlotItemOther", c.version, [](QDataStream&) {})));
    }
}

TEST(SpringItemBlocks, theForceItemReadsEveryVersionAndRefusesAnUnknownType) {
    // Every setting is moved away from its starting value (type 1, flags off, limits of -1e30 and
    // 1e30), so a field lost in saving, restoring or copying shows up.
    PlotItemSpringForce written;
    written.setForceType(3);
    written.setHasJoint(true);
    written.setDeltaCurrentStored(true);
    written.setLowerLimit(-5.0);
    written.setUpperLimit(7.0);
    written.setExcludeBrokenSprings(true);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        int type;
        bool joint, delta;
        double lower, upper;
        // The expected value of getExcludeBrokenSprings().
        bool intact;
    };
    // Takes only the base's data from the written item; the payload comes from w alone, so an
    // older layout can be put together by hand.
    auto v = [&](quint32 version, const std::function<void(QDataStream&)>& w) {
        return block(written, false, "PlotItemSpringForce", version, w);
    };
    const double none = PlotItemSpringForce::noLimit;
    // The rows show how the payload grew: version 0 holds the type, version 2 also has the two
    // flags, version 3 adds the two limits and version 4 the exclusion of broken springs. New
    // fields go at the end, under a new version.
    const Case cases[] = {
        {"current", testsupport::saved(written), true, 3, true, true, -5.0, 7.0, true},
        {"version 0: the type only", v(0, [](QDataStream& s) { s << qint32(2); }), true, 2, false, false, -1.0, 1.0,
         false},
        {"version 2", v(2, [](QDataStream& s) { s << qint32(0) << true << true; }), true, 0, true, true, -1.0, 1.0,
         false},
        {"version 3 with NaN limits", v(3, [&](QDataStream& s) { s << qint32(4) << false << false << nan << nan; }),
         true, 4, false, false, -none, none, false},
        {"a type outside the list", v(4, [](QDataStream& s) { s << qint32(5) << true << true << 0.0 << 0.0 << true; }),
         false, 1, false, false, -1.0, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemSpringForce item;
        // Limits other than the starting ones, so that a block without limits can be seen to leave
        // them alone. After the version 0 block the type is 2 and the limits are still -1 and 1.
        item.setLowerLimit(-1.0);
        item.setUpperLimit(1.0);
        // In the refused row the block offers true for the flags and 0 for both limits, yet the
        // item must still have type 1, flags off and limits -1 and 1. No value may stay in the
        // item unless the whole block is accepted.
        EXPECT_EQ(c.accepted, restored(item, c.bytes));
        EXPECT_EQ(c.type, item.getForceType());
        EXPECT_EQ(c.joint, item.getHasJoint());
        EXPECT_EQ(c.delta, item.getDeltaCurrentStored());
        EXPECT_EQ(c.lower, item.getLowerLimit());
        EXPECT_EQ(c.upper, item.getUpperLimit());
        EXPECT_EQ(c.intact, item.getExcludeBrokenSprings());
    }
    // equal values: no change signal (the plot-item base regenerates after any restore)
    PlotItemSpringForce same;
    // Copied before the spies are attached, so the item already equals the written one and a count
    // could only come from the restore.
    same.copy(&written);
    QSignalSpy type(&same, &PlotItemSpringForce::forceTypeChanged);
    QSignalSpy lower(&same, &PlotItemSpringForce::lowerLimitChanged);
    EXPECT_TRUE(restored(same, testsupport::saved(written)));
    EXPECT_EQ(0, type.count());
    EXPECT_EQ(0, lower.count());
    // a copy takes every setting; one from another class takes none
    EXPECT_EQ(3, same.getForceType());
    EXPECT_EQ(7.0, same.getUpperLimit());
    EXPECT_TRUE(same.getExcludeBrokenSprings());
    PlotItemSpringForce other;
    PlotItemsFixity fixity;
    other.copy(&fixity);
    // Type 1 is what a new force item starts with.
    EXPECT_EQ(1, other.getForceType());
}

TEST(SpringItemBlocks, thePropertyItemKeepsItsPropertyFromAVersionOneBlock) {
    PlotItemSpringLength written;
    written.setProperty(1);
    written.setMinCutoff(0.1);
    written.setMaxCutoff(0.9);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        int property;
        double minimum, maximum;
    };
    // The base's data goes before the block for this item, unlike the force item's.
    auto v = [&](quint32 version, const std::function<void(QDataStream&)>& w) {
        return block(written, true, "PlotItemSpringLength", version, w);
    };
    // Version 1 has the two cut-offs only, so the property stays at 0; version 2 adds the property
    // after them. The list has the properties 0 and 1, which makes 2 the first value to be
    // refused.
    const Case cases[] = {
        {"current", testsupport::saved(written), true, 1, 0.1, 0.9},
        {"version 1", v(1, [](QDataStream& s) { s << 0.2 << 0.3; }), true, 0, 0.2, 0.3},
        {"NaN cut-offs", v(2, [](QDataStream& s) { s << nan << nan << qint32(1); }), true, 1, 0.0, largest},
        {"a property outside the list", v(2, [](QDataStream& s) { s << 0.5 << 0.6 << qint32(2); }), false, 0, 0.0,
         largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemSpringLength item;
        // In the refused row the cut-offs 0.5 and 0.6 come before the bad property in the stream.
        // They must be held back until the property is checked, since the item is expected to keep
        // 0 and the largest double.
        EXPECT_EQ(c.accepted, restored(item, c.bytes));
        EXPECT_EQ(c.property, item.getProperty());
        EXPECT_EQ(c.minimum, item.getMinCutoff());
        EXPECT_EQ(c.maximum, item.getMaxCutoff());
    }
    // the cut-offs change without their signals
    PlotItemSpringLength item;
    QSignalSpy minimum(&item, &PlotItemSpringLength::minCutoffChanged);
    QSignalSpy property(&item, &PlotItemSpringLength::propertyChanged);
    item.setMinCutoff(0.5);
    item.setProperty(1);
    EXPECT_EQ(0, minimum.count());
    // A new item has property 0, so setting 1 is a real change and signals once.
    EXPECT_EQ(1, property.count());
    PlotItemSpringLength copy;
    copy.copy(&written);
    EXPECT_EQ(1, copy.getProperty());
    EXPECT_EQ(0.9, copy.getMaxCutoff());
}

TEST(SpringItemBlocks, theJointTraceReadsItsVersionsAndKeepsItsRestoredLabels) {
    PlotItemsJointTrace written;
    written.setUsesColor(true);
    written.setProperty(2);
    written.setPermeableOnly(true);
    written.setConnectedOnly(true);
    written.getIntersect()->setIntersectAt(1);
    // Nothing has been generated, so the label is asked for with findOrCreateLabel(), which
    // supplies it if the list lacks it.
    written.points().getAttList()->setBool(written.points().getAttList()->findOrCreateLabel("Open", true), false);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        bool color;
        int property;
        bool permeable, connected;
        int at;
    };
    auto v = [&](quint32 version, const std::function<void(QDataStream&)>& w) {
        return block(written, true, "PlotItemsJointTrace", version, w);
    };
    // Version 0 holds the colour flag alone, and version 3 also has the property and the two
    // "only" flags. The intersection settings are written in version 4, so after an older block
    // getIntersectAt() still gives 0.
    const Case cases[] = {
        {"current", testsupport::saved(written), true, true, 2, true, true, 1},
        {"version 0", v(0, [](QDataStream& s) { s << true; }), true, true, 0, false, false, 0},
        {"version 3", v(3, [](QDataStream& s) { s << false << qint32(1) << true << true; }), true, false, 1, true, true,
         0},
        {"a property outside the list", v(3, [](QDataStream& s) { s << true << qint32(3) << true << true; }), false,
         false, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsJointTrace item;
        // The refused row has its colour flag set ahead of the bad property 3, and the item must
        // still report no colour afterwards.
        EXPECT_EQ(c.accepted, restored(item, c.bytes));
        EXPECT_EQ(c.color, item.getUsesColor());
        EXPECT_EQ(c.property, item.getProperty());
        EXPECT_EQ(c.permeable, item.getPermeableOnly());
        EXPECT_EQ(c.connected, item.getConnectedOnly());
        EXPECT_EQ(c.at, item.getIntersect()->getIntersectAt());
    }
    // the label switched off comes back with its property
    PlotItemsJointTrace item;
    ASSERT_TRUE(restored(item, testsupport::saved(written)));
    const morvel3d::AttList* list = item.points().getAttList();
    // The label has to arrive with the restored bytes, because this item has generated nothing.
    // The check is fatal since a negative index would mean no label to read in the next line.
    ASSERT_GE(list->findLabel("Open"), 0);
    EXPECT_FALSE(list->getBool(list->findLabel("Open")));
    PlotItemsJointTrace copy;
    copy.copy(&written);
    EXPECT_TRUE(copy.getUsesColor());
    EXPECT_EQ(2, copy.getProperty());
    // The intersection settings sit in an object of their own, which copy() has to fill along with
    // the item's plain settings.
    EXPECT_EQ(1, copy.getIntersect()->getIntersectAt());
}

} // namespace
