// Binding, values, reports and saved data of the cluster and stage histories.

#include "../fluid/StageTestModel.h"
#include "MessagesSupport.h"

#include "core/Archive.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/StageRecord.h"
#include "history/ClusterHistories.h"
#include "history/HistContainer.h"
#include "history/HistoryCodes.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <sstream>
#include <type_traits>

using namespace morvellattice;
using histtest::Messages;
using stagetest::StageModel;

namespace {

// Clusters 1-1-1 (stage A) and 1-1-2 (stage B) of well 1 in stage table
// entries "1-A" and "1-B".
struct ClusterModel : StageModel {
    // The stages are copied into the global list, so a test that needs a record takes it from
    // global.stages(), where 0 is "1-A" and 1 is "1-B". The cluster carries the bare stage name
    // and the record the name with the well in front.
    ClusterModel() {
        global.setOutput(&out);
        // One segment only: the key "1-2-1" has to name a segment that does not exist.
        well(0).segments.resize(1);
        a = &cluster(0, 0, 0);
        b = &cluster(0, 0, 1);
        a->stageName_ = "A";
        b->stageName_ = "B";
        StageRecord sa, sb;
        sa.name = "1-A";
        sa.clusters = {a};
        sb.name = "1-B";
        sb.clusters = {b};
        global.stages() = {sa, sb};
    }
    // Builds a history outside any container and binds it. The key and, for a stage kind, the
    // stage name are set before relink, which looks the cluster up by them and reports a failure
    // to out. For a kind not derived from StageHist the setStageName call is discarded at compile
    // time; for a stage kind the caller has to pass a name, as the default is null.
    template <typename H> std::unique_ptr<H> bound(const char* key, const char* stage = nullptr) {
        std::unique_ptr<H> h(new H(&global));
        h->setClusterKey(parseClusterKey(key));
        if constexpr (std::is_base_of<StageHist, H>::value) h->setStageName(stage);
        h->relink();
        return h;
    }
    // Receives the model's messages; lines pile up until a test clears them.
    Messages out;
    Clust* a = nullptr;
    Clust* b = nullptr;
};

} // namespace

