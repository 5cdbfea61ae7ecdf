/*
 * Maps a type code read from the state file to a newly allocated history of the matching kind. The
 * container's restore calls it once per stored history, then lets the new object read its own data
 * and appends it to the list. The codes are those that code() returns and saving writes, so
 * renumbering a case would make existing state files restore as the wrong kind.
 */
#include "history/HistoryCodes.h"

#include "assembly/Global.h"
#include "history/ClusterHistories.h"
#include "history/FlowRateHist.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"
#include "history/SinkHistories.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "history/TotalFlowHistories.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// These codes are not the type numbers of the model's definitions: fluid temperature is code 54
// here but type 52 in HistoryPlacement::createHistory. A new kind needs its own case in both
// switches.
Hist_base* createHistoryOfCode(int32_t code, Global* model, int32_t position) {
    switch (code) {
    case 0:
        return new TimeHist(model);
    // Codes that share a class are passed on to the constructor, which needs them to tell its
    // variants apart and to be saved again under the same code.
    case 1:
    case 2:
    case 3:
    case 58:
        // The lattice is taken from the model here, so a restore without a model passes null
        // instead of dereferencing it.
        return new VelHist(code, model ? model->getLattice() : nullptr);
    case 4:
    case 5:
    case 6:
    case 59:
        return new DispHist(code, model ? model->getLattice() : nullptr);
    case 29:
    case 30:
    case 31:
        return new TotalDispHist(code, model ? model->getLattice() : nullptr);
    // The kinds that take position receive their zero-based column, since the restore passes its
    // loop counter: the third stored history gets 2.
    case 8:
        return new FluidPressureHist(model, position);
    case 54:
        return new FluidTemperatureHist(model, position);
    case 44:
        return new ApertureHist(model, position);
    case 16:
        return new latMatrixPorePressureHist(model, position);
    case 17:
        return new latTemperatureHist(model, position);
    case 9:
        return new FlowRateHist(model);
    case 12:
        return new latCalibrationForceHist(model);
    case 13:
        return new CracksHist(model);
    case 20:
        return new ShearVolumeHist(model);
    // Codes 21, 22 and 23 match the tension, shear and total areas, which the placement code
    // creates as type + 1 from types 20 to 22.
    case 21:
    case 22:
    case 23:
        return new StimulatedAreaHist(code, model);
    case 27:
        return new FluidTimeStepHist(model);
    case 42:
        return new ViscosityHist(model);
    case 55:
        return new ThermalCondTimeStepHist(model);
    case 56:
        return new ThermalTimeHist(model);
    case 57:
        return new ThermalAdvecTimeStepHist(model);
    case 60:
        return new SinkFlowRateHist(model);
    case 61:
        return new SinkTotalEnergyHist(model);
    case 62:
        return new SinkProducedPowerHist(model);
    case 64:
        return new SinkTemperatureHist(model);
    case 70:
        return new PrincipalMagnitudeStressHist(model);
    case 71:
        return new PrincipalMaximumStressHist(model);
    case 72:
        return new PrincipalIntermediateStressHist(model);
    case 73:
        return new PrincipalMinimumStressHist(model);
    case 74:
        return new XXStressHist(model);
    case 75:
        return new XYStressHist(model);
    case 76:
        return new XZStressHist(model);
    case 77:
        return new YYStressHist(model);
    case 78:
        return new YZStressHist(model);
    case 79:
        return new ZZStressHist(model);
    // Inflow comes before outflow in these codes, the reverse of the definition types, where 9 is
    // outflow and 10 is inflow.
    case 10:
        return new TotalInflowFracHist(model);
    case 11:
        return new TotalOutflowFracHist(model);
    case 32:
        return new TotalVolumeHist(model);
    case 66:
        return new TotalInflowMatrixHist(model);
    case 67:
        return new TotalOutflowMatrixHist(model);
    case 68:
        return new TotalInflowFracMatrixHist(model);
    case 69:
        return new TotalOutflowFracMatrixHist(model);

    // Step counters and wall times of the time loop.
    case 39:
        return new FluidSubStepCountHist(model);
    case 40:
        return new TimeFluidCycleHist(model);
    case 41:
        return new TimeMechanicalCycleHist(model);
    case 65:
        return new ImplicitSolverNumbInteractionsHist(model);
    // Cluster and stage kinds, bound again by relink after the restore.
    case 19:
        return new ClusterPressureHist(model);
    case 25:
        return new MicrocrackAreaHist(model);
    case 28:
        return new ClusterFlowRateHist(model);
    case 33:
        return new ClusterVolumeHist(model);
    case 36:
        return new ClustAvgFluidVelocityHist(model);
    case 37:
        return new TotalCarterLeakoffClusterHist(model);
    case 43:
        return new ClusterPressureDropHist(model);
    case 45:
        return new ClusterVolumeChangeHist(model);
    case 49:
        return new ClusterPlacedProppantHist(model);
    case 63:
        return new ClusterTemperatureHist(model);
    case 34:
        return new StageUnbalVolHist(model);
    case 35:
        return new StageRelUnbalVolHist(model);
    case 38:
        return new TotalCarterLeakoffStageHist(model);
    case 46:
        return new StageFeVolChangeHist(model);
    case 50:
        return new StageInjectedVolumeHist(model);
    case 51:
        return new StageInjectedProppantHist(model);
    case 52:
        return new StagePlacedProppantHist(model);
    case 53:
        return new StageVolumeHist(model);
    default:
        // Thrown before anything is allocated, so the caller has nothing to release; histories
        // restored earlier already belong to the container.
        throw Exception("Invalid History type");
    }
}

} // namespace morvellattice
