/*
 * Checks what a ModelData holds when new, after clear(), and after being copied, assigned or
 * moved. The populate helper fills a model with many kinds of record, and the tests then look for
 * what was reset, kept or duplicated. Ownership is the main thread: joint sets and seams are raw
 * pointers that the model deletes, while the drawing behind dxfData is borrowed. The last tests
 * check that changes to excavation state stay within one model and that replacing statistical
 * joint sets leaves the other kinds in place.
 */
#include "model/ModelData.h"

#include "dxf/DXFData.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/SeamDXF.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <typeinfo>

using namespace morvellattice;

namespace {

// A model holding one of every record kind, every owned pointer kind
// included, with values that differ from the defaults.
void populate(ModelData& m) {
    m.distributions[1] = "Gauss";
    m.stageDesigns["SD1"].numberOfClusters = 4;
    m.materials["Granite"].youngsModulus = 5e10;
    m.conductivityCurves["Sand"].append(ConductivityCurve{2.0, {{10.0, 1e-12}}});
    m.fluids["Water"].viscosity = 0.002;
    m.flowCalibrationFactors.push_back({1.0, 2.0});
    m.pumpingSchedules["P1"].rows.push_back(InjectionRate{});
    m.clusterDesigns["C1"].installedJoint.singleJoints.push_back(JointSetStat());
    m.wellGeometries["W"].surveyStations.push_back(SurveyStation{});
    m.simSequenceTable["S"].injectionSequences.append(InjectionSequence{});
    m.simSequences.append(SimSequence{});
    m.simSequences.back().batchResolutionSpecifications.push_back(ResolutionSpecification{});

    // The model takes ownership of each joint set and seam pushed below, so nothing here deletes
    // them. Their order matters: the copy test casts by position, with the statistical set at 0,
    // then DFN, DXF, Fracman and Rect.
    auto* stat = new JointSetStat;
    stat->description = "stat";
    stat->singleJoints.push_back(JointSetStat());
    // This aperture is the value the copy test reads back through distribution().
    stat->singleJoints.back().aperture = Distribution(1e-4, 0.0, "");
    m.jointSets.push_back(stat);
    auto* dfn = new JointSetDFN;
    dfn->triangles.push_back({DVect3(1, 0, 0), DVect3(0, 1, 0)});
    m.jointSets.push_back(dfn);
    auto* dxf = new JointSetDXF;
    dxf->surface.addFace(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0));
    m.jointSets.push_back(dxf);
    auto* fracman = new JointSetFracman;
    fracman->jointPropertyNames << "aperture";
    fracman->fractures.append(JointFracture{7, {DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0)}, 1e-3, 1, 2});
    m.jointSets.push_back(fracman);
    auto* rect = new JointSetRect;
    rect->fractures.append(JointFracture{});
    m.jointSets.push_back(rect);

    // The plain seam comes first and the DXF seam second; the copy test relies on these positions
    // too.
    auto* seam = new Seam;
    seam->setMaterial("Shale");
    seam->setLabel("seam one");
    m.seams.push_back(seam);
    auto* seamDxf = new SeamDXF;
    seamDxf->surface.addFace(DVect3(0, 0, 0), DVect3(0, 0, 1), DVect3(0, 1, 0));
    m.seams.push_back(seamDxf);

    History h;
    h.type = History::ClusterPressure;
    h.clusterIndex = "1-1-1";
    m.histories.push_back(h);
    HfBorehole b;
    // Borehole, segment, cluster and include list are nested so that a copy has to reach all four
    // levels to keep the two ids.
    b.name = "W1";
    b.segments.push_back(Segment{});
    b.segments.back().clusters.push_back(ClusterSpecification{});
    b.segments.back().clusters.back().jointSetIncludeList = {1, 2};
    b.injectionRates.push_back(InjectionRate{});
    m.boreholes.push_back(b);
    m.jointConditions.push_back("Strong (0.90)");
    m.resolutionSpecifications.push_back(ResolutionSpecification{});
    m.depletionSpecifications.push_back(DepletionSpecification{});
    m.cadData.fileName = "drawing.dxf";
    // Two layers, so that a change applied to just the first one would be noticed.
    m.cadData.layers.append(CADLayer::fromDrawing("L1", "Granite"));
    m.cadData.layers.append(CADLayer::fromDrawing("L2", "Granite"));
    m.clusterColors["1-1-1"] = ClusterColor{255, 0, 0, 10};
    m.blockModelZones.push_back(BlockModelZone{});
    m.proppant.conductivityVsStress.push_back(DVect3(1, 2, 0));
    m.springModel = "Flat Joint Model";
    m.modelResolution = 50.0;
}

} // namespace

