/*
 * Holds the ordered table of plot item classes the program offers and feeds it, with the colour
 * ramps and measure tools, into the program's global registries. Each row pairs a class name with
 * a pointer to an instantiation of make, so one loop can build prototypes of classes whose
 * constructors differ. registerAll drives the rest: ramps, prototypes, tools, then the report on
 * rows without a maker. The table is built once and only read afterwards, while the registering
 * functions remember nothing, so each call of them creates new objects. A registry or module that
 * does not exist when registerAll runs is skipped without a message.
 */
#include "registration/PlotItemRegistration.h"

#include "InteractiveTargetDistance.h"
#include "InteractiveTargetPlane.h"
#include "PlotModule.h"

#include "plotitems/cracks/PlotItemsAcousticEmission.h"
#include "plotitems/cracks/PlotItemsAcousticEmissionImported.h"
#include "plotitems/cracks/PlotItemsMicroCracks.h"
#include "plotitems/cracks/PlotItemsMicroCracksAverageOrientation.h"
#include "plotitems/cracks/PlotItemsMicroCracksContour.h"
#include "plotitems/cracks/PlotItemsMicroCracksPermTensorField.h"
#include "plotitems/fields/PlotItemJointContour.h"
#include "plotitems/fields/PlotItemJointDisplacement.h"
#include "plotitems/fields/PlotItemJointProps.h"
#include "plotitems/fields/PlotItemJointShearDisplacement.h"
#include "plotitems/fields/PlotItemMatrixContour.h"
#include "plotitems/fields/PlotItemMatrixFlowRateField.h"
#include "plotitems/fields/PlotItemStressContour.h"
#include "plotitems/fields/PlotItemStressTensor.h"
#include "plotitems/fields/PlotItemsDisplacementContour.h"
#include "plotitems/fields/PlotItemsDisplacementField.h"
#include "plotitems/fields/PlotItemsVelocityField.h"
#include "plotitems/fluid/PlotItemBoreholeFlowRate.h"
#include "plotitems/fluid/PlotItemConnectedPipes.h"
#include "plotitems/fluid/PlotItemFJGroup.h"
#include "plotitems/fluid/PlotItemFJointUpstream.h"
#include "plotitems/fluid/PlotItemFluidTemperature.h"
#include "plotitems/fluid/PlotItemFractureConductivity.h"
#include "plotitems/fluid/PlotItemGap.h"
#include "plotitems/fluid/PlotItemsClusterBoundary.h"
#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotItemsClusterPipes.h"
#include "plotitems/fluid/PlotItemsClusterSprings.h"
#include "plotitems/fluid/PlotItemsFlowRate.h"
#include "plotitems/fluid/PlotItemsFluidInjectionRate.h"
#include "plotitems/fluid/PlotItemsFluidPressure.h"
#include "plotitems/fluid/PlotItemsPipes.h"
#include "plotitems/fluid/PlotItemsPressureMatrix.h"
#include "plotitems/fluid/PlotItemsProppantConcentration.h"
#include "plotitems/fluid/PlotItemsProppantStress.h"
#include "plotitems/fluid/PlotitemCarterLeakoff.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"
#include "plotitems/fluid/PlotitemFluidNodeFines.h"
#include "plotitems/history/HistoryKinds.h"
#include "plotitems/materials/PlotItemMaterialProp.h"
#include "plotitems/materials/PlotItemMaterialScaleFactor.h"
#include "plotitems/materials/PlotItemMaterialSpacialVar.h"
#include "plotitems/materials/PlotItemUDM.h"
#include "plotitems/materials/PlotItemsMaterial.h"
#include "plotitems/materials/PlotItemsTemperature.h"
#include "plotitems/scene/PlotItemGrid.h"
#include "plotitems/scene/PlotItemMpiDomain.h"
#include "plotitems/scene/PlotItemPath.h"
#include "plotitems/scene/PlotItemsSimulationTime.h"
#include "plotitems/scene/PlotitemGlobalCoordinates.h"
#include "plotitems/sketch/PlotItemSketchModel.h"
#include "plotitems/springs/PlotItemFracmanSelection.h"
#include "plotitems/springs/PlotItemSpringForce.h"
#include "plotitems/springs/PlotItemSpringLength.h"
#include "plotitems/springs/PlotItemSpringModel.h"
#include "plotitems/springs/PlotItemSpringState.h"
#include "plotitems/springs/PlotItemUnbreakableSprings.h"
#include "plotitems/springs/PlotItemsFixity.h"
#include "plotitems/springs/PlotItemsJointTrace.h"
#include "plotitems/sublattice/PlotItemSbDisplacementField.h"
#include "plotitems/sublattice/PlotItemSbGrid.h"
#include "plotitems/sublattice/PlotItemSbJointTrace.h"
#include "plotitems/sublattice/PlotItemSbMaterial.h"
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"
#include "plotitems/sublattice/PlotItemSbSpringForce.h"
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/PlotItemSbVelocityField.h"
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "brandol/PlotItemAxes.h"
#include "brandol/PlotItemScaleBox.h"

