/*
 * Checks the texts shown for clusters and histories, and the name lookups behind them. The fixture
 * builds a small model whose boreholes, segments and clusters cover the named and unnamed cases;
 * cluster labels are resolved against it, and several history labels embed such a cluster label.
 * The remaining tests need no model: they take history names to codes and back, and pin down the
 * ordering of the case-insensitive comparison. Expected strings are compared exactly, so a change
 * in spacing or punctuation fails here.
 */
#include "model/History.h"
#include "model/ModelData.h"
#include "model/StringCompare.h"

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Borehole 1 "W1": segment 1 an open hole of stage "OH", segment 2 a cluster
// segment whose third cluster belongs to stage "S5" (the second has none),
// segment 3 a tunnel segment without stage. Borehole 2 has no name.
class Labels : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may change the model without affecting the
    // next one.
    void SetUp() override {
        HfBorehole w1;
        w1.name = "W1";
        Segment openHole;
        openHole.type = Segment::OpenHole;
        openHole.tunnelStageName = "OH";
        Segment clusters;
        clusters.clusters.resize(3);
        clusters.clusters[2].stageName = "S5";
        Segment tunnels;
        tunnels.type = Segment::PerforationTunnel;
        w1.segments = {openHole, clusters, tunnels};
        model.boreholes.push_back(w1);
        model.boreholes.push_back(HfBorehole{});
        // One segment with one default cluster makes the key 2-1-1 valid although neither the
        // borehole nor the cluster has a name.
        model.boreholes.back().segments.resize(1);
        model.boreholes.back().segments[0].clusters.resize(1);
    }
    ModelData model;
};

History history(int type, const char* name = "") {
    History h;
    // The cast lets tests pass codes that have no kind, such as 14 or -1.
    h.type = History::HistType(type);
    h.name = name;
    return h;
}

} // namespace

// A key is borehole-segment-cluster, counted from 1. For 1-2-3, borehole 1 gives W1 and the third
// cluster of segment 2 gives S5, so the long form is W1-S5-2-3 and the short one W1-S5. The short
// form drops numbers only when the cluster exists: 1-2-9 keeps them all, and so does 1-1-1, whose
// open hole has a stage but no clusters. A key whose borehole cannot be resolved comes back
// unchanged.
TEST_F(Labels, clusterLabelsUseBoreholeAndStageNames) {
    const struct {
        const char* key;
        const char* longForm;
        const char* shortForm;
    } cases[] = {
        {"1-2-3", "W1-S5-2-3", "W1-S5"},
        {"1-2-2", "W1-2-2", "W1-2"},   // cluster without stage
        {"1-2-9", "W1-2-9", "W1-2-9"}, // no such cluster
        {"1-9-1", "W1-9-1", "W1-9-1"}, // no such segment
        {"1-1-1", "W1-OH-1-1", "W1-OH-1-1"},
        {"1-3-1", "W1-3-1", "W1-3-1"}, // tunnel segment without stage
        {"2-1-1", "2-1-1", "2-1"},     // unnamed borehole: its number
        {"3-1-1", "3-1-1", "3-1-1"},   // no such borehole
        {"x-1-1", "x-1-1", "x-1-1"},
        {"0-1-1", "0-1-1", "0-1-1"},
        {"1-2", "1-2", "1-2"}, // too few parts
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.clusterLabel(c.key, false), QString(c.longForm)) << c.key;
        EXPECT_EQ(model.clusterLabel(c.key, true), QString(c.shortForm)) << c.key;
    }
}

