#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/DebugTrace.h"
#include "core/ProcessDomain.h"
#include "core/RegionContainer.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "geometry/Util.h"
#include "history/HistContainer.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace morvellattice {

Global* Global::instance_ = nullptr;
uint64_t Global::nextSerial_ = 0;

namespace {

using units::degreesToRadians;

// The model's origin in the global frame, m.
DVect3 referencePointSI(const ModelData& model) {
    return units::toSI(model.referencePoint, model.useFieldUnits, units::metresPerFoot);
}

} // namespace

Global::Global(morvel::IKernelOutput* output) : output_(output) {
    if (instance_) throw Exception("Global is a singleton class, cannot be instanciated more than once!");
    instance_ = this;
    histories_ = std::make_unique<HistContainer>();
    regions_.reset(new RegionContainer);
    createPumping();
    createHeatTransfer();
}

Global::~Global() {
    modelReady_ = false;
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
    zoneGrid_.clear();
    if (subLattice_) {
        progress(-1, QStringLiteral("Deleting Sub-lattice"));
        subLattice_.reset();
    }
    if (subLatticeZoneGrid_) {
        subLatticeZoneGrid_->clear();
        subLatticeZoneGrid_.reset();
    }
    progress(101, QString());
    modelReady_ = true;

    pipeIndex_.clear();
    geometry_.rollerExcludes.clear();
}

void Global::progress(int code, const QString& text) const {
    if (output_) output_->progress(code, text);
}

// ---- Material table ----

void Global::resetMaterialTable(int32_t count) {
    if (count < 0) throw Exception("Invalid material count %1", count);
    materials_.clear();
    materials_.resize(static_cast<size_t>(count));
    materialCount_ = count;
}

int32_t Global::materialRow(const std::string& name) const {
    for (int32_t i = 0; i < materialCount_; ++i) {
        const char* n = material(i).name();
        if (n && name == n) return i;
    }
    return 0;
}

MaterialRecord& Global::material(int i) {
    return const_cast<MaterialRecord&>(static_cast<const Global*>(this)->material(i));
}

const MaterialRecord& Global::material(int i) const {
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
    p[solved] = point[solved] - sum / n[solved];
    return p;
}

QString Global::resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                              bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                              const double& uniform, const double& blendFactor, const double& elevation) {
    FluidJoint* network = fluidNetwork();
    if (!network) return QString();
    QString message;
    if (applyGradient)
        network->setPressureByElevation(message, fieldUnits, uniform, gradient, elevation, int32_t(nodeSelection),
                                        jointLabels, initializeMatrixFlow, false, false, blend, blendFactor);
    else
        network->setUniformPressure(fieldUnits, uniform, int32_t(nodeSelection), jointLabels, initializeMatrixFlow,
                                    false, false, message, blend, blendFactor);
    if (Lattice* lattice = L()) lattice->updateClusterPressures();
    return message;
}

bool Global::activateSubLatticeZones(bool activate, double xMin, double xMax, double yMin, double yMax, double zMin,
                                     double zMax) {
    if (!subLattice_) return false;
    return sublattice::activateZonesInBox(*subLattice_.get(), *this, activate,
                                          DCube(DVect3(xMin, yMin, zMin), DVect3(xMax, yMax, zMax)));
}

const std::map<uint64_t, std::vector<Pipe*>>& Global::pipeIndex() {
    if (!pipeIndex_.empty()) return pipeIndex_;
    if (const FluidJoint* network = fluidNetwork())
        for (Pipe* pipe : network->pipes_)
            if (pipe && pipe->getID() != 0) pipeIndex_[pipe->getID()].push_back(pipe);
    return pipeIndex_;
}

// ---- IGlobal ----

const double& Global::finestResolution() const {
    if (subLattice_) return sublattice::resolution(*subLattice_.get());
    return geometry_.resolution;
}

double Global::packedProppantModulus() const {
    if (boreholeNetwork_) return boreholeNetwork_.get()->confinedModulus_;
    return proppant_.packedModulus;
}

IHistoryContainer* Global::getHistories() { return histories_.get(); }

double Global::fluidDensity(bool fieldUnits) const {
    const double density = boreholeNetwork_ ? boreholeNetwork_.get()->particleDensity_ : proppant_.particleDensity;
    return units::shown(density, fieldUnits, units::poundPerCubicFootPerKgPerCubicMetre);
}

IGrid* Global::getSubLatticeZoneGrid() {
    if (!subLatticeZoneGrid_) {
        subLatticeZoneGrid_ = std::make_unique<Grid>();
        const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
        if (subLattice_ && model) sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_, *this, *model);
    }
    return subLatticeZoneGrid_.get();
}

