/*
 * Checks how DXF text turns into layers of triangles, quadrilaterals and polylines, and what is
 * reported when the text is bad. A test composes a drawing as a line of space-separated tokens,
 * has it written to a temporary file and read into its own DXFData, then looks at the layers, the
 * bounds and the error list. With a RecordingOutput passed in, it also sees the warnings and
 * progress calls the same read sent out. The tests share no state, so they can run in any order.
 * Sizes are asserted with ASSERT before most indexing, because a missing element must end the test
 * instead of being read.
 */
#include "DXFTestSupport.h"

#include <gtest/gtest.h>

using dxftest::entitiesFile;
using dxftest::groups;
using dxftest::readText;
using dxftest::RecordingOutput;
using morvellattice::DXFData;
using morvellattice::DXFLayer;

namespace {

// Throws when the layer is missing, so a wrong name fails the test with that name instead of
// dereferencing null. The reference points into the drawing and must not be used after another
// read, which replaces the layers.
const DXFLayer& layer(const DXFData& d, const char* name) {
    const DXFLayer* l = d.findLayer(name);
    if (!l) throw std::runtime_error(std::string("no layer ") + name);
    return *l;
}

// Keeps the order of layers(), so comparing with a list checks the order and the number of layers
// as well as the names.
QStringList layerNames(const DXFData& d) {
    QStringList names;
    for (const DXFLayer* l : d.layers())
        names << l->name;
    return names;
}

} // namespace

TEST(DXFEntities, threeDFaceIsTriangleUnlessFourthCornerIsDistinct) {
    DXFData d;
    // Three records on one layer, the first with record and layer name in lower case. The first
    // has a fourth corner (0, 1, 0) of its own and is a quadrilateral; the second repeats (2, 2,
    // 5) as its fourth corner and the third has no 13 group, so both are triangles.
    readText(d, entitiesFile("0 3dface 8 wall 10 0 20 0 30 0 11 1 21 0 31 0 12 1 22 1 32 0 13 0 23 1 33 0 "
                             "0 3DFACE 8 WALL 10 0 20 0 30 5 11 2 21 0 31 5 12 2 22 2 32 5 13 2 23 2 33 5 "
                             "0 3DFACE 8 WALL 10 0 20 0 30 7 11 3 21 0 31 7 12 0 22 3 32 7"));
    ASSERT_EQ(layerNames(d), QStringList{"WALL"});
    const DXFLayer& wall = layer(d, "WALL");
    ASSERT_EQ(wall.quads.size(), 1u);
    EXPECT_EQ(wall.quads[0].corners[3], DVect3(0, 1, 0));
    EXPECT_EQ(wall.quads[0].centroid, DVect3(0.5, 0.5, 0));
    ASSERT_EQ(wall.triangles.size(), 2u);
    EXPECT_EQ(wall.triangles[0].corners[2], DVect3(2, 2, 5));
    EXPECT_EQ(wall.triangles[1].corners[1], DVect3(3, 0, 7));
    // The mean of the corners (0, 0, 7), (3, 0, 7) and (0, 3, 7).
    EXPECT_EQ(wall.triangles[1].centroid, DVect3(1, 1, 7));
}

TEST(DXFEntities, lineIsTwoPointPolylineOrExtrudedQuad) {
    DXFData d;
    readText(d, entitiesFile("0 LINE 8 a 10 1 20 2 30 3 11 4 21 5 31 6 "
                             "0 LINE 8 b 10 0 20 0 11 1 21 0 38 4 "
                             "0 LINE 8 c 10 0 20 0 30 0 11 1 21 0 31 0 210 2"));
    const DXFLayer& a = layer(d, "A");
    ASSERT_EQ(a.polylines.size(), 1u);
    EXPECT_EQ(a.polylines[0], (morvellattice::DXFPolyline{{1, 2, 3}, {4, 5, 6}}));
    // A 32..38 code sets both ends' z.
    EXPECT_EQ(layer(d, "B").polylines[0], (morvellattice::DXFPolyline{{0, 0, 4}, {1, 0, 4}}));
    // Only 210 given: extrusion (2, 0, 1).
    const DXFLayer& c = layer(d, "C");
    ASSERT_EQ(c.quads.size(), 1u);
    EXPECT_TRUE(c.polylines.empty());
    // Corners 2 and 3 are the line's end and then its start, moved by the extrusion: (1, 0, 0) +
    // (2, 0, 1) and (0, 0, 0) + (2, 0, 1). In this order the corners run round the outline without
    // crossing.
    EXPECT_EQ(c.quads[0].corners[2], DVect3(3, 0, 1));
    EXPECT_EQ(c.quads[0].corners[3], DVect3(2, 0, 1));
}