TEST_F(Labels, historyLabelsPrintAsShown) {
    const DVect3 p(1, 2.5, 3);
    EXPECT_EQ(history(1, "P1").label(&model, p, true), QString("X vel. name=(P1)Global at (1,2.5,3)"));
    EXPECT_EQ(history(1).label(&model, p, true), QString("X vel.Global at (1,2.5,3)"));
    // Numbers print with six significant digits and switch to an exponent when very small or
    // large: 0.1234567 becomes 0.123457 and 1234567 becomes 1.23457e+06.
    EXPECT_EQ(history(77).label(&model, DVect3(0.1234567, -1e-7, 1234567.0), false),
              QString("ZZ-Stress Local at (0.123457,-1e-07,1.23457e+06)"));
    // This kind is not tied to a point, so the position passed in does not appear.
    EXPECT_EQ(history(12, "c").label(&model, p, false), QString("Cracks name=(c)"));
    EXPECT_EQ(history(37).label(&model, p, false), QString("Fluid Sub-step count - "));
    EXPECT_EQ(history(62).label(&model, p, false), QString("Sink temperarure"));

    History cluster = history(13);
    cluster.clusterIndex = "1-2-3";
    EXPECT_EQ(cluster.label(&model, p, true), QString("Cluster W1-S5-2-3 pressure"));
    cluster.type = History::FractureArea;
    cluster.name = "F";
    EXPECT_EQ(cluster.label(&model, p, true), QString("Fracture Area for cluster W1-S5-2-3 -  name=(F)"));
    cluster.type = History::ClusterVolume; // the raw key
    EXPECT_EQ(cluster.label(&model, p, true), QString("Cluster 1-2-3 volume name=(F)"));
    cluster.type = History::ClusterTemperature;
    // This label uses the raw key, so it needs no model and a null one is accepted.
    EXPECT_EQ(cluster.label(nullptr, p, true), QString("Cluster 1-2-3 temperarure name=(F)"));

    History stage = history(32);
    stage.stageName = "Stage 4";
    EXPECT_EQ(stage.label(&model, p, true), QString("Stage Stage 4 unbalanced volume"));
    stage.type = History::StageVolume;
    EXPECT_EQ(stage.label(&model, p, true), QString("Stage volume Stage 4 - "));
}

TEST_F(Labels, stimulatedAreaAndInvalidKinds) {
    const DVect3 p(0, 0, 0);
    History h = history(20);
    // The type selects the wording. The layer is still at its default here, which prints as Main
    // Rock; layer 2 below prints as Layer 2.
    h.stimulatedAreaType = 1;
    EXPECT_EQ(h.label(&model, p, true), QString("Stimulated Area in Tension (Propped):, Main Rock"));
    h.stimulatedAreaLayer = 2;
    h.name = "A";
    h.stimulatedAreaType = 2;
    EXPECT_EQ(h.label(&model, p, true),
              QString("Stimulated Area in Tension (Connected and Propped): name=(A), Layer 2"));
    // The layer is still 2, but the label of this kind leaves it out.
    h.type = History::StimulatedAreaReturn;
    h.stimulatedAreaType = 0;
    EXPECT_EQ(h.label(&model, p, true), QString("Stimulated Area in Shear and Tension (Injection rate): name=(A)"));
    // A type without wording gives an empty label, unlike an unknown history kind, which gives
    // Invalid Type.
    h.stimulatedAreaType = 5;
    EXPECT_TRUE(h.label(&model, p, true).isEmpty());

    // Six codes inside the range have no kind (14, 15, 18, 24, 45 and 46); 0, 78 and -1 lie
    // outside it.
    for (int type : {0, 14, 15, 18, 24, 45, 46, 78, -1})
        EXPECT_EQ(history(type).label(&model, p, true), QString("Invalid Type")) << type;
}

TEST(HistoryNames, namesAndCodesMatchBothWays) {
    int named = 0;
    // The loop also visits 0 and the code after the last one; a name at either end would upset the
    // count below.
    for (int code = 0; code <= History::maxType + 1; ++code) {
        const char* name = History::typeName(code);
        if (!name) continue;
        ++named;
        // Upper case shows that the lookup ignores case. Two codes sharing a name would fail here,
        // as the lookup can return just one of them.
        EXPECT_EQ(History::typeFromName(QString(name).toUpper()), code) << name;
    }
    EXPECT_EQ(named, 71); // 77 codes less the six without a kind
    EXPECT_EQ(History::typeName(14), nullptr);
    EXPECT_EQ(History::typeFromName("Microcrack Area"), History::FractureArea);
    EXPECT_EQ(History::typeFromName("Number of Iterations(implicit solver)"), History::ImplicitIterations);
    EXPECT_EQ(History::typeFromName("Calibration force"), History::CalibrationForce);
    EXPECT_EQ(History::typeFromName("no such kind"), History::NoType);
}

TEST(StringCompare, foldsAsciiCaseOnly) {
    EXPECT_EQ(compareStringNoCase("CUBE", "cube"), 0);
    EXPECT_EQ(compareStringNoCase("Lop Bench", "LOP bench"), 0);
    EXPECT_LT(compareStringNoCase("cube", "cubes"), 0);
    EXPECT_GT(compareStringNoCase("b", "A"), 0);
    // '[' is 0x5B, between 'A' (0x41) and 'a' (0x61), so this holds only while folding goes to
    // lower case.
    EXPECT_LT(compareStringNoCase("[", "a"), 0);       // '[' sorts before the letters once folded
    EXPECT_NE(compareStringNoCase("\xC4", "\xE4"), 0); // no folding beyond ASCII
    // A null pointer compares as an empty string.
    EXPECT_EQ(compareStringNoCase(nullptr, ""), 0);
}
