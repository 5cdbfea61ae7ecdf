// The histories made from the model description's definitions: kinds,
// placement of the requested point, reports, and one column per definition.

#include "../fluid/StageTestModel.h"
#include "MessagesSupport.h"

#include "cycle/ModelBuild.h"
#include "fluid/StageRecord.h"
#include "history/ClusterHistories.h"
#include "history/HistContainer.h"
#include "history/StressHistories.h"
#include "model/History.h"
#include "zones/Grid.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace morvellattice;
using histtest::Messages;
using stagetest::StageModel;

namespace {

// Takes the type as a plain integer, so the case tables can hold numbers such as 0 and 14 that
// lead to the placeholder.
History definition(int32_t type, const char* name = "h", const DVect3& p = DVect3()) {
    History d;
    d.type = static_cast<History::HistType>(type);
    d.name = name;
    d.location = p;
    return d;
}

// Collects in out every line that the setup reports. The output is attached in the constructor,
// before a test can call setUp, so no report is missed.
struct SetupModel : StageModel {
    SetupModel() { global.setOutput(&out); }
    // The histories of the definitions, in container order.
    std::vector<const Hist_base*> setUp() {
        // Reads the definitions in model and fills the container held by global, so a test must
        // finish its model, zone grid and stages before this call.
        ModelBuild(global).setupHistories(model);
        std::vector<const Hist_base*> list;
        // Entry i of the list stands for definition i only because a definition that cannot be
        // recorded still adds a history. The pointers are borrowed from the container.
        for (const Hist_base* h = global.histories()->firstHistory(); h; h = h->next())
            list.push_back(h);
        return list;
    }
    Messages out;
};

} // namespace

