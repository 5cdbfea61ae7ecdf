// The registry of a step's result tables: every kind at its own entry with
// its file suffix, report name and history kind, and the settings records
// formed from a step's post-processing, field by field.

#include "exports/ResultExports.h"

#include "model/History.h"
#include "study/PostProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace morvellattice;

// Walks one row per table and asks resultExport for the entry of that row's kind. Comparing the
// returned kind as well as the texts catches two entries that have changed places, which a lookup
// by position alone would not show.
TEST(ResultExports, everyKindIsRegisteredWithItsFileAndName) {
    const struct {
        ResultKind kind;
        const char* suffix;
        const char* what;
        // The three cluster tables carry a History constant here. The other rows carry -1, the
        // history table itself included.
        int historyKind;
    } cases[] = {
        {ResultKind::History, "_history.csv", "history", -1},
        {ResultKind::Microcracks, "_mc.csv", "microcrack", -1},
        {ResultKind::ClusterFractureArea, "_cfrac.csv", "cluster fracture area", History::FractureArea},
        {ResultKind::ClusterPressure, "_pres.csv", "cluster pressure", History::ClusterPressure},
        {ResultKind::ClusterFlowRate, "_inj.csv", "cluster flow rate", History::ClusterFlowRate},
        {ResultKind::FluidElements, "", "fluid-element", -1},
        {ResultKind::MicrocrackGrid, "_mc-grid.csv", "microcrack grid", -1},
        {ResultKind::JointNormalDisplacement, "_JointNormDisp.csv", "joint normal displacement", -1},
        {ResultKind::Matrix, "_matrix.csv", "matrix", -1},
        {ResultKind::Microseismicity, "_mseis.csv", "microseismicity", -1},
    };
    // Holds the suffixes met so far. Inserting one a second time gives second == false, so a
    // suffix used by two kinds fails at the later row, whose name the trace gives.
    std::set<std::string> suffixes;
    for (const auto& c : cases) {
        const ResultExport& e = resultExport(c.kind);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_STREQ(c.suffix, e.suffix);
        EXPECT_STREQ(c.what, e.what);
        EXPECT_EQ(c.historyKind, e.historyKind);
        // The fluid-element entry has an empty suffix and stays out of the uniqueness check. The
        // dereference relies on an entry without a suffix holding empty text, not a null pointer.
        if (*e.suffix) {
            EXPECT_TRUE(suffixes.insert(e.suffix).second) << "two tables share " << e.suffix;
        }
    }
}

TEST(ResultExports, settingsFollowTheStepsPostProcessing) {
    // The numbers differ from one another, so a value copied into the wrong setting shows. Each is
    // compared with the same literal, which is why no tolerance is needed.
    PostProcess p;
    p.outputMcConnected = true;
    p.outputMcPropped = true;
    p.outputMcUseSubGrid = true;
    p.outputConnectivityThreshold = 0.375;
    p.outputMcIncludeNaturalFractures = true;
    p.outputMcIncludeOpenFractures = true;
    p.outputFilterFluidElemMinCreationTime = 12.5;
    p.outputFilterFluidElemMaxCreationTime = 99.25;
    p.outputFilterFluidElemConnectedOnly = true;
    p.apertureForConductivity = 3e-4;
    for (const bool ownAperture : {false, true}) {
        SCOPED_TRACE(ownAperture ? "the step's aperture" : "each crack's own aperture");
        p.useThisApertureForConductivity = ownAperture;
        // The aperture stays 3e-4 in both passes and only the switch changes. With the switch off
        // the expected cap is therefore -1, whatever aperture the step holds.
        const double cap = ownAperture ? 3e-4 : -1.0;

        // The reference point, the rotation and the quoting have no counterpart among the items
        // set above: they come out as zero, zero and true.
        const MicrocrackTableSettings m = microcrackTableSettings(p);
        EXPECT_EQ(DVect3(0.0), m.reference);
        EXPECT_EQ(0.0, m.rotation);
        EXPECT_TRUE(m.connectedOnly);
        EXPECT_TRUE(m.proppedOnly);
        EXPECT_EQ(cap, m.apertureCap);
        EXPECT_TRUE(m.subLattice);
        EXPECT_EQ(0.375, m.connectivityThreshold);
        EXPECT_TRUE(m.quoteTexts);

        const FluidElementTableSettings f = fluidElementTableSettings(p);
        EXPECT_EQ(cap, f.apertureCap);
        EXPECT_EQ(12.5, f.initialTime);
        EXPECT_EQ(99.25, f.finalTime);
        EXPECT_TRUE(f.connectedOnly);

        const MicrocrackGridSettings g = microcrackGridSettings(p);
        EXPECT_TRUE(g.includeNaturalFractures);
        EXPECT_EQ(cap, g.apertureCap);
        EXPECT_TRUE(g.subLattice);
        EXPECT_EQ(0.375, g.connectivityThreshold);
        EXPECT_TRUE(g.includeOpenFractures);
        EXPECT_TRUE(g.ijkLayout);
        // Stays false although outputMcConnected is set, while the microcrack table formed from
        // the same step has connectedOnly true.
        EXPECT_FALSE(g.connectedOnly);
    }
    // A step that asks for nothing of the filters.
    const PostProcess plain;
    const MicrocrackTableSettings m = microcrackTableSettings(plain);
    EXPECT_FALSE(m.connectedOnly || m.proppedOnly || m.subLattice);
    EXPECT_EQ(-1.0, m.apertureCap);
    const FluidElementTableSettings f = fluidElementTableSettings(plain);
    // Compared with the record's own default, so a change of that default needs no second edit
    // here.
    EXPECT_EQ(plain.outputFilterFluidElemMaxCreationTime, f.finalTime);
    EXPECT_FALSE(f.connectedOnly);
}
