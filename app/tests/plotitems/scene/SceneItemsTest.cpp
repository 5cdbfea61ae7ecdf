// The process-domain preview and the path item over the shared fixture:
// the wire frame of the worked 100 x 50 x 20 model at 10 x 1 x 2, the two
// boxes of a 2 x 1 x 1 split as the decomposition makes them, counts kept
// to 1..100, the caption and blocks; the path item's steps as labels, its
// cluster filter, removed cores, mouse-over and blocks.

#include "PlanTarget.h"
#include "PlotItemFixture.h"

#include "scene/PlotItemMpiDomain.h"
#include "scene/PlotItemPath.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Node.h"
#include "decomposition/ProcessBoxes.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QWidget>

#include <set>
#include <tuple>

namespace {

// Tests two scene items through their public calls: the wire frame previewing a split into process
// boxes, and the markers that show each node's path step. The preview needs only a model
// description, while the path item also needs the built lattice. Both are checked after generate
// through their drawn objects, records, caption and simulated picks. Counts, filter and stored
// blocks are tested as well, including that a refused block leaves the item's earlier settings
// alone.
struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// Object numbers start at 100, so n is the record's index; the picked number is only meaningful
// because the range is set on the item just before.
QStringList over(morvel3d::PlotItem& item, int n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    if (n >= 0) target.picked = {100 + unsigned(n)};
    return item.processMouseOver(&target, QPoint(10, 10));
}

struct Segment {
    DVect3 a, b;
};

// Flattens the item's line objects into end point pairs in drawing order, which the index checks
// below rely on. An object with more or fewer than two vertices fails the test, as the frame is
// made of single segments.
std::vector<Segment> segments(PlotItemMpiDomain& item) {
    std::vector<Segment> s;
    morvel3d::DI2Lines& l = item.lines();
    for (int i = 0; i < l.size(); ++i) {
        const morvel3d::DI2Vertex::Object o = l.getObject(i);
        EXPECT_EQ(2, o.count);
        s.push_back({l.getVertex(o.first), l.getVertex(o.first + 1)});
    }
    return s;
}

TEST(MpiDomainPreview, theWorkedModelAtTheDefaultCounts) {
    plotitemtest::PlotItemFixture f;
    morvellattice::ModelData model;
    model.length = 100.0;
    model.width = 50.0;
    model.height = 20.0;
    f.kernel->setModelData(&model);
    PlotItemMpiDomain item;
    item.generate(nullptr); // no lattice needed
    // The spy starts after the first generate, so its single count belongs to the signal sent
    // next.
    QSignalSpy asked(&item, &morvel3d::Entity::renderRequired);
    emit f.kernel->updateSketch(); // the description changed: a new preview
    EXPECT_EQ(1, asked.count());
    const std::vector<Segment> s = segments(item);
    // Splitting 10 x 1 x 2 gives 11 x 2 x 3 planes. Lines along x number 2 * 3 = 6, along y 11 * 3
    // = 33 and along z 11 * 2 = 22, together 61.
    ASSERT_EQ(size_t(2 * 3 + 11 * 3 + 11 * 2), s.size());
    // along x: y = -25, 25 and z = -20, -10, 0, from x = -100 to 0
    for (int i = 0; i < 6; ++i) {
        // Within the x lines z runs fastest: i = 4 has y = 25 and z = -20 + 10 * (4 % 3) = -10.
        EXPECT_DOUBLE_EQ(-100.0, s[size_t(i)].a.x());
        EXPECT_DOUBLE_EQ(0.0, s[size_t(i)].b.x());
        EXPECT_DOUBLE_EQ(i < 3 ? -25.0 : 25.0, s[size_t(i)].a.y());
        EXPECT_DOUBLE_EQ(-20.0 + 10.0 * (i % 3), s[size_t(i)].a.z());
    }
    // along y every 10 m of x, along z from -20 to 0
    EXPECT_DOUBLE_EQ(-90.0, s[9].a.x());
    // The y lines follow the six x lines, three for each x plane. Indices 6 to 8 lie at x = -100,
    // so index 9 opens the plane at -90.
    EXPECT_DOUBLE_EQ(-25.0, s[9].a.y());
    EXPECT_DOUBLE_EQ(25.0, s[9].b.y());
    EXPECT_DOUBLE_EQ(-20.0, s.back().a.z());
    EXPECT_DOUBLE_EQ(0.0, s.back().b.z());
    EXPECT_EQ(QStringLiteral("10x1x2"), testsupport::captionOf(item).last());
    ASSERT_EQ(1u, item.records().size());
    // The whole frame is one record, so object 0 has a surface position and object 1 does not.
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 0, nullptr));
    EXPECT_FALSE(item.getSurfacePosition(nullptr, QPoint(), 1, nullptr));
    EXPECT_TRUE(over(item, 0, 1).isEmpty());
    // in field units the description's feet stand as they are
    model.useFieldUnits = true;
    item.generate(nullptr);
    // Converting 100 ft to metres would put this end at -30.48; the number must stay as the
    // description gives it.
    EXPECT_NEAR(-100.0, segments(item).front().a.x(), 1e-9);
}

