/*
 * Gives the charts their C++ types and little else: the classes derive directly from
 * PlotItemsHistKind and declare nothing of their own beyond a constructor, with no overrides and
 * no data. What sets one chart apart from another is therefore not found here but in the row kept
 * under its name. Q_OBJECT gives a class its own meta-object, so code that holds only a base
 * pointer can still tell the kinds apart. The constructors take an optional QObject parent, and
 * just one class takes an item type as well.
 */
#pragma once
// The registered history charts: each class is a row of the kinds' table
// (HistoryKinds.cpp, PlotItemsHistKind) under its own name, the name its
// registration row, its save block and its meta-object carry.
// PlotItemsStimulatedAreaHistory is registered three times, with the item
// types 1 (tension), 2 (shear) and 3 (total).

#include "plotitems/history/PlotItemsHistKind.h"

namespace morvellattice {

// Q_OBJECT has to be repeated in each class and cannot be inherited. Without it the class would
// answer metaObject() with that of PlotItemsHistKind, so its own name would be lost and
// qobject_cast could not single it out.
class PlotItemsVelocityHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    // explicit keeps a plain QObject pointer from turning into a chart by implicit conversion.
    // With the default null parent no QObject owns the new chart, so its maker has to delete it or
    // hand it to an owner.
    explicit PlotItemsVelocityHistory(QObject* parent = nullptr);
};

class PlotItemsAccelerationHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsAccelerationHistory(QObject* parent = nullptr);
};

class PlotItemsDisplacementHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsDisplacementHistory(QObject* parent = nullptr);
};

// The singular PlotItem at the front is part of the name, and the name goes into save blocks.
// Bringing it into line with its neighbours would change what is written to and looked for in
// saved data, so treat a rename as a change of format.
class PlotItemTotalDisplHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemTotalDisplHistory(QObject* parent = nullptr);
};

class PlotItemsStressHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsStressHistory(QObject* parent = nullptr);
};

class PlotItemsTemperatureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsTemperatureHistory(QObject* parent = nullptr);
};

class PlotItemsCalibForceHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsCalibForceHistory(QObject* parent = nullptr);
};

class PlotItemsCrackHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsCrackHistory(QObject* parent = nullptr);
};

// The name has a lower-case i in Plotitem, unlike the class above. Names are compared by case in
// C++ and in the meta-object, so a table row or a lookup has to copy this spelling exactly.
class PlotitemShearVolumeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemShearVolumeHistory(QObject* parent = nullptr);
};

class PlotItemsMicrocrackAreaHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsMicrocrackAreaHistory(QObject* parent = nullptr);
};

// One class serves three registrations, so its name alone does not say which chart is meant; the
// item type has to go with it. HistoryType keeps the same three apart as separate values: 12 for
// tension (code 20), 13 for shear (code 21) and 14 for total (code 22).
class PlotItemsStimulatedAreaHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    // Leaving out the second argument gives the tension chart. The shear and total charts need 2
    // or 3 passed on purpose, and since type comes last, parent must then be given too, even when
    // it is null.
    explicit PlotItemsStimulatedAreaHistory(QObject* parent = nullptr, int type = 1);
};

class PlotItemApertureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemApertureHistory(QObject* parent = nullptr);
};

class PlotItemsFlowRateHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsFlowRateHistory(QObject* parent = nullptr);
};

class PlotItemsFluidPressureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsFluidPressureHistory(QObject* parent = nullptr);
};

class PlotItemFluidTemperatureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemFluidTemperatureHistory(QObject* parent = nullptr);
};

class PlotItemsMatrixPorePressureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsMatrixPorePressureHistory(QObject* parent = nullptr);
};

class PlotItemsViscosityHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsViscosityHistory(QObject* parent = nullptr);
};

class PlotitemTotalVolumeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemTotalVolumeHistory(QObject* parent = nullptr);
};

// Take care when pairing flow charts with history codes, because inflow does not come first there.
// HistoryType lists 10 for total fracture inflow and 9 for outflow, 65 and 64 for the matrix, 67
// and 66 for the last pair.
class PlotitemsInflowFracHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsInflowFracHistory(QObject* parent = nullptr);
};

class PlotitemsOutflowFracHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsOutflowFracHistory(QObject* parent = nullptr);
};

class PlotitemsInflowMatrixHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsInflowMatrixHistory(QObject* parent = nullptr);
};

class PlotitemsOutflowMatrixHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsOutflowMatrixHistory(QObject* parent = nullptr);
};

class PlotitemsInflowFracMatrixHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsInflowFracMatrixHistory(QObject* parent = nullptr);
};

class PlotitemsOutflowFracMatrixHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemsOutflowFracMatrixHistory(QObject* parent = nullptr);
};

class PlotItemFluidTimeStepHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemFluidTimeStepHistory(QObject* parent = nullptr);
};

class PlotItemFluidSubStepCountHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemFluidSubStepCountHistory(QObject* parent = nullptr);
};

class PlotItemFluidCycleTimeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemFluidCycleTimeHistory(QObject* parent = nullptr);
};

// The name ends in neither History nor Hist, so a search or a rule that goes by those endings
// passes over this class.
class PlotitemImplSolverNumbInter : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemImplSolverNumbInter(QObject* parent = nullptr);
};

class PlotItemThermalCondTimeStepHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemThermalCondTimeStepHistory(QObject* parent = nullptr);
};

class PlotItemThermalAdvecTimeStepHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemThermalAdvecTimeStepHistory(QObject* parent = nullptr);
};

// HistoryType values and history codes cross over for the thermal charts: thermal time is value 43
// with code 55, while the advection time step is value 44 with code 54. Neither number can be
// worked out from the other.
class PlotItemThermalTimeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemThermalTimeHistory(QObject* parent = nullptr);
};

// The sink values of HistoryType are not one unbroken run: 47, 48 and 49 are followed by 51, since
// 50 is the cluster temperature. A range test from 47 to 51 would take in a chart that is not a
// sink chart.
class PlotitemSinkFlowRateHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemSinkFlowRateHistory(QObject* parent = nullptr);
};

class PlotitemSinkTotalEnergyHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemSinkTotalEnergyHistory(QObject* parent = nullptr);
};

class PlotitemSinkProducedPowerHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemSinkProducedPowerHistory(QObject* parent = nullptr);
};

class PlotitemSinkTemperatureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotitemSinkTemperatureHistory(QObject* parent = nullptr);
};

class PlotItemClusterPressureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterPressureHistory(QObject* parent = nullptr);
};

class PlotItemClusterPressurePresDropHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterPressurePresDropHistory(QObject* parent = nullptr);
};

class PlotItemsClusterFlowRateHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemsClusterFlowRateHistory(QObject* parent = nullptr);
};

class PlotItemClusterAverageVelocityHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterAverageVelocityHistory(QObject* parent = nullptr);
};

class PlotItemClusterVolumeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterVolumeHistory(QObject* parent = nullptr);
};

class PlotItemClusterVolumeChangeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterVolumeChangeHistory(QObject* parent = nullptr);
};

// This name ends in Hist where most of the cluster classes end in History. The short ending
// belongs to the registered name and must be kept in any text that refers to the class.
class PlotItemClusterTotalCarterLeakoffHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterTotalCarterLeakoffHist(QObject* parent = nullptr);
};

class PlotItemClusterPlacedProppantHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterPlacedProppantHist(QObject* parent = nullptr);
};

class PlotItemClusterTemperatureHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemClusterTemperatureHistory(QObject* parent = nullptr);
};

// From here on come eight stage charts, as many as there are HistoryType values marked "stage".
// The selection widget labels the rows of those values with the stage name instead of the history
// name.
class PlotItemStageVolumeHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageVolumeHist(QObject* parent = nullptr);
};

class PlotItemStageFEVolChangeHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageFEVolChangeHistory(QObject* parent = nullptr);
};

class PlotItemStageUnbalVolHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageUnbalVolHistory(QObject* parent = nullptr);
};

class PlotItemStageRelUnbalVolHistory : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageRelUnbalVolHistory(QObject* parent = nullptr);
};

class PlotItemStageTotalCarterLeakoffHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageTotalCarterLeakoffHist(QObject* parent = nullptr);
};

class PlotItemStageInjectedVolumeHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageInjectedVolumeHist(QObject* parent = nullptr);
};

class PlotItemStageInjectedProppantHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStageInjectedProppantHist(QObject* parent = nullptr);
};

// A further kind needs more than a class after this one: it also needs its row in the kinds'
// table, under exactly the class name.
class PlotItemStagePlacedProppantHist : public PlotItemsHistKind {
    Q_OBJECT

public:
    explicit PlotItemStagePlacedProppantHist(QObject* parent = nullptr);
};

} // namespace morvellattice
