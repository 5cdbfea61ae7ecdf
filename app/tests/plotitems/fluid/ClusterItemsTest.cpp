// The cluster items and the borehole injection-rate item over the shared
// model: two active clusters "1-1-1" and "1-1-2" listing their fluid
// joints and springs, one flow borehole of three nodes.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemBoreholeFlowRate.h"
#include "plotitems/fluid/PlotItemsClusterBoundary.h"
#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotItemsClusterPipes.h"
#include "plotitems/fluid/PlotItemsClusterSprings.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"

#include "cassel/SaveBlock.h"

#include "core/INode.h"
#include "fluid/Clust.h"
#include "fluid/IFBoreholeContainer.h"
#include "fluid/IFluidBHNode.h"
#include "fluid/IFluidBorehole.h"

#include <QSignalSpy>

#include <functional>
#include <limits>

using namespace fluiditemtest;
using plotitemtest::PlotItemFixture;

namespace {

// Returns pointers to the model's own clusters, reached through the global instance, so a fixture
// must be built first. Writing through them, as the tests do with active_ and avgAperture_,
// changes the model the items read at their next generate.
std::vector<morvellattice::Clust*> clusters() { return morvellattice::Global::instance()->L()->clusters(); }

// Counts list entries, not distinct joints: the in-out list and the inner list of each cluster are
// added up, so a joint listed by two clusters would count twice, just as the item is expected to
// make one record per listing.
size_t listedJoints() {
    size_t n = 0;
    for (const morvellattice::ICluster* c : clusters())
        n += size_t(c->fJointsInOut().size() + c->fJointsIn().size());
    return n;
}

// A cluster-node block as a writer of the given version left it.
QByteArray clusterNodesBlock(quint32 version, qint32 property, bool activeOnly) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    PlotItemsClusterNodes writer(nullptr);
    // The qualified call bypasses the virtual save, so the stream gets the base data alone.
    // Calling writer.save would append the item's own block in its current layout, and the
    // hand-made block below would no longer be the one restore meets.
    static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
    morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemsClusterNodes"));
    writer.markers().save(out);
    out << property;
    // A version 0 block ends with the property. The switch is written from version 1 on, so for
    // version 0 the activeOnly argument has no effect on the bytes.
    if (version >= 1) out << activeOnly;
    return bytes;
}

} // namespace

// Generates the same item first by injection rate and then by pressure. The reference of 3.5 MPa
// must leave the rate at 0.01 but raise the pressure from 1e6 to 1e6 + 3.5e6 = 4.5e6 Pa.
TEST(ClusterNodes, listedJointsWithTheReferenceAddedToPressuresOnly) {
    PlotItemFixture f;
    f.model.overrideMinStressReference = 3.5; // MPa
    f.build();
    // One value for all joints makes the expected sum the value times the number of listings,
    // whatever order the records come in.
    for (morvellattice::IFJoint* j : joints(f)) {
        j->setPressure(1e6);
        j->setInjectionRate(0.01);
    }
    PlotItemsClusterNodes item(nullptr);
    EXPECT_EQ(PlotItemsClusterNodes::InjectionRate, item.property()) << "a new item shows the injection rate";
    item.generate(nullptr);
    const size_t n = listedJoints();
    ASSERT_EQ(n, item.records().size());
    ASSERT_EQ(int(n), item.markers().size());
    EXPECT_FLOAT_EQ(0.01f, item.records()[0].value);
    // The record's value is a float, yet the sum is held to 1e-12. The float nearest 0.01 is off
    // by about 2e-10, so adding up the records' floats instead of the model's doubles would fail
    // here.
    EXPECT_NEAR(0.01 * double(n), item.accumulatedValue(), 1e-12);
    // The expected text is built from the item's own sum, so this checks the wording and the
    // units; the sum itself is checked by the line before.
    EXPECT_EQ(QStringLiteral("Accumulated injection rate = %1 (m3/s)\nRef. Min. Pressure 3.5e+06 Pa")
                  .arg(item.accumulatedValue(), 0, 'g', -1)
                  .toStdString(),
              captionTail(item, 2));

    item.setProperty(PlotItemsClusterNodes::Pressure);
    item.generate(nullptr);
    EXPECT_FLOAT_EQ(4.5e6f, item.records()[0].value) << "1e6 Pa plus the reference 3.5e6 Pa";
    EXPECT_NEAR(4.5e6 * double(n), item.accumulatedValue(), 1e-3);
    EXPECT_EQ("Ref. Min. Pressure 3.5e+06 Pa", captionTail(item, 1));
    const QString first = item.records()[0].label;
    EXPECT_EQ(QStringList{first + QStringLiteral(" Pressure 4.500e+06")}, item.pickLines(0));
    // Pick indices start at 0, so n is the first one past the end. Both it and -1 must give an
    // empty list rather than read outside the records.
    EXPECT_TRUE(item.pickLines(qint64(n)).isEmpty());
    EXPECT_TRUE(item.pickLines(-1).isEmpty());

    // A NaN pressure is neither drawn nor summed.
    clusters()[0]->fJointsInOut()[0]->setPressure(std::numeric_limits<double>::quiet_NaN());
    // One record fewer is right because this joint is listed once; a second listing would take
    // away two. A NaN that slipped into the sum would turn the whole total into NaN and fail the
    // comparison below.
    item.generate(nullptr);
    EXPECT_EQ(n - 1, item.records().size());
    EXPECT_NEAR(4.5e6 * double(n - 1), item.accumulatedValue(), 1e-3);
}