TEST(MpiDomainPreview, drawsTheBoxesOfTheRunsSplit) {
    plotitemtest::PlotItemFixture f; // the 1 m cube
    f.kernel->setModelData(&f.model);
    PlotItemMpiDomain item;
    item.setDomainX(2);
    item.setDomainY(1);
    item.setDomainZ(1);
    item.generate(nullptr);
    const std::vector<Segment> s = segments(item);
    ASSERT_EQ(size_t(2 * 2 + 3 * 2 + 3 * 2), s.size());
    // Lines meeting at a corner repeat its coordinates, and the set reduces them to distinct
    // points. It compares doubles exactly, so the preview must produce the very same values as the
    // decomposition, not merely close ones.
    std::set<std::tuple<double, double, double>> ends;
    for (const Segment& g : s)
        for (const DVect3& p : {g.a, g.b})
            ends.insert({p.x(), p.y(), p.z()});
    // every corner of each rank's box is a corner of the frame
    const morvelxd::ProcessBoxes boxes({2, 1, 1}, morvelxd::ProcessBoxes::modelBoxBegin(1.0, 1.0, 1.0),
                                       morvelxd::ProcessBoxes::modelBoxEnd(1.0));
    for (int rank = 0; rank < 2; ++rank) {
        const morvelxd::BoxBounds b = boxes.rankCellBox(rank);
        for (double x : {b.x0, b.x1})
            for (double y : {b.y0, b.y1})
                for (double z : {b.z0, b.z1})
                    EXPECT_EQ(1u, ends.count({x, y, z})) << rank << " " << x << " " << y << " " << z;
    }
    // Three x planes, two in y and two in z make 3 * 2 * 2 = 12 points. The two boxes have 16
    // corners and share four at the cut, so the frame has no point beyond theirs.
    EXPECT_EQ(12u, ends.size());
    EXPECT_EQ(1u, ends.count({-0.5, -0.5, -1.0})); // the cut between the two boxes
    // the label switched off, or no description: nothing and no caption line
    item.lines().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(0, item.lines().size());
    // value(0) gives an empty string when the caption has no lines, where last() would need at
    // least one.
    EXPECT_NE(QStringLiteral("2x1x1"), testsupport::captionOf(item).value(0));
    // The label goes back on first, so that the empty drawing below can only come from the missing
    // description.
    item.lines().getAttList()->setBool(0, true);
    f.kernel->setModelData(nullptr);
    item.generate(nullptr);
    EXPECT_EQ(0, item.lines().size());
    EXPECT_TRUE(item.records().empty());
}

TEST(MpiDomainPreview, countsStayWithinTheControlsRange) {
    PlotItemMpiDomain item;
    // Values outside the range are ignored, not moved to its nearest end: 0 does not turn the x
    // count into 1, nor 101 into 100.
    for (int bad : {0, -3, 101}) {
        item.setDomainX(bad);
        item.setDomainY(bad);
        item.setDomainZ(bad);
    }
    EXPECT_EQ(10, item.domainX());
    EXPECT_EQ(1, item.domainY());
    EXPECT_EQ(2, item.domainZ());
    // a block with a count of 0 is refused and changes nothing
    PlotItemMpiDomain source;
    QByteArray bad;
    {
        QDataStream out(&bad, QIODevice::WriteOnly);
        // This item opens its own block first and writes the base data inside it, the reverse of
        // the path item's order below.
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemMpiDomain"));
        source.morvel3d::PlotItem::save(out);
        // The valid 4 stands ahead of the faulty 0. The x count must still be 10 afterwards, so
        // restore has to check all the counts before it takes any.
        out << qint32(4) << qint32(0) << qint32(1);
    }
    QDataStream in(bad);
    EXPECT_THROW(item.restore(in), std::exception);
    EXPECT_EQ(10, item.domainX());
    EXPECT_EQ(1, item.domainY());
    // a good block reads back; the copy takes the counts
    source.setDomainX(2);
    source.setDomainY(2);
    source.setDomainZ(1);
    const QByteArray good = testsupport::saved(source);
    QDataStream gin(good);
    item.restore(gin);
    EXPECT_EQ(2, item.domainX());
    EXPECT_EQ(2, item.domainY());
    EXPECT_EQ(1, item.domainZ());
    PlotItemMpiDomain copy;
    copy.copy(&item);
    EXPECT_EQ(2, copy.domainY());
    QWidget parent;
    EXPECT_GE(copy.addControls(&parent).size(), 3);
    EXPECT_EQ("mpidomain", copy.getKeyword());
    EXPECT_EQ("MPI Domain", copy.getTypeName());
    EXPECT_EQ("Monitor/MPI Domain Decomposition", copy.getTreeNames().value(0).path);
}