// A new model and a cleared one differ on purpose. The convergence criterion goes from 0.0001 to
// 0.05 and the subgrid resolution from 20 to 1, so clear() cannot be replaced by assigning a fresh
// ModelData.
TEST(ModelDataDefaults, newRecordDiffersFromClearedWhereItShould) {
    ModelData m;
    EXPECT_TRUE(m.springModel.isEmpty());
    EXPECT_DOUBLE_EQ(m.implicitConvergenceCriterion, 0.0001);
    EXPECT_TRUE(m.substepActive);
    EXPECT_DOUBLE_EQ(m.subgridResolution, 20.0);
    EXPECT_DOUBLE_EQ(m.reservedValue2, 4.0);
    EXPECT_EQ(m.dxfData, nullptr);
    EXPECT_TRUE(m.limitRangeVectBool);
    EXPECT_TRUE(m.blockModelExtent.isEmpty());

    // dxfData is still null at this point, so clear() also has to work without a drawing.
    m.clear();
    EXPECT_EQ(m.springModel, QString("Default Model"));
    EXPECT_DOUBLE_EQ(m.implicitConvergenceCriterion, 0.05);
    EXPECT_FALSE(m.substepActive);
    EXPECT_DOUBLE_EQ(m.subgridResolution, 1.0);
    EXPECT_DOUBLE_EQ(m.reservedValue2, 0.0);
}

TEST(ModelDataDefaults, clearRestoresSettingsChangedByAProject) {
    ModelData m;
    populate(m);
    // These settings are not touched by populate. Each gets a value other than the one expected
    // after clear(), since a check on an unchanged field would pass even if clear() skipped it.
    m.gravity = 0.0;
    m.historySamplingInterval = 7;
    m.microseismicityMinMagnitude = 2.0;
    m.nodalForcesAccumulatorLimit = 1.0;
    m.useFieldUnits = true;
    m.seamIdCounter = 9;
    m.lastJointSetId = 9;
    m.referencePoint = DVect3(1, 2, 3);
    m.sigma1Gradient = 3.0;
    m.subgridExtent.expand(DVect3(0, 0, 0));
    m.fluid.fluidType = "Slickwater";
    m.fluid.cavitationPressure = 0.0;
    m.fluid.sinkConstantPressureActive = false;
    m.proppant.packConfinedModulus = 1.0;
    m.proppant.slurryViscosityEffect = ProppantSettings::Keck;

    m.clear();

    EXPECT_DOUBLE_EQ(m.gravity, 9.81);
    EXPECT_EQ(m.historySamplingInterval, 500);
    EXPECT_DOUBLE_EQ(m.microseismicityMinMagnitude, -5.0);
    EXPECT_DOUBLE_EQ(m.nodalForcesAccumulatorLimit, 1e20);
    // Not all flags go back to false: useFieldUnits does, but the fluid's
    // sinkConstantPressureActive returns to true.
    EXPECT_FALSE(m.useFieldUnits);
    EXPECT_EQ(m.seamIdCounter, 0);
    EXPECT_EQ(m.lastJointSetId, 0);
    EXPECT_EQ(m.referencePoint, DVect3(0, 0, 0));
    EXPECT_DOUBLE_EQ(m.sigma1Gradient, 0.0);
    EXPECT_DOUBLE_EQ(m.modelResolution, 0.0);
    EXPECT_TRUE(m.subgridExtent.isEmpty());
    // An empty box keeps its lower corner at the largest double, so the first point added always
    // pulls it down. A reset to zero would instead leave the origin inside the box.
    EXPECT_EQ(m.subgridExtent.lower().x(), std::numeric_limits<double>::max());
    EXPECT_EQ(m.fluid.fluidType, QString("Water"));
    EXPECT_EQ(m.fluid.baseFluidType, QString("NONE"));
    EXPECT_EQ(m.fluid.highViscosityFluidType, QString("YF125FlexD"));
    EXPECT_DOUBLE_EQ(m.fluid.cavitationPressure, 1000000.0);
    EXPECT_TRUE(m.fluid.sinkConstantPressureActive);
    EXPECT_DOUBLE_EQ(m.proppant.packConfinedModulus, 200.0);
    EXPECT_EQ(m.proppant.slurryViscosityEffect, ProppantSettings::Nolte);
    EXPECT_TRUE(m.proppant.conductivityVsStress.empty());

    EXPECT_TRUE(m.distributions.empty());
    EXPECT_TRUE(m.stageDesigns.isEmpty());
    EXPECT_TRUE(m.materials.empty());
    EXPECT_TRUE(m.conductivityCurves.isEmpty());
    EXPECT_TRUE(m.pumpingSchedules.empty());
    EXPECT_TRUE(m.clusterDesigns.empty());
    EXPECT_TRUE(m.wellGeometries.empty());
    EXPECT_TRUE(m.simSequenceTable.isEmpty());
    EXPECT_TRUE(m.simSequences.isEmpty());
    EXPECT_TRUE(m.jointSets.empty());
    EXPECT_TRUE(m.seams.empty());
    EXPECT_TRUE(m.histories.empty());
    EXPECT_TRUE(m.boreholes.empty());
    EXPECT_TRUE(m.jointConditions.empty());
    EXPECT_TRUE(m.resolutionSpecifications.empty());
    EXPECT_TRUE(m.depletionSpecifications.empty());
    EXPECT_TRUE(m.cadData.layers.isEmpty());
    EXPECT_TRUE(m.cadData.fileName.isEmpty());
}

