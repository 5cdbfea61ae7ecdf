// The joint items' plot blocks: what each writes reads back, the version-0
// blocks without the intersect record keep the item's own, a NaN threshold
// or radius is no value, and a damaged block leaves the item as it was;
// copies take the settings over.

#include "fields/PlotItemJointContour.h"
#include "fields/PlotItemJointDisplacement.h"
#include "fields/PlotItemJointProps.h"
#include "fields/PlotItemJointShearDisplacement.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// NaN is unequal even to itself, so the cases that write it compare with the value the item should
// hold instead.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The base's block of item, then the item's own block name at version with
// the fields that write gives.
template <class Item>
QByteArray block(const Item& item, const char* name, quint32 version, const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The qualified call bypasses the item's own save and writes the base part alone, which has to
    // come first. Of the item's settings, the block then carries only what the write function
    // streams, so intersect values set on the item do not get into a version-0 block.
    item.morvel3d::PlotItem::save(out);
    morvel3d::SaveBlock b(out, version, QLatin1String(name));
    write(out);
    return bytes;
}

// Restores bytes into item; whether it was accepted.
bool restored(morvel3d::PlotItem& item, const QByteArray& bytes) {
    // A refused block is expected to surface as a std::exception; anything else thrown passes
    // through and fails the test.
    QDataStream in(bytes);
    try {
        item.restore(in);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TEST(JointItemBlocks, theContourReadsItsBlockAndItsOlderOne) {
    // The property, the permeable flag and the intersect setting all differ from a fresh item's 0,
    // false and 0, so a setting that is not saved or not read shows up.
    PlotItemJointContour written;
    written.setRadius(0.75);
    written.setProperty(2);
    written.setPermeableOnly(true);
    written.getIntersect()->setIntersectAt(1);
    const QByteArray current = testsupport::saved(written);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        double radius;
        int property, at;
        bool permeable;
    };
    // Version 0 holds radius, property and permeable flag, in that order. A NaN radius drops that
    // one field only: the item keeps its 0.25 but still takes property 1 from the same block. The
    // truncated block, by contrast, changes nothing.
    const Case cases[] = {
        {"current", current, true, 0.75, 2, 1, true},
        {"version 0: no intersect record",
         block(written, "PlotItemJointContour", 0, [](QDataStream& s) { s << 0.5 << qint32(3) << false; }), true, 0.5,
         3, 0, false},
        {"a NaN radius keeps the item's",
         block(written, "PlotItemJointContour", 0, [](QDataStream& s) { s << nan << qint32(1) << false; }), true, 0.25,
         1, 0, false},
        {"truncated", current.left(current.size() - 2), false, 0.25, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemJointContour item;
        // A radius of its own, unlike the 0.75 and 0.5 in the blocks, tells a kept value from a
        // read one.
        item.setRadius(0.25);
        EXPECT_EQ(c.accepted, restored(item, c.bytes));
        EXPECT_EQ(c.radius, item.getRadius());
        EXPECT_EQ(c.property, item.getProperty());
        EXPECT_EQ(c.permeable, item.getPermeableOnly());
        EXPECT_EQ(c.at, item.getIntersect()->getIntersectAt());
    }
    PlotItemJointContour copy;
    copy.copy(&written);
    EXPECT_EQ(0.75, copy.getRadius());
    EXPECT_EQ(2, copy.getProperty());
    EXPECT_TRUE(copy.getPermeableOnly());
    EXPECT_EQ(1, copy.getIntersect()->getIntersectAt());
}

TEST(JointItemBlocks, theDisplacementItemsReadTheirBlocksAndTreatANaNThresholdAsNone) {
    PlotItemJointDisplacement written;
    written.setPermeableOnly(true);
    written.setDisplacementThreshold(0.01);
    written.setDisplacementType(1);
    written.setDisplayShearMag(1);
    written.getIntersect()->setIntersectAt(1);
    const QByteArray current = testsupport::saved(written);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        bool permeable;
        double threshold;
        int type, shear, at;
    };
    // Version 0 holds permeable flag, threshold, displacement type and shear flag, in that order.
    // Unlike the contour's radius, a NaN threshold has a fixed meaning: it turns into 1e30, no
    // threshold, which is also what a fresh item holds, as the refused last case shows.
    const Case cases[] = {
        {"current", current, true, true, 0.01, 1, 1, 1},
        {"version 0",
         block(written, "PlotItemJointDisplacement", 0,
               [](QDataStream& s) { s << false << 2.0 << qint32(0) << qint32(1); }),
         true, false, 2.0, 0, 1, 0},
        {"NaN threshold",
         block(written, "PlotItemJointDisplacement", 0,
               [](QDataStream& s) { s << false << nan << qint32(0) << qint32(0); }),
         true, false, 1e30, 0, 0, 0},
        {"another item's block", testsupport::saved(PlotItemJointShearDisplacement()), false, false, 1e30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemJointDisplacement item;
        EXPECT_EQ(c.accepted, restored(item, c.bytes));
        EXPECT_EQ(c.permeable, item.getPermeableOnly());
        EXPECT_EQ(c.threshold, item.getDisplacementThreshold());
        EXPECT_EQ(c.type, item.getDisplacementType());
        EXPECT_EQ(c.shear, item.getDisplayShearMag());
        EXPECT_EQ(c.at, item.getIntersect()->getIntersectAt());
    }

    // The shear item has no shear flag. Its type is set through setDispType but read through
    // getDisplacementType, and both reach the same setting.
    PlotItemJointShearDisplacement shear;
    shear.setDisplacementThreshold(0.5);
    shear.setDispType(1);
    shear.getIntersect()->setIntersectAt(1);
    PlotItemJointShearDisplacement back;
    EXPECT_TRUE(restored(back, testsupport::saved(shear)));
    EXPECT_EQ(0.5, back.getDisplacementThreshold());
    EXPECT_EQ(1, back.getDisplacementType());
    EXPECT_EQ(1, back.getIntersect()->getIntersectAt());
    PlotItemJointShearDisplacement none;
    // The order here is permeable flag, threshold, type. The true in front of the NaN must still
    // arrive, so an unusable threshold does not cost the block its other fields.
    EXPECT_TRUE(restored(none, block(shear, "PlotItemJointShearDisplacement", 0,
                                     [](QDataStream& s) { s << true << nan << qint32(1); })));
    EXPECT_EQ(1e30, none.getDisplacementThreshold());
    EXPECT_TRUE(none.getPermeableOnly());
}

TEST(JointItemBlocks, thePropertiesReadTheirValueTypeAndIntersectFromVersionOne) {
    // Value type 4 with intersect 1 is the current form. The version-0 block further down holds
    // the value type alone, 2, so its reader must not look for an intersect record and the item
    // stays at 0.
    PlotItemJointProps written;
    written.setValueType(4);
    written.getIntersect()->setIntersectAt(1);
    PlotItemJointProps back;
    EXPECT_TRUE(restored(back, testsupport::saved(written)));
    EXPECT_EQ(4, back.getValueType());
    EXPECT_EQ(1, back.getIntersect()->getIntersectAt());
    PlotItemJointProps old;
    EXPECT_TRUE(restored(old, block(written, "PlotItemJointProps", 0, [](QDataStream& s) { s << qint32(2); })));
    EXPECT_EQ(2, old.getValueType());
    EXPECT_EQ(0, old.getIntersect()->getIntersectAt());
    // The copy starts from a fresh item, so both settings can only have come from the written one.
    PlotItemJointProps copy;
    copy.copy(&written);
    EXPECT_EQ(4, copy.getValueType());
    EXPECT_EQ(1, copy.getIntersect()->getIntersectAt());
}

} // namespace
