/*
 * Owns one model's parts and connects them: most operations look up the lattice, sub-lattice or
 * networks, pass them to the free functions of their subsystem, and keep the results in the
 * model's setting and clock records. Nearly all parts may be absent, so each operation settles for
 * itself whether absence means an early return, a fallback value or an exception. The time step
 * has a fixed order: computeTimestep sets the clock from the lattice, then
 * computeSubLatticeTimestep compares against that value. The pipe index and the sub-lattice zone
 * grid are filled on first request.
 */
#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/ModelParts.h"
#include "core/DebugTrace.h"
#include "core/LatticeStepViews.h"
#include "core/ProcessDomain.h"
#include "core/RegionContainer.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace morvellattice {

Global* Global::instance_ = nullptr;
// Incremented before use, so the first model gets serial 1 and 0 never names a model until the
// counter wraps.
uint64_t Global::nextSerial_ = 0;

namespace {

using units::degreesToRadians;

// The model's origin in the global frame, m.
DVect3 referencePointSI(const ModelData& model) { return ModelInSI::Frame::of(model).referencePoint; }

} // namespace

// The check comes before instance_ is written. A constructor that throws runs no destructor of its
// class, so a refused second model leaves the first one registered. The refused object has still
// used up a serial, because member initialisers run before this body.
Global::Global(morvel::IKernelOutput* output) : output_(output) {
    if (instance_) throw Exception("Global is a singleton class, cannot be instanciated more than once!");
    instance_ = this;
    createPart(histories_);
    regions_.reset(new RegionContainer);
    createPart(zoneGrid_);
    createPart(pumping_);
    createPart(simplifiedLogic_, *this);
    createPart(heat_);
}

Global::~Global() {
    modelReady_ = false;
    // setInstance may have made another model current, and that registration must survive this
    // one's end. When this model was current, instance() is already null while the parts below are
    // destroyed, so their destructors cannot reach the model through it.
    if (instance_ == this) instance_ = nullptr;
    // The debug trace, not Qt's logging: a model may be destroyed by the
    // exit handlers, after Qt's own statics.
    DebugTrace::print(output_, QStringLiteral(" Destructing Global ... "));

    progress(-1, QStringLiteral("Deleting Lattice"));
    lattice_.reset();
    progress(-1, QStringLiteral("Deleting Excludes"));
    excludes_.reset();
    progress(-1, QStringLiteral("Deleting Histories"));
    histories_.reset();
    regions_.reset();
    materials_.clear();
    progress(-1, QStringLiteral("Deleting Fluid Joint"));
    fluid_.reset();
    boreholeNetwork_.reset();
    zoneGrid_.reset();
    if (subLattice_) {
        progress(-1, QStringLiteral("Deleting Sub-lattice"));
        subLattice_.reset();
    }
    subLatticeZoneGrid_.reset();
    progress(101, QString());
    modelReady_ = true;

    // Both hold plain pointers, to pipes and exclusion regions whose owners were reset above.
    // Clearing drops the pointers without following them.
    pipeIndex_.clear();
    geometry_.rollerExcludes.clear();
}

IGrid* Global::getSubLatticeZoneGrid() {
    // The export is built only when the grid is created; later calls return the same grid as it
    // stands. Without a sub-lattice or run settings that carry model data, the new grid is
    // returned unfilled, and buildZoneGrid is what fills it later.
    if (!subLatticeZoneGrid_) {
        createPart(subLatticeZoneGrid_);
        const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
        if (subLattice_ && model)
            sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_.get(), *this, *model);
    }
    return subLatticeZoneGrid_.view();
}

void Global::buildZoneGrid(const ModelData* model) {
    if (!model) throw Exception("Building the zone grid needs the model description");
    const double edge = ModelInSI::Grids::of(*model).gridEdge;
    zones::buildModelGrid(*zoneGrid_.get(), *this, *model, edge);
    // Refreshes the sub-lattice export only if someone has already asked for it; otherwise
    // getSubLatticeZoneGrid builds it on demand.
    if (subLattice_ && subLatticeZoneGrid_)
        sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_.get(), *this, *model);
}

