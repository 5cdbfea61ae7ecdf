#pragma once
// One batch reset step applied to the model in memory, in its fixed order:
// the whole-lattice changes (rank 0 of a split run, on the model gathered
// to one process), then the settings phases every rank runs on its own
// part, then one summary of the changes, logged (and shown unless the
// kernel is logging). The first failure is reported through the kernel's
// error and ends the step. Values of the record are in field units when
// its settings say so and are converted to SI here.

#include "batch/ResetSession.h"

#include <QStringList>

namespace morvellattice {

class ILattice;

// How a reset step is applied: the record's values are in field units when
// fieldUnits; setFluidTimeStep applies its fluid time-step factor.
struct LatticeResetSettings {
    bool fieldUnits = false;
    bool setFluidTimeStep = false;
};

class LatticeResetRun {
public:
    LatticeResetRun(IBatchKernel& kernel, const LatticeResetSettings& settings)
        : session_(kernel), settings_(settings) {}

    // Kernel::resetLattice: false after a reported failure (no safe state,
    // no model, a change that failed or what the lattice code threw).
    bool run(const ResetLattice& reset, const QString& folder, BatchSimulation& batch,
             ParametricStudyData& study) const;
    // The phases every rank runs (ResetSettingsPhases.cpp): summary lines
    // appended to lines; false after a failure was reported.
    bool settingsPhases(const ResetLattice& reset, IGlobal* model, ILattice* lattice, QStringList& lines) const;

private:
    // Turns the wait notice off and reports text through error (false).
    bool fail(const QString& text) const;
    // The steps after run's checks.
    bool steps(const ResetLattice& reset, IGlobal* model, const QString& folder, BatchSimulation& batch,
               ParametricStudyData& study) const;
    // The state of another dataset as initial state: false after a reported
    // failure; missing files are warned about and the step goes on.
    bool applyInitialState(const ResetLattice& reset) const;
    // The fluid-node import and the depletion files: problems warned about
    // or appended to lines.
    void importFluidData(const ResetLattice& reset, QStringList& lines) const;
    void applyDepletionFiles(const ResetLattice& reset, ILattice* lattice, QStringList& lines) const;

    ResetSession session_;
    LatticeResetSettings settings_;
};

} // namespace morvellattice