// The counterpart of the previous test, listing what must survive a reset. Anything moved into
// clear() that touches these fields fails here.
TEST(ModelDataDefaults, clearKeepsLibrariesNotesLimitRangeAndBlockModel) {
    ModelData m;
    populate(m);
    m.preserveInnerClusterSpringIntact = true;
    m.userNotes = "notes";
    m.fileInformation = "info";
    m.setLimitRangeVectFrom(DVect3(-1, -1, -1));
    m.setLimitRangeVectTo(DVect3(1, 1, 1));
    // False differs from the value of a new model, so finding it false after the reset proves that
    // it was kept and not set again.
    m.setLimitRangeVectBool(false);
    m.blockModelExtent.expand(DVect3(1, 2, 3));
    m.blockModelUsesGlobalCoordinates = true;

    m.clear();
    // If the first call deleted the joint sets and seams but left their pointers in the lists,
    // this one would delete them again.
    m.clear(); // a second reset finds empty lists

    EXPECT_EQ(m.fluids.count("Water"), 1u);
    EXPECT_EQ(m.flowCalibrationFactors.size(), 1u);
    EXPECT_EQ(m.clusterColors.value("1-1-1").red, 255);
    EXPECT_TRUE(m.preserveInnerClusterSpringIntact);
    EXPECT_EQ(m.userNotes, QString("notes"));
    EXPECT_EQ(m.fileInformation, QString("info"));
    EXPECT_EQ(m.limitRangeVectFrom, DVect3(-1, -1, -1));
    EXPECT_EQ(m.limitRangeVectTo, DVect3(1, 1, 1));
    EXPECT_FALSE(m.limitRangeVectBool);
    EXPECT_FALSE(m.blockModelExtent.isEmpty());
    EXPECT_EQ(m.blockModelZones.size(), 1u);
    EXPECT_TRUE(m.blockModelUsesGlobalCoordinates);
}

// The drawing lives on the stack and is declared before the model, so it outlives it. The model
// may empty it but must not delete it, and it keeps pointing to it afterwards.
TEST(ModelDataDefaults, clearEmptiesTheDrawingItWasGiven) {
    DXFData drawing;
    drawing.setLayer("WALL");
    drawing.addTriangle(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0));
    // Without this check the final one would also pass for a drawing that never had a layer.
    ASSERT_FALSE(drawing.layers().empty());

    ModelData m;
    m.dxfData = &drawing;
    m.clear();
    EXPECT_EQ(m.dxfData, &drawing);
    EXPECT_TRUE(drawing.layers().empty());
}

