/*
 * Tests how lattice boreholes, identified by ids that start at 1, are tied to the model's borehole
 * records and to the flow boreholes, and how a cluster is looked up by its centre. A lattice
 * borehole points to its record through wellIndex_, and the record's name leads on to the flow
 * borehole. The fixture builds these links in crossed order, and the tests then apply initial
 * values or write ids back through them. Flow boreholes exist only where a test asks for them or
 * adopts a network itself.
 */
#include "ClusterTestSupport.h"

#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/PerforationClusters.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace clustertest;

namespace {

// A model with two lattice boreholes (ids 1 and 2) and, on request, flow
// boreholes at the same positions: the first with a constant-rate head, the
// second with a scheduled head.
struct TwoBoreholes : BareModel {
    explicit TwoBoreholes(bool withFlow) {
        model.boreholes.resize(2);
        model.boreholes[0].name = QStringLiteral("B");
        model.boreholes[1].name = QStringLiteral("A");
        // Lattice borehole 1 belongs to record 1 ("A") and borehole 2 to record 0 ("B"), so code
        // that used the position in place of wellIndex_ would pick the wrong well. The last two
        // arguments are pressure and then rate: borehole 1 starts at pressure 1 and rate 2,
        // borehole 2 at 3 and 4.
        lattice->perforationClusters().createBorehole(0.1, 1.0, 2.0)->wellIndex_ = 1;
        lattice->perforationClusters().createBorehole(0.1, 3.0, 4.0)->wellIndex_ = 0;
        if (!withFlow) return;
        auto flow = std::make_unique<FluidBHContainer>(1000.0);
        flow->createBorehole(0.1, false, QStringLiteral("A"))
            ->createNode({}, false, QString(), 0.0, 5.0, nullptr, nullptr, nullptr);
        // A single default entry is enough for the head to count as scheduled.
        const std::vector<InjectionRate> schedule(1);
        flow->createBorehole(0.1, false, QStringLiteral("B"))
            ->createNode({}, false, QString(), 0.0, 0.0, &schedule, nullptr, nullptr);
        // Ownership of the network passes to global here.
        global.adoptBoreholeNetwork(flow.release());
    }
    // Reads the first node of flow borehole i; a network must have been adopted before the call.
    double headRate(int i) const { return global.boreholeNetwork()->borehole(i).node(0).flowRate_; }
};

} // namespace