#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"

#include <QtGlobal>

#include <type_traits>

namespace {

// Items registered more than once take their type; the others only a parent.
template <class T> morvel3d::PlotItem* make(int type) {
    // The choice is made at compile time for each T, so the branch not taken need not compile for
    // that class. The test also accepts a second parameter that merely converts from int, a bool
    // for instance, and the row's type is then passed to it. Where the first branch applies, the
    // row's value is used even if the constructor has a default of its own: a row with type 2 runs
    // new T(nullptr, 2). In the other branch type is dropped. Both pass a null parent, so no Qt
    // parent will delete the item.
    if constexpr (std::is_constructible_v<T, QObject*, int>)
        return new T(nullptr, type);
    else
        return new T(nullptr);
}

} // namespace

// Returns a reference to the one table, which stays valid until static objects are destroyed at
// exit, so callers can loop over it without copying. A new class needs its header included above,
// because make creates the object and converts it to a PlotItem pointer, and both need the
// complete type. The className is written by hand and the compiler does not compare it with T; it
// leaves out the namespace, as in the row that pairs "PlotItemAxes" with morvel3d::PlotItemAxes.
const std::vector<PlotItemRegistration::Row>& PlotItemRegistration::rows() {
    // The order of the rows is the order of registration, so a row inserted in the middle shifts
    // the later ones. The table is filled on the first call, and the language makes that step
    // thread-safe. A class may stand in several rows with different types:
    // PlotItemsStimulatedAreaHistory has three, with 1, 2 and 3, which gives three separate
    // prototypes, while the other rows carry 0. Each row here has a maker; a row for a class still
    // to be built would hold nullptr in the third place.
    static const std::vector<Row> list = {
        {"PlotItemAxes", 0, make<morvel3d::PlotItemAxes>},
        {"PlotItemScaleBox", 0, make<morvel3d::PlotItemScaleBox>},
        {"PlotItemSketchModel", 0, make<PlotItemSketchModel>},
        {"PlotItemFracmanSelection", 0, make<PlotItemFracmanSelection>},
        {"PlotItemsJointTrace", 0, make<PlotItemsJointTrace>},
        {"PlotItemJointContour", 0, make<PlotItemJointContour>},
        {"PlotItemJointDisplacement", 0, make<PlotItemJointDisplacement>},
        {"PlotItemJointShearDisplacement", 0, make<PlotItemJointShearDisplacement>},
        {"PlotItemJointProps", 0, make<PlotItemJointProps>},
        {"PlotItemsMicroCracks", 0, make<PlotItemsMicroCracks>},
        {"PlotItemsVelocityHistory", 0, make<morvellattice::PlotItemsVelocityHistory>},
        {"PlotItemsDisplacementHistory", 0, make<morvellattice::PlotItemsDisplacementHistory>},
        {"PlotItemTotalDisplHistory", 0, make<morvellattice::PlotItemTotalDisplHistory>},
        {"PlotItemsAccelerationHistory", 0, make<morvellattice::PlotItemsAccelerationHistory>},
        {"PlotItemsSimulationTime", 0, make<PlotItemsSimulationTime>},
        {"PlotItemsVelocityField", 0, make<PlotItemsVelocityField>},
        {"PlotItemsDisplacementField", 0, make<PlotItemsDisplacementField>},
        {"PlotItemsFluidPressure", 0, make<PlotItemsFluidPressure>},
        {"PlotItemFJGroup", 0, make<PlotItemFJGroup>},
        {"PlotItemApertureHistory", 0, make<morvellattice::PlotItemApertureHistory>},
        {"PlotItemsPipes", 0, make<PlotItemsPipes>},
        {"PlotItemsFlowRate", 0, make<PlotItemsFlowRate>},
        {"PlotItemsFluidInjectionRate", 0, make<PlotItemsFluidInjectionRate>},
        {"PlotItemBoreholeFlowRate", 0, make<PlotItemBoreholeFlowRate>},
        {"PlotItemsMaterial", 0, make<PlotItemsMaterial>},
        {"PlotItemMaterialScaleFactor", 0, make<PlotItemMaterialScaleFactor>},
        {"PlotItemMaterialProp", 0, make<PlotItemMaterialProp>},
        {"PlotItemMaterialSpacialVar", 0, make<PlotItemMaterialSpacialVar>},
        {"PlotItemsFluidPressureHistory", 0, make<morvellattice::PlotItemsFluidPressureHistory>},
        {"PlotItemFluidTemperatureHistory", 0, make<morvellattice::PlotItemFluidTemperatureHistory>},
        {"PlotItemClusterAverageVelocityHistory", 0, make<morvellattice::PlotItemClusterAverageVelocityHistory>},
        {"PlotItemsFlowRateHistory", 0, make<morvellattice::PlotItemsFlowRateHistory>},
        {"PlotitemsInflowFracHistory", 0, make<morvellattice::PlotitemsInflowFracHistory>},
        {"PlotitemsOutflowFracHistory", 0, make<morvellattice::PlotitemsOutflowFracHistory>},
        {"PlotitemsInflowMatrixHistory", 0, make<morvellattice::PlotitemsInflowMatrixHistory>},
        {"PlotitemsOutflowMatrixHistory", 0, make<morvellattice::PlotitemsOutflowMatrixHistory>},
        {"PlotitemsInflowFracMatrixHistory", 0, make<morvellattice::PlotitemsInflowFracMatrixHistory>},
        {"PlotitemsOutflowFracMatrixHistory", 0, make<morvellattice::PlotitemsOutflowFracMatrixHistory>},
        {"PlotItemsClusterBoundary", 0, make<PlotItemsClusterBoundary>},
        {"PlotItemsClusterSprings", 0, make<PlotItemsClusterSprings>},
        {"PlotItemsPressureMatrix", 0, make<PlotItemsPressureMatrix>},
        {"PlotItemsDisplacementContour", 0, make<PlotItemsDisplacementContour>},
        {"PlotItemsCalibForceHistory", 0, make<morvellattice::PlotItemsCalibForceHistory>},
        {"PlotItemsFixity", 0, make<PlotItemsFixity>},
        {"PlotItemsProppantConcentration", 0, make<PlotItemsProppantConcentration>},
        {"PlotItemFluidTemperature", 0, make<PlotItemFluidTemperature>},
        {"PlotItemsProppantStress", 0, make<PlotItemsProppantStress>},
        {"PlotItemSpringForce", 0, make<PlotItemSpringForce>},
        {"PlotItemMpiDomain", 0, make<PlotItemMpiDomain>},
        {"PlotItemSpringLength", 0, make<PlotItemSpringLength>},
        {"PlotitemFluidNodeFines", 0, make<PlotitemFluidNodeFines>},
        {"PlotItemsMatrixPorePressureHistory", 0, make<morvellattice::PlotItemsMatrixPorePressureHistory>},
        {"PlotItemsTemperature", 0, make<PlotItemsTemperature>},
        {"PlotItemsTemperatureHistory", 0, make<morvellattice::PlotItemsTemperatureHistory>},
        {"PlotItemsAcousticEmission", 0, make<PlotItemsAcousticEmission>},
        {"PlotItemsAcousticEmissionImported", 0, make<PlotItemsAcousticEmissionImported>},
        {"PlotItemsCrackHistory", 0, make<morvellattice::PlotItemsCrackHistory>},
        {"PlotItemsClusterNodes", 0, make<PlotItemsClusterNodes>},
        {"PlotItemsViscosityHistory", 0, make<morvellattice::PlotItemsViscosityHistory>},
        {"PlotItemClusterPressureHistory", 0, make<morvellattice::PlotItemClusterPressureHistory>},
        {"PlotItemClusterPressurePresDropHistory", 0, make<morvellattice::PlotItemClusterPressurePresDropHistory>},
        {"PlotItemsClusterFlowRateHistory", 0, make<morvellattice::PlotItemsClusterFlowRateHistory>},
        {"PlotItemClusterVolumeChangeHistory", 0, make<morvellattice::PlotItemClusterVolumeChangeHistory>},
        {"PlotitemShearVolumeHistory", 0, make<morvellattice::PlotitemShearVolumeHistory>},
        {"PlotitemTotalVolumeHistory", 0, make<morvellattice::PlotitemTotalVolumeHistory>},
        {"PlotitemImplSolverNumbInter", 0, make<morvellattice::PlotitemImplSolverNumbInter>},
        {"PlotitemSinkFlowRateHistory", 0, make<morvellattice::PlotitemSinkFlowRateHistory>},
        {"PlotItemClusterTemperatureHistory", 0, make<morvellattice::PlotItemClusterTemperatureHistory>},
        {"PlotitemSinkTotalEnergyHistory", 0, make<morvellattice::PlotitemSinkTotalEnergyHistory>},
        {"PlotitemSinkProducedPowerHistory", 0, make<morvellattice::PlotitemSinkProducedPowerHistory>},
        {"PlotitemSinkTemperatureHistory", 0, make<morvellattice::PlotitemSinkTemperatureHistory>},
        {"PlotItemFractureConductivity", 0, make<PlotItemFractureConductivity>},
        {"PlotItemGrid", 0, make<PlotItemGrid>},
        {"PlotitemGlobalCoordinates", 0, make<PlotitemGlobalCoordinates>},
        {"PlotItemsMicroCracksContour", 0, make<PlotItemsMicroCracksContour>},
        {"PlotItemsMicroCracksAverageOrientation", 0, make<PlotItemsMicroCracksAverageOrientation>},
        {"PlotItemsMicroCracksPermTensorField", 0, make<PlotItemsMicroCracksPermTensorField>},
        {"PlotItemsStimulatedAreaHistory", 1, make<morvellattice::PlotItemsStimulatedAreaHistory>},
        {"PlotItemsStimulatedAreaHistory", 2, make<morvellattice::PlotItemsStimulatedAreaHistory>},
        {"PlotItemsStimulatedAreaHistory", 3, make<morvellattice::PlotItemsStimulatedAreaHistory>},
        {"PlotItemsMicrocrackAreaHistory", 0, make<morvellattice::PlotItemsMicrocrackAreaHistory>},
        {"PlotItemsClusterPipes", 0, make<PlotItemsClusterPipes>},
        {"PlotItemMatrixContour", 0, make<PlotItemMatrixContour>},
        {"PlotItemMatrixFlowRateField", 0, make<PlotItemMatrixFlowRateField>},
        {"PlotItemStressContour", 0, make<PlotItemStressContour>},
        {"PlotItemStressTensor", 0, make<PlotItemStressTensor>},
        {"PlotitemClusterFJoints", 0, make<PlotitemClusterFJoints>},
        {"PlotItemSpringModel", 0, make<PlotItemSpringModel>},
        {"PlotItemUnbreakableSprings", 0, make<PlotItemUnbreakableSprings>},
        {"PlotItemFluidTimeStepHistory", 0, make<morvellattice::PlotItemFluidTimeStepHistory>},
        {"PlotItemThermalCondTimeStepHistory", 0, make<morvellattice::PlotItemThermalCondTimeStepHistory>},
        {"PlotItemThermalAdvecTimeStepHistory", 0, make<morvellattice::PlotItemThermalAdvecTimeStepHistory>},
        {"PlotItemThermalTimeHistory", 0, make<morvellattice::PlotItemThermalTimeHistory>},
        {"PlotItemSpringState", 0, make<PlotItemSpringState>},
        {"PlotItemGap", 0, make<PlotItemGap>},
        {"PlotItemPath", 0, make<PlotItemPath>},
        {"PlotItemStageUnbalVolHistory", 0, make<morvellattice::PlotItemStageUnbalVolHistory>},
        {"PlotItemStageFEVolChangeHistory", 0, make<morvellattice::PlotItemStageFEVolChangeHistory>},
        {"PlotItemStageRelUnbalVolHistory", 0, make<morvellattice::PlotItemStageRelUnbalVolHistory>},
        {"PlotItemFJointUpstream", 0, make<PlotItemFJointUpstream>},
        {"PlotitemCarterLeakoff", 0, make<PlotitemCarterLeakoff>},
        {"PlotItemClusterTotalCarterLeakoffHist", 0, make<morvellattice::PlotItemClusterTotalCarterLeakoffHist>},
        {"PlotItemStageTotalCarterLeakoffHist", 0, make<morvellattice::PlotItemStageTotalCarterLeakoffHist>},
        {"PlotItemUDM", 0, make<PlotItemUDM>},
        {"PlotItemFluidCycleTimeHistory", 0, make<morvellattice::PlotItemFluidCycleTimeHistory>},
        {"PlotItemFluidSubStepCountHistory", 0, make<morvellattice::PlotItemFluidSubStepCountHistory>},
        {"PlotItemConnectedPipes", 0, make<PlotItemConnectedPipes>},
        {"PlotItemClusterPlacedProppantHist", 0, make<morvellattice::PlotItemClusterPlacedProppantHist>},
        {"PlotItemClusterVolumeHistory", 0, make<morvellattice::PlotItemClusterVolumeHistory>},
        {"PlotItemStageInjectedProppantHist", 0, make<morvellattice::PlotItemStageInjectedProppantHist>},
        {"PlotItemStageInjectedVolumeHist", 0, make<morvellattice::PlotItemStageInjectedVolumeHist>},
        {"PlotItemStagePlacedProppantHist", 0, make<morvellattice::PlotItemStagePlacedProppantHist>},
        {"PlotItemStageVolumeHist", 0, make<morvellattice::PlotItemStageVolumeHist>},
        {"PlotItemsStressHistory", 0, make<morvellattice::PlotItemsStressHistory>},
        {"PlotItemSbGrid", 0, make<PlotItemSbGrid>},
        {"PlotItemSbMaterial", 0, make<PlotItemSbMaterial>},
        {"PlotItemSbSpringForce", 0, make<PlotItemSbSpringForce>},
        {"PlotItemSbJointTrace", 0, make<PlotItemSbJointTrace>},
        {"PlotItemSbMicroCracks", 0, make<PlotItemSbMicroCracks>},
        {"PlotItemsSbMicroCracksContour", 0, make<PlotItemsSbMicroCracksContour>},
        {"PlotItemSbVelocityField", 0, make<PlotItemSbVelocityField>},
        {"PlotItemSbDisplacementField", 0, make<PlotItemSbDisplacementField>},
        {"PlotItemSbSpringPressure", 0, make<PlotItemSbSpringPressure>},
        {"PlotItemSbStressContour", 0, make<PlotItemSbStressContour>},
    };
    return list;
}

