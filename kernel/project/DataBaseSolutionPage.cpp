// The solver settings of the page "Solution" and the free texts of the
// file-information page.

#include "project/DataBase.h"
#include "project/ItemValue.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

struct SolutionRead {
    bool olderFile = false; // carries "aperture change"
    bool extentRead = false;
    DCube extent; // lower at +max, upper at -max until read
};

// One item of the Solution page by its name; other names change nothing.
void readSolutionItem(ModelData& m, SolutionRead& r, const Data& d) {
    const QString& n = d.name;
    auto is = [&n](const char* name) { return n == QLatin1String(name); };
    // Lattice and run control.
    if (is("model resolution (cm)"))
        m.modelResolution = item::number(d);
    else if (is("seed value"))
        m.seedValue = item::integer(d);
    else if (is("grid edge"))
        m.gridEdge = item::number(d);
    else if (is("spin"))
        m.spin = item::flag(d);
    else if (is("use voronoi"))
        m.useVoronoi = item::flag(d);
    else if (is("preserve inner cluster spring intact"))
        m.preserveInnerClusterSpringIntact = item::flag(d);
    else if (is("gravity"))
        m.gravity = item::number(d);
    else if (is("use field units"))
        m.useFieldUnits = item::flag(d);
    else if (is("history sampling interval"))
        m.historySamplingInterval = item::integer(d);
    else if (is("roller far field boundary"))
        m.rollerFarFieldBoundary = item::flag(d);
    else if (is("override min. stress reference value"))
        m.overrideMinStressReference = item::number(d);
    else if (is("deterministic behavior type"))
        m.deterministicBehaviorType = item::integer(d);
    else if (is("limit range vector from"))
        m.setLimitRangeVectFrom(item::numbers(d));
    else if (is("limit range vector to"))
        m.setLimitRangeVectTo(item::numbers(d));
    else if (is("limit range vector bool"))
        m.setLimitRangeVectBool(item::flag(d));
    // Accumulator limits of the deterministic mode.
    else if (is("64-bit integer average pipe length accumulator limit"))
        m.avgPipeLengthAccumulatorLimit = item::number(d);
    else if (is("64-bit integer unbalanced flow rate accumulator limit"))
        m.unbalancedFlowRateAccumulatorLimit = item::number(d);
    else if (is("64-bit integer maximum flow rate accumulator limit"))
        m.maxFlowRateAccumulatorLimit = item::number(d);
    else if (is("64-bit integer flow rate accumulator limit"))
        m.flowRateAccumulatorLimit = item::number(d);
    else if (is("64-bit integer proppant conc. increment accumulator limit"))
        m.proppantConcIncrementAccumulatorLimit = item::number(d);
    else if (is("64-bit integer nodal forces accumulator limit"))
        m.nodalForcesAccumulatorLimit = item::number(d);
    else if (is("64-bit integer moment accumulator limit"))
        m.momentAccumulatorLimit = item::number(d);
    // Fluid flow and implicit solver.
    else if (is("fluid flow option"))
        m.fluidFlowOption = item::flag(d);
    else if (is("matrix flow option"))
        m.matrixFlowOption = item::flag(d);
    else if (is("carter leak-off option"))
        m.carterLeakOffOption = item::flag(d);
    else if (is("fluid initi. convergence factor"))
        m.fluidInitConvergenceFactor = item::number(d);
    else if (is("tolerance angle for joint intersection"))
        m.jointIntersectionToleranceAngle = item::number(d);
    else if (is("fluid time step update interval"))
        m.fluidTimeStepUpdateInterval = item::integer(d);
    else if (is("fluid time step factor"))
        m.fluidTimeStepFactor = item::number(d);
    else if (is("j-i mode tolerance"))
        m.jiModeTolerance = item::number(d);
    else if (is("hydraulically connected to intersected HF"))
        m.hydraulicallyConnectedToIntersectedHF = item::flag(d);
    else if (is("Min. number of iterations"))
        m.implicitMinIterations = item::integer(d);
    else if (is("Max. number of iterations"))
        m.implicitMaxIterations = item::integer(d);
    else if (is("% for conversion criteria"))
        m.implicitConvergenceCriterion = item::number(d);
    // Aperture change and aperture cap.
    else if (is("allow aperture change"))
        m.allowApertureChange = item::flag(d);
    else if (is("aperture change")) {
        m.allowApertureChange = item::flag(d);
        r.olderFile = true;
    } else if (is("apply aperture cap"))
        m.applyApertureCap = item::integer(d);
    else if (is("fixed aperture cap") || is("maximum aperture"))
        m.fixedApertureCap = item::number(d);
    else if (is("cluster average cap factor"))
        m.clusterAverageCapFactor = item::number(d);
    else if (is("cluster average update interval"))
        m.clusterAverageUpdateInterval = item::integer(d);
    else if (is("pressure drop update interval"))
        m.pressureDropUpdateInterval = item::integer(d);
    else if (is("aperture cap effect"))
        m.apertureCapEffect = item::integer(d);
    // Simplified toughness-dominated regime.
    else if (is("simplified maximum time step"))
        m.simplifiedMaxTimeStep = item::number(d);
    else if (is("simplified relaxation factor"))
        m.simplifiedRelaxationFactor = item::number(d);
    else if (is("simplified maximum unbalanced volume"))
        m.simplifiedMaxUnbalancedVolume = item::number(d);
    else if (is("simplified maximum number of mehanical steps"))
        m.simplifiedMaxMechanicalSteps = item::integer(d);
    else if (is("simplified fluid velocity factor"))
        m.simplifiedFluidVelocityFactor = item::number(d);
    else if (is("simplified reference young's modulus"))
        m.simplifiedReferenceYoungsModulus = item::number(d);
    else if (is("simplified uses smallest model young's modules"))
        m.simplifiedUsesSmallestYoungsModulus = item::flag(d);
    else if (is("simplified pressure drop relaxation factor"))
        m.simplifiedPressureDropRelaxationFactor = item::number(d);
    // Mechanics, loose nodes, sub-stepping, flat joints.
    else if (is("mechanical timestep factor"))
        m.mechanicalTimestepFactor = item::number(d);
    else if (is("loose node criterion"))
        m.looseNodeCriterion = item::integer(d);
    else if (is("delete initial loose nodes"))
        m.deleteInitialLooseNodes = item::flag(d);
    else if (is("loose node aperture limit"))
        m.looseNodeApertureLimit = item::number(d);
    else if (is("spring failure latency radius multiplier"))
        m.springFailureLatencyRadiusMultiplier = item::number(d);
    else if (is("spring failure latency time step multiplier"))
        m.springFailureLatencyTimeStepMultiplier = item::number(d);
    else if (is("substep active"))
        m.substepActive = item::flag(d);
    else if (is("substep max value"))
        m.substepMaxValue = item::integer(d);
    else if (is("substep factor"))
        m.substepFactor = item::number(d);
    else if (is("flat joint model active"))
        m.flatJointModelActive = item::flag(d);
    else if (is("flat joint model number of contact points"))
        m.flatJointContactPoints = item::integer(d);
    else if (is("flat joint model disk radius multiplier"))
        m.flatJointDiskRadiusMultiplier = item::number(d);
    // Calibration mode.
    else if (is("calibration mode"))
        m.calibrationMode = item::flag(d);
    else if (is("calibration velocity"))
        m.calibrationVelocity = item::number(d);
    else if (is("calibration confinement pressure"))
        m.calibrationConfinementPressure = item::number(d);
    else if (is("calibration bending test"))
        m.calibrationBendingTest = item::flag(d);
    else if (is("calibration area resolution factor"))
        m.calibrationAreaResolutionFactor = item::number(d);
    else if (is("calibration symmetry"))
        m.calibrationSymmetry = item::flag(d);
    // Thermal.
    else if (is("thermal active"))
        m.thermalActive = item::flag(d);
    else if (is("thermal multistepping active"))
        m.thermalMultisteppingActive = item::flag(d);
    else if (is("initial rock temperature"))
        m.initialRockTemperature = item::number(d);
    else if (is("initial fluid temperature"))
        m.initialFluidTemperature = item::number(d);
    else if (is("initial injected fluid temperature"))
        m.initialInjectedFluidTemperature = item::number(d);
    else if (is("fix North temperature"))
        m.fixNorthTemperature = item::flag(d);
    else if (is("fix South temperature"))
        m.fixSouthTemperature = item::flag(d);
    else if (is("fix East temperature"))
        m.fixEastTemperature = item::flag(d);
    else if (is("fix West temperature"))
        m.fixWestTemperature = item::flag(d);
    else if (is("fix Top temperature"))
        m.fixTopTemperature = item::flag(d);
    else if (is("fix Bottom temperature"))
        m.fixBottomTemperature = item::flag(d);
    else if (is("temperature BC N"))
        m.temperatureBcNorth = item::number(d);
    else if (is("temperature BC S"))
        m.temperatureBcSouth = item::number(d);
    else if (is("temperature BC E"))
        m.temperatureBcEast = item::number(d);
    else if (is("temperature BC W"))
        m.temperatureBcWest = item::number(d);
    else if (is("temperature BC T"))
        m.temperatureBcTop = item::number(d);
    else if (is("temperature BC B"))
        m.temperatureBcBottom = item::number(d);
    else if (is("apply rock temperature gradient"))
        m.applyRockTemperatureGradient = item::flag(d);
    else if (is("gradient rock temperature"))
        m.rockTemperatureGradient = item::number(d);
    else if (is("rock temperature gradient elevation"))
        m.rockTemperatureGradientElevation = item::number(d);
    else if (is("apply fluid temperature gradient"))
        m.applyFluidTemperatureGradient = item::flag(d);
    else if (is("gradient fluid temperature"))
        m.fluidTemperatureGradient = item::number(d);
    else if (is("fluid temperature gradient elevation"))
        m.fluidTemperatureGradientElevation = item::number(d);
    else if (is("Max. number of fluid flow steps per conduction step"))
        m.maxFluidStepsPerConductionStep = item::number(d);
    else if (is("Max. number of advection steps per conduction step"))
        m.maxAdvectionStepsPerConductionStep = item::integer(d);
    else if (is("Advection time step factor"))
        m.advectionTimeStepFactor = item::number(d);
    // Microseismicity and stimulated-area histories.
    else if (is("shear volume threshold"))
        m.shearVolumeThreshold = item::number(d);
    else if (is("microseismicity event type"))
        m.microseismicityEventType = item::integer(d);
    else if (is("microseismicity event minimum magnitude"))
        m.microseismicityMinMagnitude = item::number(d);
    else if (is("stimulated area history conductivity threshold"))
        m.stimulatedAreaConductivityThreshold = item::number(d);
    else if (is("stimulated area history use this aperture cap"))
        m.stimulatedAreaUseApertureCap = item::flag(d);
    else if (is("stimulated area history aperture cap"))
        m.stimulatedAreaApertureCap = item::number(d);
    // Sub-lattice.
    else if (is("subgrid active"))
        m.subgridActive = item::flag(d);
    else if (is("subgrid resolution"))
        m.subgridResolution = item::number(d);
    else if (is("subgrid add dxf seams with neighbor info"))
        m.subgridAddDxfSeamsWithNeighborInfo = item::flag(d);
    else if (is("intepolation grid factor"))
        m.interpolationGridFactor = item::number(d);
    else if (is("subgrid extent lower")) {
        r.extent.lower() = item::numbers(d);
        r.extentRead = true;
    } else if (is("subgrid extent upper")) {
        r.extent.upper() = item::numbers(d);
        r.extentRead = true;
    }
}

