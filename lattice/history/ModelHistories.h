#pragma once
// History kinds of the model as a whole: the model time, lattice totals
// (cracks, calibration platen force, sheared volume, stimulated area),
// fluid-network time steps and the thermal clocks. Each binds at
// construction to the model given (null: no target) and rebinds on attach;
// an inactive kind, or one without its target, yields 0.
//
// Across processes: TimeHist is column 0 (rank 0's value); the platen
// force is the exact sum of every process's reactions; the crack count is
// summed; the sheared volume and the
// stimulated area, which every process holds whole (StimulatedArea), and
// the others take the owner's value.

#include "history/Hist_base.h"

namespace morvellattice {

class FluidJoint;
class Lattice;

// Code 0: model time (s).
class TimeHist : public Hist_base {
public:
    explicit TimeHist(Global* model) : Hist_base(0), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 20: volume of the nodes around slipped joints (m3).
class ShearVolumeHist : public Hist_base {
public:
    explicit ShearVolumeHist(Global* model) : Hist_base(20), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 12: platen force of the calibration test (N): half the platen
// reactions of the last law-of-motion pass (CalibrationState), whose exact
// sums a sample adds over the processes, rounded as one process rounds its
// own (fixed-point units, or a compensated sum's two words).
class latCalibrationForceHist : public Hist_base {
public:
    explicit latCalibrationForceHist(Global* model);
    double value() override;
    void attach(Global* model) override;
    bool addExactTerms(FixedSum& terms) const override;
    double exactValue(const FixedSum& terms) const override;

private:
    Lattice* lattice_;
};

// Code 13: number of broken springs of the lattice.
class CracksHist : public Hist_base {
public:
    explicit CracksHist(Global* model);
    double value() override;
    void attach(Global* model) override;
    bool isSummedOverRanks() const override { return true; }

private:
    Lattice* lattice_;
};

// Codes 21, 22, 23: stimulated area in tension, shear, both (m2) of one
// criterion (0 connected, 1 propped, 2 both); with singleEntry the layer
// entry alone, otherwise the sum over every layer.
class StimulatedAreaHist : public Hist_base {
public:
    StimulatedAreaHist(int32_t code, Global* model);
    double value() override;
    void attach(Global* model) override;
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;
    void setSelection(int32_t criterion, int32_t entry, bool singleEntry);

private:
    Lattice* lattice_;
    int32_t criterion_ = 0;
    int32_t entry_ = 0;
    bool singleEntry_ = false;
};

// Code 27: the fluid network's time step (s); active with a fluid network.
class FluidTimeStepHist : public Hist_base {
public:
    explicit FluidTimeStepHist(Global* model);
    double value() override;
    void attach(Global* model) override;

private:
    FluidJoint* fluidJoints_;
};

// Code 65: sweeps of the implicit pressure solver in the last fluid
// sub-step (0 in explicit mode), read from the bound model; the largest
// over the processes.
class ImplicitSolverNumbInteractionsHist : public Hist_base {
public:
    explicit ImplicitSolverNumbInteractionsHist(Global* model) : Hist_base(65), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }
    bool isMaximumOverRanks() const override { return true; }

private:
    Global* global_;
};

// Codes 39, 40, 41: the time loop's fluid sub-steps of the last step, and
// the wall times (ms) of the last fluid and mechanical steps.
class FluidSubStepCountHist : public Hist_base {
public:
    explicit FluidSubStepCountHist(Global* model) : Hist_base(39), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

class TimeFluidCycleHist : public Hist_base {
public:
    explicit TimeFluidCycleHist(Global* model) : Hist_base(40), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

class TimeMechanicalCycleHist : public Hist_base {
public:
    explicit TimeMechanicalCycleHist(Global* model) : Hist_base(41), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 55: conduction time step of the lattice (s).
class ThermalCondTimeStepHist : public Hist_base {
public:
    explicit ThermalCondTimeStepHist(Global* model) : Hist_base(55), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 57: advection time step of the fluid network (s); 0 while above 1e25.
class ThermalAdvecTimeStepHist : public Hist_base {
public:
    explicit ThermalAdvecTimeStepHist(Global* model) : Hist_base(57), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 56: thermal time of the lattice (s).
class ThermalTimeHist : public Hist_base {
public:
    explicit ThermalTimeHist(Global* model) : Hist_base(56), global_(model) {}
    double value() override;
    void attach(Global* model) override { global_ = model; }

private:
    Global* global_;
};

// Code 42: viscosity of the fluid table's current fluid (Pa s); 0 without
// a fluid network or a current fluid.
class ViscosityHist : public Hist_base {
public:
    explicit ViscosityHist(Global* model);
    double value() override;
    void attach(Global* model) override;

private:
    FluidJoint* fluidJoints_;
};

} // namespace morvellattice
