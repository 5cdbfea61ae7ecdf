#include "DXFTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using morvellattice::DXFData;
using morvellattice::DXFLayer;

namespace {

// A drawing with the points 1..n (point i at (i, 0, 0)) in its polyface
// buffer, on layer "F".
void polyfaceWithPoints(DXFData& d, int n) {
    d.setLayer("F");
    d.beginPolyline();
    d.beginPolyface();
    for (int i = 1; i <= n; ++i)
        d.addVertex(DVect3(i, 0, 0));
}

// One 2 x 2 open mesh cell with corners A (0,0), D (0,1), B (1,0), C (1,1)
// in buffer order A, D, B, C.
const DXFLayer& meshCell(DXFData& d, const DVect3& A, const DVect3& B, const DVect3& C, const DVect3& D) {
    d.setLayer("M");
    d.beginPolyline();
    d.beginMesh();
    d.setMeshM(2);
    d.setMeshN(2);
    for (const DVect3& p : {A, D, B, C})
        d.addVertex(p);
    EXPECT_TRUE(d.endPolyline());
    return *d.findLayer("M");
}

} // namespace

TEST(DXFPolyfaceFaces, indicesSelectBufferedPoints) {
    struct Case {
        int a, b, c, d;
        int triangles, quads;
        bool added;
    };
    const Case cases[] = {
        {1, -2, 3, 0, 1, 0, true},                                  // signs of a, b, c ignored
        {1, 2, 3, -4, 1, 0, true},                                  // d < 1: triangle
        {1, 2, 3, 5, 0, 1, true},                                   // d = 5 of 5 points
        {1, 2, 3, 9, 0, 0, false},                                  // d beyond the points
        {6, 2, 3, 0, 0, 0, false},       {0, 2, 3, 0, 0, 0, false}, // index 0 names no point
        {INT_MIN, 2, 3, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        DXFData d;
        polyfaceWithPoints(d, 5);
        EXPECT_EQ(d.addPolyfaceFace(c.a, c.b, c.c, c.d), c.added) << c.a << " " << c.b << " " << c.c << " " << c.d;
        const DXFLayer& f = *d.findLayer("F");
        EXPECT_EQ(int(f.triangles.size()), c.triangles);
        EXPECT_EQ(int(f.quads.size()), c.quads);
        if (c.triangles) {
            EXPECT_EQ(f.triangles[0].corners[1], DVect3(2, 0, 0));
        }
        if (c.quads) {
            EXPECT_EQ(f.quads[0].corners[3], DVect3(5, 0, 0));
        }
        // The buffered points never become a polyline.
        EXPECT_TRUE(d.endPolyline());
        EXPECT_TRUE(f.polylines.empty());
    }
}

TEST(DXFPolygonMesh, vanishingEdgesMakeTrianglesOrNothing) {
    const DVect3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0);
    {
        DXFData d;
        const DXFLayer& m = meshCell(d, A, B, C, D);
        ASSERT_EQ(m.quads.size(), 1u);
        EXPECT_EQ(m.quads[0].corners[1], B);
    }
    {
        DXFData d; // B on A (within 0.001 of the longest edge): triangle (A, C, D)
        const DXFLayer& m = meshCell(d, A, A + DVect3(0.0005, 0, 0), C, D);
        ASSERT_EQ(m.triangles.size(), 1u);
        EXPECT_TRUE(m.quads.empty());
        EXPECT_EQ(m.triangles[0].corners[1], C);
        EXPECT_EQ(m.triangles[0].corners[2], D);
    }
    {
        DXFData d; // C on B: triangle (A, B, D)
        const DXFLayer& m = meshCell(d, A, B, B, D);
        ASSERT_EQ(m.triangles.size(), 1u);
        EXPECT_EQ(m.triangles[0].corners[2], D);
    }
    {
        DXFData d; // two coincident pairs: nothing
        const DXFLayer& m = meshCell(d, A, A, C, C);
        EXPECT_TRUE(m.isEmpty());
    }
}

TEST(DXFDrawingBuild, layersByExactNameAndDefaultLayer) {
    DXFData d;
    d.addLine(DVect3(0, 0, 0), DVect3(1, 0, 0)); // before any layer: "<NoLayer>"
    d.setLayer("A");
    d.addTriangle(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0));
    d.setLayer("a");
    d.setLayer("A");
    d.addQuad(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0), DVect3(0, 1, 0));
    ASSERT_EQ(d.layers().size(), 3u);
    EXPECT_EQ(d.layers()[0]->name, "<NoLayer>");
    EXPECT_EQ(d.findLayer("A")->triangles.size(), 1u);
    EXPECT_EQ(d.findLayer("A")->quads.size(), 1u);
    EXPECT_TRUE(d.findLayer("a")->isEmpty());
    d.clearLayers();
    EXPECT_TRUE(d.layers().empty());
    d.addLine(DVect3(0, 0, 0), DVect3(1, 0, 0)); // no dangling current layer after clearing
    EXPECT_EQ(d.layers().size(), 1u);
}

TEST(DXFDrawingBuild, boundsFollowAxisOrderOffsetAndScale) {
    DXFData d;
    d.setLayer("L");
    d.addLine(DVect3(1, 2, 3), DVect3(-1, 0, 5));
    d.computeBounds();
    EXPECT_EQ(d.boundsMin(), DVect3(-1, 0, 3));
    EXPECT_EQ(d.boundsMax(), DVect3(1, 2, 5));
    // (z, x, y), then + (10, 0, 0), then * (1, 2, 1)
    d.setTransform(5, DVect3(10, 0, 0), DVect3(1, 2, 1));
    d.computeBounds();
    EXPECT_EQ(d.boundsMin(), DVect3(13, -2, 0));
    EXPECT_EQ(d.boundsMax(), DVect3(15, 2, 2));
}

TEST(DXFDrawingBuild, progressIsRoundedUpPercentOfTotal) {
    DXFData d;
    dxftest::RecordingOutput out;
    dxftest::DrawingFile file;
    d.setFileName(file.write(""));
    morvellattice::DXFReader reader;
    d.read(&out, reader); // keeps the output for progress
    out.progressCalls.clear();
    EXPECT_FALSE(d.reportProgress(50, 200));
    EXPECT_FALSE(d.reportProgress(1, 3));
    EXPECT_FALSE(d.reportProgress(7, 0));
    ASSERT_EQ(out.progressCalls.size(), 3u);
    EXPECT_EQ(out.progressCalls[0], std::make_pair(25, QString("Reading DXF data")));
    EXPECT_EQ(out.progressCalls[1].first, 34);
    EXPECT_EQ(out.progressCalls[2].first, 7);
}
