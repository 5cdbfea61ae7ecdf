// Proppant settings of the borehole flow network and the permeability and
// conductivity lookups of a proppant pack.

#include "assembly/Global.h"
#include "fluid/FluidBHContainer.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include <algorithm>

namespace morvellattice {

namespace {

// Linear interpolation in s = stress / 1e6 over (key, value) pairs: the
// first value at or below the first key, the last beyond the last, 0 for
// fewer than two pairs. stepValue: the value across two equal keys.
template <typename Key, typename Value>
double interpolate(size_t count, double stress, Key key, Value value, bool guardStep) {
    if (count < 2) return 0.0;
    const double s = stress / 1e6;
    if (s <= key(0)) return value(0);
    for (size_t i = 1; i < count; ++i) {
        if (!(s < key(i))) continue;
        const double ds = key(i) - key(i - 1);
        if (guardStep && !(ds > 0.0)) return value(i);
        return value(i - 1) + (s - key(i - 1)) * (value(i) - value(i - 1)) / ds;
    }
    return value(count - 1);
}

} // namespace

double FluidBHContainer::ConductivityCurve::lookup(double stress) const {
    return interpolate(
        points.size(), stress, [this](size_t i) { return points[i].first; },
        [this](size_t i) { return points[i].second; }, true);
}

void FluidBHContainer::setProppantProperties(const ModelData& model) {
    const ProppantSettings& p = model.proppant;
    const ModelInSI::Proppant si = ModelInSI::Proppant::of(model);
    particleDensity_ = si.particleDensity;
    confinedModulus_ = si.packConfinedModulus;
    screenOutRatio_ = p.screenOutRatio;
    slurryViscosityEffect_ = p.slurryViscosityEffect;
    particleDiameter_ = si.particleDiameter;

    conductivityStressTable_.clear();
    for (const DVect3& row : si.conductivityVsStress)
        conductivityStressTable_.push_back(TableRow{row.x(), row.y(), 0.0});
    settlingVelocityTable_.clear();
    for (const DVect3& row : p.settlingVelocityVsConcentration)
        settlingVelocityTable_.push_back(TableRow{row.x(), row.y(), 0.0});

    selectConductivityTable(p.conductivityTableName, model);
}

void FluidBHContainer::selectConductivityTable(const QString& name, const ModelData& model) {
    conductivityCurves_.clear();
    // The model's own table name decides whether curves are in use at all.
    if (model.proppant.conductivityTableName.isEmpty()) return;
    for (const morvellattice::ConductivityCurve& given : ModelInSI::conductivityCurves(model, name)) {
        ConductivityCurve curve;
        curve.concentration = given.concentration;
        for (const auto& point : given.stressConductivity)
            curve.points.emplace_back(point.first, point.second);
        conductivityCurves_.push_back(std::move(curve));
    }
    std::stable_sort(
        conductivityCurves_.begin(), conductivityCurves_.end(),
        [](const ConductivityCurve& a, const ConductivityCurve& b) { return a.concentration < b.concentration; });
}

double FluidBHContainer::proppantPermeability(double concentration, double stress) const {
    if (model_ && model_->proppant().permeabilityMethod != 0) return curveTableLookup(concentration, stress);
    const std::vector<TableRow>& rows = conductivityStressTable_;
    return interpolate(
        rows.size(), stress, [&rows](size_t i) { return rows[i].key; }, [&rows](size_t i) { return rows[i].value; },
        false);
}

double FluidBHContainer::curveTableLookup(double c, double stress) const {
    const std::vector<ConductivityCurve>& curves = conductivityCurves_;
    if (curves.empty()) return 0.0;
    for (size_t i = 0; i < curves.size(); ++i) {
        if (c > curves[i].concentration) continue;
        if (i == 0) {
            // Below the first curve: in proportion to the concentration.
            const double l = curves[0].lookup(stress);
            return curves[0].concentration != 0.0 ? l * c / curves[0].concentration : l;
        }
        const double hi = curves[i].lookup(stress);
        const double lo = curves[i - 1].lookup(stress);
        const double dc = curves[i].concentration - curves[i - 1].concentration;
        const double v = dc != 0.0 ? lo + (c - curves[i - 1].concentration) * (hi - lo) / dc : hi;
        return std::max(0.0, v);
    }
    return curves.back().lookup(stress);
}

} // namespace morvellattice