TEST(DXFEntities, polylineVerticesAndClosing) {
    DXFData d;
    readText(d, entitiesFile("0 POLYLINE 8 open 66 1 0 VERTEX 10 0 20 0 0 VERTEX 10 1 20 0 0 VERTEX 10 1 20 1 0 SEQEND "
                             "0 POLYLINE 8 shut 70 1 0 VERTEX 10 0 20 0 30 2 0 VERTEX 10 1 20 0 30 2 "
                             "0 VERTEX 10 1 20 1 30 2 0 SEQEND "
                             // closed but without vertices: must not re-close the polyline before it
                             "0 POLYLINE 8 shut 70 1 0 SEQEND"));
    const DXFLayer& open = layer(d, "OPEN");
    ASSERT_EQ(open.polylines.size(), 1u);
    EXPECT_EQ(open.polylines[0].size(), 3u);
    const DXFLayer& shut = layer(d, "SHUT");
    // One polyline from two POLYLINE records: the one without vertices adds nothing, not even an
    // empty polyline.
    ASSERT_EQ(shut.polylines.size(), 1u);
    // Closing appends a copy of the first point, so three vertices give four points.
    EXPECT_EQ(shut.polylines[0], (morvellattice::DXFPolyline{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 0, 2}}));
    EXPECT_TRUE(d.errors().empty());
}

TEST(DXFEntities, polyfaceMeshFacesAndBadRecords) {
    DXFData d;
    RecordingOutput out;
    // The corners of a unit square. Face records refer to them by position counted from 1, so
    // index 4 is (0, 1, 0).
    const std::string vertices = "0 VERTEX 10 0 20 0 70 192 0 VERTEX 10 1 20 0 70 192 "
                                 "0 VERTEX 10 1 20 1 70 192 0 VERTEX 10 0 20 1 70 192 ";
    readText(d,
             entitiesFile("0 POLYLINE 8 pf 70 64 71 4 72 3 " + vertices +
                          "0 VERTEX 70 128 71 1 72 2 73 3 74 4 "   // quadrilateral
                          "0 VERTEX 70 128 71 1 72 -3 73 4 74 -2 " // negative 74: triangle (1, 3, 4)
                          "0 VERTEX 70 128 71 1 72 0 73 3 "        // bad indices, reported
                          "0 VERTEX 70 128 71 1 72 2 73 9 "        // beyond the 4 vertices, reported
                          "0 SEQEND 0 3DFACE 8 pf 10 5 11 6 12 7"),
             &out);
    const DXFLayer& pf = layer(d, "PF");
    ASSERT_EQ(pf.quads.size(), 1u);
    EXPECT_EQ(pf.quads[0].corners[3], DVect3(0, 1, 0));
    // A bad face is left out by itself: the good faces of the mesh stay, and the entity after
    // SEQEND is read as usual.
    ASSERT_EQ(pf.triangles.size(), 2u); // the face above and the 3DFACE after SEQEND
    // Vertex 3, given as -3. The minus sign in front of a used index is dropped, while the
    // negative fourth index leaves the face a triangle.
    EXPECT_EQ(pf.triangles[0].corners[1], DVect3(1, 1, 0));
    EXPECT_EQ(pf.triangles[0].corners[2], DVect3(0, 1, 0));
    EXPECT_TRUE(pf.polylines.empty());

    ASSERT_EQ(d.errors().size(), 2u);
    EXPECT_EQ(d.errors()[0].message, "Polyface: Bad face indices");
    EXPECT_EQ(d.errors()[1].message, "Polyface: face index out of range");
    EXPECT_LT(d.errors()[0].line, d.errors()[1].line);
    // Reported to the user with file and line.
    ASSERT_EQ(out.warnings.size(), 2);
    // The line number in the warning has to be the one stored with the error, so both are taken
    // from the same read.
    EXPECT_TRUE(out.warnings[0].contains(QString("Polyface: Bad face indices at line %1").arg(d.errors()[0].line)));
    EXPECT_TRUE(out.warnings[0].contains("drawing.dxf"));
}

