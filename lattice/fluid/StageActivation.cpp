// Stage activation of every fluid step, the pumping-schedule interpolation
// for the fluid step and the simplified regime, the time-step limit derived
// from it, the run abort checks and the fold of cluster areas after a change
// of stage.

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <mutex>

namespace morvellattice {

namespace {

using units::cubicMetresPerSecondPerBblPerMin;
using units::kgPerCubicMetrePerPoundPerGallon;
using units::secondsPerMinute;
constexpr double noLimit = 1e30;
// Steps without an active stage that the simplified regime tolerates.
constexpr int64_t idleStepLimit = 250;

} // namespace

InjectionRate PumpingState::rowInSI(const InjectionRate& row, bool fieldUnits) {
    InjectionRate si = row;
    const double value =
        row.boundaryConditionType == InjectionRate::Rate ? cubicMetresPerSecondPerBblPerMin : units::pascalPerPsi;
    si.startTime = units::toSI(row.startTime, fieldUnits, secondsPerMinute);
    si.finishTime = units::toSI(row.finishTime, fieldUnits, secondsPerMinute);
    si.initialValue = units::toSI(row.initialValue, fieldUnits, value);
    si.finalValue = units::toSI(row.finalValue, fieldUnits, value);
    si.initialProppantConcentration =
        units::toSI(row.initialProppantConcentration, fieldUnits, kgPerCubicMetrePerPoundPerGallon);
    si.finalProppantConcentration =
        units::toSI(row.finalProppantConcentration, fieldUnits, kgPerCubicMetrePerPoundPerGallon);
    return si;
}

void Global::readPumpingRows(const ModelData& model) {
    std::vector<std::vector<InjectionRate>>& wells = pumping_.wellRows;
    wells.assign(model.boreholes.size(), {});
    for (size_t w = 0; w < model.boreholes.size(); ++w) {
        const std::vector<InjectionRate>& rows = model.boreholes[w].injectionRates;
        wells[w].reserve(rows.size());
        for (const InjectionRate& row : rows)
            wells[w].push_back(PumpingState::rowInSI(row, model.useFieldUnits));
    }
}

void Global::markCycleStart() {
    pumping_.cycleStartTime = clock_.time;
    pumping_.lastActiveStep = int32_t(clock_.stepCount);
    pumping_.stageChanged = false;
}

bool Global::updateActiveStages() {
    if (stages_.empty()) return true;
    auto select = [&]() -> bool {
        Lattice* lattice = L();
        if (!lattice) throw Exception("Stage activation needs the model's lattice");

        const double t = clock_.time;
        // The run ends at the next event check; the stages stay as they are.
        auto abort = [this, t](const QString& message) {
            const QString text = message.arg(QString::number(t, 'g', QLocale::FloatingPointShortest));
            if (output_) output_->error(text);
            runControl().setAborted(true);
            return false;
        };

        pumping_.stageChanged = false;
        const StageRecord* previous = pumping_.currentStage;
        pumping_.currentStage = nullptr;
        pumping_.currentRow = InjectionRate();
        std::vector<char> wasActive(stages_.size());
        for (size_t i = 0; i < stages_.size(); ++i) {
            wasActive[i] = stages_[i].active;
            stages_[i].active = false;
        }

        // The first row holding t (wells in order, rows in order) whose key names
        // a stage with clusters.
        const std::vector<std::vector<InjectionRate>>& wells = pumping_.wellRows;
        for (size_t w = 0; w < wells.size() && !pumping_.currentStage; ++w) {
            for (const InjectionRate& row : wells[w]) {
                if (t < row.startTime || t > row.finishTime) continue;
                const QString key = QStringLiteral("%1-%2").arg(w + 1).arg(row.stageName);
                auto match = std::find_if(stages_.begin(), stages_.end(), [&key](const StageRecord& s) {
                    return !s.clusters.empty() && s.name == key;
                });
                if (match == stages_.end()) continue;
                if (simplifiedLogic_.active && row.boundaryConditionType != InjectionRate::Rate)
                    return abort(QStringLiteral("Error: Simulation was aborted at %1 seconds because when running flow "
                                                "simulation with simplified logic 'Pressure'boundary condition was "
                                                "detected in the injection schedule\n"));
                match->active = true;
                pumping_.currentRow = row;
                pumping_.currentStage = &*match;
                break;
            }
        }

        // A newly pumped stage opens the joints of its clusters' inner springs
        // for good: the pending joint reset is cleared with the flag, so that
        // reinstalling joint strength does not close them again.
        if (pumping_.currentStage && pumping_.currentStage != previous) {
            for (Clust* c : pumping_.currentStage->clusters)
                for (ISpring* is : c->springsIn_) {
                    SpringML* s = dynamic_cast<SpringML*>(is);
                    if (!s || !s->getJointProp()) continue;
                    s->setFlags(s->getFlags() & ~uint32_t(Spring::IMPERMEABLE_JOINT));
                    s->jointFlag_ = 0;
                }
        }

        // Clusters follow their stages; a cluster shared by several stages is
        // active while any of them is.
        bool anyActive = false;
        for (size_t i = 0; i < stages_.size(); ++i)
            if (!stages_[i].active)
                for (Clust* c : stages_[i].clusters)
                    c->setActive(false, *lattice);
        for (size_t i = 0; i < stages_.size(); ++i) {
            if (!stages_[i].active) continue;
            anyActive = true;
            for (Clust* c : stages_[i].clusters)
                c->setActive(true, *lattice);
            if (!wasActive[i]) pumping_.stageChanged = true;
        }

        if (anyActive) {
            pumping_.lastActiveStep = int32_t(clock_.stepCount);
            return true;
        }
        if (simplifiedLogic_.active && int64_t(pumping_.lastActiveStep) + idleStepLimit < int64_t(clock_.stepCount))
            return abort(
                QStringLiteral("Error: Simulation was aborted at %1 seconds because simplified logic must have "
                               "at least one stage active!\nPlease check if the stage name defined in the "
                               "clusters matches the stage name in the injection schedule of the borehole\n"));
        return true;
    };
    if (!splitRun()) return select();
    // The answer ends the run's loop, which exchanges data: every process
    // goes on only when all do, and one that meets an error still takes
    // part in the agreement before the error leaves.
    bool goOn = false;
    std::exception_ptr failure;
    try {
        goOn = select();
    } catch (...) {
        failure = std::current_exception();
    }
    const bool all = mpiAllTrue(goOn);
    if (failure) std::rethrow_exception(failure);
    if (goOn && !all) runControl().setAborted(true);
    return all;
}

void Global::interpolateSchedule(double time, double dt, double start) {
    const StageRecord* stage = pumping_.currentStage;
    if (!stage || !stage->active) return;
    pumping_.currentRate = 0.0;
    pumping_.currentFraction = 0.0;
    const InjectionRate& row = pumping_.currentRow;
    // q = q0 + tau (q1 - q0) / (t1 - a) at the step's midpoint tau.
    const double span = row.finishTime - start;
    const double tau = time + 0.5 * dt - start;
    if (!(span > 0.0) || tau < 0.0) return;
    pumping_.currentRate = row.initialValue + tau * (row.finalValue - row.initialValue) / span;
    // Concentration (kg/m3) over the proppant density gives the volume
    // fraction; without a positive density there is none.
    const double density = fluidDensity(false); // the borehole network's, else the model's
    if (!(density > 0.0)) return;
    const double f0 = row.initialProppantConcentration / density;
    const double f1 = row.finalProppantConcentration / density;
    pumping_.currentFraction = f0 + tau * (f1 - f0) / span;
}

bool Global::injectStageFluid(double dt, double time) {
    StageRecord* stage = pumping_.currentStage;
    if (!stage || !stage->active) return false;
    interpolateSchedule(time, dt, pumping_.currentRow.startTime);
    const bool pressureRow = pumping_.currentRow.boundaryConditionType != InjectionRate::Rate;
    const double volume = pressureRow ? 0.0 : dt * pumping_.currentRate;
    stage->injRate = pumping_.currentRate;
    stage->incInjFluid = volume;
    stage->totInjVol += volume;
    return true;
}

bool Global::injectStageProppant(double dt, double time) {
    StageRecord* stage = pumping_.currentStage;
    if (!stage || !stage->active) return false;
    interpolateSchedule(time, dt, std::max(pumping_.currentRow.startTime, pumping_.cycleStartTime));
    if (pumping_.currentRow.boundaryConditionType != InjectionRate::Rate) {
        stage->propVolInc = 0.0;
        return true;
    }
    const double fluid = dt * pumping_.currentRate;
    stage->propVolInc = pumping_.currentFraction * fluid;
    if (fluid != 0.0) stage->totPropInjVol += stage->propVolInc;
    return true;
}

void Global::scheduleTimeStepLimit(double& dt) {
    const StageRecord* stage = pumping_.currentStage;
    if (!stage || !stage->active) return;
    interpolateSchedule(clock_.time, dt, pumping_.currentRow.startTime);
    // A step that pumps 0.2 % of the stage's open fracture volume.
    const double rate = pumping_.currentRate;
    dt = rate > 0.0 && stage->activeVol > 0.0 ? 0.002 * stage->activeVol / rate : noLimit;
    dt = std::min(dt, noLimit);
}

void Global::foldClusterAreasOnStageChange() {
    if (!pumping_.stageChanged) return;
    Lattice* lattice = L();
    if (!lattice) throw Exception("Global::foldClusterAreasOnStageChange: the model has no lattice");
    lattice->refreshCrackConnectivity();
    lattice->refreshCrackConnectivity();
    if (FluidJoint* network = fluidNetwork()) network->updateClusterVolumes(0.0);
    if (lattice->exchangeClusterValues()) return; // a split run folds while it exchanges
    for (Clust* c : lattice->clusters()) {
        c->oldArea_ = c->area_;
        std::lock_guard<CheapSpinLock> guard(c->lock_);
        c->area_ += c->areaIncrement_;
        c->areaIncrement_ = 0.0;
    }
}

} // namespace morvellattice