// A bad part becomes -1 by itself and leaves its neighbours readable: "1--2" gives {0, -1, 1}, and
// "1-2" only lacks its last part. Too many parts spoil the whole key, so "1-2-3-4" gives -1 three
// times.
TEST(ClusterKeyText, partsAreOneBasedAndMalformedPartsNameNoIndex) {
    struct Case {
        const char* text;
        ClusterKey key;
    } cases[] = {
        {"1-1-1", {0, 0, 0}}, {"2-3-1", {1, 2, 0}}, {"10-2-7", {9, 1, 6}}, {"1--2", {0, -1, 1}},
        {"1-2", {0, 1, -1}},  {"", {-1, -1, -1}},   {"x-1-1", {-1, 0, 0}}, {"1-2-3-4", {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.key, parseClusterKey(c.text));
    }
    // Naming the cluster needs no model: the name is written back from the key alone, one-based
    // again.
    ClusterPressureHist h(nullptr);
    h.setClusterKey(parseClusterKey("2-3-1"));
    EXPECT_EQ("2-3-1", h.getClusterName());
}

TEST(ClusterHistories, bindTheClusterOfTheKeyOrReportItMissing) {
    ClusterModel m;
    m.a->pressure_ = 2.5e6;
    auto found = m.bound<ClusterPressureHist>("1-1-1");
    EXPECT_TRUE(found->isActive());
    EXPECT_EQ(m.a, found->cluster());
    EXPECT_EQ(&m.global.stages()[0], found->clusterStage());
    EXPECT_DOUBLE_EQ(2.5e6, found->value());
    EXPECT_TRUE(m.out.lines.isEmpty());

    // A deleted cluster and a segment the well does not have.
    for (const char* key : {"1-1-3", "1-2-1"}) {
        SCOPED_TRACE(key);
        // Each failed binding adds a line, so the count of one below holds only from an empty
        // list.
        m.out.lines.clear();
        auto missing = m.bound<ClusterPressureHist>(key);
        EXPECT_FALSE(missing->isActive());
        EXPECT_EQ(nullptr, missing->cluster());
        // An unbound history still answers, with 0.
        EXPECT_EQ(0.0, missing->value());
        ASSERT_EQ(1, m.out.lines.size());
        EXPECT_EQ(QString("Cluster Pressure history will not be recorded\nUnable to find cluster %1. Fluid Module "
                          "must be active. If cluster was deleted, please delete cluster history.")
                      .arg(key),
                  m.out.lines[0]);
    }
}

// With a borehole container present, the existence of the cluster is no longer enough: a node of a
// well must feed it. Both clusters exist throughout, and only the nodes decide which of them
// binds.
TEST(ClusterHistories, withBoreholesOnlyAClusterFedByANodeIsBound) {
    ClusterModel m;
    auto* boreholes = new FluidBHContainer(1000.0);
    m.global.adoptBoreholeNetwork(boreholes);
    // No well at all: nothing is bound.
    EXPECT_FALSE(m.bound<ClusterVolumeHist>("1-1-1")->isActive());
    EXPECT_FALSE(m.bound<StageVolumeHist>("1-1-1", "1-A")->isActive());
    // One report for each of the two failed bindings above.
    EXPECT_EQ(2, m.out.lines.size());

    FluidBorehole& well = *boreholes->createBorehole(0.1, false);
    FluidBHNode* head = well.createNode({}, false, QString(), 0.0, 0.05, nullptr, nullptr, nullptr);
    // Passing m.a ties this node to cluster 1-1-1; no node is given m.b.
    FluidBHNode* node = well.createNode(DVect3(1, 0, 0), false, "A", 0.0, 0.0, nullptr, m.a, nullptr);
    auto fed = m.bound<ClusterFlowRateHist>("1-1-1");
    EXPECT_TRUE(fed->isActive());
    EXPECT_EQ(node, fed->clusterNode());
    node->clusterRate_ = 0.02;
    EXPECT_DOUBLE_EQ(0.02, fed->value()); // not the simplified regime: the rate at the node
    EXPECT_FALSE(m.bound<ClusterFlowRateHist>("1-1-2")->isActive()) << "cluster without a node";
    (void)head;
}

TEST(ClusterHistories, valuesOfTheBoundCluster) {
    ClusterModel m;
    Clust& c = *m.a;
    c.pressureDrop_ = 3e5;
    c.averageVelocity_ = 0.01;
    c.volume_ = 2.0;
    c.volumeInc_ = 0.25;
    c.placedProppant_ = 0.5;
    c.totalCarterLeakoff_ = 0.125;
    // Proppant is kept as a volume and reported as a mass, so the 0.5 placed below is expected as
    // 0.5 * density.
    const double density = m.global.proppant().particleDensity; // no borehole container
    struct Case {
        std::unique_ptr<ClusterHist> h;
        double expected;
        bool volumes;
    };
    Case cases[] = {
        {m.bound<ClusterPressureDropHist>("1-1-1"), 3e5, false},
        {m.bound<ClustAvgFluidVelocityHist>("1-1-1"), 0.01, false},
        {m.bound<ClusterVolumeHist>("1-1-1"), 2.0, true},
        {m.bound<ClusterVolumeChangeHist>("1-1-1"), 0.25, false},
        {m.bound<ClusterPlacedProppantHist>("1-1-1"), 0.5 * density, true},
        {m.bound<TotalCarterLeakoffClusterHist>("1-1-1"), 0.125, false},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.h->getTitle().toStdString());
        EXPECT_TRUE(k.h->isActive());
        EXPECT_DOUBLE_EQ(k.expected, k.h->value());
        EXPECT_EQ(k.volumes, k.h->needsClusterVolumes());
    }
    // every process holds the clusters' whole values
    EXPECT_FALSE(cases[5].h->isSummedOverRanks());
    EXPECT_FALSE(cases[0].h->isSummedOverRanks());
}

