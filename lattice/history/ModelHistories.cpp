/*
 * Reads one double per sample for each model-wide history, straight from the state the bound model
 * holds at that moment. Some kinds keep the Global and look up its lattice or network on every
 * read; others keep the pointer found at construction, so attach must run again once that object
 * is replaced. The platen force has a second path: addExactTerms gives this process's share to a
 * FixedSum, and exactValue turns the total into the force.
 */
#include "history/ModelHistories.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/CalibrationState.h"
#include "core/FixedSum.h"
#include "core/LatticeStepViews.h"
#include "fluid/FluidJoint.h"

#include <cmath>
#include <cstring>

namespace morvellattice {

namespace {
// A null model gives null here and in networkOf, so constructors and attach accept null and
// value() has one pointer to test.
Lattice* latticeOf(Global* model) { return model ? model->L() : nullptr; }
FluidJoint* networkOf(Global* model) { return model ? model->fluidNetwork() : nullptr; }
} // namespace

double TimeHist::value() { return active_ && global_ ? global_->clock().time : 0.0; }

double FluidSubStepCountHist::value() { return active_ && global_ ? global_->clock().substepState : 0.0; }

double TimeFluidCycleHist::value() { return active_ && global_ ? global_->clock().fluidStepMs : 0.0; }

double TimeMechanicalCycleHist::value() { return active_ && global_ ? global_->clock().mechanicalStepMs : 0.0; }

double ShearVolumeHist::value() {
    const Lattice* lattice = latticeOf(global_);
    return active_ && lattice ? lattice->statistics().stimulatedVolume : 0.0;
}

latCalibrationForceHist::latCalibrationForceHist(Global* model) : Hist_base(12), lattice_(latticeOf(model)) {}
void latCalibrationForceHist::attach(Global* model) { lattice_ = latticeOf(model); }
double latCalibrationForceHist::value() {
    return active_ && lattice_ ? lattice_->motionView().calibrationState().platenForce : 0.0;
}
// Returns true even when there is nothing to add; the terms stay untouched, so this process counts
// as zero in the sum.
bool latCalibrationForceHist::addExactTerms(FixedSum& terms) const {
    if (!active_ || !lattice_) return true;
    const morvel::Accumulator::State s = lattice_->motionView().calibrationState().platenReaction.state();
    if (s.fixedPoint) {
        // the units, exactly: their high and low 32 bits
        int64_t units = 0;
        // The state's first word carries either integer units or the bits of a double, so its
        // bytes are copied, not converted.
        std::memcpy(&units, &s.first, sizeof units);
        // A 64-bit count can exceed the 53 bits a double holds exactly, while each half fits. For
        // units = -1, high is -1 and the low part 4294967295; the terms -4294967296 and 4294967295
        // add up to -1 again.
        const int64_t high = units >> 32;
        terms.add(std::ldexp(double(high), 32));
        terms.add(double(units - high * (int64_t(1) << 32)));
        return true;
    }
    double words[2] = {0.0, 0.0}; // sum and compensation
    std::memcpy(&words[0], &s.first, sizeof words[0]);
    std::memcpy(&words[1], &s.second, sizeof words[1]);
    // Both words go in separately; adding them here first would round away what the compensation
    // keeps.
    terms.add(words[0]);
    terms.add(words[1]);
    return true;
}
double latCalibrationForceHist::exactValue(const FixedSum& terms) const {
    // half the reactions, as Accumulator::toDouble reads the sum
    const double scale = lattice_ ? lattice_->motionView().calibrationState().platenReaction.scale() : 0.0;
    // A positive scale means the terms are counted in units: a total of 5000 at scale 1000 gives
    // 5, and half of that is 2.5. Otherwise the total is halved as it stands.
    return 0.5 * (scale > 0.0 ? terms.value() / scale : terms.value());
}

CracksHist::CracksHist(Global* model) : Hist_base(13), lattice_(latticeOf(model)) {}
void CracksHist::attach(Global* model) { lattice_ = latticeOf(model); }
double CracksHist::value() { return active_ && lattice_ ? double(lattice_->brokenSpringCount()) : 0.0; }

StimulatedAreaHist::StimulatedAreaHist(int32_t code, Global* model) : Hist_base(code), lattice_(latticeOf(model)) {}
void StimulatedAreaHist::attach(Global* model) { lattice_ = latticeOf(model); }
// The selection is stored unchecked and takes effect at the next value().
void StimulatedAreaHist::setSelection(int32_t criterion, int32_t entry, bool singleEntry) {
    criterion_ = criterion;
    entry_ = entry;
    singleEntry_ = singleEntry;
}
double StimulatedAreaHist::value() {
    return active_ && lattice_ ? lattice_->clusterPressuresView().stimulatedArea(lattice_->statistics(), code_,
                                                                                 criterion_, singleEntry_, entry_)
                               : 0.0;
}
// The order of the calls is the stored layout and must stay the same for saving and restoring. The
// signed fields pass through unsigned copies and are written back afterwards; -1 travels as
// 4294967295 and returns as -1.
void StimulatedAreaHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    archiveActive(ar, domain);
    uint32_t criterion = uint32_t(criterion_);
    uint32_t entry = uint32_t(entry_);
    ar.archiveUInt32(criterion);
    ar.archiveUInt32(entry);
    ar.archiveBool(singleEntry_);
    criterion_ = int32_t(criterion);
    entry_ = int32_t(entry);
}

FluidTimeStepHist::FluidTimeStepHist(Global* model) : Hist_base(27), fluidJoints_(networkOf(model)) {
    active_ = fluidJoints_ != nullptr;
}
void FluidTimeStepHist::attach(Global* model) {
    fluidJoints_ = networkOf(model);
    // Rebinding overwrites the active flag, whatever it was before: on with a network, off
    // without.
    active_ = fluidJoints_ != nullptr;
}
double ImplicitSolverNumbInteractionsHist::value() {
    return active_ && global_ ? double(global_->fluid().implicitIterations) : 0.0;
}

double FluidTimeStepHist::value() { return active_ && fluidJoints_ ? fluidJoints_->timeStep_ : 0.0; }

double ThermalCondTimeStepHist::value() {
    const Lattice* lattice = latticeOf(global_);
    // Entry 1 of the step clocks is the conduction step; ThermalTimeHist reads entry 2 of the same
    // array.
    return active_ && lattice ? lattice->statistics().stepClocks[1] : 0.0;
}

double ThermalAdvecTimeStepHist::value() {
    const FluidJoint* network = networkOf(global_);
    if (!active_ || !network) return 0.0;
    const double step = network->advectionTimeStep_;
    // Exactly 1e25 is still reported; 2e25 reads as 0.
    return step > 1e25 ? 0.0 : step;
}

double ThermalTimeHist::value() {
    const Lattice* lattice = latticeOf(global_);
    return active_ && lattice ? lattice->statistics().stepClocks[2] : 0.0;
}

ViscosityHist::ViscosityHist(Global* model) : Hist_base(42), fluidJoints_(networkOf(model)) {}
void ViscosityHist::attach(Global* model) { fluidJoints_ = networkOf(model); }
double ViscosityHist::value() {
    // An empty table is answered here, before current() is asked; the catch below covers a filled
    // table whose current() throws.
    if (!active_ || !fluidJoints_ || fluidJoints_->fluidTable_.fluidCount() == 0) return 0.0;
    try {
        return fluidJoints_->fluidTable_.current().viscosity;
    } catch (const Exception&) {
        return 0.0; // no current fluid selected
    }
}

} // namespace morvellattice