TEST(BoreholeInitCondition, theBoreholeOfTheIdTakesTheValuesInSI) {
    struct Case {
        const char* name;
        bool fieldUnits;
        int32_t id;
        double rate, pressure;                     // as given
        double rate1, pressure1, rate2, pressure2; // boreholes afterwards
    };
    // Each row names the borehole to change and the values of both afterwards, so the other
    // borehole is checked for staying as it was. An unknown id changes nothing and raises no
    // error.
    const Case cases[] = {
        {"SI", false, 2, 0.5, 7e6, 2.0, 1.0, 0.5, 7e6},
        // The values come in SI (the kernel converts the user's entry): a
        // field-unit model does not convert them again.
        {"field-unit model", true, 1, 0.026, 6.9e6, 0.026, 6.9e6, 4.0, 3.0},
        {"unknown id", false, 3, 0.5, 7e6, 2.0, 1.0, 4.0, 3.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TwoBoreholes m(false);
        m.model.useFieldUnits = k.fieldUnits;
        m.lattice->perforationClusters().applyBoreholeInitCondition(
            m.lattice->runSettings(), m.global.boreholeNetwork(), k.id, k.rate, k.pressure);
        EXPECT_DOUBLE_EQ(m.lattice->wells().boreholes[0]->rate_, k.rate1);
        EXPECT_DOUBLE_EQ(m.lattice->wells().boreholes[0]->pressure_, k.pressure1);
        EXPECT_DOUBLE_EQ(m.lattice->wells().boreholes[1]->rate_, k.rate2);
        EXPECT_DOUBLE_EQ(m.lattice->wells().boreholes[1]->pressure_, k.pressure2);
    }
}

TEST(BoreholeInitCondition, theFlowBoreholeHeadTakesTheRateUnlessScheduled) {
    TwoBoreholes m(true);
    m.lattice->perforationClusters().applyBoreholeInitCondition(m.lattice->runSettings(), m.global.boreholeNetwork(), 1,
                                                                0.25, 1e6);
    // Id 1 leads through record "A" to flow borehole 0, whose head has no schedule and so takes
    // the new rate.
    EXPECT_DOUBLE_EQ(m.headRate(0), 0.25);
    m.lattice->perforationClusters().applyBoreholeInitCondition(m.lattice->runSettings(), m.global.boreholeNetwork(), 2,
                                                                0.25, 1e6);
    // The schedule keeps control of this head, yet the lattice borehole of the same well still
    // takes the rate.
    EXPECT_DOUBLE_EQ(m.headRate(1), 0.0);
    EXPECT_DOUBLE_EQ(m.lattice->wells().boreholes[1]->rate_, 0.25);
}

TEST(BoreholeInitCondition, reachesTheFlowBoreholeOfTheSameWellWhenOthersDoNotInject) {
    // Only well "B" injects, so the flow network holds one borehole; the
    // second lattice borehole belongs to "B".
    TwoBoreholes m(false);
    auto flow = std::make_unique<FluidBHContainer>(1000.0);
    flow->createBorehole(0.1, false, QStringLiteral("B"))
        ->createNode({}, false, QString(), 0.0, 5.0, nullptr, nullptr, nullptr);
    m.global.adoptBoreholeNetwork(flow.release());
    m.lattice->perforationClusters().applyBoreholeInitCondition(m.lattice->runSettings(), m.global.boreholeNetwork(), 1,
                                                                0.75,
                                                                1e6); // well "A": no flow borehole
    // Matching by position would have put 0.75 here, since lattice borehole 1 and the only flow
    // borehole are both first in their lists.
    EXPECT_DOUBLE_EQ(m.headRate(0), 0.0);
    m.lattice->perforationClusters().applyBoreholeInitCondition(m.lattice->runSettings(), m.global.boreholeNetwork(), 2,
                                                                0.25,
                                                                1e6); // well "B"
    EXPECT_DOUBLE_EQ(m.headRate(0), 0.25);
}

TEST(BoreholeIds, areWrittenBackAtEachBoreholesModelIndex) {
    TwoBoreholes m(false);
    m.lattice->perforationClusters().restoreBoreholeIds(m.lattice->runSettings());
    // The id is stored at wellIndex_, not at the lattice position: borehole 1 has wellIndex_ 1, so
    // its id lands in the second record.
    EXPECT_EQ(m.model.boreholes[0].latticeLink, 2);
    EXPECT_EQ(m.model.boreholes[1].latticeLink, 1);

    // With two records the highest valid index is 1, so 2 is the first one out of range. The
    // message counts from 1 and therefore calls it record 3.
    m.lattice->wells().boreholes[0]->wellIndex_ = 2;
    try {
        m.lattice->perforationClusters().restoreBoreholeIds(m.lattice->runSettings());
        FAIL() << "a model index beyond the borehole list was accepted";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Lattice borehole 1 belongs to borehole record 3, but the model has 2 boreholes");
    }
}

TEST(FindClusterAt, givesTheFirstClusterAtExactlyThatCentreWhateverItsKind) {
    BareModel m;
    Lattice& l = *m.lattice;
    const DVect3 p(-1.5, 0.25, -2);
    EXPECT_EQ(l.perforationClusters().findClusterAt(p), nullptr);
    // A cluster elsewhere comes first in the list, so the lookup has to compare centres to reach
    // the tunnel at index 1.
    l.perforationClusters().addCluster(nullptr, {0, 0, 0}, 1, 1, false, 0, 0, 0, 0, Clust::ClusterRecord, 0, {}, {},
                                       {});
    Clust* first = l.perforationClusters().addCluster(nullptr, p, 1, 2, false, 0, 0, 0, 0, Clust::PerforationTunnel, 1,
                                                      {}, {}, {});
    l.perforationClusters().addCluster(nullptr, p, 1, 3, false, 0, 0, 0, 0, Clust::ClusterRecord, 0, {}, {}, {});
    EXPECT_EQ(l.perforationClusters().findClusterAt(p), first);
    // Near -1.5 neighbouring doubles lie about 2.2e-16 apart, so this shift gives a different
    // value; the match is exact, with no tolerance.
    EXPECT_EQ(l.perforationClusters().findClusterAt(p + DVect3(1e-15, 0, 0)), nullptr);
    EXPECT_EQ(first->listIndex_, 1);
}