// The gain is flowVolumeSum_ less oldFlowVolumeSum_, divided by the sampling interval in steps and
// by the fluid time step. Reading the value also clears the sums, so a second read without new
// flow does not repeat the first.
TEST(ClusterHistories, flowRateOfTheSimplifiedRegimeIsTheVolumeGainPerStepAndSecond) {
    ClusterModel m;
    auto* network = new FluidJoint;
    m.global.adoptFluidNetwork(network);
    network->timeStep_ = 0.5;
    // Selects the rate from the cluster's volume sums; otherwise it is read at the borehole node.
    m.global.run().simplifiedRegime = 1;
    auto h = m.bound<ClusterFlowRateHist>("1-1-1");
    const double interval = HistContainer::samplingInterval(m.global.runControl());

    m.a->flowVolumeSum_ = 7.0;
    m.a->oldFlowVolumeSum_ = 7.0;
    // Equal sums give no gain, yet both are still reset to 0.
    EXPECT_EQ(0.0, h->value()) << "no volume change since the previous sample";
    EXPECT_EQ(0.0, m.a->flowVolumeSum_);
    EXPECT_EQ(0.0, m.a->oldFlowVolumeSum_);

    m.a->flowVolumeSum_ = 9.0;
    m.a->oldFlowVolumeSum_ = 4.0;
    // The gain is 9 - 4 = 5; with an interval of 10 steps, for example, the rate would be 5 / 10 /
    // 0.5 = 1.
    EXPECT_DOUBLE_EQ(5.0 / interval / 0.5, h->value());
    EXPECT_EQ(0.0, m.a->flowVolumeSum_);

    // A zero fluid step gives 0, not a division by zero.
    network->timeStep_ = 0.0;
    // The sum is non-zero again, so the 0 expected next comes from the time step and not from a
    // missing gain.
    m.a->flowVolumeSum_ = 1.0;
    EXPECT_EQ(0.0, h->value());
}

TEST(StageHistories, theStageNameMustBeWellDashStageOfTheCluster) {
    ClusterModel m;
    // Needed for the 3.0 below: the unbalanced volume of an idle stage reads as 0.
    m.global.stages()[0].active = true;
    m.global.stages()[0].unbalVol = 3.0;
    auto bound = m.bound<StageUnbalVolHist>("1-1-1", "1-A");
    EXPECT_TRUE(bound->isActive());
    EXPECT_EQ(&m.global.stages()[0], bound->stage());
    EXPECT_DOUBLE_EQ(3.0, bound->value());
    EXPECT_TRUE(m.out.lines.isEmpty());

    // No "-", more than one "-", another stage than the cluster's.
    for (const char* name : {"A", "1-A-B", "1-B"}) {
        SCOPED_TRACE(name);
        m.out.lines.clear();
        auto h = m.bound<StageUnbalVolHist>("1-1-1", name);
        EXPECT_FALSE(h->isActive());
        EXPECT_EQ(0.0, h->value());
        ASSERT_EQ(1, m.out.lines.size());
        // The report names the cluster even though 1-1-1 exists and only the stage name is at
        // fault.
        EXPECT_TRUE(m.out.lines[0].startsWith("Stage Unbalanced Volume history will not be recorded\nUnable to find "
                                              "cluster 1-1-1."))
            << m.out.lines[0].toStdString();
    }
}

