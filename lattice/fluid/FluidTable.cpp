/*
 * Turns the model's fluid definitions into records and keeps the indexes of the ones in use. A
 * build converts every fluid, finds the selected ones by name, checks their flow coefficients and
 * only then replaces the members. Restoring saved state follows the same order of check first,
 * assign last, so an exception leaves the earlier table in use. The accessors check the stored
 * indexes again at each call.
 */
#include "fluid/FluidTable.h"

#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/StringCompare.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <stdexcept>

namespace morvellattice {

namespace {

constexpr int32_t unset = -1;

// Scans from the front, so of several names that differ only in case the lowest index wins.
int32_t findNoCase(const std::vector<FluidRecord>& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (compareStringNoCase(records[i].name.c_str(), name.c_str()) == 0) return int32_t(i);
    return unset;
}

int32_t findExact(const std::vector<FluidRecord>& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return int32_t(i);
    return unset;
}

bool inside(int32_t index, const std::vector<FluidRecord>& records) {
    return index >= 0 && size_t(index) < records.size();
}

// The negated comparisons also refuse NaN. The index n needs its own test because a negative one
// can still give a positive coefficient: n = -1 gives c = K. With n = 1 and zero viscosity c is
// infinite, which isfinite refuses.
void checkFlowCoefficient(const FluidRecord& r) {
    const double c = r.flowCoefficient;
    if (!(r.behaviorIndex > 0.0) || !std::isfinite(c) || !(c > 0.0))
        throw Exception("Fluid '%1' has no usable flow coefficient (viscosity %2 Pa s, flow behavior index %3, "
                        "flow consistency index %4 Pa s^n)",
                        r.name, r.viscosity, r.behaviorIndex, r.consistencyIndex);
}

const FluidRecord& selected(const std::vector<FluidRecord>& records, int32_t index, const char* which) {
    if (!inside(index, records)) throw Exception("No %1 fluid is selected in the fluid table", which);
    return records[size_t(index)];
}

} // namespace

double FluidRecord::computeFlowCoefficient(double n, double k, double mu) {
    // The n == 1 branch ignores k, the other ignores mu. Viscosity 0.001 with n = 1 gives 1 /
    // 0.012 = 83.3; n = 0.5 with k = 0.5 gives 0.5 / (2 * 2 * 1) = 0.125.
    if (n == 1.0) return 1.0 / (12.0 * mu);
    return n / (2.0 * (2.0 * n + 1.0) * std::pow(2.0 * k, 1.0 / n));
}

FluidRecord FluidRecord::fromProperty(const std::string& name, const FluidProperty& p) {
    FluidRecord r;
    r.name = name;
    r.density = p.density;
    r.bulkModulus = p.bulkModulus;
    r.thermalConductivity = p.thermalConductivity;
    r.specificHeat = p.specificHeat;
    r.convectionCoefficient = p.convectionCoefficient;
    r.thermalCalibrationFactor = p.thermalCalibrationFactor;
    r.thermalExpansion = p.thermalExpansion;
    r.consistencyIndex = p.flowConsistencyIndex;
    r.behaviorIndex = p.flowBehaviorIndex;
    r.lowerViscosity = p.lowerBoundViscosity;
    r.upperViscosity = p.upperBoundViscosity;
    r.viscosity = p.viscosity;
    r.inertialFactor = p.inertialFactor;
    r.newtonian = p.newtonian;
    r.carterCoefficient = p.carterLeakOff;
    r.spurtCoefficient = p.carterSpurtLoss;
    // Computed from the record's own n, K and viscosity, so it must follow their assignment. An
    // unusable result is stored as it is; build refuses it only for a selected fluid.
    r.flowCoefficient = computeFlowCoefficient(r.behaviorIndex, r.consistencyIndex, r.viscosity);
    return r;
}

void FluidTable::build(const ModelData& model) {
    std::vector<FluidRecord> records;
    records.reserve(model.fluids.size());
    for (const auto& entry : ModelInSI::fluidsOf(model))
        records.push_back(FluidRecord::fromProperty(entry.first, entry.second));

    const std::string fluidType = model.fluid.fluidType.toStdString();
    const int32_t single = findNoCase(records, fluidType);
    // Required in two-fluid mode too, so a mixture still needs a matching fluid type.
    if (single == unset)
        throw Exception("Fluid Type '%1' matches none of the %2 fluids of the model", fluidType,
                        int32_t(records.size()));

    // Work on copies of the selection, since a later throw must not leave it half changed.
    bool singleFluid = singleFluid_;
    int32_t a = fluidIndexA_;
    int32_t b = fluidIndexB_;
    const std::string base = model.fluid.baseFluidType.toStdString();
    if (compareStringNoCase(base.c_str(), FluidSettings::noBaseFluid) != 0) {
        singleFluid = false;
        // An index still in range is kept without comparing names: 2 stays with three records, but
        // with two it is searched again.
        if (!inside(a, records)) a = findExact(records, base);
        if (!inside(b, records) && !records.empty())
            b = findExact(records, model.fluid.highViscosityFluidType.toStdString());
    }
    if (!singleFluid) {
        // A two-fluid model names both fluids of the mixture.
        if (a == unset) throw Exception("Base fluid type '%1' matches none of the fluids of the model", base);
        if (b == unset)
            throw Exception("High viscosity fluid type '%1' matches none of the fluids of the model",
                            model.fluid.highViscosityFluidType);
    }

    // Records that are not selected go unchecked, so an unusable definition nobody refers to does
    // not stop the build.
    checkFlowCoefficient(records[size_t(single)]);
    if (!singleFluid) {
        checkFlowCoefficient(records[size_t(a)]);
        checkFlowCoefficient(records[size_t(b)]);
    }

    // Every check that can throw lies above this line.
    records_ = std::move(records);
    singleFluidIndex_ = single;
    singleFluid_ = singleFluid;
    fluidIndexA_ = a;
    fluidIndexB_ = b;
}

void FluidTable::restore(std::vector<FluidRecord> records, bool singleFluid, int32_t singleIndex, int32_t indexA,
                         int32_t indexB) {
    // Only the indexes the mode reads must be valid: one-fluid state may carry -1 for both mixture
    // fluids.
    const bool valid = singleFluid ? inside(singleIndex, records) : inside(indexA, records) && inside(indexB, records);
    if (!valid)
        throw Exception(
            "Unable to restore model state: fluid selection %1, %2, %3 outside the fluid table of %4 records",
            singleIndex, indexA, indexB, int32_t(records.size()));
    records_ = std::move(records);
    singleFluidIndex_ = singleIndex;
    singleFluid_ = singleFluid;
    fluidIndexA_ = indexA;
    fluidIndexB_ = indexB;
}

const FluidRecord& FluidTable::record(int32_t index) const {
    if (!inside(index, records_)) throw std::out_of_range("invalid vector subscript");
    return records_[size_t(index)];
}

// These return references into the record vector, so do not hold one across a later build or
// restore.
const FluidRecord& FluidTable::current() const { return selected(records_, singleFluidIndex_, "current"); }
const FluidRecord& FluidTable::baseFluid() const { return selected(records_, fluidIndexA_, "base"); }
const FluidRecord& FluidTable::highViscosityFluid() const { return selected(records_, fluidIndexB_, "high viscosity"); }

} // namespace morvellattice
