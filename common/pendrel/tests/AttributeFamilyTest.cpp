// The attributes plot items own beside their lines and texts: where joint
// values sit, a box of model space, the coordinate map, points, chart
// marks and series, axes, polygons, vector scale and the contour scale.

#include "cassel/AttAxis.h"
#include "cassel/AttContour.h"
#include "cassel/AttJointIntersect.h"
#include "cassel/AttMap.h"
#include "cassel/AttMark3D.h"
#include "cassel/AttPoint.h"
#include "cassel/AttPolygons.h"
#include "cassel/AttRange.h"
#include "cassel/AttScale.h"
#include "cassel/AttSeries.h"
#include "cassel/AttText.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ColorRamp.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "morvel/IParse.h"
#include "support/EntityProbes.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace morvel3d;
using testsupport::captionOf;
using testsupport::saved;
using testsupport::Words;

// Restoring must use up the whole block: bytes left over, or a read past the end, mean that save
// and restore disagree about the layout.
void restoreFrom(Entity& e, const QByteArray& bytes) {
    QDataStream in(bytes);
    e.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_TRUE(in.atEnd());
}

TEST(AttJointIntersect, namesWherePointsSitAndRestoresWithoutNoiseWhenUnchanged) {
    AttJointIntersect at;
    EXPECT_EQ("Intersect", at.getName());
    EXPECT_EQ("inters", AttJointIntersect::keyword());
    struct Case {
        int value;
        const char* line;
    };
    // Value 2 still gives one caption line, an empty one, rather than no line. The loop leaves the
    // attribute at 2, so setting 1 below is a real change.
    for (const Case& c :
         {Case{0, "Displayed at Joint/Spring intersection"}, Case{1, "Displayed at spring Center"}, Case{2, ""}}) {
        at.setIntersectAt(c.value);
        EXPECT_EQ(QStringList{c.line}, captionOf(at)) << c.value;
    }

    QSignalSpy changed(&at, &AttJointIntersect::intersectAtChanged);
    QSignalSpy regenerate(&at, &AttJointIntersect::regenerateRequired);
    at.setIntersectAt(1);
    at.setIntersectAt(1);
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(1, regenerate.count());

    // The same bytes are read twice. Into the object already at 1 they must announce nothing; into
    // a new one they change the value and ask for one regeneration.
    const QByteArray atCentre = saved(at);
    restoreFrom(at, atCentre);
    EXPECT_EQ(1, changed.count()) << "the stored value equals the current one";
    AttJointIntersect other;
    QSignalSpy otherRegenerate(&other, &AttJointIntersect::regenerateRequired);
    restoreFrom(other, atCentre);
    EXPECT_EQ(1, other.getIntersectAt());
    EXPECT_EQ(1, otherRegenerate.count());
    AttJointIntersect copied;
    copied.copy(&at);
    EXPECT_EQ(1, copied.getIntersectAt());

    // The layout installs itself on the panel and is owned by it, so nothing here deletes it.
    QWidget panel;
    new QVBoxLayout(&panel);
    const AWList widgets = at.addControls(&panel);
    ASSERT_EQ(1, widgets.size());
    auto* list = widgets[0]->findChild<QComboBox*>();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2, list->count());
    EXPECT_EQ("Joint-Spring intersection", list->itemText(0));
    EXPECT_EQ(" Spring center", list->itemText(1));
    EXPECT_EQ(1, list->currentIndex());
    // Checks the direction from attribute to control: the list must follow a value set by code,
    // not only by the user.
    at.setIntersectAt(0);
    EXPECT_EQ(0, list->currentIndex());
}