// Checks the verdict on a joint for one listing cluster. The expected text comes from the joint's
// own cluster: none gives "not connected", the same printable index gives the plain name, and
// another cluster gives "Invalid cluster assigned".
TEST(ClusterNodes, eachJointIsJudgedAgainstItsListingClusterAlone) {
    PlotItemFixture f;
    f.build();
    struct Case {
        const morvellattice::IFJoint* joint;
        QString expected;
    };
    std::vector<Case> cases;
    // The first cluster stands as the listing cluster for all joints, so those of the second
    // cluster supply the invalid case. With the name "1-1-1", a joint belonging to "1-1-2" is
    // reported as wrongly assigned.
    const QString name = clusters()[0]->getPrintableIndex();
    for (morvellattice::IFJoint* j : joints(f)) {
        const morvellattice::ICluster* c = j->getCluster();
        const QString id = QString::number(j->getSeq());
        if (!c)
            cases.push_back({j, QStringLiteral("Fluid Node ID=%1 is not connected").arg(id)});
        else if (c->getPrintableIndex() == name)
            cases.push_back({j, name});
        else
            cases.push_back({j, QStringLiteral("Invalid cluster assigned (Fluid Node ID=%1)").arg(id)});
    }
    int kinds[3] = {};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, PlotItemsClusterNodes::checkFJointCluster(*c.joint, name));
        // Sorts the verdicts into matching (0), invalid (1) and not connected (2).
        kinds[c.expected == name ? 0 : c.expected.startsWith(QLatin1String("Invalid")) ? 1 : 2]++;
    }
    // The model must offer all three kinds, or the loop above would pass with a branch of the
    // check left untried.
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
}

TEST(ClusterNodes, activeOnlyAndTheLabelSwitchEmptyTheItem) {
    PlotItemFixture f;
    f.build();
    PlotItemsClusterNodes item(nullptr);
    // This switch stays on for the rest of the test, so the clusters have to be made active again
    // before the label is tried; otherwise the second empty result could still come from the first
    // cause.
    item.setDisplayActiveClusters(true);
    for (morvellattice::Clust* c : clusters())
        c->active_ = false;
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ(0.0, item.accumulatedValue());
    for (morvellattice::Clust* c : clusters())
        c->active_ = true;
    item.markers().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ(0, item.markers().size());
}

