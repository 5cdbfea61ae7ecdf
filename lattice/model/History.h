#pragma once
// One history definition of the model description: what is sampled during
// a run (kind), where (location, a cluster key or a stage) and how it is
// labelled in charts and export headers.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>

namespace morvellattice {

class ModelData;

class History {
public:
    // Kind codes; 14, 15, 18, 24, 45 and 46 name no kind, 0 means none.
    enum HistType : int32_t {
        NoType = 0,
        XVelocity = 1,
        YVelocity = 2,
        ZVelocity = 3,
        XDisplacement = 4,
        YDisplacement = 5,
        ZDisplacement = 6,
        FluidPressure = 7,
        FlowRate = 8,
        TotalFractureOutflow = 9,
        TotalFractureInflow = 10,
        CalibrationForce = 11,
        Cracks = 12,
        ClusterPressure = 13,
        MatrixPorePressure = 16,
        Temperature = 17,
        ShearedVolume = 19,
        StimulatedAreaTension = 20,
        StimulatedAreaShear = 21,
        StimulatedAreaReturn = 22,
        FractureArea = 23,
        FluidTimeStep = 25,
        ClusterFlowRate = 26,
        TotalXDisplacement = 27,
        TotalYDisplacement = 28,
        TotalZDisplacement = 29,
        TotalVolume = 30,
        ClusterVolume = 31,
        StageUnbalancedVolume = 32,
        StageRelativeUnbalancedVolume = 33,
        ClusterAverageFluidVelocity = 34,
        ClusterTotalCarterLeakOff = 35,
        StageTotalCarterLeakOff = 36,
        FluidSubStepCount = 37,
        FluidCycleTime = 38,
        MechanicalCycleTime = 39,
        AverageViscosity = 40,
        ClusterPressureDrop = 41,
        Aperture = 42,
        ClusterVolumeChange = 43,
        StageVolumeChange = 44,
        ClusterPlacedProppant = 47,
        StageInjectedVolume = 48,
        StageInjectedProppant = 49,
        StagePlacedProppant = 50,
        StageVolume = 51,
        FluidTemperature = 52,
        ThermalConductionTimeStep = 53,
        ThermalAdvectionTimeStep = 54,
        ThermalTime = 55,
        MagVelocity = 56,
        MagDisplacement = 57,
        SinkFlowRate = 58,
        SinkTotalEnergy = 59,
        SinkProducedPower = 60,
        ClusterTemperature = 61,
        SinkTemperature = 62,
        ImplicitIterations = 63,
        TotalMatrixOutflow = 64,
        TotalMatrixInflow = 65,
        TotalFractureAndMatrixOutflow = 66,
        TotalFractureAndMatrixInflow = 67,
        PrincipalMagnitudeStress = 68,
        PrincipalMaximumStress = 69,
        PrincipalIntermediateStress = 70,
        PrincipalMinimumStress = 71,
        XXStress = 72,
        XYStress = 73,
        XZStress = 74,
        YYStress = 75,
        YZStress = 76,
        ZZStress = 77,
    };
    static constexpr int32_t maxType = 77;

    // The project-file name of a kind ("x-velocity", ...); null for a code
    // without a name.
    static const char* typeName(int32_t type);
    // The kind for a name, compared without regard to case; "microcrack
    // area" is also FractureArea. NoType for an unknown name.
    static HistType typeFromName(const QString& name);

    // The display label: the kind's text with the name, and the position
    // (6 significant digits) prefixed by "Global" or "Local", or the cluster
    // label (model->clusterLabel), stage name or stimulated-area options.
    // Kinds without a text give "Invalid Type"; a stimulated-area type other
    // than 0, 1, 2 gives an empty label.
    QString label(const ModelData* model, const DVect3& position, bool global) const;

    HistType type = NoType;
    QString name;
    DVect3 location; // east, north, up
    bool usesGlobalCoordinate = false;
    int64_t auxiliaryValue = 0; // not carried by the project file; copied only
    int32_t auxiliaryIndex = 0; // not carried by the project file; copied only
    QString clusterIndex;       // cluster key "borehole-segment-cluster"
    uint32_t stimulatedAreaType = 0;
    int32_t stimulatedAreaLayer = -1; // -1 the main rock
    bool accumulateByLayer = false;
    bool includePreexistingJoints = false;
    bool macrocrackAreaMethod = true;
    QString stageName;
    bool fromWellTrajectoryBuild = false;

    // Names the lattice library uses for the stimulated-area options.
    bool& accumulateStimulatedAreaByLayer() { return accumulateByLayer; }
    bool accumulateStimulatedAreaByLayer() const { return accumulateByLayer; }
    bool& includePreExistingJoints() { return includePreexistingJoints; }
    bool includePreExistingJoints() const { return includePreexistingJoints; }
};

} // namespace morvellattice
