// The model's pumping: stage activation of every fluid step, the
// pumping-schedule interpolation for the fluid step and the simplified
// regime, the time-step limit derived from it and the run abort checks, the
// fold of cluster areas after a change of stage and the rebuild of a
// borehole's injection schedule.

#include "fluid/StagePumping.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelParts.h"
#include "core/LatticeStepViews.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/SharedStore.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>

namespace morvellattice {

namespace {

constexpr double noLimit = 1e30;
// Steps without an active stage that the simplified regime tolerates.
constexpr int64_t idleStepLimit = 250;

// Whether key is "W-name" for the well number W (its decimal digits) and
// the stage name, without building the key.
bool isStageKey(const QString& key, const char* digits, int n, const QString& stageName) {
    if (key.size() != n + 1 + stageName.size()) return false;
    for (int i = 0; i < n; ++i)
        if (key[i] != QLatin1Char(digits[i])) return false;
    return key[n] == QLatin1Char('-') && key.midRef(n + 1) == stageName;
}

bool sameText(const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether a holds b's values, bit for bit (texts by content).
bool sameRow(const InjectionRate& a, const InjectionRate& b) {
    static_assert(sizeof(InjectionRate) == 8 * sizeof(double) + 4 * sizeof(QString) + 3 * sizeof(double),
                  "sameRow compares every field of InjectionRate");
    return sameBits(a.startTime, b.startTime) && sameBits(a.finishTime, b.finishTime) &&
           a.boundaryConditionType == b.boundaryConditionType && sameBits(a.initialValue, b.initialValue) &&
           sameBits(a.finalValue, b.finalValue) &&
           sameBits(a.initialProppantConcentration, b.initialProppantConcentration) &&
           sameBits(a.finalProppantConcentration, b.finalProppantConcentration) &&
           sameBits(a.fluidVolume, b.fluidVolume) && sameText(a.fluidType, b.fluidType) &&
           sameText(a.proppantType, b.proppantType) && sameText(a.proppantSize, b.proppantSize) &&
           sameText(a.stageName, b.stageName) && a.auxiliaryFlag == b.auxiliaryFlag &&
           sameBits(a.auxiliaryFactor, b.auxiliaryFactor) && a.auxiliaryFlag2 == b.auxiliaryFlag2 &&
           a.auxiliaryFlag3 == b.auxiliaryFlag3;
}

} // namespace

void StagePumping::markCycleStart(double time, int64_t stepCount) {
    state_.cycleStartTime = time;
    state_.lastActiveStep = int32_t(stepCount);
    state_.stageChanged = false;
}

bool StagePumping::selectStage(const StageStep& step) {
    Lattice* lattice = step.lattice;
    if (!lattice) throw Exception("Stage activation needs the model's lattice");

    const double t = step.time;
    // The run ends at the next event check; the stages stay as they are.
    auto abort = [&step, t](const QString& message) {
        const QString text = message.arg(QString::number(t, 'g', QLocale::FloatingPointShortest));
        if (step.output) step.output->error(text);
        if (step.run) step.run->setAborted(true);
        return false;
    };

    state_.stageChanged = false;
    const StageRecord* previous = state_.currentStage;
    state_.currentStage = nullptr;
    // Each stage's flag is stored once it is known, and only where it
    // changes: the fluid passes read the records.
    std::vector<char>& wasActive = wasActive_;
    wasActive.resize(stages_.size());
    for (size_t i = 0; i < stages_.size(); ++i)
        wasActive[i] = stages_[i].active;
    auto setActiveStage = [this](size_t active) {
        for (size_t i = 0; i < stages_.size(); ++i)
            morvel::storeChanged(stages_[i].active, i == active);
    };

    // The first row holding t (wells in order, rows in order) whose key names
    // a stage with clusters.
    const std::vector<std::vector<InjectionRate>>& wells = schedule_.wells;
    keys_.resize(stages_.size());
    const InjectionRate* selected = nullptr;
    size_t selectedStage = stages_.size();
    for (size_t w = 0; w < wells.size() && !selected; ++w) {
        char digits[24];
        int n = -1; // the well number's digits, written when first asked for
        for (const InjectionRate& row : wells[w]) {
            if (t < row.startTime || t > row.finishTime) continue;
            size_t k = 0;
            for (; k < stages_.size(); ++k) {
                const StageRecord& s = stages_[k];
                if (s.clusters.empty()) continue;
                StageKeyAnswer& a = keys_[k];
                if (a.well != w || !a.name.isSharedWith(s.name) || !a.rowName.isSharedWith(row.stageName)) {
                    if (n < 0) n = int(std::to_chars(digits, digits + sizeof digits, w + 1).ptr - digits);
                    a = {s.name, row.stageName, w, isStageKey(s.name, digits, n, row.stageName)};
                }
                if (a.match) break;
            }
            if (k == stages_.size()) continue;
            if (step.simplifiedLogic && row.boundaryConditionType != InjectionRate::Rate) {
                state_.currentRow = InjectionRate();
                setActiveStage(stages_.size());
                return abort(QStringLiteral("Error: Simulation was aborted at %1 seconds because when running flow "
                                            "simulation with simplified logic 'Pressure'boundary condition was "
                                            "detected in the injection schedule\n"));
            }
            selectedStage = k;
            state_.currentStage = &stages_[k];
            selected = &row;
            break;
        }
    }
    setActiveStage(selectedStage);
    // The row in force is rewritten only when another one holds (most steps
    // keep the row of the step before).
    if (!selected)
        state_.currentRow = InjectionRate();
    else if (!sameRow(state_.currentRow, *selected))
        state_.currentRow = *selected;

    // A newly pumped stage opens the joints of its clusters' inner springs
    // for good: the pending joint reset is cleared with the flag, so that
    // reinstalling joint strength does not close them again.
    if (state_.currentStage && state_.currentStage != previous) {
        for (Clust* c : state_.currentStage->clusters)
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
        if (!wasActive[i]) state_.stageChanged = true;
    }

    if (anyActive) {
        state_.lastActiveStep = int32_t(step.stepCount);
        return true;
    }
    if (step.simplifiedLogic && int64_t(state_.lastActiveStep) + idleStepLimit < step.stepCount)
        return abort(QStringLiteral("Error: Simulation was aborted at %1 seconds because simplified logic must have "
                                    "at least one stage active!\nPlease check if the stage name defined in the "
                                    "clusters matches the stage name in the injection schedule of the borehole\n"));
    return true;
}

bool StagePumping::updateActiveStages(const StageStep& step) {
    if (stages_.empty()) return true;
    if (!splitRun()) return selectStage(step);
    // The answer ends the run's loop, which exchanges data: every process
    // goes on only when all do, and one that meets an error still takes
    // part in the agreement before the error leaves.
    bool goOn = false;
    std::exception_ptr failure;
    try {
        goOn = selectStage(step);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool all = mpiAllTrue(goOn);
    if (failure) std::rethrow_exception(failure);
    if (goOn && !all && step.run) step.run->setAborted(true);
    return all;
}

void StagePumping::interpolateSchedule(double time, double dt, double start, double proppantDensity) {
    const StageRecord* stage = state_.currentStage;
    if (!stage || !stage->active) return;
    state_.currentRate = 0.0;
    state_.currentFraction = 0.0;
    const InjectionRate& row = state_.currentRow;
    // At the step's midpoint tau, from start to the row's end.
    const double span = row.finishTime - start;
    const double tau = time + 0.5 * dt - start;
    if (!(span > 0.0) || tau < 0.0) return;
    state_.currentRate = alongRow(row.initialValue, row.finalValue, tau, span);
    // Concentration (kg/m3) over the proppant density gives the volume
    // fraction; without a positive density there is none.
    if (!(proppantDensity > 0.0)) return;
    const double f0 = row.initialProppantConcentration / proppantDensity;
    const double f1 = row.finalProppantConcentration / proppantDensity;
    state_.currentFraction = alongRow(f0, f1, tau, span);
}

bool StagePumping::injectStageFluid(double dt, double time, double proppantDensity) {
    StageRecord* stage = state_.currentStage;
    if (!stage || !stage->active) return false;
    interpolateSchedule(time, dt, state_.currentRow.startTime, proppantDensity);
    const bool pressureRow = state_.currentRow.boundaryConditionType != InjectionRate::Rate;
    const double volume = pressureRow ? 0.0 : dt * state_.currentRate;
    stage->injRate = state_.currentRate;
    stage->incInjFluid = volume;
    stage->totInjVol += volume;
    return true;
}

bool StagePumping::injectStageProppant(double dt, double time, double proppantDensity) {
    StageRecord* stage = state_.currentStage;
    if (!stage || !stage->active) return false;
    interpolateSchedule(time, dt, std::max(state_.currentRow.startTime, state_.cycleStartTime), proppantDensity);
    if (state_.currentRow.boundaryConditionType != InjectionRate::Rate) {
        stage->propVolInc = 0.0;
        return true;
    }
    const double fluid = dt * state_.currentRate;
    stage->propVolInc = state_.currentFraction * fluid;
    if (fluid != 0.0) stage->totPropInjVol += stage->propVolInc;
    return true;
}

void StagePumping::scheduleTimeStepLimit(double& dt, double time, double proppantDensity) {
    const StageRecord* stage = state_.currentStage;
    if (!stage || !stage->active) return;
    interpolateSchedule(time, dt, state_.currentRow.startTime, proppantDensity);
    // A step that pumps 0.2 % of the stage's open fracture volume.
    const double rate = state_.currentRate;
    dt = rate > 0.0 && stage->activeVol > 0.0 ? 0.002 * stage->activeVol / rate : noLimit;
    dt = std::min(dt, noLimit);
}

bool StagePumping::updateActiveStages(Global& model) {
    StageStep step;
    step.lattice = model.L();
    step.time = model.clock().time;
    step.stepCount = int64_t(model.clock().stepCount);
    step.simplifiedLogic = model.simplifiedLogic().active;
    step.output = model.output();
    step.run = &model.runControl();
    return updateActiveStages(step);
}

void StagePumping::rebuildInjectionSchedule(const ModelData* model, FluidBHContainer* boreholes, int boreholeIndex) {
    if (model) readSchedule(*model);
    if (!boreholes) return;
    if (!model)
        throw Exception("Rebuilding the injection schedule of borehole %1 needs the model description",
                        boreholeIndex + 1);
    boreholes->rebuildInjectionSchedule(boreholeIndex, schedule_);
}

void StagePumping::foldClusterAreasOnStageChange(Lattice* lattice, FluidJoint* network, const Global* model) {
    if (!state_.stageChanged) return;
    if (!lattice) throw Exception("Global::foldClusterAreasOnStageChange: the model has no lattice");
    const CrackConnectivityView& connectivity = lattice->crackConnectivityView();
    for (int pass = 0; pass < 2; ++pass)
        connectivity.refreshCrackConnectivity(lattice->nodeArray(), lattice->springs(),
                                              lattice->runSettings().modelData, model);
    if (network) network->updateClusterVolumes(0.0);
    if (lattice->perforationClusters().exchangeClusterValues(lattice->clusters()))
        return; // a split run folds while it exchanges
    for (Clust* c : lattice->clusters()) {
        c->oldArea_ = c->area_;
        std::lock_guard<CheapSpinLock> guard(c->lock_);
        c->area_ += c->areaIncrement_.value();
        c->areaIncrement_.clear();
    }
}

// ---- The part as the model makes and reads it ----

void createPart(OwnedPart<StagePumping>& part) { part.reset(new StagePumping); }

namespace pumping {

std::vector<StageRecord>& stages(StagePumping& part) { return part.stages(); }
PumpingState& state(StagePumping& part) { return part.state(); }
const std::vector<InjectionRate>& scheduleRows(const StagePumping& part, size_t well) {
    return part.schedule().rowsOf(well);
}

} // namespace pumping

} // namespace morvellattice
