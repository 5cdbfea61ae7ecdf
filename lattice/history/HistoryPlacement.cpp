// One history of the model description's
// definitions, placed at the nearest fluid element, pipe, spring or zone,
// or bound to its cluster or stage, with the placement report.

#include "history/HistoryPlacement.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "history/ClusterHistories.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/ModelHistories.h"
#include "history/SinkHistories.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "history/TotalFlowHistories.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "zones/Grid.h"
#include "zones/IZoneExport.h"

#include "morvel/IKernelOutput.h"

namespace morvellattice {

namespace {

// Six significant digits in general format: 1234567 prints as 1.23457e+06 and 0.25 as 0.25.
QString num(double v) { return QString::number(v, 'g', 6); }
QString xyz(const DVect3& p) { return QStringLiteral("%1 %2 %3").arg(num(p.x()), num(p.y()), num(p.z())); }

// The two fluid-flow texts differ only in capitals. Different kinds report with different ones, so
// merging them would change the messages.
const char* const fluidFlowBox = "You need to select the 'Activate Fluid Flow' checkbox in the Solution tab";
const char* const fluidFlowBoxLower = "You need to select the 'Activate fluid flow' checkbox in the Solution tab";
const char* const thermalBoxLower = "You need to select the 'Activate thermal' checkbox in the Solution tab";

// Takes the mean of the two end nodes' positions. Both ends index the lattice's node array
// directly, so the spring must belong to this lattice.
DVect3 springMidpoint(const Lattice& lattice, const SpringML& spring) {
    return (lattice.nodeArray()[size_t(spring.end1())]->pos() + lattice.nodeArray()[size_t(spring.end2())]->pos()) *
           0.5;
}

} // namespace

// Turns one definition into at most one history. The point and options are prepared first, then
// the lambdas below handle the common patterns of bind, add and report, and the switch picks kind
// and pattern. Depending on the type, an unmet condition either still adds an unbound or inactive
// history, which keeps its column, or adds none, which moves later columns up by one.
void HistoryPlacement::createHistory(Global& global, uint32_t index, const History& definition, ModelData& model) {
    const int32_t type = definition.type;
    // Types below 7 and above the maximum are passed over without a message or a column.
    if (type < 7 || type > History::maxType) return;
    HistContainer& container = *global.histories();
    Lattice* lattice = global.L();

    // The location is converted to SI before the reference point is subtracted. All later searches
    // use this shifted p, and the messages that name the requested point print it too.
    DVect3 p = ModelInSI::length(model, definition.location);
    if (definition.usesGlobalCoordinate) p -= ModelInSI::Frame::of(model).referencePoint;
    const QString& name = definition.name;
    const bool fluidFlow = model.fluidFlowOption;
    const bool thermal = model.thermalActive;
    // The search radius follows the lattice resolution: a resolution of 0.5 m gives a radius of 1
    // m.
    const double radius = 2.0 * global.geometry().resolution;
    // Without an output object the text is dropped and placement goes on.
    auto tell = [&global](const QString& text) {
        if (morvel::IKernelOutput* output = global.output()) output->information(text);
    };
    auto pointText = [&p]() { return QStringLiteral("%1,%2,%3").arg(num(p.x()), num(p.y()), num(p.z())); };

    // A model-wide kind, active when its condition holds, else reported.
    auto modelKind = [&](Hist_base* h, bool condition, const char* message) {
        // The flag is set before addHistory because the container takes ownership there and
        // deletes the history if sampling has already started. An inactive history is still added,
        // so it keeps its column.
        h->setActive(condition);
        container.addHistory(h);
        if (!condition && message) tell(QString::fromLatin1(message).arg(name));
    };
    // A cluster or stage kind: relink reports a missing cluster itself.
    auto clusterKind = [&](ClusterHist* h) {
        // The key and, for stage kinds, the stage name must be in place before relink, which looks
        // up the target from them. relink in turn comes before addHistory, after which h may no
        // longer exist.
        h->setClusterKey(parseClusterKey(definition.clusterIndex));
        if (auto* s = dynamic_cast<StageHist*>(h)) s->setStageName(definition.stageName);
        h->relink();
        container.addHistory(h);
    };
    // A fluid-element kind at the nearest element within the radius.
    auto fluidKind = [&](SpringHist* h, bool skipSinks) -> bool {
        // setLocation returns a reference to the stored point: it is written here and read back by
        // the callers for their report.
        h->setLocation() = p;
        h->setSearchRadius(radius);
        // No search runs without a fluid network. The history is then added unbound, and the false
        // result makes the caller report the failure.
        FJoint* element = global.fluidNetwork() ? h->locateFluidElement(skipSinks) : nullptr;
        if (element) h->bindSpring(element->spring_);
        container.addHistory(h);
        return element != nullptr;
    };
    auto springKind = [&](SpringHist* h) -> SpringML* {
        h->setLocation() = p;
        h->setSearchRadius(radius);
        SpringML* spring = lattice ? lattice->findClosestSpring(p, 0) : nullptr;
        // Called with null too when there is no lattice or no spring is found; the returned null
        // tells the caller which message to give.
        h->bindSpring(spring);
        container.addHistory(h);
        return spring;
    };

    // The cases are definition types, not state-file codes, and no fixed offset links the two:
    // type 7 restores as code 8, type 52 as 54 and type 13 as 19.
    switch (type) {
    case 7:
    case 52: {
        const bool pressure = type == 7;
        const QString title = pressure ? "Fluid Pressure History" : "Fluid Temperature History";
        // Without fluid flow these two kinds get no column, unlike the flow-rate kind below, which
        // is added without a pipe.
        if (!fluidFlow) {
            tell(QStringLiteral("%1 '%2' may not be recorded\n").arg(title, name) + fluidFlowBox);
            return;
        }
        SpringHist* h = pressure ? static_cast<SpringHist*>(new FluidPressureHist(&global, int32_t(index)))
                                 : new FluidTemperatureHist(&global, int32_t(index));
        // Sink elements are skipped for temperature only; pressure may bind to one.
        if (fluidKind(h, !pressure))
            tell(title + " nearest node located at : " + xyz(h->setLocation()));
        else
            tell(QStringLiteral("%1 '%2' may not be recorded\nUnable to find fluid node at %3)")
                     .arg(title, name, pointText()));
        return;
    }
    case 42: {
        // The fluid-flow option is not consulted here. Without a network, fluidKind finds nothing
        // and the "unable to find" text covers that case.
        auto* h = new ApertureHist(&global, int32_t(index));
        if (fluidKind(h, false))
            tell("Aperture History nearest node located at : " + xyz(h->setLocation()));
        else
            tell(QStringLiteral("Aperture '%1' may not be recorded\nUnable to find fluid node at location (%2)")
                     .arg(name, pointText()));
        return;
    }
    case 8: {
        auto* h = new FlowRateHist(&global);
        // The pipe search needs both the option and an existing network. bindPipe then makes the
        // history active only if a pipe was found, and it is added either way.
        Pipe* pipe = fluidFlow && global.fluidNetwork() ? global.fluidNetwork()->findClosestPipe(p) : nullptr;
        h->bindPipe(pipe);
        container.addHistory(h);
        // A pipe lacking one of its joints has no midpoint to print, so it is bound and recorded
        // without a message.
        if (pipe && pipe->fjoint1_ && pipe->fjoint2_)
            tell("Fluid Flow Rate History nearest pipe located at : " +
                 xyz((pipe->fjoint1_->position_ + pipe->fjoint2_->position_) * 0.5));
        else if (!pipe)
            tell(QStringLiteral("Flow Rate History '%1' will not be recorded\n").arg(name) +
                 (fluidFlow ? QStringLiteral("Unable to find pipe at %1)").arg(pointText()) : QString(fluidFlowBox)));
        return;
    }
    case 16: {
        const QString head = QStringLiteral("Matrix Pore Pressure History '%1' will not be recorded\n").arg(name);
        auto* h = new latMatrixPorePressureHist(&global, int32_t(index));
        // With matrix flow off, the history keeps its location and radius but is bound to no
        // spring, so the column exists. The message names the checkbox, not a failed search.
        if (!model.matrixFlowOption) {
            h->setLocation() = p;
            h->setSearchRadius(radius);
            h->bindSpring(nullptr);
            container.addHistory(h);
            tell(head + "You need to select the 'Activate Matrix Flow' checkbox in the Solution tab");
            return;
        }
        if (SpringML* s = springKind(h))
            tell("Matrix Pore Pressure History nearest spring located at : " + xyz(springMidpoint(*lattice, *s)));
        else
            tell(head + QStringLiteral("Unable to find spring at location (%1)").arg(pointText()));
        return;
    }
    case 17: {
        // With thermal off this type adds no column and gives no message.
        if (!thermal) return;
        if (SpringML* s = springKind(new latTemperatureHist(&global, int32_t(index))))
            tell("Matrix Temperature History nearest spring located at : " + xyz(springMidpoint(*lattice, *s)));
        else
            tell(QStringLiteral("Temperature history '%1' will not be recorded\nUnable to find spring at location (%2)")
                     .arg(name, pointText()));
        return;
    }
    // Types 9 and 10 are outflow then inflow, while codes 10 and 11 are inflow then outflow, so
    // type 9 restores as code 11 and type 10 as code 10. The matrix pair 64 and 65 crosses in the
    // same way, to codes 67 and 66.
    case 9:
        return modelKind(new TotalOutflowFracHist(&global), fluidFlow,
                         "Total Fracture Outflow History '%1' will not be recorded\nYou need to select the 'Activate "
                         "fluid flow' checkbox in the Solution tab");
    case 10:
        return modelKind(new TotalInflowFracHist(&global), fluidFlow,
                         "Total Fracture Inflow History '%1' will not be recorded\nYou need to select the 'Activate "
                         "Fluid Flow' checkbox in the Solution tab");
    case 64:
        return modelKind(new TotalOutflowMatrixHist(&global), fluidFlow,
                         "Total Matrix Outflow History '%1' will not be recorded\nYou need to select the 'Activate "
                         "fluid flow' checkbox in the Solution tab");
    case 65:
        return modelKind(new TotalInflowMatrixHist(&global), fluidFlow,
                         "Total Matrix Inflow History '%1' will not be recorded\nYou need to select the 'Activate "
                         "Fluid Flow' checkbox in the Solution tab");
    case 66:
        return modelKind(new TotalOutflowFracMatrixHist(&global), fluidFlow,
                         "Total Fracture and Matrix Outflow History '%1' will not be recorded\nYou need to select the "
                         "'Activate fluid flow' checkbox in the Solution tab");
    case 67:
        return modelKind(new TotalInflowFracMatrixHist(&global), fluidFlow,
                         "Total Fracture and Matrix Inflow History '%1' will not be recorded\nYou need to select the "
                         "'Activate Fluid Flow' checkbox in the Solution tab");
    case 30:
        return modelKind(new TotalVolumeHist(&global), fluidFlow,
                         "Total Volume History '%1' will not be recorded\nYou need to select the 'Activate fluid "
                         "flow' checkbox in the Solution tab");
    case 25:
        return modelKind(new FluidTimeStepHist(&global), fluidFlow,
                         "Fluid time step history '%1' will not be recorded\nYou need to select the 'Activate fluid "
                         "flow' checkbox in the Solution tab");
    case 63:
        return modelKind(new ImplicitSolverNumbInteractionsHist(&global), fluidFlow,
                         "Implicit Solver Number of Interactions Hist '%1' will not be recorded\nYou need to select "
                         "the 'Activate fluid flow' checkbox in the Solution tab");
    case 11:
        return modelKind(new latCalibrationForceHist(&global), global.calibration().calibrationMode,
                         "Calibration Force history will not be recorded.\n You need to check 'Calibration mode' on "
                         "tab 'Main Rock/Stress-Calibration'");
    // This kind depends on no option, so the condition is simply true and no message is needed.
    // The step counters and cycle times further down do the same.
    case 12:
        return modelKind(new CracksHist(&global), true, nullptr);
    case 19:
        // Area tracking is switched on here whatever the fluid-flow option says; the
        // stimulated-area kinds below switch it on only with fluid flow.
        global.mechanics().trackStimulatedArea = true;
        return modelKind(new ShearVolumeHist(&global), true, nullptr);
    case 20:
    case 21:
    case 22: {
        static const char* const kinds[] = {"Tension", "Shear", "Total"};
        // Types 20, 21 and 22 become codes 21, 22 and 23, the ones a restore passes to this same
        // constructor.
        auto* h = new StimulatedAreaHist(type + 1, &global);
        // The layer is handed over one higher than in the definition: layer 0 becomes 1. The
        // microcrack area below shifts it likewise.
        h->setSelection(int32_t(definition.stimulatedAreaType), definition.stimulatedAreaLayer + 1,
                        definition.accumulateByLayer);
        if (fluidFlow) global.mechanics().trackStimulatedArea = true;
        // The text needs two arguments, the area kind and the name, which modelKind cannot fill,
        // so its steps are written out here. Type 21 picks kinds[1], "Shear".
        const QString message = QStringLiteral("Stimulated Area %1 History '%2' will not be recorded\n")
                                    .arg(QLatin1String(kinds[type - 20]), name) +
                                fluidFlowBoxLower;
        h->setActive(fluidFlow);
        container.addHistory(h);
        if (!fluidFlow) tell(message);
        return;
    }
    case 23: {
        auto* h = new MicrocrackAreaHist(&global);
        h->setSelection(definition.stimulatedAreaLayer + 1, definition.accumulateByLayer,
                        definition.includePreexistingJoints, definition.macrocrackAreaMethod);
        // Tracking is switched on whether or not relink then finds the cluster.
        global.mechanics().trackClusterMicrocrackArea = true;
        return clusterKind(h);
    }
    case 37:
        return modelKind(new FluidSubStepCountHist(&global), true, nullptr);
    case 38:
        return modelKind(new TimeFluidCycleHist(&global), true, nullptr);
    case 39:
        return modelKind(new TimeMechanicalCycleHist(&global), true, nullptr);
    case 40:
        return modelKind(new ViscosityHist(&global), true, nullptr);
    case 53:
        return modelKind(new ThermalCondTimeStepHist(&global), thermal,
                         "Thermal conduction time step history '%1' will not be recorded\nYou need to select the "
                         "'Activate Thermal' checkbox in the Solution tab");
    case 54:
        return modelKind(new ThermalAdvecTimeStepHist(&global), thermal,
                         "Thermal advection time step history '%1' will not be recorded\nYou need to select the "
                         "'Activate Thermal' checkbox in the Solution tab");
    case 55:
        return modelKind(new ThermalTimeHist(&global), thermal,
                         "Thermal time history '%1' will not be recorded\nYou need to select the 'Activate Thermal' "
                         "checkbox in the Solution tab");
    case 58:
    case 59:
    case 60:
    case 62: {
        // The casts give the nested conditionals one common pointer type, as the classes differ.
        Hist_base* h = type == 58   ? static_cast<Hist_base*>(new SinkFlowRateHist(&global))
                       : type == 59 ? static_cast<Hist_base*>(new SinkTotalEnergyHist(&global))
                       : type == 60 ? static_cast<Hist_base*>(new SinkProducedPowerHist(&global))
                                    : static_cast<Hist_base*>(new SinkTemperatureHist(&global));
        // Indexed by type - 58. The empty entry fills the gap at type 61, a cluster kind handled
        // elsewhere, so type 62 reads entry 4.
        static const char* const titles[] = {"Sink flow rate", "Sink total energy", "Sink produced energy", "",
                                             "Sink temperature"};
        // Makes the container sum the sink inflow before each sample's values are read. It is
        // needed only when the history is active, hence the same condition as setActive.
        if (thermal) container.setSinkValuesNeeded(true);
        h->setActive(thermal);
        container.addHistory(h);
        if (!thermal)
            tell(QStringLiteral("%1 history '%2' will not be recorded\n").arg(QLatin1String(titles[type - 58]), name) +
                 thermalBoxLower);
        return;
    }
    case 13:
        return clusterKind(new ClusterPressureHist(&global));
    case 31:
        return clusterKind(new ClusterVolumeHist(&global));
    case 34:
        return clusterKind(new ClustAvgFluidVelocityHist(&global));
    case 41:
        return clusterKind(new ClusterPressureDropHist(&global));
    case 43:
        return clusterKind(new ClusterVolumeChangeHist(&global));
    case 47:
        return clusterKind(new ClusterPlacedProppantHist(&global));
    case 61:
        return clusterKind(new ClusterTemperatureHist(&global));
    case 26:
        // Tells the lattice to keep the cumulative cluster volumes this kind reads. A restore sets
        // the same flag when it meets code 28.
        container.setClusterFlowNeeded(true);
        return clusterKind(new ClusterFlowRateHist(&global));
    case 35:
        // Without the leak-off option the cluster kind is reported and not added, so it takes no
        // column; the stage kind of type 36 does take one.
        if (!global.fluid().carterLeakoffOption) {
            tell("Cluster Carter leak-off history will not be recorded\n'Carter leak-off option was not selected on "
                 "TAB Solution/Fluid'");
            return;
        }
        return clusterKind(new TotalCarterLeakoffClusterHist(&global));
    case 32:
        return clusterKind(new StageUnbalVolHist(&global));
    case 33:
        return clusterKind(new StageRelUnbalVolHist(&global));
    case 44:
        return clusterKind(new StageFeVolChangeHist(&global));
    case 48:
        return clusterKind(new StageInjectedVolumeHist(&global));
    case 49:
        return clusterKind(new StageInjectedProppantHist(&global));
    case 50:
        return clusterKind(new StagePlacedProppantHist(&global));
    case 51:
        return clusterKind(new StageVolumeHist(&global));
    case 36: {
        if (global.fluid().carterLeakoffOption) return clusterKind(new TotalCarterLeakoffStageHist(&global));
        auto* h = new TotalCarterLeakoffStageHist(&global);
        // The key and stage name are stored as in clusterKind, but relink is left out, so no
        // lookup of the target runs here and only the option message appears.
        h->setClusterKey(parseClusterKey(definition.clusterIndex));
        h->setStageName(definition.stageName);
        container.addHistory(h);
        tell("Stage Carter leak-off history will not be recorded\n'Carter leak-off option was not selected on TAB "
             "Solution/Fluid'");
        return;
    }
    default:
        break;
    }

    // Reached only by types the switch left to its default. Those outside 68 to 77 end here with
    // nothing added.
    if (type >= 68 && type <= 77) {
        const int32_t zoneIndex = global.zoneGrid().locateZone(p);
        // A negative index means that no zone contains the point. A zone that does not implement
        // IZoneExport gives null as well, and both cases end in the same message without a column.
        const auto* zone =
            zoneIndex >= 0 ? dynamic_cast<const IZoneExport*>(global.zoneGrid().zone(zoneIndex)) : nullptr;
        if (!zone) {
            tell(QStringLiteral("Unable to locate zone at location (%1, %2, %3)")
                     .arg(num(p.x()), num(p.y()), num(p.z())));
            return;
        }
        Hist_base* h = nullptr;
        // The order matches codes 70 to 79, each two above its type: type 72 gives 4, the XX
        // stress, restored as code 74.
        switch (type - 68) {
        case 0:
            h = new PrincipalMagnitudeStressHist(&global);
            break;
        case 1:
            h = new PrincipalMaximumStressHist(&global);
            break;
        case 2:
            h = new PrincipalIntermediateStressHist(&global);
            break;
        case 3:
            h = new PrincipalMinimumStressHist(&global);
            break;
        case 4:
            h = new XXStressHist(&global);
            break;
        case 5:
            h = new XYStressHist(&global);
            break;
        case 6:
            h = new XZStressHist(&global);
            break;
        case 7:
            h = new YYStressHist(&global);
            break;
        case 8:
            h = new YZStressHist(&global);
            break;
        // The range test above leaves only 9 for this branch, so it stands for type 77.
        default:
            h = new ZZStressHist(&global);
            break;
        }
        // The unchecked cast holds because every branch above creates a stress kind; a class added
        // to this switch must derive from StressHist too.
        static_cast<StressHist*>(h)->setZone(zone);
        container.addHistory(h);
    }
    // Types 37, 38 and 39 (step counts, cycle wall times) have no kind in
    // this build: nothing is added.
}

} // namespace morvellattice