bool Global::isMicroseismicityActive() const { return lattice_ && lattice_.get()->acousticEmission().active_; }

void Global::setMicroseismicityActive(bool active) {
    if (lattice_) lattice_.get()->acousticEmission().active_ = active;
}

void Global::buildZoneGrid(const ModelData* model) {
    if (!model) throw Exception("Building the zone grid needs the model description");
    const double edge = units::toSI(model->gridEdge, model->useFieldUnits, units::metresPerFoot);
    zoneGrid_.build(*this, *model, edge, true, false);
    zoneGrid_.debugCheck();
    if (subLattice_ && subLatticeZoneGrid_)
        sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_, *this, *model);
}

void Global::deactivateSubLatticeZones() {
    if (isSubLatticeActive()) sublattice::setZonesActive(*subLattice_.get(), false);
}

void Global::activateSubLattice(bool on) {
    if (isSubLatticeActive()) sublattice::setZonesActive(*subLattice_.get(), on);
}

void Global::setAdvectionTimeStepFactor(const double& factor) {
    thermal_.advectionTimeStepFactor = factor;
    if (FluidJoint* network = fluidNetwork()) network->computeAdvectionTimeStep(factor);
}

void Global::setSimplifiedMaxMechanicalSteps(const double& steps) {
    // Toward zero, kept inside int (NaN gives 0).
    const double t = std::trunc(steps);
    int32_t n = 0;
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        n = std::numeric_limits<int32_t>::max();
    else if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        n = std::numeric_limits<int32_t>::min();
    else if (!std::isnan(t))
        n = static_cast<int32_t>(t);
    simplifiedLogic_.maxMechanicalSteps = n;
}

void Global::updateConductivityTable(const char* name) {
    if (!boreholeNetwork_) return;
    const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
    if (!model) throw Exception("Selecting a conductivity table needs the model description");
    boreholeNetwork_.get()->selectConductivityTable(QString::fromUtf8(name ? name : ""), *model);
}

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

void Global::setFluidType(const char* name, ModelData* model) {
    if (model) model->fluid.fluidType = QString::fromUtf8(name ? name : "");
    if (FluidJoint* network = fluidNetwork(); network && model) network->buildFluidTable(*model);
}

void Global::resetFluidValues(const double& value) {
    fluidSettings_.fluidValues[0] = value;
    fluidSettings_.fluidValues[1] = 0.0;
    if (const FluidJoint* network = fluidNetwork())
        fluidSettings_.fluidValues[2] = fluidSettings_.fluidValues[3] = fluidnetwork::currentFluidValue(*network);
}

QStringList Global::initializeSink() {
    FluidJoint* network = fluidNetwork();
    if (!network) return {QStringLiteral("Cannot initialize sink. Fluid Simulation not active")};
    const ModelData* model = L() ? L()->runSettings().modelData : nullptr;
    if (model && model->fluid.sinkFixedBoundary) {
        const bool fu = model->useFieldUnits;
        SinkRecord& sink = network->sink_;
        const double entered = model->fluid.sinkConstantPressure;
        sink.thresholdPressure = units::toSI(entered, fu, units::pascalPerPsi, units::pascalPerMegapascal);
        const size_t count = sink.joints.size();
        const double current = count ? sink.pressureSum / double(count) : 0.0;
        if (sink.thresholdPressure > current) {
            // The mean sink pressure (Pa) in the unit the threshold is entered in.
            const QString unit = fu ? QStringLiteral("psi") : QStringLiteral("Mpa");
            const double shown = units::shown(current, fu, units::psiPerPascal, units::megapascalPerPascal);
            return {QStringLiteral("Sink will be activated when the current the sink fluid nodes pressure %1 %2 is "
                                   "greater than pressure threshold %3 %4")
                        .arg(QString::number(shown, 'g', 6), unit, QString::number(entered, 'g', -1), unit)};
        }
    }
    return network->activateSink();
}

void Global::attachRunControl(RunControl& run) {
    runControl_ = &run;
    if (lattice_) lattice_.get()->attachRunControl(run);
}

double Global::ghostLayerWidth() const {
    const double configured = runControl_->epsilon();
    if (configured > 0.0) return configured;
    if (!defaultProcessDomain()) return 0.0;
    if (geometry_.longestSpringLength != 0.0) return 2.0 * geometry_.longestSpringLength;
    return (geometry_.useVoronoi ? 3.0 : 2.0) * geometry_.resolution;
}

double Global::longestSpringLength() const {
    const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
    if (subLattice_ || (model && model->subgridActive)) return geometry_.longestSpringLength;
    return 0.0;
}

} // namespace morvellattice