// Works from the table alone, so it can be called before or without a registry, and it creates no
// item. The result is empty when all rows have makers, which registerAll takes as nothing to
// report.
QStringList PlotItemRegistration::missingClasses() {
    QStringList names;
    for (const Row& row : rows()) {
        const QString name = QLatin1String(row.className);
        // The contains test keeps a class with several rows from being named twice. Were the three
        // PlotItemsStimulatedAreaHistory rows without makers, the first would add the name and the
        // other two would find it already there.
        if (!row.make && !names.contains(name)) names << name;
    }
    return names;
}

// Both ramps are locals that end with this function, so the receivers can rely on the pointer and
// the reference only during the calls. The rainbow ramp goes through both registrations before the
// gray one starts, so it arrives first in both places.
void PlotItemRegistration::registerColorRamps() {
    const morvel3d::ColorRampRainbow rainbow;
    const morvel3d::ColorRampGray gray;
    // The casts give both list elements the same type. Without them the braces would hold pointers
    // to two different classes, and the compiler could not deduce one element type for the loop.
    for (const morvel3d::ColorRamp* ramp :
         {static_cast<const morvel3d::ColorRamp*>(&rainbow), static_cast<const morvel3d::ColorRamp*>(&gray)}) {
        morvel3d::AttContour::registerRamp(ramp);
        // registerRamp is called on the class and needs no object, while the ramp registry is
        // reached through a global pointer that may be null. In that case the ramps are still
        // handed to AttContour and only this second step is left out.
        if (morvel3d::ColorRampRegistry::global_) morvel3d::ColorRampRegistry::global_->add(*ramp);
    }
}

