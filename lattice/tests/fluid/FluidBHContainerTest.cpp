#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace morvellattice;

namespace {

// Clusters are only compared by address here.
Clust* clusterAt(int& storage) { return reinterpret_cast<Clust*>(&storage); }

} // namespace

TEST(FluidBHContainerSetup, startsFromTheFluidDensityAndTakesTheProppantSettingsInSI) {
    FluidBHContainer fresh(1000.0);
    EXPECT_DOUBLE_EQ(9800.0, fresh.hydrostaticGradient_); // 9.8, not the model's gravity
    EXPECT_EQ(1500.0, fresh.particleDensity_);
    EXPECT_EQ(1e10, fresh.packedModulus_);
    EXPECT_EQ(1.0, fresh.screenOutRatio_);
    EXPECT_EQ(0, fresh.getNumberBoreholes());
    EXPECT_EQ(0, fresh.count_.load());

    struct Case {
        bool field;
        double density, modulus;
        double expectedDensity, expectedModulus;
    };
    const Case cases[] = {
        {false, 2650.0, 200.0, 2650.0, 2e8},
        {true, 165.0, 29000.0, 165.0 * 16.0184633, 29000.0 * 6894.757},
    };
    for (const Case& c : cases) {
        ModelData model;
        model.useFieldUnits = c.field;
        model.proppant.particleDensity = c.density;
        model.proppant.packConfinedModulus = c.modulus;
        model.proppant.screenOutRatio = 1.5;
        model.proppant.slurryViscosityEffect = ProppantSettings::Keck;
        FluidBHContainer container(1000.0);
        container.setup(model);
        EXPECT_DOUBLE_EQ(c.expectedDensity, container.particleDensity_) << c.field;
        EXPECT_DOUBLE_EQ(c.expectedModulus, container.packedModulus_) << c.field;
        EXPECT_EQ(1.5, container.screenOutRatio_);
        EXPECT_EQ(ProppantSettings::Keck, container.slurryViscosityEffect_);
    }
}

TEST(FluidBHContainerNodes, nodesChainDownEachWellWithIdsOverTheWholeContainer) {
    FluidBHContainer container(1000.0);
    std::vector<InjectionRate> rows(2);
    rows[1].initialValue = 0.08;

    container.addBorehole("W1");
    FluidBorehole& w1 = container.borehole(0);
    FluidBHNode* head = container.createNode(true, {0, 0, 0}, false, "W1", 0.0, 0.0, &rows, nullptr);
    FluidBHNode* a = container.createNode(true, {3, 0, -4}, false, "1-1-1", 5e6, 0.0, nullptr, nullptr);
    w1.addSegment(head, a);
    FluidBHNode* b = container.createNode(true, {3, 0, -10}, false, "1-1-2", 6e6, 0.0, nullptr, nullptr);
    w1.addSegment(a, b);
    container.addBorehole("W2");
    FluidBHNode* other = container.createNode(false, {1, 1, 1}, true, "W2", 2e6, 0.0, nullptr, nullptr);

    EXPECT_EQ(1, head->id_);
    EXPECT_EQ(3, b->id_);
    EXPECT_EQ(4, other->id_);
    EXPECT_EQ(2, container.getNumberBoreholes());

    // Readers walk the chain from the head and the segments in parallel.
    EXPECT_EQ(head, w1.getFirstNode());
    EXPECT_EQ(a, head->getNext());
    EXPECT_EQ(b, a->getNext());
    EXPECT_EQ(nullptr, b->getNext());
    const IFluidBHSegment* first = w1.getFirstSegment();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(head, first->getNode1());
    EXPECT_EQ(a, first->getNode2());
    EXPECT_EQ(&w1.segment(1), first->getNext());
    EXPECT_EQ(2, w1.segment(1).id_);
    EXPECT_DOUBLE_EQ(5.0, w1.segment(0).length_);
    EXPECT_DOUBLE_EQ(4.0, w1.segment(0).elevationDrop_);
    EXPECT_EQ(nullptr, container.borehole(1).getFirstSegment());

    // A scheduled head keeps a copy of the rows as entered; a pressure head is not rate-controlled.
    ASSERT_NE(nullptr, head->schedule_);
    EXPECT_EQ(2u, head->schedule_->size());
    EXPECT_EQ(0.08, (*head->schedule_)[1].initialValue);
    EXPECT_TRUE(head->scheduleInFieldUnits_);
    EXPECT_TRUE(head->rateControlled_);
    EXPECT_EQ(nullptr, a->schedule_);
    EXPECT_FALSE(other->rateControlled_);
    EXPECT_EQ(2e6, other->pressure_);
}