// The requested point and the reference point are both (1000, 0, 0) ft, so the model point is the
// origin. Without the subtraction the reports would show 304.8 instead of 0, since 1000 ft is
// 304.8 m.
TEST(HistorySetup, aGlobalPositionInFeetIsTakenFromTheGlobalOriginInMetres) {
    // Each case reports the converted point when nothing is found there.
    struct Case {
        int32_t type;
        // Options switched on so that the setup gets as far as looking for the point; otherwise a
        // report about the missing option could take the place of the one expected here.
        bool fluidFlow, matrixFlow;
        const char* message;
    } cases[] = {
        {7, true, false, "Fluid Pressure History 'h' may not be recorded\nUnable to find fluid node at 0,0,0)"},
        {52, true, false, "Fluid Temperature History 'h' may not be recorded\nUnable to find fluid node at 0,0,0)"},
        {42, false, false, "Aperture 'h' may not be recorded\nUnable to find fluid node at location (0,0,0)"},
        {8, true, false, "Flow Rate History 'h' will not be recorded\nUnable to find pipe at 0,0,0)"},
        {16, false, true,
         "Matrix Pore Pressure History 'h' will not be recorded\nUnable to find spring at location "
         "(0,0,0)"},
        {77, false, false, "Unable to locate zone at location (0, 0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetupModel m;
        m.model.useFieldUnits = true;
        m.model.fluidFlowOption = c.fluidFlow;
        m.model.matrixFlowOption = c.matrixFlow;
        m.model.referencePoint = DVect3(1000, 0, 0);
        History d = definition(c.type, "h", DVect3(1000, 0, 0));
        d.usesGlobalCoordinate = true;
        m.model.histories.push_back(d);
        m.setUp();
        // Stops the case here when nothing was reported, because the next line reads the first
        // entry.
        ASSERT_EQ(1, m.out.lines.size());
        EXPECT_EQ(QString(c.message), m.out.lines[0]);
    }
}

// Definition types and history codes are separate numberings: type 40 gives code 42, while type 10
// gives code 10. A refused definition ends in one of two ways: type 8 without fluid flow keeps its
// own code 9 but is inactive, and type 7 falls back to the placeholder.
TEST(HistorySetup, kindsCodesAndActivityOfTheDefinitions) {
    struct Case {
        int32_t type;
        bool fluidFlow, thermal;
        // The code alone does not identify the placeholder, since type 12 gives an active history
        // of code 13. Code and activity have to be read together.
        int32_t code; // 13 with inactive: the placeholder of a definition that adds nothing
        bool active;
        const char* message; // the one report, or null for none
    } cases[] = {
        {7, false, false, 13, false,
         "Fluid Pressure History 'h' may not be recorded\nYou need to select the 'Activate Fluid Flow' checkbox in "
         "the Solution tab"},
        {8, false, false, 9, false,
         "Flow Rate History 'h' will not be recorded\nYou need to select the 'Activate Fluid Flow' checkbox in the "
         "Solution tab"},
        {40, false, false, 42, true, nullptr},
        {12, false, false, 13, true, nullptr},
        {10, true, false, 10, true, nullptr},
        {9, false, false, 11, false,
         "Total Fracture Outflow History 'h' will not be recorded\nYou need to select the 'Activate fluid flow' "
         "checkbox in the Solution tab"},
        {21, false, false, 22, false,
         "Stimulated Area Shear History 'h' will not be recorded\nYou need to select the 'Activate fluid flow' "
         "checkbox in the Solution tab"},
        {55, true, true, 56, true, nullptr},
        {59, false, false, 61, false,
         "Sink total energy history 'h' will not be recorded\nYou need to select the 'Activate thermal' checkbox in "
         "the Solution tab"},
        {17, false, false, 13, false, nullptr},
        {35, true, false, 13, false,
         "Cluster Carter leak-off history will not be recorded\n'Carter leak-off option was not selected on TAB "
         "Solution/Fluid'"},
        {36, true, false, 38, false,
         "Stage Carter leak-off history will not be recorded\n'Carter leak-off option was not selected on TAB "
         "Solution/Fluid'"},
        {37, false, false, 39, true, nullptr},
        {39, false, false, 41, true, nullptr},
        {63, true, false, 65, true, nullptr},
        {63, false, false, 65, false,
         "Implicit Solver Number of Interactions Hist 'h' will not be recorded\nYou need to select the 'Activate "
         "fluid flow' checkbox in the Solution tab"},
        {14, false, false, 13, false, nullptr},
        {0, false, false, 13, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A new model for each case keeps histories and reports of the previous case out of the
        // counts below.
        SetupModel m;
        m.model.fluidFlowOption = c.fluidFlow;
        m.model.thermalActive = c.thermal;
        m.model.histories.push_back(definition(c.type));
        const auto list = m.setUp();
        ASSERT_EQ(1u, list.size()) << "exactly one column per definition";
        EXPECT_EQ(c.code, list[0]->code());
        EXPECT_EQ(c.active, list[0]->isActive());
        if (c.message) {
            ASSERT_EQ(1, m.out.lines.size());
            EXPECT_EQ(QString(c.message), m.out.lines[0]);
        } else {
            // Types 17, 14 and 0 end as the placeholder without any report. The joined lines
            // appear only when the check fails.
            EXPECT_TRUE(m.out.lines.isEmpty()) << m.out.lines.join("|").toStdString();
        }
    }
}

TEST(HistorySetup, aStressTypeBindsTheZoneThatHoldsThePoint) {
    SetupModel m;
    m.model.length = m.model.width = m.model.height = 2.0; // x -2..0, y -1..1, z -2..0
    // The grid has to exist before setUp, because the setup looks up the zone of each stress
    // definition.
    m.global.zoneGrid().build(m.global, m.model, 1.0, false, false);
    // The first point lies inside the 2 m box and the second far outside it, so one setup covers
    // both outcomes.
    m.model.histories.push_back(definition(73, "xy", DVect3(-0.5, 0.5, -0.5)));
    m.model.histories.push_back(definition(68, "outside", DVect3(5, 5, 5)));
    const auto list = m.setUp();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(75, list[0]->code());
    // The code is only a number the object returns; the cast also proves that the concrete class
    // was created.
    EXPECT_NE(nullptr, dynamic_cast<const XYStressHist*>(list[0]));
    EXPECT_TRUE(list[0]->isActive());
    EXPECT_EQ(13, list[1]->code()) << "no zone: the placeholder keeps the column";
    ASSERT_EQ(1, m.out.lines.size());
    EXPECT_EQ("Unable to locate zone at location (5, 5, 5)", m.out.lines[0]);
}

TEST(HistorySetup, clusterAndStageDefinitionsKeepTheirColumnsWhenAClusterIsGone) {
    SetupModel m;
    m.well(0).segments.resize(1);
    // Creates clusters 0 to 2. The definitions below name them by keys that count from one, so
    // cluster(0, 0, 2) is "1-1-3" and "1-1-4" does not exist.
    for (int32_t i = 0; i < 3; ++i)
        m.cluster(0, 0, i).stageName_ = "A";
    StageRecord stage;
    // Must equal the stageName given to the definitions below, which is how a stage definition can
    // find this record.
    stage.name = "1-A";
    stage.clusters = m.lattice->clusters();
    m.global.stages() = {stage};
    const struct {
        int32_t type;
        const char* key;
    } defs[] = {{13, "1-1-1"}, {31, "1-1-2"}, {48, "1-1-3"}, {41, "1-1-4"}, {26, "1-1-1"}};
    for (const auto& d : defs) {
        History h = definition(d.type);
        // Each definition gets both a cluster key and a stage name, so one loop serves the cluster
        // kinds and the stage kind.
        h.clusterIndex = d.key;
        h.stageName = "1-A";
        m.model.histories.push_back(h);
    }
    const auto list = m.setUp();
    ASSERT_EQ(5u, list.size());
    const int32_t codes[] = {19, 33, 50, 43, 28};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The definition with the missing cluster keeps its own code 43 and is merely inactive; it
        // does not become the placeholder of code 13.
        EXPECT_EQ(codes[i], list[i]->code());
        EXPECT_EQ(i != 3, list[i]->isActive());
    }
    // The cast is unchecked and relies on entry 2 being a cluster kind. Its key "1-1-3" has to
    // resolve to index 2.
    EXPECT_EQ(m.lattice->clusters()[2], static_cast<const ClusterHist*>(list[2])->cluster());
    EXPECT_TRUE(m.global.histories()->clusterFlowNeeded());
    ASSERT_EQ(1, m.out.lines.size());
    EXPECT_EQ("Cluster Pressure Drop history will not be recorded\nUnable to find cluster 1-1-4. Fluid Module must "
              "be active. If cluster was deleted, please delete cluster history.",
              m.out.lines[0]);
}