// Restores hand-made blocks into new items, then checks the current layout by a round trip.
// Property 5 is outside the list, so restore must throw and leave the property at 1, the injection
// rate a new item starts with.
TEST(ClusterNodes, olderBlocksSetWhatTheyHeldAndABadPropertyIsRefused) {
    struct Case {
        quint32 version;
        qint32 property;
        bool activeOnly;
        bool refused;
        int expectProperty;
        bool expectActive;
    } cases[] = {
        {0, 0, true, false, 0, false}, // version 0: the property only
        {1, 0, true, false, 0, true},
        {1, 5, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PlotItemsClusterNodes item(nullptr);
        const QByteArray bytes = clusterNodesBlock(c.version, c.property, c.activeOnly);
        QDataStream in(bytes);
        if (c.refused)
            EXPECT_ANY_THROW(item.restore(in));
        else
            item.restore(in);
        EXPECT_EQ(c.expectProperty, item.property());
        EXPECT_EQ(c.expectActive, item.displayActiveClusters());
    }

    // The values differ from those of a new item, which shows the injection rate with the active
    // switch off, so a field lost in the block would be noticed.
    PlotItemsClusterNodes from(nullptr), to(nullptr);
    from.setProperty(PlotItemsClusterNodes::Pressure);
    from.setDisplayActiveClusters(true);
    from.refMinStress().setValue(7e6);
    roundTrip(from, to);
    EXPECT_EQ(PlotItemsClusterNodes::Pressure, to.property());
    EXPECT_TRUE(to.displayActiveClusters());
    EXPECT_EQ(7e6, to.refMinStress().getValue());

    // Copying and saving differ on purpose in this check: the active switch travels with copy,
    // while the property stays at the new item's own value although the source shows pressures.
    PlotItemsClusterNodes copied(nullptr);
    copied.copy(&from);
    EXPECT_EQ(PlotItemsClusterNodes::InjectionRate, copied.property()) << "the property is not copied";
    EXPECT_TRUE(copied.displayActiveClusters());
}

TEST(ClusterBoundary, marksBoundaryNodesOutsideTheRemovedCore) {
    PlotItemFixture f;
    f.build();
    const morvellattice::ILattice* lattice = f.global()->getLattice();
    int expected = 0;
    // The conditional takes the whole && expression, so a node adds 1 when it lies on a cluster
    // boundary and outside the removed core, and 0 otherwise.
    for (int64_t i = 0; i < lattice->nodeCount(); ++i)
        expected += lattice->node(i)->isOnClusterBoundary() && !lattice->node(i)->isInRemovedCore() ? 1 : 0;
    // Without a boundary node in the model, an item that draws nothing would pass the comparison
    // below.
    ASSERT_GT(expected, 0);
    PlotItemsClusterBoundary item(nullptr);
    item.generate(nullptr);
    EXPECT_EQ(expected, item.points().size());
    item.points().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(0, item.points().size());
}

// Gives the joints chosen apertures around a chosen cluster average and counts what each filter
// lets through. Above and below must share out the claimed joints without overlap, with the equal
// one on the upper side.
TEST(ClusterFluidJoints, theFilterComparesWithTheClusterAverageEqualCountingAsAbove) {
    PlotItemFixture f;
    f.build();
    // Setting the average by hand fixes the limit at 2e-3 m, so the apertures set below do not
    // shift it.
    for (morvellattice::Clust* c : clusters())
        c->avgAperture_ = 2e-3;
    std::vector<morvellattice::FJoint*> claimed;
    for (uint64_t i = 0; i < 50; ++i)
        if (f.joint(i).getSpringCluster()) claimed.push_back(&f.joint(i));
    // Two of the joints are raised below, so at least three are needed for the below-average
    // filter to have something left to draw.
    ASSERT_GE(claimed.size(), 3u);
    // All start at 1e-3 m, under the average; then the first becomes equal to it and the second
    // exceeds it. That makes 2 above and claimed.size() - 2 below.
    for (morvellattice::FJoint* j : claimed)
        j->aperture_ = 1e-3;
    claimed[0]->aperture_ = 2e-3; // equal to the average
    claimed[1]->aperture_ = 3e-3;
    struct Case {
        int filter;
        size_t count;
        const char* caption;
    } cases[] = {
        {PlotitemClusterFJoints::All, claimed.size(), "Aperture filter by all (m)"},
        {PlotitemClusterFJoints::AboveAverage, 2, "Aperture filter by above average (m)"},
        {PlotitemClusterFJoints::BelowAverage, claimed.size() - 2, "Aperture filter by below average (m)"},
    };
    PlotitemClusterFJoints item(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        item.setFilterBy(c.filter);
        item.generate(nullptr);
        EXPECT_EQ(c.count, item.records().size());
        EXPECT_EQ(int(c.count), item.markers().size());
        EXPECT_EQ(c.caption, captionTail(item, 1));
    }
    item.setFilterBy(PlotitemClusterFJoints::AboveAverage);
    item.generate(nullptr);
    // The first record under this filter is the joint whose aperture equals the average, which
    // confirms that equality passes.
    EXPECT_EQ(QStringList{"Fluid node aperture 2.000e-03"}, item.pickLines(0));
    PlotitemClusterFJoints back(nullptr);
    roundTrip(item, back);
    EXPECT_EQ(PlotitemClusterFJoints::AboveAverage, back.filterBy());
    back.reset(nullptr);
    EXPECT_EQ(PlotitemClusterFJoints::All, back.filterBy());
}

// Sets up one pipe for each outcome: 0-1 lies inside the cluster with both ends open, 2-3 has a
// boundary cluster only, and 4-5 lies inside but loses its end joint 5. The default item must draw
// just the first.
TEST(ClusterPipes, openClusterPipesWithRadiiInThePositionUnit) {
    PlotItemFixture f;
    f.build();
    morvellattice::Clust* cluster = clusters()[0];
    f.joint(0).aperture_ = 1e-3;
    f.joint(1).aperture_ = 3e-3;
    morvellattice::Pipe& inside = f.pipe(0, 1);
    inside.cluster_ = cluster;
    inside.flowRate_ = 0.02;
    morvellattice::Pipe& boundary = f.pipe(2, 3);
    boundary.boundaryCluster_ = cluster;
    morvellattice::Pipe& half = f.pipe(4, 5);
    half.cluster_ = cluster;
    f.closeJoint(5);

    PlotItemsClusterPipes item(nullptr);
    item.generate(nullptr);
    ASSERT_EQ(1u, item.records().size()) << "the pipe with a closed end and the boundary pipe are left out";
    // Each end of the cylinder takes the aperture of its own joint as radius, so this pipe widens
    // from 1e-3 to 3e-3 m.
    EXPECT_DOUBLE_EQ(1e-3, item.cylinders().getRadius(0, 0));
    EXPECT_DOUBLE_EQ(3e-3, item.cylinders().getRadius(0, 1));
    EXPECT_EQ(QStringLiteral("End1 (-0.92,-0.42,-0.42) End2 (-0.92,-0.42,-0.22)"), item.pickLines(0).value(0));

    item.cylinders().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty()) << "uniform colour with the label off draws nothing";

    f.model.useFieldUnits = true;
    item.setProperty(PlotItemsClusterPipes::FlowRate);
    item.generate(nullptr);
    ASSERT_EQ(1, item.cylinders().size()) << "coloured by value, the label does not matter";
    // The flow rate is converted as well: 0.02 m3/s times 377.38864623 is about 7.548 Bbl/min.
    EXPECT_NEAR(0.02 * 377.38864623, item.cylinders().getValue(0), 1e-9);
    // 1e-3 m is 0.03937 in: drawn as 0.003281 ft beside positions in ft.
    EXPECT_NEAR(1e-3 * 3.280839895013123, item.cylinders().getRadius(0, 0), 1e-15);
    EXPECT_EQ("Injection Rate (Bbl/min)", captionTail(item, 1));

    item.setBoundaryOnly(true);
    // The label is still off, but colouring by value ignores it. The one record left is now pipe
    // 2-3, which carries a boundary cluster.
    item.generate(nullptr);
    ASSERT_EQ(1u, item.records().size());
    EXPECT_EQ("Injection Rate (Bbl/min)\nBoundary only", captionTail(item, 2));
}