QString Global::resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                              bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                              const double& uniform, const double& blendFactor, const double& elevation) {
    FluidJoint* network = fluidNetwork();
    if (!network) return QString();
    const QString message =
        fluidnetwork::resetPressure(*network, fieldUnits, applyGradient, blend, nodeSelection, initializeMatrixFlow,
                                    jointLabels, gradient, uniform, blendFactor, elevation);
    // The lattice has its own view of cluster pressures, so it is updated after the network's
    // pressures have changed, not before.
    if (Lattice* lattice = L()) lattice->clusterPressuresView().updateClusterPressures(lattice->clusters());
    return message;
}

const std::map<uint64_t, std::vector<Pipe*>>& Global::pipeIndex() {
    if (!pipeIndex_.empty()) return pipeIndex_;
    if (const FluidJoint* network = fluidNetwork()) fluidnetwork::indexPipes(*network, pipeIndex_);
    return pipeIndex_;
}

double Global::packedProppantModulus() const {
    // A borehole network's own value takes precedence; the proppant record's setting serves only
    // while there is no such network.
    if (boreholeNetwork_) return fluidnetwork::confinedModulus(*boreholeNetwork_.get());
    return proppant_.packedModulus;
}

// The density returned is that of the particles, not of a fluid: the borehole network's value, or
// the proppant record's (1500 kg/m3 unless changed) when there is no network.
double Global::fluidDensity(bool fieldUnits) const {
    const double density =
        boreholeNetwork_ ? fluidnetwork::particleDensity(*boreholeNetwork_.get()) : proppant_.particleDensity;
    return units::shown(density, fieldUnits, units::poundPerCubicFootPerKgPerCubicMetre);
}

void Global::setAdvectionTimeStepFactor(const double& factor) {
    // Stored even without a fluid network, so the setting is kept; an existing network also
    // recomputes its advection step at once.
    thermal().advectionTimeStepFactor = factor;
    if (FluidJoint* network = fluidNetwork()) fluidnetwork::computeAdvectionTimeStep(*network, factor);
}

void Global::setSimplifiedMaxMechanicalSteps(const double& steps) {
    fluidnetwork::setSimplifiedMaxMechanicalSteps(*simplifiedLogic_.get(), steps);
}

void Global::setSimplifiedRelaxationFactor(const double& factor) {
    fluidnetwork::setSimplifiedRelaxationFactor(*simplifiedLogic_.get(), factor);
}

void Global::updateConductivityTable(const char* name) {
    // Without a borehole network the call does nothing, even if the model description is absent
    // too; the exception below is only for a network that has no description to select from.
    if (!boreholeNetwork_) return;
    const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
    if (!model) throw Exception("Selecting a conductivity table needs the model description");
    fluidnetwork::selectConductivityTable(*boreholeNetwork_.get(), QString::fromUtf8(name ? name : ""), *model);
}

void Global::setFluidType(const char* name, ModelData* model) {
    // The name must be in the model before the table is built, since buildFluidTable receives only
    // the model. A null name is stored as empty text.
    if (model) model->fluid.fluidType = QString::fromUtf8(name ? name : "");
    if (FluidJoint* network = fluidNetwork(); network && model) fluidnetwork::buildFluidTable(*network, *model);
}

void Global::resetFluidValues(const double& value) {
    fluidSettings_.fluidValues[0] = value;
    fluidSettings_.fluidValues[1] = 0.0;
    // Without a network, elements 2 and 3 keep their earlier values; only the first two are reset.
    if (const FluidJoint* network = fluidNetwork())
        fluidSettings_.fluidValues[2] = fluidSettings_.fluidValues[3] = fluidnetwork::currentFluidValue(*network);
}

