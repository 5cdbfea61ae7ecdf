#include "geometry/SurfaceSet.h"

#include "dxf/DXFData.h"

#include <gtest/gtest.h>

#include <limits>

using morvellattice::DXFData;
using morvellattice::SurfaceSet;

namespace {

const double big = std::numeric_limits<double>::max();

bool isInverted(const SurfaceSet& s) {
    for (int i = 0; i < 3; ++i)
        if (s.box[2 * i] != big || s.box[2 * i + 1] != -big) return false;
    return true;
}

void expectBox(const SurfaceSet& s, std::initializer_list<double> expected) {
    int i = 0;
    for (double v : expected) {
        EXPECT_DOUBLE_EQ(s.box[i], v) << "box[" << i << "]";
        ++i;
    }
}

double area(const morvellattice::StlFacet& f) { return 0.5 * (f.t2 - f.t1).cross(f.t3 - f.t1).mag(); }

// Layer "ROOF": a square quadrilateral and a quadrilateral that is a triangle
// (fourth corner = third); layer "TRI": one triangle; layer "OUTLINE": a
// closed 2 x 2 square outline (5 points) at z = 1 and a 4-point polyline.
void fillDrawing(DXFData& d) {
    d.setLayer("ROOF");
    d.addQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    d.addQuad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1});
    d.setLayer("TRI");
    d.addTriangle({5, 5, 5}, {6, 5, 5}, {5, 7, 5});
    d.setLayer("OUTLINE");
    d.beginLwPolyline();
    d.setElevation(1.0);
    for (const DVect2& p : {DVect2(0, 0), DVect2(2, 0), DVect2(2, 2), DVect2(0, 2)})
        d.addLwVertex(p.x(), p.y());
    d.setClosed();
    d.endLwPolyline();
    d.addLine({9, 9, 9}, {9, 9, 10}); // too short to be a surface
}

} // namespace

TEST(SurfaceSet, addFaceGrowsBoxAndClearKeepsIt) {
    SurfaceSet s;
    EXPECT_TRUE(s.faces.isEmpty());
    EXPECT_TRUE(isInverted(s));
    s.addFace({0, 0, 0}, {1, -2, 0}, {0, 1, 3});
    s.addFace({-1, 0, 0}, {0, 0, 0}, {0, 0, 0}); // degenerate: zero normal, still in the box
    ASSERT_EQ(s.faces.size(), 2);
    EXPECT_EQ(s.faces[1].normal, DVect3(0, 0, 0));
    expectBox(s, {-1, 1, -2, 1, 0, 3});
    EXPECT_TRUE(s.boundingBox().contains({0.5, -1, 2}));

    SurfaceSet copy = s;
    copy.addFace({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    EXPECT_EQ(s.faces.size(), 2); // the copy's change is its own

    s.clear();
    EXPECT_TRUE(s.faces.isEmpty());
    expectBox(s, {-1, 1, -2, 1, 0, 3});
}

TEST(SurfaceSet, layerNotFoundAddsNothingAndInvertsBox) {
    DXFData d;
    fillDrawing(d);
    for (const QString& name : {QString(), QString("NOPE")}) {
        SurfaceSet s;
        s.addFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        EXPECT_EQ(s.buildFromDxfLayer(name, d), 0) << name.toStdString();
        EXPECT_EQ(s.faces.size(), 1);
        EXPECT_TRUE(isInverted(s));
    }
    SurfaceSet s;
    EXPECT_EQ(s.buildFromDxfLayer("ROOF", DXFData()), 0);
}

TEST(SurfaceSet, quadrilateralsSplitUnlessFourthCornerRepeatsThird) {
    DXFData d;
    fillDrawing(d);
    SurfaceSet s;
    ASSERT_EQ(s.buildFromDxfLayer("roof", d), 3); // case ignored
    EXPECT_EQ(s.faces[0].t3, DVect3(1, 1, 0));
    // The second half starts at the third corner.
    EXPECT_EQ(s.faces[1].t1, DVect3(1, 1, 0));
    EXPECT_EQ(s.faces[1].t2, DVect3(0, 1, 0));
    EXPECT_EQ(s.faces[1].t3, DVect3(0, 0, 0));
    EXPECT_EQ(s.faces[2].t1, DVect3(0, 0, 1));
    expectBox(s, {0, 1, 0, 1, 0, 1});

    // A second layer adds to the list; the box covers that layer only.
    EXPECT_EQ(s.buildFromDxfLayer("TRI", d), 4);
    expectBox(s, {5, 6, 5, 7, 5, 5});
}

TEST(SurfaceSet, closedOutlineIsTiledAroundItsCentroid) {
    DXFData d;
    fillDrawing(d);
    SurfaceSet s;
    // Five points (the first repeated): five triangles, one of them of zero
    // area where the outline closes; the four-point polyline is skipped.
    ASSERT_EQ(s.buildFromDxfLayer("OUTLINE", d), 5);
    double total = 0.0;
    for (const auto& f : s.faces) {
        total += area(f);
        EXPECT_EQ(f.t1.z(), 1.0);
        if (area(f) > 0.0) {
            EXPECT_NEAR(std::fabs(f.normal.z()), 1.0, 1e-12);
        }
    }
    // Fanned from an inside point, the triangles cover the square exactly once.
    EXPECT_NEAR(total, 4.0, 1e-12);
    expectBox(s, {0, 2, 0, 2, 1, 1});
}
