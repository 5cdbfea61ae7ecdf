// The controls of the fluid and cluster items: every tool ties to its
// item's setter and change signal (a misspelt slot or signal is reported
// by Qt as a connect warning and the tool would do nothing), and a choice
// made in a tool reaches the item.

#include "plotitems/fluid/PlotItemBoreholeFlowRate.h"
#include "plotitems/fluid/PlotItemConnectedPipes.h"
#include "plotitems/fluid/PlotItemFJGroup.h"
#include "plotitems/fluid/PlotItemFJointUpstream.h"
#include "plotitems/fluid/PlotItemFluidTemperature.h"
#include "plotitems/fluid/PlotItemGap.h"
#include "plotitems/fluid/PlotItemsClusterBoundary.h"
#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotItemsClusterPipes.h"
#include "plotitems/fluid/PlotItemsClusterSprings.h"
#include "plotitems/fluid/PlotitemCarterLeakoff.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"
#include "plotitems/fluid/PlotitemFluidNodeFines.h"

#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

QStringList warnings;
// Both variables sit at namespace scope because a Qt message handler is a plain function pointer
// and cannot capture anything. This one holds the handler that was active before, and may be null.
QtMessageHandler previous = nullptr;

// Keeps the messages that mention QObject::connect and hands all messages on to the earlier
// handler, so the test output loses nothing. Qt reports a string-based connect with an unknown
// signal or slot at run time this way, not as a compile error.
void recordConnectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("QObject::connect"))) warnings << message;
    if (previous) previous(type, context, message);
}

// The item gets no parent, so the returned pointer is its sole owner.
template <class Item> std::unique_ptr<morvel3d::PlotItem> make() { return std::make_unique<Item>(nullptr); }

} // namespace

TEST(FluidItemControls, everyToolTiesToItsItemAndTheItemsDescribeThemselves) {
    struct Case {
        std::unique_ptr<morvel3d::PlotItem> item;
        const char* typeName;
        const char* keyword;
        const char* tree;
        bool cutPlane;
    };
    // Filled by push_back because a Case holds a unique_ptr and can only be moved; a braced list
    // of cases would need copies.
    std::vector<Case> cases;
    cases.push_back({make<PlotitemCarterLeakoff>(), "Carter leak-off", "cleakoff", "Monitor/Carter offsets", false});
    cases.push_back({make<PlotItemConnectedPipes>(), "Fluid node connected pipes", "fjconnectedpipes",
                     "Monitor/Connected Pipes", false});
    cases.push_back({make<PlotItemFJGroup>(), "Fluid Nodes Group", "fjgroup", "Fluid/Fluid Node Groups", true});
    cases.push_back(
        {make<PlotItemFJointUpstream>(), "Fluid joint upstream", "fjupstream", "Monitor/Fluid Joint Upstream", false});
    cases.push_back({make<PlotitemFluidNodeFines>(), "Fines", "fines", "Fluid/Fines", false});
    cases.push_back({make<PlotItemFluidTemperature>(), "Fluid temperature", "fluidtemp", "Fluid/Temperature", false});
    cases.push_back({make<PlotItemGap>(), "Gap", "gap", "Monitor/Gap", false});
    cases.push_back({make<PlotItemsClusterNodes>(), "Cluster Nodes", "custnodes", "Cluster/Fluid Nodes", false});
    cases.push_back(
        {make<PlotItemsClusterBoundary>(), "Cluster Boundary Nodes", "custbound", "Cluster/Boundary Nodes", false});
    cases.push_back(
        {make<PlotitemClusterFJoints>(), "Cluster fluid joints", "clustfjoints", "Cluster/Fluid node aperture", false});
    cases.push_back({make<PlotItemsClusterPipes>(), "Cluster Pipes", "custpipes", "Cluster/Pipes", false});
    cases.push_back({make<PlotItemsClusterSprings>(), "Spring Clusters", "springcluster", "Cluster/Springs", false});
    cases.push_back({make<PlotItemBoreholeFlowRate>(), "Cluster Injection Rate", "boreholeClusterInjectionRate",
                     "Fluid/Cluster Injection Rate", false});

    // Cleared first, since the list outlives the test and a repeated run in the same process would
    // otherwise see old messages. The handler goes in after the items were built, so it hears the
    // connects made by addControls and getClone, not those of the constructors above.
    warnings.clear();
    previous = qInstallMessageHandler(recordConnectWarnings);
    for (Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        QWidget parent;
        EXPECT_FALSE(c.item->addControls(&parent).isEmpty());
        EXPECT_EQ(c.typeName, c.item->getTypeName().toStdString());
        EXPECT_EQ(c.typeName, c.item->getTypeNameString().toStdString());
        EXPECT_EQ(c.keyword, c.item->getKeyword().toStdString());
        // Must be an ASSERT, because the next line reads element 0.
        ASSERT_EQ(1, c.item->getTreeNames().size());
        EXPECT_EQ(c.tree, c.item->getTreeNames()[0].path.toStdString());
        EXPECT_EQ(c.cutPlane, c.item->usesCutPlane());
        EXPECT_TRUE(c.item->usesClipBox());
        // The clone is handed over to the test, and the unique_ptr frees it at the end of each
        // round.
        std::unique_ptr<morvel3d::PlotItem> clone(c.item->getClone(nullptr));
        ASSERT_NE(nullptr, clone);
        // Compares the run-time class through the meta-object, so a getClone inherited from a base
        // class that builds another type would be caught.
        EXPECT_STREQ(c.item->metaObject()->className(), clone->metaObject()->className());
    }
    // The earlier handler is put back before the result is judged, so later messages no longer
    // reach the list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// Follows the link both ways: a signal from the list must change the item, and a setter call on
// the item must move the list.
TEST(FluidItemControls, aChoiceInAListReachesTheItemAndTheItemsChangeReachesTheList) {
    PlotitemCarterLeakoff item(nullptr);
    QWidget parent;
    const morvel3d::AWList controls = item.addControls(&parent);
    QComboBox* list = controls.value(0)->findChild<QComboBox*>();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((QStringList{"initial time", "volume"}), (QStringList{list->itemText(0), list->itemText(1)}));
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal is
    // emitted by hand to imitate a click on "volume".
    emit list->activated(1);
    EXPECT_EQ(PlotitemCarterLeakoff::Volume, item.displayType());
    item.setDisplayType(PlotitemCarterLeakoff::InitialTime);
    EXPECT_EQ(0, list->currentIndex());

    PlotItemsClusterNodes nodes(nullptr);
    const morvel3d::AWList nodeControls = nodes.addControls(&parent);
    QStringList names;
    // Finds the property list by its two entries instead of its position among the tools. Another
    // two-entry list would lengthen names and fail the comparison, and so would swapped entries.
    for (morvel3d::AttributeWidget* w : nodeControls)
        if (QComboBox* box = w->findChild<QComboBox*>(); box && box->count() == 2)
            names << box->itemText(0) << box->itemText(1);
    EXPECT_EQ((QStringList{"Pressure", "Injection rate"}), names);
}