void defaultIfZero(double& limit, double fallback) {
    if (limit == 0.0) limit = fallback;
}

} // namespace

QStringList DataBase::populateSolutionPage(ModelData* model) {
    if (!enter(QStringLiteral("Solution"))) return {QStringLiteral("Unable to find 'Solution' page in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Solution Parameters/properties' node in XML data")};
    }
    if (model) {
        ModelData& m = *model;
        m.gravity = 0.0;
        SolutionRead r;
        for (const Data& d : currentNode()->children)
            readSolutionItem(m, r, d);

        defaultIfZero(m.avgPipeLengthAccumulatorLimit, 1000.0);
        defaultIfZero(m.unbalancedFlowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.maxFlowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.flowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.proppantConcIncrementAccumulatorLimit, 1000.0);
        defaultIfZero(m.nodalForcesAccumulatorLimit, 1e20);
        defaultIfZero(m.momentAccumulatorLimit, 1e20);

        // Without extent items the sub-lattice covers the model box: x from
        // -length to 0, y across the width about 0, z from -height to 0.
        if (r.extentRead)
            m.subgridExtent = r.extent;
        else
            m.subgridExtent = DCube(DVect3(-m.length, -m.width / 2.0, -m.height), DVect3(0.0, m.width / 2.0, 0.0));

        // Older files switched a fixed cap on by giving it a size.
        if (r.olderFile && m.allowApertureChange && m.fixedApertureCap > 0.0) m.applyApertureCap = 1;
    }
    leave();
    leave();
    return {};
}

QStringList DataBase::populateFileInformationPage(ModelData* model) {
    if (!enter(QStringLiteral("file information page")))
        return {QStringLiteral("Unable to find 'File information' page in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'File information/properties' node in XML data")};
    }
    if (model) {
        for (const Data& d : currentNode()->children) {
            if (d.name == QLatin1String("user notes"))
                model->userNotes = d.value;
            else if (d.name == QLatin1String("file information"))
                model->fileInformation = d.value;
        }
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