TEST(DXFEntities, polygonMeshCellsOpenAndClosed) {
    std::string vertices;
    // Nine points written row by row, i being the row and j the place in it; z = i * j makes the
    // surface bend.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            vertices += "0 VERTEX 70 64 10 " + std::to_string(j) + " 20 " + std::to_string(i) + " 30 " +
                        std::to_string(i * j) + " ";
    struct Case {
        int flags;
        size_t quads;
    };
    // A 3 x 3 grid has 2 x 2 = 4 cells when open. Closed in both directions, the last row and
    // column join the first ones, which gives 3 x 3 = 9.
    for (const Case c : {Case{16, 4}, Case{16 | 1 | 32, 9}}) {
        DXFData d;
        readText(d,
                 entitiesFile("0 POLYLINE 8 m 70 " + std::to_string(c.flags) + " 71 3 72 3 " + vertices + "0 SEQEND"));
        const DXFLayer& m = layer(d, "M");
        EXPECT_EQ(m.quads.size(), c.quads) << "flags " << c.flags;
        EXPECT_TRUE(m.polylines.empty());
        EXPECT_TRUE(d.errors().empty());
    }
}

TEST(DXFEntities, polygonMeshDeclaringMorePointsThanReadIsReportedNotBuilt) {
    DXFData d;
    // 100000 x 100000 cells would not finish; four points make no such mesh.
    readText(d, entitiesFile("0 POLYLINE 8 m 70 16 71 100000 72 100000 0 VERTEX 70 64 0 VERTEX 70 64 10 1 "
                             "0 VERTEX 70 64 20 1 0 VERTEX 70 64 10 1 20 1 0 SEQEND"));
    ASSERT_EQ(d.errors().size(), 1u);
    EXPECT_TRUE(d.errors()[0].message.startsWith("Polygon mesh: 100000 x 100000 vertices declared, 4 read"));
    // The layer exists although nothing was built on it; otherwise layer() would throw here.
    EXPECT_TRUE(layer(d, "M").isEmpty());
}

// M or N below 1 names no mesh, whatever the other count: nothing is built
// (no loop over M or N rows) and it is reported like any size mismatch.
TEST(DXFEntities, polygonMeshWithoutRowsOrColumnsIsReportedNotBuilt) {
    struct Case {
        const char* header; // the POLYLINE's groups after its layer
        int vertices;
        const char* message;
    };
    // 49 is 16 | 1 | 32, a mesh closed in both directions, where wrapping round must not start a
    // loop either. The last row has no 71 or 72 group, and both counts are then taken as 0.
    const Case cases[] = {
        {"70 16 71 2147483647 72 0", 1, "Polygon mesh: 2147483647 x 0 vertices declared, 1 read"},
        {"70 49 71 2147483647 72 0", 1, "Polygon mesh: 2147483647 x 0 vertices declared, 1 read"},
        {"70 16 71 0 72 2147483647", 1, "Polygon mesh: 0 x 2147483647 vertices declared, 1 read"},
        {"70 16 71 -1 72 3", 3, "Polygon mesh: -1 x 3 vertices declared, 3 read"},
        {"70 49 71 3 72 -2147483648", 3, "Polygon mesh: 3 x -2147483648 vertices declared, 3 read"},
        {"70 16", 0, "Polygon mesh: 0 x 0 vertices declared, 0 read"},
    };
    for (const Case& c : cases) {
        std::string vertices;
        for (int i = 0; i < c.vertices; ++i)
            vertices += "0 VERTEX 70 64 10 " + std::to_string(i) + " ";
        DXFData d;
        readText(d, entitiesFile(std::string("0 POLYLINE 8 m ") + c.header + " " + vertices + "0 SEQEND"));
        ASSERT_EQ(d.errors().size(), 1u) << c.header;
        EXPECT_EQ(d.errors()[0].message, c.message);
        EXPECT_TRUE(layer(d, "M").isEmpty()) << c.header;
    }
}

TEST(DXFEntities, extrudedPolylineBecomesBandOfQuads) {
    DXFData d;
    readText(d, entitiesFile("0 POLYLINE 8 band 210 0 220 0 230 2 "
                             "0 VERTEX 10 0 20 0 0 VERTEX 10 1 20 0 0 VERTEX 10 1 20 1 0 SEQEND"));
    const DXFLayer& band = layer(d, "BAND");
    // Three vertices make two segments, and each segment becomes one quadrilateral.
    ASSERT_EQ(band.quads.size(), 2u);
    EXPECT_TRUE(band.polylines.empty());
    // The second segment, (1, 0, 0) to (1, 1, 0): start, raised start, raised end, end. The
    // corners of an extruded LINE run the other way round, with the raised start as corner 3.
    const auto& q = band.quads[1].corners;
    EXPECT_EQ(q[0], DVect3(1, 0, 0));
    EXPECT_EQ(q[1], DVect3(1, 0, 2));
    EXPECT_EQ(q[2], DVect3(1, 1, 2));
    EXPECT_EQ(q[3], DVect3(1, 1, 0));
}

