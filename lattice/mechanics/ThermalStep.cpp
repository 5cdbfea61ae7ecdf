// Heat conduction through the rock: the thermal sub-step, its time step,
// the initial temperatures and the fixed-temperature faces.

#include "mechanics/MatrixPasses.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/ModelBuildStages.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

using namespace matrixpasses;
using SpringIterator = SpringList::Iterator;

constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);
constexpr uint64_t fixedX = Node::bit(16), fixedY = Node::bit(17), fixedZ = Node::bit(18);

using ThermalPass = SpringPass;

// Each intact spring's temperature T for the node sums of T (MatrixPasses.h).
void springTemperatures(SpringIterator& first, SpringIterator& last, uint32_t, uint32_t, void* data) {
    ThermalPass& p = *static_cast<ThermalPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    SpringML* const* springs = p.springs;
    for (int64_t i = begin; i < end; ++i) {
        p.visit(i);
        if (i >= p.ownSprings) continue;
        const SpringML& s = *springs[i];
        if (s.brokenState_ != 0) continue;
        p.setValue(i, s.temperature_);
    }
}

void updateTemperatures(SpringIterator& first, SpringIterator& last, uint32_t, uint32_t, void* data) {
    const ThermalPass& p = *static_cast<const ThermalPass*>(data);
    int64_t begin = 0, end = 0;
    p.ownRange(first, last, begin, end);
    SpringML* const* springs = p.springs;
    Node* const* nodes = p.nodes;
    const LatticeMaterial* materials = p.materials;
    for (int64_t i = begin; i < end; ++i) {
        SpringML& s = *springs[i];
        const Node& a = *nodes[s.end1_];
        const Node& b = *nodes[s.end2_];
        if ((a.state() | b.state()) & inRemovedCore) continue;
        checkMaterial(a.material(), p.materialCount, s);
        checkMaterial(b.material(), p.materialCount, s);
        const LatticeMaterial& m1 = materials[a.material()];
        const LatticeMaterial& m2 = materials[b.material()];
        const double L = (a.pos() - b.pos()).mag();
        if (!(L > 0.0)) continue;
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        const double T1 = a.temperature_ / (a.sumCount_ != 0 ? a.sumCount_ : 1);
        const double T2 = b.temperature_ / (b.sumCount_ != 0 ? b.sumCount_ : 1);

        // q = (T1 + T2 - 2 T) (lambda1 + lambda2) s^2 / L - H / dt
        double q = (T1 + T2 - 2.0 * s.temperature_) * (m1.conductivityTerm + m2.conductivityTerm) * sf * sf / L;
        bool governedByFluid = false;
        if (FJoint* joint = s.fluidElement_) {
            q -= joint->heatExchange_.toDouble() / p.dt;
            joint->heatExchange_.reset();
            governedByFluid = joint->governsTemperature_;
        }
        if (governedByFluid || s.hasFlag(Spring::FIXED_TEMPERATURE)) continue;

        // dT = q dt / ((C1 + C2) s^3 / 2)
        const double capacity = 0.5 * (m1.heatCapacityTerm + m2.heatCapacityTerm) * sf * sf * sf;
        if (!(capacity > 0.0)) continue;
        const double dT = q * p.dt / capacity;
        s.temperature_ += dT;
        s.thermalValue_ += dT;
    }
}

// (F - 32) / 1.8 in field units.
double celsius(double t, bool fieldUnits) { return fieldUnits ? (t - 32.0) / 1.8 : t; }

const ModelData& descriptionOf(const Lattice& lattice, const char* operation) {
    if (!lattice.modelData_) throw Exception("%1 needs the lattice's model description", operation);
    return *lattice.modelData_;
}

const Global& currentModel(const char* operation) {
    const Global* model = Global::instance();
    if (!model) throw Exception("%1 needs a current model", operation);
    return *model;
}

} // namespace

void Lattice::thermalStep(double dt) {
    requireStep(dt, "Lattice::thermalStep");
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;

    ThermalPass pass;
    pass.bind(*this, dt);

    springs_.run(&springTemperatures, &pass, true, pool);
    facade::checkGuiEvents();
    sumAtNodes(*this, pass, 0.0, true, pool);
    facade::checkGuiEvents();
    facade::exchangeNodeSums(1);

    springs_.run(&updateTemperatures, &pass, true, pool);
    facade::checkGuiEvents();
}

void Lattice::computeConductionTimestep() {
    // The fluid network sets no bound here: the thermal step takes the
    // smaller of this step and the network's advection step itself.
    double tMin = 1e20;
    const int64_t own = ownSpringCount(*this);
    const int64_t materialCount = int64_t(materials_.size());
    for (int64_t i = 0; i < own; ++i) {
        const SpringML& s = *springs_[size_t(i)];
        const Node& a = *nodes_[size_t(s.end1_)];
        const Node& b = *nodes_[size_t(s.end2_)];
        checkMaterial(a.material(), materialCount, s);
        checkMaterial(b.material(), materialCount, s);
        const LatticeMaterial& m1 = materials_[size_t(a.material())];
        const LatticeMaterial& m2 = materials_[size_t(b.material())];
        const double L = (a.pos() - b.pos()).mag();
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        // t = 0.25 L ((C1 + C2) s^3 / 2) / ((lambda1 + lambda2) s^2 / 2)
        const double conductance = 0.5 * (m1.conductivityTerm + m2.conductivityTerm) * sf * sf;
        if (!(L > 0.0) || !(conductance > 0.0)) continue;
        const double capacity = 0.5 * (m1.heatCapacityTerm + m2.heatCapacityTerm) * sf * sf * sf;
        tMin = std::min(tMin, 0.25 * L * capacity / conductance);
    }
    stepClocks_[1] = tMin / 1.2;
}