TEST(PathItem, stepsAreLabelsAndTheClusterFilterAndCoresHideNodes) {
    plotitemtest::PlotItemFixture f;
    f.build();
    morvellattice::ILattice* lattice = f.global()->getLattice();
    const int64_t n = lattice->nodeCount();
    int64_t linked = 0;
    for (int64_t i = 0; i < n; ++i) {
        morvellattice::Node* node = const_cast<morvellattice::INode*>(lattice->node(i))->node();
        // The steps repeat 0, 1, 2 over the nodes, so a node's expected step follows from its
        // index.
        node->setPathDistance(int32_t(i % 3));
        if (node->boreholeLink()) ++linked;
    }
    const_cast<morvellattice::INode*>(lattice->node(1))->node()->state() |= 0x80000000ULL; // removed core
    // If the removed node is linked to a borehole it was counted in the loop above, and the
    // clustered total must leave it out.
    const bool oneLinked = lattice->node(1)->boreholeLink() != nullptr;
    PlotItemPath item;
    // The filter is on by default and would leave just the linked nodes, so it is switched off to
    // count all but the removed one.
    item.setHasCluster(false);
    item.generate(nullptr);
    EXPECT_EQ(n - 1, item.markers().size());
    morvel3d::AttList* list = item.markers().getAttList();
    for (const char* label : {"Path=0", "Path=1", "Path=2"})
        EXPECT_GE(list->findLabel(QLatin1String(label)), 0) << label;
    // With node 1 removed, record 1 belongs to node 2, whose step is 2 % 3 = 2. The text therefore
    // shows the node's index, not the record's.
    EXPECT_EQ(QStringList{QStringLiteral("Index = 2 - 2")}, over(item, 1, unsigned(item.records().size())));
    EXPECT_EQ(QStringList{QStringLiteral("Index = 0 - 0")}, over(item, 0, unsigned(item.records().size())));
    EXPECT_EQ(QStringLiteral("%1 nodes").arg(n - 1), testsupport::captionOf(item).last());
    // switching a step's label off hides its nodes
    list->setBool(list->findLabel(QStringLiteral("Path=0")), false);
    item.generate(nullptr);
    for (size_t r = 0; r < item.records().size(); ++r)
        EXPECT_NE(0, item.records()[r].step);
    // only nodes of a cluster
    PlotItemPath clustered;
    clustered.generate(nullptr);
    // Without a linked node the comparison below could pass on an empty drawing.
    ASSERT_GT(linked, 0);
    EXPECT_EQ(linked - (oneLinked ? 1 : 0), clustered.markers().size());
    // nothing without model description
    f.kernel->setModelData(nullptr);
    clustered.generate(nullptr);
    EXPECT_EQ(0, clustered.markers().size());
    EXPECT_EQ(QStringLiteral("0 nodes"), testsupport::captionOf(clustered).last());
}

TEST(PathItem, blocksReadBackAndTheVersionZeroKeepsTheFilter) {
    PlotItemPath written;
    written.setHasCluster(false);
    PlotItemPath read;
    QSignalSpy changed(&read, &PlotItemPath::hasClusterChanged);
    const QByteArray bytes = testsupport::saved(written);
    QDataStream in(bytes);
    read.restore(in);
    EXPECT_FALSE(read.hasCluster());
    // One signal is due, as the restore turns the filter from its default of true to false.
    EXPECT_EQ(1, changed.count());
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        written.morvel3d::PlotItem::save(out);
        // A version 0 block carries no filter value. The item still holds false from the first
        // restore, so a reset to the default of true would show in the check below.
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemPath"));
    }
    QDataStream oin(old);
    read.restore(oin);
    EXPECT_FALSE(read.hasCluster());
    QByteArray cut = bytes;
    // One byte short, the filter cannot be read completely. The item must keep its default of true
    // although the saved one held false.
    cut.chop(1);
    PlotItemPath kept;
    QDataStream cin(cut);
    EXPECT_THROW(kept.restore(cin), std::exception);
    EXPECT_TRUE(kept.hasCluster());
    EXPECT_EQ("path", kept.getKeyword());
    EXPECT_EQ("Path", kept.getTypeName());
    EXPECT_EQ("Monitor/Path", kept.getTreeNames().value(0).path);
}

} // namespace