QStringList Global::initializeSink() {
    FluidJoint* network = fluidNetwork();
    if (!network) return {QStringLiteral("Cannot initialize sink. Fluid Simulation not active")};
    return fluidnetwork::initializeSink(*network, L() ? L()->runSettings().modelData : nullptr);
}

std::vector<StageRecord>& Global::stages() { return pumping::stages(*pumping_.get()); }
const std::vector<StageRecord>& Global::stages() const { return pumping::stages(*pumping_.get()); }
PumpingState& Global::pumping() { return pumping::state(*pumping_.get()); }
const PumpingState& Global::pumping() const { return pumping::state(*pumping_.get()); }

const std::vector<InjectionRate>& Global::scheduleRows(size_t well) const {
    return pumping::scheduleRows(*pumping_.get(), well);
}

bool Global::sinkHistoriesNeeded() const { return histories_ && history::sinkValuesNeeded(*histories_.get()); }

bool Global::clusterFlowHistoriesNeeded() const { return histories_ && history::clusterFlowNeeded(*histories_.get()); }

bool Global::lowerTdelIntrinsic(double step, double& previous) {
    // A failed exchange reloads current with the value now stored, so the loop condition tests
    // step again. With 2e-6 stored and a step of 1e-6, the store becomes 1e-6, previous becomes
    // 2e-6 and the result is true; a step of 3e-6 returns false and leaves previous untouched.
    double current = tdelIntrinsic_.load();
    while (step < current) {
        if (tdelIntrinsic_.compare_exchange_weak(current, step)) {
            previous = current;
            return true;
        }
    }
    return false;
}

bool Global::CycleRecord::sameOptions(const CycleRecord& o) const {
    // Floating-point options are compared exactly, so any difference makes the cycles differ. The
    // fields ran, reachedEnd, end and resume are left out because they describe the cycle's
    // course, not its options. A new option has to be added here too, or a change in it goes
    // unnoticed.
    return mechanical == o.mechanical && elastic == o.elastic && preventMicroCracking == o.preventMicroCracking &&
           reduceMatrixStiffness == o.reduceMatrixStiffness && fluid == o.fluid &&
           approximatePressureGradient == o.approximatePressureGradient && thermal == o.thermal &&
           matrixFlow == o.matrixFlow && fluidMode == o.fluidMode && stiffnessValue == o.stiffnessValue &&
           equilibriumFrequency == o.equilibriumFrequency && mechanicalEquilibriumTime == o.mechanicalEquilibriumTime &&
           fluidSteadyStateTime == o.fluidSteadyStateTime &&
           equilibriumFluidTimeStepFactor == o.equilibriumFluidTimeStepFactor &&
           convergenceFactor == o.convergenceFactor;
}

void Global::takeHistories(Global& from) {
    if (&from != this && from.histories_) histories_.take(from.histories_);
}

double Global::computeTimestep(bool reduced) {
    Lattice* lattice = L();
    if (!lattice) throw Exception("Global::computeTimestep: Global::instance()->L() returns null!");
    const double critical = timestep::criticalTimeStep(*lattice, *this);
    const double step = critical * (reduced ? 0.9 : 1.08) * clock_.mechanicalStepFactor;
    // A critical step of 1e-6 s with factor 1 gives 9e-7 reduced and 1.08e-6 otherwise. A zero,
    // negative or NaN step fails this test: the clock's and lattice's current step then stay as
    // they were, and only computedTimeStep drops to 0.
    if (step > 0.0) {
        clock_.timeStep = step;
        lattice->setMechanicalTimeStep(step);
        clock_.computedTimeStep = step;
        // A plain store, so the intrinsic step can rise again here; lowerTdelIntrinsic can only
        // reduce it.
        setTdelIntrinsic(step);
    } else {
        clock_.computedTimeStep = 0.0;
        qDebug(" cannot calculate timestep from lattice props");
    }
    return step;
}

