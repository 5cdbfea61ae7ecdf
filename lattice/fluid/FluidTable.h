#pragma once
// The fluid network's table of fluid properties (SI) and the choice of what
// it carries: one fluid (the model's "Fluid Type"), or a base fluid mixed
// with a high-viscosity fluid by each fluid joint's share f of the second.
//
// Mixing rule for a value V of a joint with share f:
//   one fluid:  V = V(current)
//   two fluids: V = (1 - f) V(base) + f V(high viscosity)
//
// Flow coefficient of a record (parallel plates, q = c w^3 dp/dx):
//   n == 1 (exactly): c = 1 / (12 mu)
//   otherwise:        c = n / (2 (2n + 1) (2K)^(1/n))
// with mu the viscosity, K the flow consistency index, n the flow behavior
// index. For n = 1 the power-law form reduces to 1/(12 K); the table uses mu.
//
// Built on the thread that initialises the model or changes the fluid type;
// read-only while kernels run.

#include <cstdint>
#include <string>
#include <vector>

namespace morvellattice {

class ModelData;
struct FluidProperty;

struct FluidRecord {
    std::string name;
    double density = 0.0;                  // kg/m3
    double flowCoefficient = 0.0;          // 1/(Pa s) for a Newtonian fluid
    double bulkModulus = 0.0;              // Pa
    double thermalConductivity = 0.0;      // W/(m K)
    double specificHeat = 0.0;             // J/(kg K)
    double convectionCoefficient = 0.0;    // W/(m2 K)
    double thermalCalibrationFactor = 0.0; // Beta
    double thermalExpansion = 0.0;
    double consistencyIndex = 0.0; // power-law K, Pa s^n
    double behaviorIndex = 1.0;    // power-law n
    double lowerViscosity = 0.0;   // Pa s
    double upperViscosity = 0.0;   // Pa s
    double viscosity = 0.001;      // Pa s
    double inertialFactor = 0.0;
    bool newtonian = true;
    double carterCoefficient = 0.0; // m/s^0.5
    double spurtCoefficient = 0.0;  // m

    // A fluid definition already in SI (ModelInSI::fluidsOf) as a record,
    // with its flow coefficient; standard deviations are dropped.
    static FluidRecord fromProperty(const std::string& name, const FluidProperty& property);
    static double computeFlowCoefficient(double behaviorIndex, double consistencyIndex, double viscosity);
};

class FluidTable {
public:
    // Rebuilds the records from the model's fluids (in name order) and
    // selects the fluids:
    // - current: the first record whose name equals "Fluid Type" without
    //   regard to ASCII letter case;
    // - when "base fluid type" is not "NONE" (any case): two-fluid mode from
    //   then on; an unset base index becomes the first record named exactly
    //   "base fluid type", an unset high-viscosity index (non-empty table)
    //   the first named exactly "high viscosity fluid type". Indexes set by
    //   an earlier build are kept while they lie inside the new table.
    // Exception, leaving the table as it was, when the fluid type (or, in
    // two-fluid mode, the base or high-viscosity fluid type) names no
    // record, or when a selected fluid has no positive finite flow
    // coefficient (n <= 0, K <= 0 for n != 1, viscosity <= 0 for n == 1).
    void build(const ModelData& model);

    int32_t fluidCount() const { return int32_t(records_.size()); }
    // std::out_of_range ("invalid vector subscript") outside [0, count).
    const FluidRecord& record(int32_t index) const;
    const std::vector<FluidRecord>& records() const { return records_; }

    bool singleFluid() const { return singleFluid_; }
    int32_t singleFluidIndex() const { return singleFluidIndex_; }
    int32_t fluidIndexA() const { return fluidIndexA_; }
    int32_t fluidIndexB() const { return fluidIndexB_; }

    // Records of the current, base and high-viscosity fluids; Exception
    // while the index is unset (before a successful build, or one fluid).
    const FluidRecord& current() const;
    const FluidRecord& baseFluid() const;
    const FluidRecord& highViscosityFluid() const;

    // A restored table: the records and the selection as saved. Exception,
    // leaving the table as it was, when the selection names no record (the
    // current fluid in one-fluid mode, both fluids in two-fluid mode).
    void restore(std::vector<FluidRecord> records, bool singleFluid, int32_t singleIndex, int32_t indexA,
                 int32_t indexB);

    // A build has selected the fluids value() reads.
    bool isBuilt() const {
        const auto known = [this](int32_t i) { return i >= 0 && size_t(i) < records_.size(); };
        return singleFluid_ ? known(singleFluidIndex_) : known(fluidIndexA_) && known(fluidIndexB_);
    }
    // The mixing rule for field (e.g. &FluidRecord::density) and a joint's
    // share of the second fluid; needs a successful build.
    double value(double FluidRecord::*field, double secondFluidFraction) const {
        if (singleFluid_) return records_[size_t(singleFluidIndex_)].*field;
        const double a = records_[size_t(fluidIndexA_)].*field;
        const double b = records_[size_t(fluidIndexB_)].*field;
        return (1.0 - secondFluidFraction) * a + secondFluidFraction * b;
    }

private:
    std::vector<FluidRecord> records_;
    int32_t singleFluidIndex_ = -1;
    bool singleFluid_ = true;
    int32_t fluidIndexA_ = -1;
    int32_t fluidIndexB_ = -1;
};

} // namespace morvellattice
