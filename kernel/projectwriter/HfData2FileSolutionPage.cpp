// The page "Solution": solver and run settings, written as the model holds
// them in the unit system that "use field units" records. Items the writer
// does not know, and the switches it leaves to the template ("j-i mode
// active", "acoustic emission active", "remove top values", "implicit
// convergence factor active", "loosenode aperture limit factor"), keep the
// template's text.
#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

bool HfData2File::writeSolutionPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("Solution"))) return false;
    const ModelData& m = *data_;
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.attribute(QStringLiteral("name"));
        auto is = [&n](const char* name) { return n == QLatin1String(name); };
        auto flag = [&](bool v) { setItemText(e, boolText(v)); };
        auto vect = [&](const DVect3& v) { setItemVector(e, v.x(), v.y(), v.z()); };
        // Lattice, fluid switches and aperture cap.
        if (is("model resolution (cm)"))
            setItemDouble(e, m.modelResolution);
        else if (is("seed value"))
            setItemInt(e, m.seedValue);
        else if (is("grid edge"))
            setItemDouble(e, m.gridEdge);
        else if (is("fluid initi. convergence factor"))
            setItemDouble(e, m.fluidInitConvergenceFactor);
        else if (is("fluid flow option"))
            flag(m.fluidFlowOption);
        else if (is("matrix flow option"))
            flag(m.matrixFlowOption);
        else if (is("carter leak-off option"))
            flag(m.carterLeakOffOption);
        else if (is("allow aperture change"))
            flag(m.allowApertureChange);
        else if (is("apply aperture cap"))
            setItemInt(e, m.applyApertureCap);
        else if (is("fixed aperture cap"))
            setItemDouble(e, m.fixedApertureCap);
        else if (is("cluster average cap factor"))
            setItemDouble(e, m.clusterAverageCapFactor);
        else if (is("cluster average update interval"))
            setItemInt(e, m.clusterAverageUpdateInterval);
        else if (is("pressure drop update interval"))
            setItemInt(e, m.pressureDropUpdateInterval);
        else if (is("aperture cap effect"))
            setItemInt(e, m.apertureCapEffect);
        // Calibration and lattice generation.
        else if (is("calibration velocity"))
            setItemDouble(e, m.calibrationVelocity);
        else if (is("calibration confinement pressure"))
            setItemDouble(e, m.calibrationConfinementPressure);
        else if (is("calibration mode"))
            flag(m.calibrationMode);
        else if (is("calibration symmetry"))
            flag(m.calibrationSymmetry);
        else if (is("calibration bending test"))
            flag(m.calibrationBendingTest);
        else if (is("calibration area resolution factor"))
            setItemDouble(e, m.calibrationAreaResolutionFactor);
        else if (is("spin"))
            flag(m.spin);
        else if (is("use voronoi"))
            flag(m.useVoronoi);
        else if (is("preserve inner cluster spring intact"))
            flag(m.preserveInnerClusterSpringIntact);
        // Thermal.
        else if (is("initial rock temperature"))
            setItemDouble(e, m.initialRockTemperature);
        else if (is("initial fluid temperature"))
            setItemDouble(e, m.initialFluidTemperature);
        else if (is("initial injected fluid temperature"))
            setItemDouble(e, m.initialInjectedFluidTemperature);
        else if (is("thermal active"))
            flag(m.thermalActive);
        else if (is("Max. number of advection steps per conduction step"))
            setItemInt(e, m.maxAdvectionStepsPerConductionStep);
        else if (is("Max. number of fluid flow steps per conduction step"))
            setItemDouble(e, m.maxFluidStepsPerConductionStep);
        else if (is("Advection time step factor"))
            setItemDouble(e, m.advectionTimeStepFactor);
        else if (is("fix North temperature"))
            flag(m.fixNorthTemperature);
        else if (is("fix South temperature"))
            flag(m.fixSouthTemperature);
        else if (is("fix East temperature"))
            flag(m.fixEastTemperature);
        else if (is("fix West temperature"))
            flag(m.fixWestTemperature);
        else if (is("fix Top temperature"))
            flag(m.fixTopTemperature);
        else if (is("fix Bottom temperature"))
            flag(m.fixBottomTemperature);
        else if (is("temperature BC N"))
            setItemDouble(e, m.temperatureBcNorth);
        else if (is("temperature BC S"))
            setItemDouble(e, m.temperatureBcSouth);
        else if (is("temperature BC E"))
            setItemDouble(e, m.temperatureBcEast);
        else if (is("temperature BC W"))
            setItemDouble(e, m.temperatureBcWest);
        else if (is("temperature BC T"))
            setItemDouble(e, m.temperatureBcTop);
        else if (is("temperature BC B"))
            setItemDouble(e, m.temperatureBcBottom);
        else if (is("apply rock temperature gradient"))
            flag(m.applyRockTemperatureGradient);
        else if (is("gradient rock temperature"))
            setItemDouble(e, m.rockTemperatureGradient);
        else if (is("rock temperature gradient elevation"))
            setItemDouble(e, m.rockTemperatureGradientElevation);
        else if (is("apply fluid temperature gradient"))
            flag(m.applyFluidTemperatureGradient);
        else if (is("gradient fluid temperature"))
            setItemDouble(e, m.fluidTemperatureGradient);
        else if (is("fluid temperature gradient elevation"))
            setItemDouble(e, m.fluidTemperatureGradientElevation);
        else if (is("thermal multistepping active"))
            flag(m.thermalMultisteppingActive);
        // Deterministic mode and its accumulator limits.
        else if (is("deterministic behavior type"))
            setItemInt(e, m.deterministicBehaviorType);
        else if (is("64-bit integer average pipe length accumulator limit"))
            setItemDouble(e, m.avgPipeLengthAccumulatorLimit);
        else if (is("64-bit integer unbalanced flow rate accumulator limit"))
            setItemDouble(e, m.unbalancedFlowRateAccumulatorLimit);
        else if (is("64-bit integer maximum flow rate accumulator limit"))
            setItemDouble(e, m.maxFlowRateAccumulatorLimit);
        else if (is("64-bit integer flow rate accumulator limit"))
            setItemDouble(e, m.flowRateAccumulatorLimit);
        else if (is("64-bit integer proppant conc. increment accumulator limit"))
            setItemDouble(e, m.proppantConcIncrementAccumulatorLimit);
        else if (is("64-bit integer nodal forces accumulator limit"))
            setItemDouble(e, m.nodalForcesAccumulatorLimit);
        else if (is("64-bit integer moment accumulator limit"))
            setItemDouble(e, m.momentAccumulatorLimit);
        // Fluid time stepping and the simplified toughness-dominated regime.
        else if (is("fluid time step update interval"))
            setItemInt(e, m.fluidTimeStepUpdateInterval);
        else if (is("fluid time step factor"))
            setItemDouble(e, m.fluidTimeStepFactor);
        else if (is("simplified maximum time step"))
            setItemDouble(e, m.simplifiedMaxTimeStep);
        else if (is("simplified relaxation factor"))
            setItemDouble(e, m.simplifiedRelaxationFactor);
        else if (is("simplified maximum unbalanced volume"))
            setItemDouble(e, m.simplifiedMaxUnbalancedVolume);
        else if (is("simplified maximum number of mehanical steps"))
            setItemInt(e, m.simplifiedMaxMechanicalSteps);
        else if (is("simplified fluid velocity factor"))
            setItemDouble(e, m.simplifiedFluidVelocityFactor);
        else if (is("simplified uses smallest model young's modules"))
            flag(m.simplifiedUsesSmallestYoungsModulus);
        else if (is("simplified reference young's modulus"))
            setItemDouble(e, m.simplifiedReferenceYoungsModulus);
        else if (is("simplified pressure drop relaxation factor"))
            setItemDouble(e, m.simplifiedPressureDropRelaxationFactor);
        else if (is("hydraulically connected to intersected HF"))
            flag(m.hydraulicallyConnectedToIntersectedHF);
        else if (is("j-i mode tolerance"))
            setItemDouble(e, m.jiModeTolerance);
        // Microseismicity and histories.
        else if (is("shear volume threshold"))
            setItemDouble(e, m.shearVolumeThreshold);
        else if (is("microseismicity event type"))
            setItemInt(e, m.microseismicityEventType);
        else if (is("microseismicity event minimum magnitude"))
            setItemDouble(e, m.microseismicityMinMagnitude);
        else if (is("roller far field boundary"))
            flag(m.rollerFarFieldBoundary);
        else if (is("override min. stress reference value"))
            setItemDouble(e, m.overrideMinStressReference);
        else if (is("stimulated area history conductivity threshold"))
            setItemDouble(e, m.stimulatedAreaConductivityThreshold);
        else if (is("history sampling interval"))
            setItemInt(e, m.historySamplingInterval);
        else if (is("stimulated area history use this aperture cap"))
            flag(m.stimulatedAreaUseApertureCap);
        else if (is("stimulated area history aperture cap"))
            setItemDouble(e, m.stimulatedAreaApertureCap);
        else if (is("use field units"))
            flag(m.useFieldUnits);
        // Flat joints, loose nodes, mechanics and sub-stepping.
        else if (is("flat joint model active"))
            flag(m.flatJointModelActive);
        else if (is("flat joint model number of contact points"))
            setItemInt(e, m.flatJointContactPoints);
        else if (is("flat joint model disk radius multiplier"))
            setItemDouble(e, m.flatJointDiskRadiusMultiplier);
        else if (is("loose node criterion"))
            setItemInt(e, m.looseNodeCriterion);
        else if (is("delete initial loose nodes"))
            flag(m.deleteInitialLooseNodes);
        else if (is("% for conversion criteria"))
            setItemDouble(e, m.implicitConvergenceCriterion);
        else if (is("loose node aperture limit"))
            setItemDouble(e, m.looseNodeApertureLimit);
        else if (is("mechanical timestep factor"))
            setItemDouble(e, m.mechanicalTimestepFactor);
        else if (is("spring failure latency radius multiplier"))
            setItemDouble(e, m.springFailureLatencyRadiusMultiplier);
        else if (is("spring failure latency time step multiplier"))
            setItemDouble(e, m.springFailureLatencyTimeStepMultiplier);
        else if (is("gravity"))
            setItemDouble(e, m.gravity);
        else if (is("substep active"))
            flag(m.substepActive);
        else if (is("substep max value"))
            setItemInt(e, m.substepMaxValue);
        else if (is("substep factor"))
            setItemDouble(e, m.substepFactor);
        // Sub-lattice and limit range.
        else if (is("subgrid active"))
            flag(m.subgridActive);
        else if (is("subgrid extent lower"))
            vect(m.subgridExtent.lower());
        else if (is("subgrid extent upper"))
            vect(m.subgridExtent.upper());
        else if (is("subgrid add dxf seams with neighbor info"))
            flag(m.subgridAddDxfSeamsWithNeighborInfo);
        else if (is("subgrid resolution"))
            setItemDouble(e, m.subgridResolution);
        else if (is("intepolation grid factor"))
            setItemDouble(e, m.interpolationGridFactor);
        else if (is("limit range vector from"))
            vect(m.limitRangeVectFrom);
        else if (is("limit range vector to"))
            vect(m.limitRangeVectTo);
        else if (is("limit range vector bool"))
            flag(m.limitRangeVectBool);
        else if (is("tolerance angle for joint intersection"))
            setItemDouble(e, m.jointIntersectionToleranceAngle);
        // Iteration counts of the implicit solver: only in templates that
        // carry them.
        else if (is("Min. number of iterations"))
            setItemInt(e, m.implicitMinIterations);
        else if (is("Max. number of iterations"))
            setItemInt(e, m.implicitMaxIterations);
    }
    return true;
}

} // namespace morvellattice