double Global::computeSubLatticeTimestep(bool reduced) {
    SBLattice* sub = subLattice();
    if (!sub || !sublattice::isActive(*sub)) {
        qDebug(" cannot calculate sublattice timestep from lattice props");
        return 0.0;
    }
    const double step =
        sublattice::criticalTimeStep(*sub, *this) * (reduced ? 0.9 : 1.08) * clock_.mechanicalStepFactor;
    // Written as a negation so that NaN is caught too; the unusable value is returned and the
    // clock is left alone.
    if (!(step > 0.0)) {
        qDebug(" cannot calculate sublattice timestep from lattice props");
        return step;
    }
    // Needs computedTimeStep from an earlier computeTimestep. If the sub-lattice is finer, its
    // step becomes the common one and the ratio is 1. Otherwise the lattice's step stands and the
    // ratio is the square of the quotient: 4e-7 against 5e-7 gives 0.64.
    if (clock_.computedTimeStep > step) {
        clock_.timeStep = step;
        if (Lattice* lattice = L()) lattice->setMechanicalTimeStep(step);
        clock_.computedTimeStep = step;
        sublattice::setStepRatio(1.0);
    } else {
        sublattice::setStepRatio(clock_.computedTimeStep * clock_.computedTimeStep / (step * step));
    }
    return step;
}

void Global::progress(int code, const QString& text) const {
    if (output_) output_->progress(code, text);
}

// ---- Material table ----

void Global::resetMaterialTable(int32_t count) {
    // Refused before the table is cleared, so a negative count leaves the old materials in place.
    if (count < 0) throw Exception("Invalid material count %1", count);
    materials_.clear();
    materials_.resize(static_cast<size_t>(count));
    materialCount_ = count;
}

void Global::appendMaterial(MaterialRecord record) {
    materials_.push_back(std::move(record));
    materialCount_ = static_cast<int32_t>(materials_.size());
}

int32_t Global::materialRow(const std::string& name) const {
    for (int32_t i = 0; i < materialCount_; ++i) {
        const char* n = material(i).name();
        // Records without a name are skipped, as comparing a string with a null pointer is
        // undefined. A result of 0 can mean a match in the first row or no match at all.
        if (n && name == n) return i;
    }
    return 0;
}

MaterialRecord& Global::material(int i) {
    // Shares the range check of the const overload. Casting const away is valid because this
    // overload is only called on a non-const model.
    return const_cast<MaterialRecord&>(static_cast<const Global*>(this)->material(i));
}

const MaterialRecord& Global::material(int i) const {
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    if (i < 0 || static_cast<size_t>(i) >= materials_.size())
        throw Exception("Material index %1 is outside the material table of %2 materials", i,
                        static_cast<int>(materials_.size()));
    return materials_[static_cast<size_t>(i)];
}

// ---- Model operations ----

bool Global::isSubLatticeActive() const { return subLattice_ && sublattice::isActive(*subLattice_.get()); }

DVect3 Global::randomPointOnPlane(const DVect3& point, const DVect3& n) const {
    const double ax = std::fabs(n.x()), ay = std::fabs(n.y()), az = std::fabs(n.z());
    if (!(ax > 0.0 || ay > 0.0 || az > 0.0)) throw Exception("A plane needs a non-zero normal");
    const DVect3& lo = geometry_.modelMin;
    const DVect3& hi = geometry_.modelMax;
    auto uniform = [&](int axis) { return lo[axis] + Random::Uniform() * (hi[axis] - lo[axis]); };

    // Solve n . (p - point) = 0 for the coordinate along the dominant axis.
    int solved = 0;
    // Solving for the largest component keeps the divisor away from zero and the other components'
    // ratios to it at most 1. Ties go to z, then x: normal (1, 1, 1) solves z, (1, 1, 0) solves x.
    if (az >= std::max(ax, ay))
        solved = 2;
    else if (ay > ax)
        solved = 1;
    DVect3 p;
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == solved) continue;
        p[axis] = uniform(axis);
        sum += n[axis] * (p[axis] - point[axis]);
    }
    // With normal (1, 0, 2), point (0, 0, 5) and a drawn x of 4, sum is 4 and z becomes 5 - 4 / 2
    // = 3.
    p[solved] = point[solved] - sum / n[solved];
    return p;
}

