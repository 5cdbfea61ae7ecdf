// The registrations of the main window's start-up: every row of the
// program's plot-item list either registers its class with an empty name
// and a default entry, in list order, or is on the list of classes not
// built yet; the contour ramps, rainbow first; the two measure tools.

#include "registration/PlotItemRegistration.h"

#include "support/PlotModuleFixture.h"

#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"

#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <utility>
#include <vector>

namespace {

// Holds the program's plot-item list a second time, as an independent table, and checks the
// registration against it: first the rows themselves, then the prototypes that a registry receives
// from them. Classes named in notYetBuilt are expected to have no maker and are left out of the
// expected prototypes. The ramps and the start-up call take no registry as argument, so those
// tests create the registry object first and then find the results in it.
struct Expected {
    const char* className;
    // Tells apart rows that share a class name. It is 0 except in the three stimulated-area rows,
    // which have 1, 2 and 3.
    int type;
};

// The plot items the program offers, in registration order.
const std::vector<Expected> programList = {
    {"PlotItemAxes", 0},
    {"PlotItemScaleBox", 0},
    {"PlotItemSketchModel", 0},
    {"PlotItemFracmanSelection", 0},
    {"PlotItemsJointTrace", 0},
    {"PlotItemJointContour", 0},
    {"PlotItemJointDisplacement", 0},
    {"PlotItemJointShearDisplacement", 0},
    {"PlotItemJointProps", 0},
    {"PlotItemsMicroCracks", 0},
    {"PlotItemsVelocityHistory", 0},
    {"PlotItemsDisplacementHistory", 0},
    {"PlotItemTotalDisplHistory", 0},
    {"PlotItemsAccelerationHistory", 0},
    {"PlotItemsSimulationTime", 0},
    {"PlotItemsVelocityField", 0},
    {"PlotItemsDisplacementField", 0},
    {"PlotItemsFluidPressure", 0},
    {"PlotItemFJGroup", 0},
    {"PlotItemApertureHistory", 0},
    {"PlotItemsPipes", 0},
    {"PlotItemsFlowRate", 0},
    {"PlotItemsFluidInjectionRate", 0},
    {"PlotItemBoreholeFlowRate", 0},
    {"PlotItemsMaterial", 0},
    {"PlotItemMaterialScaleFactor", 0},
    {"PlotItemMaterialProp", 0},
    {"PlotItemMaterialSpacialVar", 0},
    {"PlotItemsFluidPressureHistory", 0},
    {"PlotItemFluidTemperatureHistory", 0},
    {"PlotItemClusterAverageVelocityHistory", 0},
    {"PlotItemsFlowRateHistory", 0},
    {"PlotitemsInflowFracHistory", 0},
    {"PlotitemsOutflowFracHistory", 0},
    {"PlotitemsInflowMatrixHistory", 0},
    {"PlotitemsOutflowMatrixHistory", 0},
    {"PlotitemsInflowFracMatrixHistory", 0},
    {"PlotitemsOutflowFracMatrixHistory", 0},
    {"PlotItemsClusterBoundary", 0},
    {"PlotItemsClusterSprings", 0},
    {"PlotItemsPressureMatrix", 0},
    {"PlotItemsDisplacementContour", 0},
    {"PlotItemsCalibForceHistory", 0},
    {"PlotItemsFixity", 0},
    {"PlotItemsProppantConcentration", 0},
    {"PlotItemFluidTemperature", 0},
    {"PlotItemsProppantStress", 0},
    {"PlotItemSpringForce", 0},
    {"PlotItemMpiDomain", 0},
    {"PlotItemSpringLength", 0},
    {"PlotitemFluidNodeFines", 0},
    {"PlotItemsMatrixPorePressureHistory", 0},
    {"PlotItemsTemperature", 0},
    {"PlotItemsTemperatureHistory", 0},
    {"PlotItemsAcousticEmission", 0},
    {"PlotItemsAcousticEmissionImported", 0},
    {"PlotItemsCrackHistory", 0},
    {"PlotItemsClusterNodes", 0},
    {"PlotItemsViscosityHistory", 0},
    {"PlotItemClusterPressureHistory", 0},
    {"PlotItemClusterPressurePresDropHistory", 0},
    {"PlotItemsClusterFlowRateHistory", 0},
    {"PlotItemClusterVolumeChangeHistory", 0},
    {"PlotitemShearVolumeHistory", 0},
    {"PlotitemTotalVolumeHistory", 0},
    {"PlotitemImplSolverNumbInter", 0},
    {"PlotitemSinkFlowRateHistory", 0},
    {"PlotItemClusterTemperatureHistory", 0},
    {"PlotitemSinkTotalEnergyHistory", 0},
    {"PlotitemSinkProducedPowerHistory", 0},
    {"PlotitemSinkTemperatureHistory", 0},
    {"PlotItemFractureConductivity", 0},
    {"PlotItemGrid", 0},
    {"PlotitemGlobalCoordinates", 0},
    {"PlotItemsMicroCracksContour", 0},
    {"PlotItemsMicroCracksAverageOrientation", 0},
    {"PlotItemsMicroCracksPermTensorField", 0},
    {"PlotItemsStimulatedAreaHistory", 1},
    {"PlotItemsStimulatedAreaHistory", 2},
    {"PlotItemsStimulatedAreaHistory", 3},
    {"PlotItemsMicrocrackAreaHistory", 0},
    {"PlotItemsClusterPipes", 0},
    {"PlotItemMatrixContour", 0},
    {"PlotItemMatrixFlowRateField", 0},
    {"PlotItemStressContour", 0},
    {"PlotItemStressTensor", 0},
    {"PlotitemClusterFJoints", 0},
    {"PlotItemSpringModel", 0},
    {"PlotItemUnbreakableSprings", 0},
    {"PlotItemFluidTimeStepHistory", 0},
    {"PlotItemThermalCondTimeStepHistory", 0},
    {"PlotItemThermalAdvecTimeStepHistory", 0},
    {"PlotItemThermalTimeHistory", 0},
    {"PlotItemSpringState", 0},
    {"PlotItemGap", 0},
    {"PlotItemPath", 0},
    {"PlotItemStageUnbalVolHistory", 0},
    {"PlotItemStageFEVolChangeHistory", 0},
    {"PlotItemStageRelUnbalVolHistory", 0},
    {"PlotItemFJointUpstream", 0},
    {"PlotitemCarterLeakoff", 0},
    {"PlotItemClusterTotalCarterLeakoffHist", 0},
    {"PlotItemStageTotalCarterLeakoffHist", 0},
    {"PlotItemUDM", 0},
    {"PlotItemFluidCycleTimeHistory", 0},
    {"PlotItemFluidSubStepCountHistory", 0},
    {"PlotItemConnectedPipes", 0},
    {"PlotItemClusterPlacedProppantHist", 0},
    {"PlotItemClusterVolumeHistory", 0},
    {"PlotItemStageInjectedProppantHist", 0},
    {"PlotItemStageInjectedVolumeHist", 0},
    {"PlotItemStagePlacedProppantHist", 0},
    {"PlotItemStageVolumeHist", 0},
    {"PlotItemsStressHistory", 0},
    {"PlotItemSbGrid", 0},
    {"PlotItemSbMaterial", 0},
    {"PlotItemSbSpringForce", 0},
    {"PlotItemSbJointTrace", 0},
    {"PlotItemSbMicroCracks", 0},
    {"PlotItemsSbMicroCracksContour", 0},
    {"PlotItemSbVelocityField", 0},
    {"PlotItemSbDisplacementField", 0},
    {"PlotItemSbSpringPressure", 0},
    {"PlotItemSbStressContour", 0},
};

// Classes of the list that do not exist yet. When one is built and given
// its maker in PlotItemRegistration.cpp, take it off this list.
const QStringList notYetBuilt = {};

// The meta-object's name may carry a namespace, while the list has bare names. Everything up to
// the last colon is cut: "a::B" becomes "B". Without a colon lastIndexOf gives -1, so the cut
// starts at 0 and keeps the whole name.
QString className(const QObject* o) {
    QString name = QLatin1String(o->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

TEST(PlotItemRegistration, listsEveryItemInOrderAndNamesTheMissingOnes) {
    const std::vector<PlotItemRegistration::Row>& rows = PlotItemRegistration::rows();
    // Stops the test on a different length, since the loop uses one index for both lists.
    ASSERT_EQ(programList.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Counts from 1, so a failure names the row by its position in the list.
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(programList[i].className, rows[i].className);
        EXPECT_EQ(programList[i].type, rows[i].type);
        // Compares two truths, so it fails both ways: for a class with a maker that is still on
        // notYetBuilt, and for one without a maker that isn't on it.
        EXPECT_EQ(notYetBuilt.contains(QLatin1String(rows[i].className)), rows[i].make == nullptr)
            << rows[i].className
            << (rows[i].make ? " is built: take it off notYetBuilt"
                             : " has no maker: build it or list it in notYetBuilt");
    }
    // Also compares order, as both are string lists.
    EXPECT_EQ(notYetBuilt, PlotItemRegistration::missingClasses());
}

TEST(PlotItemRegistration, registersTheBuiltItemsInListOrderWithEmptyNamesAndDefaultEntries) {
    morvel3d::PlotItemRegistry registry;
    QStringList expected;
    // Goes by row, not by class, so a class that stands in three rows is expected three times.
    for (const Expected& e : programList)
        if (!notYetBuilt.contains(QLatin1String(e.className))) expected << QLatin1String(e.className);
    ASSERT_FALSE(expected.isEmpty());
    // The return value is the number of prototypes added in this pass.
    EXPECT_EQ(expected.size(), PlotItemRegistration::registerPrototypes(registry));
    QStringList registered;
    // Collects the names in the registry's own order, which the comparison after the loop holds
    // against the program's list.
    for (const morvel3d::PlotItem* p : registry.prototypes()) {
        registered << className(p);
        SCOPED_TRACE(className(p).toStdString());
        // registered without a name: the registry shows the type caption
        EXPECT_EQ(p->getTypeNameString(), registry.nameOf(p));
        // An item registered without an entry of its own gets this default one, with empty texts
        // and zeros.
        const morvel3d::PlotItem::Entry entry = registry.entryOf(p);
        EXPECT_TRUE(entry.path.isEmpty());
        EXPECT_TRUE(entry.description.isEmpty());
        // This is the registry entry's type, which stays 0 even for the stimulated-area rows with
        // types 1 to 3.
        EXPECT_EQ(0, entry.type);
        EXPECT_EQ(0, entry.order);
    }
    EXPECT_EQ(expected, registered);
    // Calling value gives an empty string for an empty list, where an index would be out of range.
    EXPECT_EQ("PlotItemAxes", registered.value(0));
    // a second pass is refused by the registry: nothing twice
    EXPECT_EQ(0, PlotItemRegistration::registerPrototypes(registry));
    // The number of prototypes is unchanged too, so the refused pass left no partial additions.
    EXPECT_EQ(expected.size(), registry.prototypes().size());
}

TEST(PlotItemRegistration, stimulatedAreaHistoryComesThreeTimesAsTensionShearAndTotal) {
    const std::vector<PlotItemRegistration::Row>& rows = PlotItemRegistration::rows();
    // Keeps the fixed row numbers below within range, and has to change together with them when a
    // row is added before them.
    ASSERT_EQ(124u, rows.size());
    // Rows are counted from 1, hence the index row - 1. Row 78 has type 1, row 79 type 2 and row
    // 80 type 3.
    for (int row = 78; row <= 80; ++row) {
        EXPECT_STREQ("PlotItemsStimulatedAreaHistory", rows[size_t(row - 1)].className);
        EXPECT_EQ(row - 77, rows[size_t(row - 1)].type);
    }
    EXPECT_STREQ("PlotItemSbStressContour", rows.back().className);
}

TEST(PlotItemRegistration, registersTheRainbowRampBeforeTheGrayOne) {
    // Made before the registration so that the ramps can be looked up in it by name further down.
    morvel3d::ColorRampRegistry ramps;
    PlotItemRegistration::registerColorRamps();
    // Taken between the two calls, as the number after the first pass is what the repeat must
    // leave unchanged.
    const int count = morvel3d::AttContour::rampCount();
    PlotItemRegistration::registerColorRamps(); // a repeat replaces, adds nothing
    EXPECT_EQ(count, morvel3d::AttContour::rampCount());
    // Stands for not found, since ramp positions start at 0.
    int rainbow = -1;
    int gray = -1;
    for (int i = 0; i < count; ++i) {
        const QString name = morvel3d::AttContour::getRamp(i)->name();
        if (name == "Rainbow") rainbow = i;
        if (name == "Gray") gray = i;
    }
    // Needed before the next check: with no rainbow ramp and the gray one at 0, -1 + 1 would equal
    // 0 and pass.
    ASSERT_GE(rainbow, 0);
    // The gray ramp must follow directly, not merely come later.
    EXPECT_EQ(rainbow + 1, gray);
    struct Case {
        const char* ramp;
        double t;
        QColor colour;
    };
    // The ends of both ramps, and the middle of the rainbow, where an error in its inner colours
    // would show.
    const Case cases[] = {{"Rainbow", 0.0, Qt::blue},
                          {"Rainbow", 0.5, Qt::green},
                          {"Rainbow", 1.0, Qt::red},
                          {"Gray", 0.0, Qt::black},
                          {"Gray", 1.0, Qt::white}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ramp) + " at " + std::to_string(c.t));
        const morvel3d::ColorRamp* ramp = ramps.find(QLatin1String(c.ramp));
        // The ramp is dereferenced next, so a name that isn't found has to end the test here.
        ASSERT_NE(nullptr, ramp);
        EXPECT_EQ(c.colour, ramp->at(c.t));
        // Reads the same colour through the contour's list of ramps, by position. The first letter
        // is enough to choose between the two names.
        EXPECT_EQ(c.colour, morvel3d::AttContour::getRamp(c.ramp[0] == 'R' ? rainbow : gray)->at(c.t));
    }
}

// Adds nothing to the fixture, but gives the test a suite name of its own and the fixture's
// module_.
class PlotItemRegistrationModule : public testsupport::PlotModuleFixture {};

TEST_F(PlotItemRegistrationModule, startUpGivesTheGlobalRegistryItsItemsAndTheModuleBothMeasureTools) {
    // Must exist before registerAll, which is given no registry and fills this one.
    morvel3d::PlotItemRegistry registry;
    // The module may already have actions, so the test looks at what is added after this number.
    const int actionsBefore = module_->getActions().size();
    // Start-up returns the names of the classes it couldn't register, in the form of the exception
    // list.
    EXPECT_EQ(notYetBuilt, PlotItemRegistration::registerAll());
    // Counts list rows that aren't exceptions. With notYetBuilt empty this is the length of the
    // whole list.
    int built = 0;
    for (const Expected& e : programList)
        built += notYetBuilt.contains(QLatin1String(e.className)) ? 0 : 1;
    EXPECT_EQ(built, registry.prototypes().size());
    const QList<QAction*>& actions = module_->getActions();
    // Has to hold before the two new positions are read. With 3 actions before, there must be 5
    // now, and the tools are at 3 and 4.
    ASSERT_EQ(actionsBefore + 2, actions.size());
    // the tools' actions join the mode group: distance first, then plane
    for (QAction* a : {actions[actionsBefore], actions[actionsBefore + 1]})
        EXPECT_EQ(module_->getViewModeAction()->actionGroup(), a->actionGroup());
}

} // namespace
