#include "history/HistoryCodes.h"

#include "core/Global.h"
#include "core/NotAvailable.h"
#include "history/FlowRateHist.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"
#include "history/SinkHistories.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "history/TotalFlowHistories.h"

#include "gorsk/Exception.h"

namespace morvellattice {

Hist_base* createHistoryOfCode(int32_t code, Global* model, int32_t position) {
    switch (code) {
    case 0:
        return new TimeHist(model);
    case 1:
    case 2:
    case 3:
    case 58:
        return new VelHist(code, model ? model->L() : nullptr);
    case 4:
    case 5:
    case 6:
    case 59:
        return new DispHist(code, model ? model->L() : nullptr);
    case 29:
    case 30:
    case 31:
        return new TotalDispHist(code, model ? model->L() : nullptr);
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
        return new SinkFlowRateHist;
    case 61:
        return new SinkTotalEnergyHist;
    case 62:
        return new SinkProducedPowerHist;
    case 64:
        return new SinkTemperatureHist;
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

    // Step counters and wall times of the time loop, implicit iterations.
    case 39:
        notAvailable("FluidSubStepCountHist");
    case 40:
        notAvailable("TimeFluidCycleHist");
    case 41:
        notAvailable("TimeMechanicalCycleHist");
    case 65:
        notAvailable("ImplicitSolverNumbInteractionsHist");
    // Cluster and stage kinds.
    case 19:
    case 25:
    case 28:
    case 33:
    case 36:
    case 37:
    case 43:
    case 45:
    case 49:
    case 63:
        notAvailable("Cluster histories");
    case 34:
    case 35:
    case 38:
    case 46:
    case 50:
    case 51:
    case 52:
    case 53:
        notAvailable("Stage histories");
    default:
        throw Exception("Invalid History type");
    }
}

} // namespace morvellattice