TEST(ClusterPipes, olderBlocksReadTheFieldsTheyHold) {
    struct Case {
        quint32 version;
        bool permeable, boundary;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            PlotItemsClusterPipes writer(nullptr);
            writer.save(out);
        }
        // the same base data, then a block of the older layout
        QByteArray older;
        {
            QDataStream out(&older, QIODevice::WriteOnly);
            PlotItemsClusterPipes writer(nullptr);
            static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
            morvel3d::SaveBlock block(out, c.version, QStringLiteral("PlotItemsClusterPipes"));
            // All flags are written as true, so a field the version does not hold shows up as
            // false in the restored item. The first bool is the colour switch, present in all
            // three layouts; permeable follows from version 1 and boundary from version 2.
            out << qint32(2) << true;
            if (c.version >= 1) out << true;
            if (c.version >= 2) out << true;
        }
        PlotItemsClusterPipes item(nullptr);
        QDataStream in(older);
        item.restore(in);
        EXPECT_EQ(PlotItemsClusterPipes::FlowRate, item.property());
        EXPECT_TRUE(item.colorByMagnitude());
        EXPECT_EQ(c.permeable, item.permeableOnly());
        EXPECT_EQ(c.boundary, item.boundaryOnly());
    }
}

TEST(ClusterSprings, insideAndCrossingSpringsUnderTheirLabels) {
    PlotItemFixture f;
    f.build();
    int inside = 0, crossing = 0;
    for (const morvellattice::ICluster* c : clusters()) {
        inside += c->springsIn().size();
        crossing += c->springsIntersect().size();
    }
    PlotItemsClusterSprings item(nullptr);
    item.generate(nullptr);
    ASSERT_EQ(size_t(inside + crossing), item.records().size());
    EXPECT_EQ(inside + crossing, item.lines().size());
    morvel3d::AttList* labels = item.lines().getAttList();
    ASSERT_EQ(2, labels->size());
    // The first record is expected to be the first inside spring of the first cluster, so the
    // order of the walk matters here: inside springs come before crossing ones.
    const morvellattice::ISpring* s = clusters()[0]->springsIn()[0];
    const DVect3 p1 = f.global()->getLattice()->nodePosition(s->end1(), false);
    EXPECT_DOUBLE_EQ(p1.x(), item.records()[0].ends[0]);
    EXPECT_EQ(1u, item.records()[0].number);

    // Looking the label up by its text avoids relying on its place in the list. With the crossing
    // springs off, the last number must equal the inside count, so hidden springs leave no gaps.
    labels->setBool(labels->findLabel(QStringLiteral("In-Out")), false);
    item.generate(nullptr);
    EXPECT_EQ(size_t(inside), item.records().size());
    EXPECT_EQ(uint64_t(inside), item.records().back().number) << "numbers count the drawn lines only";

    f.model.useFieldUnits = true;
    item.generate(nullptr);
    EXPECT_DOUBLE_EQ(p1.x() * 3.280839895013123, item.records()[0].ends[0]);
    EXPECT_TRUE(item.pickLines(0).value(0).startsWith(QStringLiteral("End1 (")));
}