// Takes the registry by reference, so the caller must have checked the pointer, as registerAll
// does. The result counts the prototypes for which registerPlotItem returned true, not the rows
// tried: with three rows, one lacking a maker and one refused, it returns 1. A second call would
// build and hand over a whole new set.
int PlotItemRegistration::registerPrototypes(morvel3d::PlotItemRegistry& registry) {
    int taken = 0;
    for (const Row& row : rows()) {
        // Calling through a null function pointer is undefined behaviour, so rows without a maker
        // have to be passed over before the call below.
        if (!row.make) continue;
        // The prototype is made on the heap with no Qt parent and handed over as a raw pointer,
        // which this loop does not keep. The empty name and the default entry are the same for
        // each row, so rows differ only in the object itself. The className is not passed on; a
        // wrong spelling there would show only in the list of missing classes.
        if (registry.registerPlotItem(row.make(row.type), QString(), morvel3d::PlotItem::Entry())) ++taken;
    }
    return taken;
}

// Each call creates a new pair of tools and hands them to the module, distance before plane, so a
// second call on the same module would hand it two more objects.
void PlotItemRegistration::addMeasureTools(morvel3d::PlotModule& module) {
    module.addInteractiveTarget(new morvel3d::InteractiveTargetDistance(nullptr, nullptr));
    module.addInteractiveTarget(new morvel3d::InteractiveTargetPlane(nullptr, nullptr));
}

// The global registry and plot module have to exist before this runs, because a null pointer only
// skips its step and nothing here tries again later. The count from registerPrototypes is not
// used; the returned names cover only rows without a maker, whatever the registry answered.
QStringList PlotItemRegistration::registerAll() {
    registerColorRamps();
    if (morvel3d::PlotItemRegistry::global_) registerPrototypes(*morvel3d::PlotItemRegistry::global_);
    if (morvel3d::PlotModule::global_) addMeasureTools(*morvel3d::PlotModule::global_);
    const QStringList missing = missingClasses();
    // With two classes A and B missing, the line ends in "not offered: A, B". It is an information
    // message, so a living ConsoleTrace also copies it to the console page. The temporary strings
    // behind qPrintable last until the call has returned, as they belong to the same full
    // expression.
    if (!missing.isEmpty())
        qInfo("plot items not built yet, not offered: %s", qPrintable(missing.join(QStringLiteral(", "))));
    return missing;
}