TEST(FluidBHContainerNodes, readersGetFieldUnitsOnRequest) {
    FluidBHNode node(1, {1, 2, 3}, false, "n", 0.0, 0.0, nullptr, false, nullptr);
    node.clusterPressure_ = 1e6;
    node.clusterRate_ = 0.01;
    node.proppantConcentration_ = 0.25;
    const DVect3 ft = node.getPosition(true);
    EXPECT_DOUBLE_EQ(3.280839895013123, ft.x());
    EXPECT_DOUBLE_EQ(6.561679790026246, ft.y());
    EXPECT_DOUBLE_EQ(9.842519685039369, ft.z());
    EXPECT_EQ(DVect3(1, 2, 3), node.getPosition(false));
    EXPECT_DOUBLE_EQ(145.0377438972831, node.getPressure(true));
    EXPECT_EQ(1e6, node.getPressure(false));
    EXPECT_DOUBLE_EQ(3.7738864623, node.getFlowRate(true));
    EXPECT_EQ(0.01, node.getFlowRate(false));
    EXPECT_EQ(0.25, node.getProppantConcentration());
}

TEST(FluidBHContainerNodes, refusesBadIndicesAndForeignLinks) {
    FluidBHContainer container(1000.0);
    EXPECT_THROW(container.createNode(false, {0, 0, 0}, false, "orphan", 0, 0, nullptr, nullptr), Exception);
    EXPECT_EQ(0, container.count_.load());

    container.addBorehole("W1");
    FluidBHNode* head = container.createNode(false, {0, 0, 0}, false, "W1", 0, 1.0, nullptr, nullptr);
    FluidBHNode* a = container.createNode(false, {0, 0, -1}, false, "a", 0, 0, nullptr, nullptr);
    FluidBHNode* b = container.createNode(false, {0, 0, -2}, false, "b", 0, 0, nullptr, nullptr);
    container.addBorehole("W2");
    FluidBHNode* foreign = container.createNode(false, {0, 0, 0}, false, "W2", 0, 1.0, nullptr, nullptr);
    FluidBorehole& w1 = container.borehole(0);

    try {
        container.getBorehole(2);
        FAIL() << "index past the end accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("invalid vector subscript", e.what());
    }
    EXPECT_THROW(container.getBorehole(-1), std::out_of_range);
    EXPECT_THROW(w1.node(3), std::out_of_range);
    EXPECT_THROW(w1.segment(0), std::out_of_range);

    EXPECT_THROW(w1.addSegment(foreign, b), Exception); // node of another borehole
    EXPECT_THROW(w1.addSegment(head, a), Exception);    // a is not the last node
    EXPECT_THROW(w1.addSegment(b, b), Exception);
    EXPECT_THROW(w1.addSegment(nullptr, b), Exception);
    EXPECT_EQ(0, w1.segmentCount());
    EXPECT_NO_THROW(w1.addSegment(head, b));
    EXPECT_THROW(w1.appendNode(nullptr), Exception);
}

TEST(FluidBHContainerNodes, finishSetupIndexesClusterNodesAndNames) {
    int c1 = 0, c2 = 0;
    FluidBHContainer container(1000.0);
    container.addBorehole("W1");
    FluidBHNode* head = container.createNode(false, {0, 0, 0}, true, "W1", 1e6, 0, nullptr, nullptr);
    FluidBHNode* a = container.createNode(false, {0, 0, -1}, false, "1-1-1", 0, 0, nullptr, clusterAt(c1));
    FluidBHNode* again = container.createNode(false, {0, 0, -2}, false, "1-1-1", 0, 0, nullptr, clusterAt(c1));
    head->bind(clusterAt(c2)); // bound after creation
    container.finishSetup();

    EXPECT_EQ((std::vector<FluidBHNode*>{head, a, again}), container.nodes_);
    EXPECT_EQ((std::vector<FluidBHNode*>{head, a, again}), container.clusterNodes_);
    EXPECT_EQ(a, container.nodeNamed("1-1-1")); // the first of a name
    EXPECT_EQ(head, container.nodeNamed("W1"));
    EXPECT_EQ(nullptr, container.nodeNamed("1-1-9"));
    EXPECT_EQ(clusterAt(c2), head->getCluster());
}