TEST(DXFEntities, lightweightPolylines) {
    DXFData d;
    // Extrusion depends on the groups being present, not on their value: the second record states
    // (0, 0, 1) and becomes quadrilaterals, the first has no 210 to 230 and stays a polyline.
    readText(d, entitiesFile("0 LWPOLYLINE 8 lw 90 3 70 1 38 4 10 0 20 0 10 2 20 0 10 2 20 2 "
                             "0 LWPOLYLINE 8 ex 10 0 20 0 10 3 20 0 10 3 20 3 210 0 220 0 230 1 "
                             "0 LWPOLYLINE 8 nox 10 1 10 2"));
    EXPECT_EQ(layer(d, "LW").polylines[0], (morvellattice::DXFPolyline{{0, 0, 4}, {2, 0, 4}, {2, 2, 4}, {0, 0, 4}}));
    // Extruded: one quadrilateral per segment, no closing segment.
    const DXFLayer& ex = layer(d, "EX");
    ASSERT_EQ(ex.quads.size(), 2u);
    EXPECT_EQ(ex.quads[1].corners[2], DVect3(3, 3, 1));
    // x without y adds no point.
    ASSERT_EQ(layer(d, "NOX").polylines.size(), 1u);
    // The polyline itself is still added, without points, unlike a POLYLINE without vertices,
    // which adds none.
    EXPECT_TRUE(layer(d, "NOX").polylines[0].empty());
}

TEST(DXFDrawing, onlyEntitiesSectionsAreRead) {
    const std::string text =
        groups("999 comment 0 SECTION 2 HEADER 9 $ACADVER 1 AC1009 9 $EXTMIN 10 -1e3 20 0 30 0 0 ENDSEC "
               // a layer or block named "entities" opens no section
               "0 SECTION 2 TABLES 0 TABLE 2 LAYER 0 LAYER 2 entities 70 0 62 7 0 ENDTAB 0 ENDSEC "
               "0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 entities 0 3DFACE 8 inblock 10 9 11 9 12 9 0 ENDBLK 0 ENDSEC "
               "0 SECTION 2 ENTITIES 0 CIRCLE 8 skip 10 50 20 50 40 3 0 TEXT 8 skip 1 hello 10 60 "
               "0 3DFACE 8 a 10 0 11 1 12 0 22 1 0 ENDSEC "
               "0 SECTION 2 OBJECTS 0 DICTIONARY 0 ENDSEC "
               "0 SECTION 2 ENTITIES 0 LINE 8 b 11 2 0 ENDSEC 0 EOF "
               "0 SECTION 2 ENTITIES 0 LINE 8 after_eof 0 ENDSEC");
    DXFData d;
    readText(d, text);
    // No layer is made for the skipped CIRCLE and TEXT, for the face inside the block or for the
    // line after EOF. Both ENTITIES sections count.
    EXPECT_EQ(layerNames(d), (QStringList{"A", "B"}));
    EXPECT_TRUE(d.errors().empty());
    // The -1e3 of $EXTMIN would show here if header values reached the bounds.
    EXPECT_EQ(d.boundsMin(), DVect3(0, 0, 0));
    // x = 2 comes from the line and y = 1 from the face. Coordinates of the skipped entities (50,
    // 60) or of the block (9) would raise the maximum.
    EXPECT_EQ(d.boundsMax(), DVect3(2, 1, 0));
}