void Lattice::applyFaceValue(const double& value, const unsigned& face, int mode) {
    const char* op = "Lattice::applyFaceValue";
    if (mode != 0 && mode != 1) return;
    if (face < 1 || face > 6) return;
    const Global::State& g = currentModel(op).state;
    double v = value;
    if (mode == 1) {
        const ModelData& model = descriptionOf(*this, op);
        v -=
            model.overrideMinStressReference * (model.useFieldUnits ? units::pascalPerPsi : units::pascalPerMegapascal);
    }
    const DVect3& lo = g.outerMin;
    const DVect3& hi = g.outerMax;
    const DVect3 extent = (hi - lo) / 1.04;
    // The boundary bit picks the axis, the half of the box the side.
    const int axis = (face - 1) / 2;
    const bool upper = (face % 2) == 1;
    const uint64_t bits[3] = {fixedY, fixedX, fixedZ};
    const int coordinate[3] = {1, 0, 2};
    const uint64_t bit = bits[axis];
    const int c = coordinate[axis];
    const double band = 0.52 * extent[c];

    const int64_t own = ownSpringCount(*this);
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs_[size_t(i)];
        const Node& a = *nodes_[size_t(s.end1_)];
        const Node& b = *nodes_[size_t(s.end2_)];
        if (!((a.state() | b.state()) & bit)) continue;
        const double m = 0.5 * (a.pos()[c] + b.pos()[c]);
        if (!((upper ? hi[c] - m : m - lo[c]) < band)) continue;
        if (mode == 0) {
            s.flags_ |= Spring::FIXED_TEMPERATURE;
            s.temperature_ = v;
        } else if (!s.fluidElement_) {
            s.flags_ |= Spring::FIXED_MATRIX_PRESSURE;
            s.relativeMatrixPressure_ = v;
        }
    }
}

void Lattice::applyFaceTemperatures() {
    const ModelData& m = descriptionOf(*this, "Lattice::applyFaceTemperatures");
    if (!m.rollerFarFieldBoundary) return;
    const bool fixed[6] = {m.fixNorthTemperature, m.fixSouthTemperature, m.fixEastTemperature,
                           m.fixWestTemperature,  m.fixTopTemperature,   m.fixBottomTemperature};
    const double values[6] = {m.temperatureBcNorth, m.temperatureBcSouth, m.temperatureBcEast,
                              m.temperatureBcWest,  m.temperatureBcTop,   m.temperatureBcBottom};
    for (unsigned face = 1; face <= 6; ++face)
        if (fixed[face - 1]) applyFaceValue(celsius(values[face - 1], m.useFieldUnits), face, 0);
}

void Lattice::initializeTemperatures() {
    const char* op = "Lattice::initializeTemperatures";
    const ModelData& m = descriptionOf(*this, op);
    const bool fu = m.useFieldUnits;
    const double length = fu ? units::metresPerFoot : 1.0;
    // F per ft to C per m
    const double gradient = fu ? 1.0 / units::metresPerFoot / 1.8 : 1.0;
    const double rock = celsius(m.initialRockTemperature, fu);
    const double rockElevation = m.rockTemperatureGradientElevation * length;
    const double rockGradient = m.applyRockTemperatureGradient ? m.rockTemperatureGradient * gradient : 0.0;
    const double fluid = celsius(m.initialFluidTemperature, fu);
    const double fluidElevation = m.fluidTemperatureGradientElevation * length;
    const double fluidGradient = m.applyFluidTemperatureGradient ? m.fluidTemperatureGradient * gradient : 0.0;

    const int64_t own = ownSpringCount(*this);
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs_[size_t(i)];
        // T = T0 + (elevation - z) x gradient
        if (FJoint* joint = s.fluidElement_)
            joint->temperature_ = fluid + (fluidElevation - joint->position_.z()) * fluidGradient;
        const double z = 0.5 * (nodes_[size_t(s.end1_)]->pos().z() + nodes_[size_t(s.end2_)]->pos().z());
        s.temperature_ = rock + (rockElevation - z) * rockGradient;
    }
}

namespace mechanics {

void initializeTemperatures(Lattice& lattice) { lattice.initializeTemperatures(); }
void applyTemperatureBoundaries(Lattice& lattice) { lattice.applyFaceTemperatures(); }
void computeConductionTimeStep(Lattice& lattice) { lattice.computeConductionTimestep(); }

} // namespace mechanics

} // namespace morvellattice