// Quantities of the pumping itself (unbalanced volume, its ratio, fracture volume change, leakoff)
// drop to 0 once the stage is idle. Totals (volume, placed and injected amounts) keep their value.
TEST(StageHistories, valuesOfTheBoundStage) {
    ClusterModel m;
    StageRecord& s = m.global.stages()[0];
    // Two clusters in the stage show that the cluster quantities are summed; b's own stage name is
    // changed to agree with the list.
    s.clusters = {m.a, m.b};
    m.b->stageName_ = "A";
    m.a->volume_ = 1.0;
    m.b->volume_ = 2.0;
    m.a->placedProppant_ = 0.25;
    m.b->placedProppant_ = 0.5;
    m.a->totalCarterLeakoff_ = 0.5;
    m.b->totalCarterLeakoff_ = 1.0;
    s.unbalVol = 2.0;
    s.chFeVol = 0.75;
    s.totInjVol = 8.0;
    s.totPropInjVol = 0.1;
    const double density = m.global.proppant().particleDensity;
    struct Case {
        std::unique_ptr<StageHist> h;
        double pumped, idle; // while the stage is active, while it is not
    };
    // The ratio is 2 / 8 = 0.25. The sums over a and b are 0.5 + 1 = 1.5 for leakoff, 1 + 2 = 3
    // for volume and 0.25 + 0.5 = 0.75 for placed proppant.
    Case cases[] = {
        {m.bound<StageUnbalVolHist>("1-1-1", "1-A"), 2.0, 0.0},
        {m.bound<StageRelUnbalVolHist>("1-1-1", "1-A"), 0.25, 0.0},
        {m.bound<StageFeVolChangeHist>("1-1-1", "1-A"), 0.75, 0.0},
        {m.bound<TotalCarterLeakoffStageHist>("1-1-1", "1-A"), 1.5, 0.0},
        {m.bound<StageVolumeHist>("1-1-1", "1-A"), 3.0, 3.0},
        {m.bound<StagePlacedProppantHist>("1-1-1", "1-A"), 0.75 * density, 0.75 * density},
        {m.bound<StageInjectedVolumeHist>("1-1-1", "1-A"), 8.0, 8.0},
        {m.bound<StageInjectedProppantHist>("1-1-1", "1-A"), 0.1 * density, 0.1 * density},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.h->getTitle().toStdString());
        ASSERT_TRUE(k.h->isActive());
        // The flag is switched after binding: the histories consult the stage at each read and
        // need no relink.
        s.active = true;
        EXPECT_DOUBLE_EQ(k.pumped, k.h->value());
        s.active = false;
        EXPECT_DOUBLE_EQ(k.idle, k.h->value());
    }
    // Nothing injected yet: the relative unbalanced volume is 0, not a division by zero.
    s.active = true;
    s.totInjVol = 0.0;
    // Entry 1 is the relative unbalanced volume, so the order of the table matters here.
    EXPECT_EQ(0.0, cases[1].h->value());
}