TEST(DXFDrawing, noEntitiesSectionGivesEmptyDrawingAndWarning) {
    const std::string texts[] = {
        "", groups("0 SECTION 2 HEADER 9 $ACADVER 1 AC1009 0 ENDSEC 0 EOF"),
        groups("0 SECTION 2 TABLES 0 TABLE 2 LAYER 0 LAYER 2 ENTITIES 0 ENDTAB 0 ENDSEC"), // no EOF either
    };
    for (const std::string& text : texts) {
        DXFData d;
        RecordingOutput out;
        readText(d, text, &out);
        EXPECT_TRUE(d.layers().empty());
        ASSERT_EQ(d.errors().size(), 1u) << text;
        // A drawing without geometry is no exception: the read returns normally and leaves this
        // single entry.
        EXPECT_EQ(d.errors()[0].message, "No ENTITIES section: the file holds no geometry");
        // Entries of the error list reach the user through warning(), not error().
        ASSERT_EQ(out.warnings.size(), 1);
        EXPECT_TRUE(out.warnings[0].contains("drawing.dxf: No ENTITIES section"));
        // The bounds of an empty drawing are inverted, with the minimum above the maximum, so they
        // must not be used as a box before checking that there is geometry.
        EXPECT_EQ(d.boundsMin(), DVect3(std::numeric_limits<double>::max()));
        EXPECT_EQ(d.boundsMax(), DVect3(-std::numeric_limits<double>::max()));
    }
}

// Layers are looked up by name on every entity; 50000 of them must read in
// linear time, and a name seen before still selects its first layer.
TEST(DXFDrawing, fiftyThousandLayersAreReadAndFoundByName) {
    const int count = 50000;
    std::string tokens;
    tokens.reserve(size_t(count) * 20);
    for (int i = 0; i < count; ++i)
        tokens += "0 LINE 8 L" + std::to_string(i) + " 11 1 ";
    // Both names exist already, the first in other case, so these lines add geometry but no layer
    // and the count stays at 50000.
    tokens += "0 LINE 8 l0 11 2 0 LINE 8 L49999 11 3";
    DXFData d;
    readText(d, entitiesFile(tokens));
    ASSERT_EQ(d.layers().size(), size_t(count));
    EXPECT_EQ(d.layers()[1]->name, "L1");
    EXPECT_EQ(d.layers().back()->name, "L49999");
    EXPECT_EQ(layer(d, "L0").polylines.size(), 2u);
    EXPECT_EQ(layer(d, "L49999").polylines.size(), 2u);
    EXPECT_EQ(layer(d, "L25000").polylines.size(), 1u);
    // An unknown name gives null and makes no layer.
    EXPECT_EQ(d.findLayer("L50000"), nullptr);
    EXPECT_EQ(d.boundsMax(), DVect3(3, 0, 0));
}

TEST(DXFDrawing, unnamedGeometryGoesToNoLayerAfterNamedLayers) {
    DXFData d;
    readText(d, entitiesFile("0 3DFACE 10 -5 11 1 12 1 22 1 0 LINE 8 x 11 1 0 LINE 8 y 31 8 0 LINE 8 x 21 1"));
    // Named layers keep the order of their first use. The face without a layer comes first in the
    // file, yet its layer is listed last.
    EXPECT_EQ(layerNames(d), (QStringList{"X", "Y", "<NoLayer>"}));
    EXPECT_EQ(layer(d, "X").polylines.size(), 2u);
    // The -5 belongs to the face without a layer, whose points count in the bounds like others.
    EXPECT_EQ(d.boundsMin(), DVect3(-5, 0, 0));
    EXPECT_EQ(d.boundsMax(), DVect3(1, 1, 8));

    // Reading again replaces every layer.
    readText(d, entitiesFile("0 LINE 8 x 11 1 0 LINE 8 x 11 2"));
    EXPECT_EQ(layerNames(d), QStringList{"X"});
    EXPECT_EQ(layer(d, "X").polylines.size(), 2u);
    // The bounds start afresh too; the -5 of the first read would remain otherwise.
    EXPECT_EQ(d.boundsMin(), DVect3(0, 0, 0));
}

TEST(DXFDrawing, readReportsProgressAgainstFileSize) {
    DXFData d;
    RecordingOutput out;
    // Declared here instead of using readText because the path is needed for the expected message.
    // It has to outlive the read, since its temporary directory is deleted with it.
    dxftest::DrawingFile file;
    const QString path = file.write(entitiesFile("0 LINE 8 x 11 1"));
    d.setFileName(path);
    morvellattice::DXFReader reader;
    d.read(&out, reader);
    ASSERT_GE(out.progressCalls.size(), 2u);
    // The first call names the full path, and the second starts again at 0 for the data itself.
    EXPECT_EQ(out.progressCalls[0], std::make_pair(0, QString("Reading %1 ...").arg(path)));
    EXPECT_EQ(out.progressCalls[1], std::make_pair(0, QString("Reading DXF data")));
    for (const auto& call : out.progressCalls) {
        EXPECT_GE(call.first, 0);
        EXPECT_LE(call.first, 100);
    }
    EXPECT_TRUE(out.warnings.isEmpty());
}
