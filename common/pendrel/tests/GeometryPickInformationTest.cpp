// What a picked geometry node, edge or polygon of the test kernel says of
// itself: its label, its position and its information box lines with the
// buttons to its neighbours (counted), groups and extras numbered from 1,
// and nothing for an object or set the kernel does not have.

#include "brandol/GeometryPickInformation.h"
#include "brandol/PlotItemGeometryBase.h"

#include "cassel/InformationBox.h"
#include "cassel/TypeManagerBase.h"

#include "support/KernelGeometry.h"

#include <gtest/gtest.h>

namespace {

using morvel3d::GeometryPickInformation;
using morvel3d::InformationBox;
using morvel3d::PickObject;

// A type manager that queries the geometry's three kinds.
struct GeometryTypes : morvel3d::TypeManagerBase {
    // Limits queries to nodes, edges and polygons, the kinds 71, 72 and 73 used in the picks
    // below.
    bool supportsQuery(unsigned type) const override { return type >= 71 && type <= 73; }
};

// Builds the pick an item would hand over: the object's id, its kind and the name of its set. The
// id alone would not do, since the object is looked up within the named set.
PickObject pickOf(quint64 id, int kind, const QString& set = QStringLiteral("faults")) {
    PickObject p;
    p.index = id;
    p.kind = kind;
    p.data = set;
    return p;
}

// The box's rows as "label text [buttons]".
QStringList rows(const InformationBox& box) {
    // Leaves out an empty text and a button count of zero, so a row can be the bare label. A free
    // node gives "Edges:", a node on three edges "Edges: [3]".
    QStringList lines;
    for (int i = 0; i < box.entryCount(); ++i) {
        QStringList parts{box.entryLabel(i)};
        if (!box.entryText(i).isEmpty()) parts << box.entryText(i);
        if (box.entryWidgetCount(i)) parts << QStringLiteral("[%1]").arg(box.entryWidgetCount(i));
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

// Puts a type manager of its own in place for each test, next to the program that offers the
// geometry. As with the items, the geometry is reached only while a ProgramInAccess holds the
// program.
struct PickInformationFixture : ::testing::Test {
    PickInformationFixture() { program.offer<morvel3d::IGeometry>(&geometry); }
    void SetUp() override {
        // Read before the new manager is built and put back after that one is deleted, so neither
        // its construction nor its destruction can leave a changed global_ to later tests.
        previous = morvel3d::TypeManagerBase::global_;
        types = new GeometryTypes;
        morvel3d::PlotItemGeometryBase::forgetTypeNumbers();
    }
    void TearDown() override {
        delete types;
        morvel3d::TypeManagerBase::global_ = previous;
        morvel3d::PlotItemGeometryBase::forgetTypeNumbers();
        EXPECT_EQ(0, geometry.open);
    }
    FakeProgram program;
    testsupport::KernelGeometry geometry;
    GeometryTypes* types = nullptr;
    morvel3d::TypeManagerBase* previous = nullptr;
};

// No program is held here, so the labels have to come from the pick alone, without looking up the
// object.
TEST_F(PickInformationFixture, LabelsNameTheKindTheIdAndTheSet) {
    EXPECT_EQ(QStringLiteral("Node 5 of set faults"), GeometryPickInformation::nodeLabel(pickOf(5, 71)));
    EXPECT_EQ(QStringLiteral("Edge 41 of set wells"), GeometryPickInformation::edgeLabel(pickOf(41, 72, "wells")));
    EXPECT_EQ(QStringLiteral("Poly 21 of set faults"), GeometryPickInformation::polyLabel(pickOf(21, 73)));
}

// Checks the whole box of each kind against its expected rows, in order. For the triangle with
// corners (0, 0, 0), (1, 0, 0) and (1, 1, 0) the centroid is (2/3, 1/3, 0) and the area 1 * 1 / 2
// = 0.5. An unknown id or set must give no rows, not rows with zeros.
TEST_F(PickInformationFixture, EachKindFillsItsLinesWithButtonsToItsNeighbours) {
    ProgramInAccess held(&program);
    struct Case {
        const char* what;
        // The three fill functions share one signature, so a plain function pointer lets one loop
        // serve the different kinds.
        void (*fill)(InformationBox*, const PickObject&);
        PickObject pick;
        QStringList rows;
    };
    const Case cases[] = {
        {"a free node",
         GeometryPickInformation::fillNodeInformation,
         pickOf(5, 71),
         {"Position: (2, 1, 0)", "Edges:", "Extra 1 0"}},
        {"a node of three edges",
         GeometryPickInformation::fillNodeInformation,
         pickOf(2, 71),
         {"Position: (1, 0, 0)", "Edges: [3]", "Extra 1 3"}},
        {"an edge of the triangle",
         GeometryPickInformation::fillEdgeInformation,
         pickOf(11, 72),
         {"Points: [2]", "Begin: (0, 0, 0)", "End: (1, 0, 0)", "Length: 1", "Vector: (1, 0, 0)", "Direction: (1, 0, 0)",
          "Polygons: [1]", "Extra 1 5"}},
        {"the triangle",
         GeometryPickInformation::fillPolyInformation,
         pickOf(21, 73),
         {"Edges: [3]", "Nodes: [3]", "Centroid: (0.666667, 0.333333, 0)", "Normal: (0, 0, 1)", "Area: 0.5",
          "Group 1 fault A", "Extra 1 5", "Extra 2 x"}},
        {"an object the set lacks", GeometryPickInformation::fillEdgeInformation, pickOf(99, 72), {}},
        {"a set the kernel lacks", GeometryPickInformation::fillNodeInformation, pickOf(5, 71, "caverns"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new box for each case, so that rows of an earlier case cannot be counted in a later
        // one.
        InformationBox box;
        c.fill(&box, c.pick);
        EXPECT_EQ(c.rows, rows(box)) << qPrintable(rows(box).join(QLatin1Char('|')));
    }
}

TEST_F(PickInformationFixture, PositionsAreTheObjectsOrZeroWithoutIt) {
    ProgramInAccess held(&program);
    EXPECT_EQ(DVect3(2, 1, 0), GeometryPickInformation::nodePosition(pickOf(5, 71)));
    EXPECT_EQ(DVect3(0, 0, -1), GeometryPickInformation::edgePosition(pickOf(41, 72, "wells")));
    // The position of the triangle is one of its corners, not the centroid its box shows.
    EXPECT_EQ(DVect3(0, 0, 0), GeometryPickInformation::polyPosition(pickOf(21, 73)));
    EXPECT_EQ(DVect3(0, 0, 0), GeometryPickInformation::nodePosition(pickOf(99, 71)));
    FakeProgram empty;
    // The second access object takes over while the first still lives. Node 5 was found a moment
    // ago, so the zero position now comes from the program without geometry.
    ProgramInAccess none(&empty);
    EXPECT_EQ(DVect3(0, 0, 0), GeometryPickInformation::nodePosition(pickOf(5, 71)));
}

} // namespace
