// The plot-data display item: what it takes of a script (points, segments,
// polygons, texts by label), what it refuses (positions that are not
// finite, polygons of fewer than three or more than maxCorners corners,
// anything past maxObjects), and its caption text and labels in its block.

#include "cassel/DI2PlotData.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <functional>
#include <limits>

namespace {

using morvel3d::DI2PlotData;

TEST(PlotDataTest, ItTakesBoundedObjectsAndRefusesTheRest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DI2PlotData d;
    struct Case {
        const char* what;
        bool taken;
        std::function<bool()> add;
    };
    const QVector<DVect3> many(DI2PlotData::maxCorners + 1, DVect3(0, 0, 0));
    const Case cases[] = {
        {"a point", true,
         [&] {
             return d.addPoint({1, 2, 3}, "a");
         }},
        {"a point at NaN", false,
         [&] {
             return d.addPoint({nan, 0, 0}, "a");
         }},
        {"a segment to infinity", false,
         [&] {
             return d.addLine({0, 0, 0}, {inf, 0, 0}, "a");
         }},
        {"a segment", true,
         [&] {
             return d.addLine({0, 0, 0}, {1, 0, 0}, "b");
         }},
        {"a polygon of two corners", false,
         [&] {
             return d.addPolygon({{0, 0, 0}, {1, 0, 0}}, "a");
         }},
        {"a polygon past the corner bound", false, [&] { return d.addPolygon(many, "a"); }},
        {"a triangle", true,
         [&] {
             return d.addPolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "a");
         }},
        {"a text", true,
         [&] {
             return d.addText({0, 0, 0}, "t", "c");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.taken, c.add());
    }
    EXPECT_EQ(4, d.objectCount());
    EXPECT_EQ(3, d.getList()->size()); // labels a, b, c
    while (d.objectCount() < DI2PlotData::maxObjects)
        ASSERT_TRUE(d.addPoint({0, 0, 0}, "a"));
    EXPECT_FALSE(d.addPoint({0, 0, 0}, "a"));
    d.clear();
    EXPECT_EQ(0, d.objectCount());
    EXPECT_TRUE(d.addPoint({0, 0, 0}, "a"));
}

TEST(PlotDataTest, TheBlockKeepsTheTextAndTheLabels) {
    DI2PlotData d;
    d.getText()->setText(QStringLiteral("ring,pair"));
    d.addPoint({0, 0, 0}, QStringLiteral("a"));
    const QByteArray bytes = testsupport::saved(d);
    DI2PlotData back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(QStringLiteral("ring,pair"), back.getText()->getText());
    EXPECT_EQ(QStringLiteral("a"), back.getList()->getLabel(0));
    EXPECT_EQ(0, back.objectCount());
}

} // namespace