TEST(AttRange, holdsPointsAndBoxesWithinItsBoundsAndPadsItsCaption) {
    AttRange range;
    EXPECT_EQ("Range", range.getName());
    EXPECT_EQ(DVect3(-1e12, -1e12, -1e12), range.getLowerBound());
    EXPECT_EQ(QStringList{"Range: -1e+12,-1e+12,-1e+12 to 1e+12,1e+12,1e+12"}, captionOf(range));

    QSignalSpy lower(&range, &AttRange::lowerBoundChanged);
    // The lower bound is set twice to the same value and the upper one once, hence one
    // lowerBoundChanged but two regenerations, one for each bound that really changed.
    QSignalSpy regenerate(&range, &AttRange::regenerateRequired);
    range.setLowerBound(DVect3(0, 0, 0));
    range.setLowerBound(DVect3(0, 0, 0));
    range.setUpperBound(DVect3(1, 2, 3));
    EXPECT_EQ(1, lower.count());
    EXPECT_EQ(2, regenerate.count());
    // Numbers are padded to five characters, so 0 is written after four blanks. The default -1e+12
    // above has six characters and therefore stands unpadded.
    EXPECT_EQ(QStringList{"Range:     0,    0,    0 to     1,    2,    3"}, captionOf(range));

    struct Case {
        DVect3 lo, hi;
        bool in;
    };
    // The bounds belong to the range: the box from (0, 0, 0) to (1, 2, 3) fills it and is in. One
    // coordinate outside is enough to refuse a box, such as z = -0.1 at its low corner or y =
    // 2.0001 at its high corner.
    const Case cases[] = {
        {{0.5, 1, 1.5}, {0.5, 1, 1.5}, true}, {{0, 0, 0}, {1, 2, 3}, true},       {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, -0.1}, {1, 1, 1}, false},     {{0, 0, 0}, {1, 2.0001, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in, range.isIn(c.lo, c.hi)) << c.lo.z() << " " << c.hi.y();
    EXPECT_TRUE(range.isIn(DVect3(1, 2, 3)));
    EXPECT_FALSE(range.isIn(DVect3(1, 2, 3.5)));

    AttRange back;
    restoreFrom(back, saved(range));
    EXPECT_EQ(DVect3(0, 0, 0), back.getLowerBound());
    EXPECT_EQ(DVect3(1, 2, 3), back.getUpperBound());
    AttRange copied;
    copied.copy(&range);
    EXPECT_EQ(DVect3(1, 2, 3), copied.getUpperBound());

    QWidget panel;
    new QVBoxLayout(&panel);
    const AWList widgets = range.addControls(&panel);
    ASSERT_EQ(1, widgets.size());
    EXPECT_EQ(2, widgets[0]->contentCount());
}

// The order matters to the banding test: a new AttContour is expected to start on Gray, and
// setRamp(1) to select Red.
void registerRamps() {
    const ColorRamp grey(QStringLiteral("Gray"), {{0.0, Qt::black}, {1.0, Qt::white}});
    const ColorRamp red(QStringLiteral("Red"), {{0.0, QColor(0, 0, 0)}, {1.0, QColor(255, 0, 0)}});
    AttContour::registerRamp(&grey);
    AttContour::registerRamp(&red);
}

// Each attribute takes its words, gives them back, and a copy, a restored
// block and a second reading of the given words all give the same words.
TEST(AttributeFamily, takesItsWordsAndKeepsThemThroughCopiesBlocksAndCommands) {
    registerRamps();
    // The switches are the full form of the words: settings not named appear with their defaults,
    // and short or lower-case names come back complete.
    struct Case {
        std::function<Attribute*()> make;
        const char* words;
        const char* switches;
    };
    // Among the less obvious cases, "mark circ" returns as "mark circle" and "ramp red" as "ramp
    // Red". In "range 0 10 range auto" the later word wins and the fixed range is gone. Giving
    // AttScale a scale turns its automatic scaling off, so "scale 2.5" comes back with "off" in
    // front.
    const Case cases[] = {
        {[] { return new AttMap; }, "offset 1 2 3 scale 1 1 10", "offset 1 2 3 scale 1 1 10"},
        {[] { return new AttPoint; }, "size 7 color red", "on color red size 7"},
        {[] { return new AttMark2D; }, "mark circ size 4", "on color black mark circle size 4"},
        {[] { return new AttPolygons; }, "fill off cull off wireframe 50",
         "on color black fill off cull off wireframe 50"},
        {[] { return new AttAxis; }, "label Time range 0 10", "color black label Time range 0 10"},
        {[] { return new AttAxis; }, "range 0 10 range auto", "color black range auto"},
        {[] { return new AttScale; }, "target 0.01", "on target 0.01"},
        {[] { return new AttScale; }, "scale 2.5", "off target 0.05 scale 2.5"},
        {[] { return new AttScale; }, "caption off", "on target 0.05 caption off"},
        {[] { return new AttMark3D; }, "type sph off", "off color black type sphere"},
        {[] { return new AttContour; }, "ramp red minimum -1 interval 0.5",
         "ramp Red minimum -1 maximum auto interval 0.5"},
        {[] { return new AttSeries; }, "yreverse on line width 2 marker mark square",
         "on yreverse on line on color black width 2 style solid marker on color black mark square size 5"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Attribute> a(c.make());
        Words words(QString::fromLatin1(c.words));
        EXPECT_TRUE(a->modify(words)) << c.words;
        // A word left over would mean that the attribute stopped reading early, even though modify
        // reported success.
        EXPECT_TRUE(words.atEnd()) << c.words;
        const QString switches = a->getCommandSwitches().join(QLatin1Char(' '));
        EXPECT_EQ(QString::fromLatin1(c.switches), switches) << c.words;

        // Three new objects of the same class, each filled by another route, so a setting
        // forgotten in copy, in save and restore, or in the command words shows up as a different
        // switch text.
        std::unique_ptr<Attribute> copied(c.make()), restored(c.make()), reread(c.make());
        copied->copy(a.get());
        restoreFrom(*restored, saved(*a));
        // Reads the full switches rather than the short words of the case, so the text an
        // attribute writes must itself be readable as a command.
        Words again(switches);
        reread->modify(again);
        for (Attribute* other : {copied.get(), restored.get(), reread.get()})
            EXPECT_EQ(switches, other->getCommandSwitches().join(QLatin1Char(' '))) << c.words;
    }
}

TEST(AttributeFamily, refusesWordsOutsideTheirRanges) {
    struct Case {
        std::function<Attribute*()> make;
        const char* words;
    };
    // Mostly values just past a limit: a scale factor, target or interval of 0, a range of no
    // width (3 to 3), a transparency of 101 where 100 is the most. The others are names that do
    // not exist.
    const Case cases[] = {
        {[] { return new AttMap; }, "scale 1 0 1"},        {[] { return new AttScale; }, "target 0"},
        {[] { return new AttScale; }, "scale 0"},          {[] { return new AttAxis; }, "range 3 3"},
        {[] { return new AttContour; }, "interval 0"},     {[] { return new AttContour; }, "ramp none"},
        {[] { return new AttPolygons; }, "wireframe 101"}, {[] { return new AttMark3D; }, "type disk"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Attribute> a(c.make());
        // Kept to show that a refused command leaves the attribute as it was, with no part of it
        // applied.
        const QStringList before = a->getCommandSwitches();
        Words words(QString::fromLatin1(c.words));
        EXPECT_THROW(a->modify(words), morvel::ParseError) << c.words;
        EXPECT_EQ(before, a->getCommandSwitches()) << c.words;
    }
}

TEST(AttMap, mapsModelPositionsAndTellsWhichPartChanged) {
    AttMap map;
    EXPECT_EQ(DVect3(1, -2, 3), map.transform(DVect3(1, -2, 3)));
    // Four calls but two signals: the scale with a 0 component is refused, and the last one equals
    // the current scale. The argument names the part, 1 for the scale and 0 for the offset.
    QSignalSpy changed(&map, &AttMap::mapChanged);
    map.setScale(DVect3(1, 1, 10));
    map.setOffset(DVect3(100, 0, -5));
    map.setScale(DVect3(1, 0, 1));
    map.setScale(DVect3(1, 1, 10));
    ASSERT_EQ(2, changed.count());
    EXPECT_EQ(1, changed.at(0).at(0).toInt());
    EXPECT_EQ(0, changed.at(1).at(0).toInt());
    // The scale comes before the offset: z = 3 * 10 - 5 = 25, where adding the offset first would
    // give (3 - 5) * 10 = -20.
    EXPECT_EQ(DVect3(101, -2, 25), map.transform(DVect3(1, -2, 3)));
}

TEST(AttContour, bandsValuesFromTheAddedRangeAndColoursThemAlongTheRamp) {
    registerRamps();
    AttContour contour;
    EXPECT_EQ("Gray", contour.getRampName());
    EXPECT_EQ(0.0, contour.getMinimum());
    EXPECT_EQ(1.0, contour.getMaximum());
    QSignalSpy changed(&contour, &Entity::changed);
    // The NaN must be skipped; the range then runs from 2 to 12, and the automatic interval of 1
    // divides it into ten bands.
    for (double v : {2.0, 7.0, 12.0, std::nan("")})
        contour.addValue(v);
    EXPECT_EQ(0, changed.count()) << "adding values while generating announces nothing";
    EXPECT_EQ(2.0, contour.getMinimum());
    EXPECT_EQ(12.0, contour.getMaximum());
    EXPECT_DOUBLE_EQ(1.0, contour.getInterval());
    EXPECT_EQ(10, contour.bandCount());
    struct Case {
        double value;
        int band;
        int grey;
    };
    // ten bands from black (band 0) to white (band 9)
    for (const Case& c : {Case{2.0, 0, 0}, Case{2.99, 0, 0}, Case{3.0, 1, 28}, Case{11.5, 9, 255}, Case{12.0, 9, 255},
                          Case{-50.0, 0, 0}, Case{50.0, 9, 255}}) {
        // The band is the whole number of intervals above the minimum, held within 0 to 9: 2.99 is
        // still band 0, and 12.0 would be band 10 but falls into the last one. The grey of a band
        // is 255 * band / 9, so band 1 gives about 28.
        EXPECT_EQ(c.band, contour.band(c.value)) << c.value;
        EXPECT_NEAR(c.grey, contour.colorOf(c.value).red(), 1) << c.value;
    }
    // The range of 10 divided by 4 is 2.5, rounded up to three bands, the last one shorter. A
    // value on a border belongs to the upper band, so 6.0 is in band 1.
    contour.setIntAuto(false);
    contour.setInterval(4.0);
    EXPECT_EQ(3, contour.bandCount()); // 2-6, 6-10, 10-12
    EXPECT_EQ(1, contour.band(6.0));
    // Setting the minimum fixes it, while the maximum stays automatic; clear() therefore treats
    // the two differently.
    contour.setMinimum(0.0);
    contour.clear();
    EXPECT_EQ(0.0, contour.getMinimum()) << "a fixed bound outlives clear";
    EXPECT_EQ(1.0, contour.getMaximum()) << "the automatic one restarts";
    contour.setRamp(1);
    // The range is now 0 to 8 with the interval still 4, hence two bands. The value 8.0 lies on
    // the upper end and takes the last band, which has the end colour of the red ramp.
    contour.addValue(8.0);
    EXPECT_EQ(2, contour.bandCount());
    EXPECT_EQ(QColor(255, 0, 0), contour.colorOf(8.0));
    EXPECT_GT(changed.count(), 0);
}

TEST(AttScale, makesTheLargestMagnitudeTheTargetShareOfTheModel) {
    AttScale scale;
    scale.setTarget(0.01);
    // The scale is target * model size / largest magnitude, here 0.01 * 100 / 2 = 0.5.
    EXPECT_DOUBLE_EQ(0.5, scale.calcAutoScale(2.0, 100.0)); // 1 m for the largest of 2 in a 100 m model
    EXPECT_DOUBLE_EQ(1.0, scale.length(2.0));
    EXPECT_DOUBLE_EQ(0.5, scale.calcAutoScale(0.0, 100.0)) << "no magnitude keeps the scale";
    // With automatic scaling off the call returns the scale in force; computed anew, a magnitude
    // of 4 would have given 0.25.
    scale.setBool(false);
    EXPECT_DOUBLE_EQ(0.5, scale.calcAutoScale(4.0, 100.0)) << "a fixed scale holds";
    EXPECT_EQ(QStringList{"Scale: 0.5"}, captionOf(scale));
}

TEST(AttScale, itsCaptionControlShowsOrHidesTheScaleLine) {
    AttScale scale;
    QWidget panel;
    const AWList rows = scale.addCaptionControls(&panel);
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(QStringLiteral("Scale"), rows[0]->title());
    auto* box = rows[0]->findChild<QCheckBox*>();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(scale.getShowCaption());
    EXPECT_TRUE(captionOf(scale).isEmpty());
    scale.setShowCaption(true);
    EXPECT_TRUE(box->isChecked()) << "the control follows the switch";

    // a block of the first version carries no switch: it stays as it is
    scale.setShowCaption(false);
    QByteArray v1;
    {
        // The inner scope ends the block and then the stream before the bytes are read back.
        QDataStream out(&v1, QIODevice::WriteOnly);
        SaveBlock block(out, 1, QStringLiteral("AttScale"));
        // The order is the layout of version 1; its last two values are the target, 0.02, and the
        // scale, 3.0, and no caption switch follows them.
        out << true << QColor(Qt::black) << false << false << 0.02 << 3.0;
    }
    restoreFrom(scale, v1);
    EXPECT_DOUBLE_EQ(0.02, scale.getTarget());
    EXPECT_DOUBLE_EQ(3.0, scale.getScale());
    EXPECT_FALSE(scale.getShowCaption());
}

TEST(AttMark3D, drawsTheTypeOnlyWhileSwitchedOn) {
    AttMark3D mark;
    QSignalSpy changed(&mark, &AttMark3D::typeChanged);
    struct Case {
        int set;
        int type;
    };
    // The cases build on each other: 1 is a change, the second 1 is equal, 3 and -1 are refused
    // and leave 1 in place, and 2 is the second change.
    for (const Case& c : {Case{1, 1}, Case{1, 1}, Case{3, 1}, Case{-1, 1}, Case{2, 2}}) {
        mark.setType(c.set);
        EXPECT_EQ(c.type, mark.getType()) << c.set;
    }
    EXPECT_EQ(2, changed.count()) << "equal and out-of-range types emit nothing";
    EXPECT_EQ(AttMark3D::Cube, mark.drawnType());
    // Switching the mark off does not stop the drawing: drawnType falls back to Point.
    mark.setBool(false);
    EXPECT_EQ(AttMark3D::Point, mark.drawnType());
}

TEST(AttAxis, drawsTheDataRangeOrTheFixedOne) {
    AttAxis axis;
    struct Case {
        double lo, hi, drawnLo, drawnHi;
    };
    // Data of a single value is widened by 0.5 on both sides, so 3 to 3 becomes 2.5 to 3.5 and the
    // axis has a length. A low end above the high one, as in 1 to 0, gives the range 0 to 1.
    for (const Case& c : {Case{1, 5, 1, 5}, Case{3, 3, 2.5, 3.5}, Case{1, 0, 0, 1}}) {
        const auto r = axis.drawnRange(c.lo, c.hi);
        EXPECT_EQ(c.drawnLo, r.first) << c.lo << " " << c.hi;
        EXPECT_EQ(c.drawnHi, r.second) << c.lo << " " << c.hi;
    }
    QSignalSpy label(&axis, &AttAxis::labelChanged);
    axis.setLabel("Time (s)");
    axis.setLabel("Time (s)");
    EXPECT_EQ(1, label.count());
    // Setting a range also turns the automatic one off, so the data range 3 to 4 asked for below
    // has no effect.
    axis.setRange(-1, 1);
    EXPECT_FALSE(axis.getAutoRange());
    EXPECT_EQ(qMakePair(-1.0, 1.0), axis.drawnRange(3, 4));
}

TEST(AttPolygonsAndPoints, clampTheirSettingsAndSeriesCarryLineAndMark) {
    AttPolygons polygons;
    polygons.setWireframeTransparency(50);
    // At 50 percent transparency half of the given alpha is left: 200 becomes 100.
    EXPECT_EQ(100, polygons.wireframeAlpha(200));
    // The setter holds the value at the limit of 100, whereas the command word refuses 101 with a
    // ParseError.
    polygons.setWireframeTransparency(150);
    EXPECT_EQ(100, polygons.getWireframeTransparency());
    AttPoint point;
    point.setSize(0);
    EXPECT_EQ(1, point.getSize());

    AttSeries series;
    QSignalSpy render(&series, &Entity::renderRequired);
    // The mark and the line are objects of their own inside the series; each colour change must be
    // passed on as one renderRequired of the series.
    series.getMark()->setColor(Qt::red);
    series.getLine()->setColor(Qt::red);
    EXPECT_EQ(2, render.count()) << "the series redraws when its line or mark changes";
    AttSeries copied;
    copied.copy(&series);
    // The copy must reach into the mark, not only the settings of the series itself.
    EXPECT_EQ(QColor(Qt::red), copied.getMark()->getColor());
}

} // namespace