TEST(BoreholeFlowRate, everyNodeAfterTheHeadNumberedFromOne) {
    PlotItemFixture f;
    f.build();
    const morvellattice::IFBoreholeContainer* boreholes = f.global()->getBoreholes();
    ASSERT_EQ(1, boreholes->getNumberBoreholes());
    int nodes = 0;
    // Counts the nodes along the linked list, head included; the item is expected to show one
    // fewer.
    for (const morvellattice::IFluidBHNode* n = boreholes->getBorehole(0)->getFirstNode(); n; n = n->getNext())
        ++nodes;
    PlotItemBoreholeFlowRate item(nullptr);
    item.generate(nullptr);
    ASSERT_EQ(size_t(nodes - 1), item.records().size()) << "the head is not drawn";
    EXPECT_EQ(1u, item.records()[0].number);
    // Marker index 1 has ID 2, the same numbering from one as in the records.
    EXPECT_EQ(quint64(2), item.markers().getID(1));
    EXPECT_EQ("Injection Rate (m3/s)", captionTail(item, 1));
    EXPECT_EQ(QStringList{QStringLiteral("Flow Rate %1").arg(double(item.records()[0].value), 0, 'e', 3)},
              item.pickLines(0));
    f.model.useFieldUnits = true;
    // There is no generate after the unit switch, so the legend has to read the units when it is
    // asked for and not when the item was last built.
    EXPECT_EQ("Injection Rate (Bbl/min)", captionTail(item, 1));
}

// Every item stops before reading a model that is being rebuilt, and
// draws again once it is ready.
TEST(FluidItemsReadiness, aModelThatIsNotReadyLeavesEveryItemEmpty) {
    PlotItemFixture f;
    f.build();
    PlotItemsClusterNodes nodes(nullptr);
    PlotItemsClusterSprings springs(nullptr);
    PlotitemClusterFJoints fjoints(nullptr);
    PlotItemBoreholeFlowRate rate(nullptr);
    PlotItemsClusterBoundary boundary(nullptr);
    // The boundary item keeps points where the others keep records, so each case brings its own
    // way of counting what was drawn.
    struct Case {
        const char* name;
        morvel3d::PlotItem* item;
        std::function<size_t()> drawn;
    } cases[] = {
        {"cluster nodes", &nodes, [&] { return nodes.records().size(); }},
        {"cluster springs", &springs, [&] { return springs.records().size(); }},
        {"cluster fluid joints", &fjoints, [&] { return fjoints.records().size(); }},
        {"borehole injection rate", &rate, [&] { return rate.records().size(); }},
        {"cluster boundary", &boundary, [&] { return size_t(boundary.points().size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvellattice::Global::instance()->setModelReady(false);
        c.item->generate(nullptr);
        EXPECT_EQ(0u, c.drawn());
        // The flag belongs to the global instance, so it is set back in each round, for the next
        // item and for later tests. Generating again then shows that the empty result came from
        // the flag and not from an item with nothing to draw.
        morvellattice::Global::instance()->setModelReady(true);
        c.item->generate(nullptr);
        EXPECT_GT(c.drawn(), 0u);
    }
}