// Stage 1-A holds clusters a and c of one well; b, fed by the same well,
// belongs to stage 1-B. Each call adds one sub-step of what the well sends
// into the stage's clusters, whichever of them the history is keyed to.
TEST(StageHistories, injectionAddsOneSubStepOfTheStagesInflowPerCall) {
    ClusterModel m;
    Clust* c = &m.cluster(0, 0, 2);
    c->stageName_ = "A";
    m.global.stages()[0].clusters = {m.a, c};
    auto* boreholes = new FluidBHContainer(1000.0);
    m.global.adoptBoreholeNetwork(boreholes);
    FluidBorehole& well = *boreholes->createBorehole(0.1, false);
    well.createNode({}, false, QString(), 0.0, 0.05, nullptr, nullptr, nullptr);
    FluidBHNode* na = well.createNode(DVect3(1, 0, 0), false, "A", 0.0, 0.0, nullptr, m.a, nullptr);
    FluidBHNode* nb = well.createNode(DVect3(2, 0, 0), false, "B", 0.0, 0.0, nullptr, m.b, nullptr);
    FluidBHNode* nc = well.createNode(DVect3(3, 0, 0), false, "A", 0.0, 0.0, nullptr, c, nullptr);
    na->clusterRate_ = 0.02;
    na->proppantConcentration_ = 0.25;
    // Ten times the inflow of a and c together, so counting b by mistake could not go unnoticed.
    nb->clusterRate_ = 0.5;
    nb->proppantConcentration_ = 0.5;
    nc->clusterRate_ = 0.03;
    nc->proppantConcentration_ = 0.1;
    auto* network = new FluidJoint; // after the wells: no fluid table here
    m.global.adoptFluidNetwork(network);
    network->timeStep_ = 0.1;

    // Both keys belong to stage 1-A and must give the same totals. The histories are made anew for
    // each key, so their totals start from 0.
    for (const char* key : {"1-1-1", "1-1-3"}) {
        SCOPED_TRACE(key);
        auto volume = m.bound<StageInjectedVolumeHist>(key, "1-A");
        auto proppant = m.bound<StageInjectedProppantHist>(key, "1-A");
        ASSERT_TRUE(volume->isActive());
        for (int step = 0; step < 3; ++step) {
            EXPECT_TRUE(volume->accumulateInjection());
            EXPECT_TRUE(proppant->accumulateInjection());
        }
        // Three sub-steps of dt (q_a + q_c), whatever the number of nodes in the well.
        EXPECT_NEAR(3 * 0.1 * 0.05, volume->injectedTotal(), 1e-15);
        // The proppant rate is 0.02 * 0.25 + 0.03 * 0.1 = 0.008, which gives 0.0024 after 0.3 s.
        EXPECT_NEAR(3 * 0.1 * (0.02 * 0.25 + 0.03 * 0.1), proppant->injectedTotal(), 1e-15);
        m.global.stages()[0].totInjVol = 1.0;
        // The value is the stage's recorded total plus what this history has accumulated itself: 1
        // + 3 * 0.1 * 0.05 = 1.015.
        EXPECT_NEAR(1.0 + 0.015, volume->value(), 1e-15);
        m.global.stages()[0].totInjVol = 0.0;
    }

    // Unbound: no borehole to accumulate for.
    auto none = m.bound<StageInjectedVolumeHist>("1-1-4", "1-A");
    // False means no target; the container stops asking once every history answers so.
    EXPECT_FALSE(none->accumulateInjection());
}

// Writes two bound histories, reads them into an empty container and binds them again by the
// restored key and stage name. The same model serves both sides, so the bindings can be compared
// by address.
TEST(ClusterHistoryArchive, keysNamesAndTotalsSurviveARestoreAndRebind) {
    ClusterModel m;
    auto* area = new MicrocrackAreaHist(&m.global);
    area->setClusterKey(parseClusterKey("1-1-2"));
    area->setSelection(3, true, false, true);
    area->relink();
    auto* injected = new StageInjectedVolumeHist(&m.global);
    injected->setClusterKey(parseClusterKey("1-1-1"));
    injected->setStageName("1-A");
    injected->relink();
    HistContainer source;
    source.addHistory(area);
    source.addHistory(injected);

    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    {
        // The scope ends the archive before the bytes are taken from the stream.
        Archive ar(&out, true, true, false);
        source.archive(ar, &m.global);
    }
    std::stringstream in(out.str(), std::ios::in | std::ios::out | std::ios::binary);
    HistContainer target;
    {
        Archive ar(&in, false, true, false);
        target.archive(ar, &m.global);
    }
    // The bindings checked below are pointers into the model, so they are looked up afresh after
    // the restore.
    target.relinkAll();
    // The cast checks that the saved code brought back the same class, and next() further down
    // that the order of adding was kept.
    auto* a = dynamic_cast<MicrocrackAreaHist*>(target.firstHistory());
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(25, a->code());
    EXPECT_EQ((ClusterKey{0, 0, 1}), a->key());
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(m.b, a->cluster());
    auto* s = dynamic_cast<StageInjectedVolumeHist*>(a->next());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("1-A", s->stageName());
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(&m.global.stages()[0], s->stage());
}