// Run under AddressSanitizer: every step below would show a double delete
// or a read of freed memory if a copy shared an owned joint set or seam.
TEST(ModelDataCopy, copiesOwnNoJointSetOrSeamOfTheSource) {
    // Held by pointer so that the source can be destroyed halfway through the test.
    auto source = std::make_unique<ModelData>();
    populate(*source);

    ModelData copy(*source);
    ASSERT_EQ(copy.jointSets.size(), 5u);
    ASSERT_EQ(copy.seams.size(), 2u);
    for (size_t i = 0; i < copy.jointSets.size(); ++i) {
        EXPECT_NE(copy.jointSets[i], source->jointSets[i]);
        // typeid looks at the real type behind the reference, so a joint set copied as its base
        // class, losing its own data, would fail here even though the list sizes agree.
        const auto& copied = *copy.jointSets[i];
        const auto& original = *source->jointSets[i];
        EXPECT_EQ(typeid(copied), typeid(original));
    }
    for (size_t i = 0; i < copy.seams.size(); ++i) {
        EXPECT_NE(copy.seams[i], source->seams[i]);
        const auto& copied = *copy.seams[i];
        const auto& original = *source->seams[i];
        EXPECT_EQ(typeid(copied), typeid(original));
    }

    ModelData assigned;
    populate(assigned); // its own objects are deleted by the assignment
    assigned = *source;
    // The reference makes both sides of the assignment the same object. An assignment that deleted
    // its own joint sets before copying the other side's would have nothing left to copy.
    ModelData& same = assigned;
    assigned = same; // self-assignment keeps everything

    // From here on, a pointer still shared with the source would refer to freed memory, and the
    // reads in the loop below would touch it.
    source.reset(); // the copies must not depend on the source

    for (ModelData* m : {&copy, &assigned}) {
        ASSERT_EQ(m->jointSets.size(), 5u);
        EXPECT_EQ(m->jointSets[0]->description, "stat");
        EXPECT_DOUBLE_EQ(m->jointSets[0]->distribution().val(), 1e-4);
        // static_cast does not check the type at run time; these casts hold because populate fixes
        // the order of the sets.
        EXPECT_EQ(static_cast<JointSetDFN*>(m->jointSets[1])->triangles.size(), 1u);
        EXPECT_EQ(static_cast<JointSetDXF*>(m->jointSets[2])->surface.faces.size(), 1);
        EXPECT_EQ(static_cast<JointSetFracman*>(m->jointSets[3])->fractures[0].vertexes.size(), 3);
        EXPECT_EQ(m->seams[0]->material(), "Shale");
        EXPECT_EQ(m->seams[0]->label(), QString("seam one"));
        EXPECT_EQ(static_cast<SeamDXF*>(m->seams[1])->surface.faces.size(), 1);
        EXPECT_EQ(m->cadData.layers.size(), 2);
        EXPECT_EQ(m->boreholes[0].segments[0].clusters[0].jointSetIncludeList.size(), 2u);
        EXPECT_EQ(m->clusterDesigns["C1"].installedJoint.singleJoints.size(), 1u);
    }

    // Both models were copied from the same source, so this shows that they are independent of
    // each other as well.
    copy.jointSets[0]->description = "changed";
    EXPECT_EQ(assigned.jointSets[0]->description, "stat");

    copy.clear();
    EXPECT_TRUE(copy.jointSets.empty());
    EXPECT_EQ(assigned.jointSets.size(), 5u);

    // The moved-from model is not read again, but both are destroyed at the end of the test, so
    // each joint set must be deleted by one of them alone.
    ModelData moved(std::move(assigned));
    EXPECT_EQ(moved.jointSets.size(), 5u);
}

TEST(ModelDataCopy, excavationStateChangesOnlyThisModelsLayers) {
    ModelData m;
    populate(m);
    // The layers sit in a Qt container that shares its data on copy. setExcavationState has to
    // detach before writing, or this copy would change from 0 to 1 as well.
    const CADData shared = m.cadData; // shares the layers until changed

    m.setExcavationState(1);
    for (const Seam* s : m.seams)
        EXPECT_EQ(s->excavationState(), 1);
    for (const CADLayer& l : m.cadData.layers)
        EXPECT_EQ(l.excavationState, 1);
    for (const CADLayer& l : shared.layers)
        EXPECT_EQ(l.excavationState, 0);

    // With no seams and no layers the call has nothing to set, and it must not create a layer.
    ModelData empty;
    empty.setExcavationState(0);
    EXPECT_TRUE(empty.cadData.layers.isEmpty());
}

// The old statistical set stands between the two other kinds. It goes, the two given sets move to
// the front, and DFN and Rect follow in their former order: 2 new + 2 kept = 4.
TEST(ModelDataJointSets, replacingStatisticalSetsKeepsTheOtherKindsAfterTheNewOnes) {
    ModelData m;
    auto* dfn = new JointSetDFN;
    dfn->description = "dfn";
    m.jointSets.push_back(dfn);
    m.jointSets.push_back(new JointSetStat);
    auto* rect = new JointSetRect;
    rect->fractures.append(JointFracture{});
    m.jointSets.push_back(rect);

    // The vector holds its sets by value and destroys them itself, so the model needs objects of
    // its own and not pointers into it.
    std::vector<JointSetStat> given(2);
    given[0].label = "A";
    given[1].label = "B";
    m.replaceStatisticalJointSets(given);

    ASSERT_EQ(m.jointSets.size(), 4u);
    EXPECT_EQ(m.jointSets[0]->label, QString("A"));
    EXPECT_EQ(m.jointSets[1]->label, QString("B"));
    EXPECT_NE(dynamic_cast<JointSetStat*>(m.jointSets[0]), nullptr);
    // Asserted, not just expected, so that the test stops before reading a set of the wrong type.
    // The description and the fracture count show that the kept sets still have their content.
    ASSERT_NE(dynamic_cast<JointSetDFN*>(m.jointSets[2]), nullptr);
    EXPECT_EQ(m.jointSets[2]->description, "dfn");
    ASSERT_NE(dynamic_cast<JointSetRect*>(m.jointSets[3]), nullptr);
    EXPECT_EQ(static_cast<JointSetRect*>(m.jointSets[3])->fractures.size(), 1);
}