bool Global::activateSubLatticeZones(bool activate, double xMin, double xMax, double yMin, double yMax, double zMin,
                                     double zMax) {
    if (!subLattice_) return false;
    return sublattice::activateZonesInBox(*subLattice_.get(), *this, activate,
                                          DCube(DVect3(xMin, yMin, zMin), DVect3(xMax, yMax, zMax)));
}

// ---- IGlobal ----

const double& Global::finestResolution() const {
    // The sub-lattice's mere presence decides, whether or not it is active.
    if (subLattice_) return sublattice::resolution(*subLattice_.get());
    return geometry_.resolution;
}

bool Global::isMicroseismicityActive() const { return lattice_ && lattice_.get()->acousticEvents().isActive(); }

void Global::setMicroseismicityActive(bool active) {
    if (lattice_) lattice_.get()->acousticEvents().setActive(active);
}

void Global::deactivateSubLatticeZones() {
    if (isSubLatticeActive()) sublattice::setZonesActive(*subLattice_.get(), false);
}

void Global::activateSubLattice(bool on) {
    if (isSubLatticeActive()) sublattice::setZonesActive(*subLattice_.get(), on);
}

// Rotates first and then shifts by the reference point; fromModelCoordinates undoes the two in
// reverse order, so a change to one needs the same change in the other. With azimuth 0 and
// reference point (100, 0, -2000), (1, 2, 3) becomes (101, 2, -1997) and -1997 is returned. When
// nothing is applied, the result is the unchanged z.
double Global::toModelCoordinates(DVect3& p, const ModelData* model, bool apply) const {
    if (apply && model) {
        if (std::fabs(model->azimuth) > 1e-14) {
            const double a = model->azimuth * degreesToRadians;
            Util::rotateZ(std::sin(a), std::cos(a), p, true);
        }
        p += referencePointSI(*model);
    }
    return p.z();
}

void Global::fromModelCoordinates(DVect3& p, const ModelData* model, bool apply) const {
    if (!apply || !model) return;
    p -= referencePointSI(*model);
    if (std::fabs(model->azimuth) > 1e-14) {
        const double a = model->azimuth * degreesToRadians;
        Util::rotateZ(std::sin(a), std::cos(a), p, false);
    }
}

void Global::attachRunControl(RunControl& run) {
    runControl_ = &run;
    // Keeps an existing lattice on the same run control as the model; a lattice adopted later
    // receives it in adoptLattice.
    if (lattice_) lattice_.get()->attachRunControl(run);
}

double Global::ghostLayerWidth() const {
    const double configured = runControl_->epsilon();
    // A positive configured width wins over everything, including the zero width used when there
    // is no default process domain.
    if (configured > 0.0) return configured;
    if (!defaultProcessDomain()) return 0.0;
    if (geometry_.longestSpringLength != 0.0) return 2.0 * geometry_.longestSpringLength;
    // Used while no spring length is recorded: a resolution of 0.5 m gives 1.5 m for a Voronoi
    // lattice and 1 m for a plain one.
    return (geometry_.useVoronoi ? 3.0 : 2.0) * geometry_.resolution;
}

double Global::longestSpringLength() const {
    const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
    // The recorded length is reported only with a sub-lattice or an active subgrid, and 0
    // otherwise. ghostLayerWidth reads the geometry record directly and so is not subject to this
    // condition.
    if (subLattice_ || (model && model->subgridActive)) return geometry_.longestSpringLength;
    return 0.0;
}

} // namespace morvellattice
