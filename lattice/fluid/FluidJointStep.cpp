// The explicit fluid step of the fluid network: the stable-time-step pass,
// the pressure and volume update of the fluid joints and the advection
// time step, each one sweep over the joints in fixed blocks
// (fluid/JointBlocks.h), so that their results do not depend on the thread
// count.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

constexpr double invSqrtPi = 0.5641895835477563; // 1 / sqrt(pi)

using fluidpass::heldFluid;
using fluidpass::holdFluid;
using fluidpass::isWellbore;
using fluidpass::keepsItsFluid;
using fluidpass::modelOf;

// Fluid values a joint pass reads, mixed by a joint's second-fluid share.
struct FluidValues {
    const FluidTable* table = nullptr;
    double bulkModulus(double f) const { return table->value(&FluidRecord::bulkModulus, f); }
    double density(double f) const { return table->value(&FluidRecord::density, f); }
    double specificHeat(double f) const { return table->value(&FluidRecord::specificHeat, f); }
};

// K = beta w with beta the spring's bulk factor (fluidpass::bulkFactor) when
// its model gives one, else the fluid's bulk modulus.
double jointModulus(const FJoint& j, double beta, const FluidValues& fluid) {
    return fluidpass::jointModulus(j, beta, *fluid.table);
}

// ---- Fluid held ----

// V = A w (A the storage area, fluidpass::storageArea; a joint's mean half
// pipe length is half the spring's fluid size before a pipe has set it).
double jointVolume(FJoint& j, const Lattice* lattice, double fluidResolution, double areaFactor) {
    if (j.averageLength_.toDouble() == 0.0) j.averageLength_.fromDouble(j.springSize(lattice) * fluidResolution * 0.5);
    return fluidpass::storageArea(j, areaFactor) * j.aperture_;
}

// Gives a joint its volume at the current aperture and radius. A joint
// that had a volume keeps its fluid, measured at its modulus K; one without
// keeps its pressure and saturation.
void setVolume(FJoint& j, const Lattice* lattice, double fluidResolution, double areaFactor, double K,
               double cavitationPressure) {
    const double V0 = j.volume_;
    const double c = heldFluid(j, K);
    j.volume_ = jointVolume(j, lattice, fluidResolution, areaFactor);
    if (V0 > 0.0 && keepsItsFluid(j) && j.volume_ != V0) holdFluid(j, c, K, cavitationPressure);
}

// ---- Advection step ----

// What the local advection step of a joint reads (heat exchange with the
// rock, fluid side).
struct AdvectionInputs {
    FluidValues fluid;
    const Global* model = nullptr;
    const Lattice* lattice = nullptr;
    double convection = 0.0;  // h_c, W/(m2 K)
    double beta = 0.0;        // thermal calibration factor
    double thermalTime = 0.0; // s
    double areaFactor = 0.0;  // of the exchange area pi a^2
};

// h = min(h_c, sqrt(rho_r c_r k_r) / (sqrt(t) Beta)) once thermal time has
// passed (Beta != 0), else h_c; rock values are the means of the two end
// materials.
double heatTransferCoefficient(const FJoint& j, const AdvectionInputs& in) {
    if (in.beta == 0.0 || in.thermalTime == 0.0 || !j.spring_) return in.convection;
    const MaterialRecord& m1 = in.model->material(in.lattice->nodeAt(j.spring_->end1()).material());
    const MaterialRecord& m2 = in.model->material(in.lattice->nodeAt(j.spring_->end2()).material());
    return FluidJoint::heatTransferCoefficient(in.convection, in.beta, in.thermalTime, 0.5 * (m1.density + m2.density),
                                               0.5 * (m1.specificHeat + m2.specificHeat),
                                               0.5 * (m1.thermalConductivity + m2.thermalConductivity));
}

// step = 1 / (1/T1 + 1/T2), T1 = V / |Q| (1e30 without flow), T2 = c rho V
// / (2 h A), A = pi a^2 (area factor): the rates at which the exchange pass
// of the heat transport (FluidJointHeat.cpp) draws the joint's temperature
// to its inflow and to its rock, so that a sub-step of at most this length
// mixes them (a step of c rho w / h, without the 2 and with the joint's
// storage area for A, let a joint overshoot its rock's temperature). A
// fluid without heat capacity, or no heat exchange, sets no T2 limit (the
// step would otherwise be 0 and the thermal loop never end).
double localAdvectionStep(const FJoint& j, const AdvectionInputs& in) {
    const double in1 = j.inflowRate_.toDouble();
    const double out1 = j.outflowRate_.toDouble();
    const double Q = std::fabs(in1) >= std::fabs(out1) ? in1 : out1;
    const double T1 = Q != 0.0 ? j.volume_ / std::fabs(Q) : 1e30;
    double inverse = 1.0 / T1;
    const double capacity =
        in.fluid.specificHeat(j.twoFluid().fluidFraction) * in.fluid.density(j.twoFluid().fluidFraction) * j.volume_;
    const double a = j.averageLength_.toDouble();
    const double area = M_PI * a * a * in.areaFactor;
    const double h = heatTransferCoefficient(j, in);
    if (capacity > 0.0 && h > 0.0 && area > 0.0) inverse += 2.0 * h * area / capacity;
    return inverse > 0.0 ? 1.0 / inverse : 1e30;
}

AdvectionInputs advectionInputs(const FluidJoint& network, const Global& model) {
    AdvectionInputs in;
    in.fluid.table = &network.fluidTable_;
    in.model = &model;
    in.lattice = model.L();
    const FluidRecord& f = network.fluidTable_.current();
    in.convection = f.convectionCoefficient;
    in.beta = f.thermalCalibrationFactor;
    in.thermalTime = in.lattice->statistics().stepClocks[2];
    in.areaFactor = model.fluid().fluidVolumeFactor;
    return in;
}

// ---- Time-step pass ----

struct StepRecord {
    double minStep;      // V / (K sum C)
    double minFluidStep; // V / (Kfluid sum C)
    double maxRatio;     // maxRate / V
    double minExplicit;  // V / (K sum C) from the explicit update's cap
};

struct StepPass {
    FluidJoint* network;
    const Lattice* lattice;
    FluidValues fluid;
    double fluidResolution;
    double areaFactor;
    bool groupsOnly;           // cap mode 1 with cap effect 1: grouped joints only drop their sums
    double multiplier;         // the pressure update divides the modulus by it
    double cavitationPressure; // Pa
    StepRecord initial;        // each block's record starts at it
    StepRecord* records;
    const double* bulkFactors; // FluidJoint::stepBulkFactors
};

void timeStepBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const StepPass& pass = *static_cast<const StepPass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    // The block's record starts here, on its worker, and is written once
    // at its end: the driver leaves the records' lines alone until it
    // reduces them.
    StepRecord r = pass.initial;
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen() || j.aperture_ == 0.0) continue;
        j.referenceAperture_ = j.aperture_;
        const double beta = fluidpass::bulkFactor(j, pass.bulkFactors, i);
        const double K = jointModulus(j, beta, pass.fluid) / pass.multiplier;
        setVolume(j, pass.lattice, pass.fluidResolution, pass.areaFactor, K, pass.cavitationPressure);

        const double sumC = j.unitRate_.toDouble();
        if (!(pass.groupsOnly && j.group_) && !isWellbore(j) && sumC > 0.0) {
            // dt <= V / (K sum C): the explicit update stays stable
            const double Kf = pass.fluid.bulkModulus(j.twoFluid().fluidFraction);
            const double K = jointModulus(j, beta, pass.fluid);
            if (K > 0.0) {
                r.minStep = std::min(r.minStep, j.volume_ / (K * sumC));
                r.minExplicit = std::min(r.minExplicit, j.volume_ / (K * sumC));
                r.minFluidStep = std::min(r.minFluidStep, j.volume_ / (sumC * Kf));
            }
            if (j.volume_ > 0.0) r.maxRatio = std::max(r.maxRatio, j.maxRate_.toDouble() / j.volume_);
        }
        j.unitRate_.reset();
        j.maxRate_.reset();
    }
    pass.records[block] = r;
}

// ---- Pressure update ----

struct PressureRecord {
    double minAdvection;
    FluidBalanceTerms booked; // what this block's joints took in and gave off (m3)
    FixedSum shortfall;       // m3 the joints were asked to give beyond what they held
};

struct PressurePass {
    FluidJoint* network;
    const Global* model;
    const Lattice* lattice;
    AdvectionInputs advection;
    double dt;
    double multiplier; // a: the modulus is divided by it
    bool explicitUpdate;
    bool matrixFlow;
    bool mechanicalCoupling;
    bool initialisation;
    bool proppant; // a borehole network exists
    bool twoFluids;
    bool leaveGroups;
    double cavitation;
    double time;
    double areaFactor;
    double fluidResolution;
    double matrixFactor; // Gamma
    double viscosity;    // current fluid, Pa s
    PressureRecord* records;
    std::vector<FJoint*>* candidates; // per block
    const double* bulkFactors;        // FluidJoint::stepBulkFactors
    // Per joint in a split run: 1 where this process owns it and books what
    // it takes in and gives off (a copy books nothing); null: every joint.
    const uint8_t* owned;
};

bool booksHere(const PressurePass& pass, uint64_t i) { return !pass.owned || pass.owned[i] != 0; }

// m = (p - pm) 2 G V / (pi r^2 f), G = sqrt(B / pi) / sqrt(t),
// B = k / (mu (c1 + c2) (Gamma / 2) s1): Carter-like leak-off into the rock
// matrix at the pore pressure pm of the spring.
double matrixLeakoffRate(const FJoint& j, const PressurePass& pass) {
    if (pass.time == 0.0 || !j.spring_) return 0.0;
    const SpringML& s = *j.spring_;
    const Node& n1 = pass.lattice->nodeAt(s.end1());
    const Node& n2 = pass.lattice->nodeAt(s.end2());
    const double k =
        0.5 * (pass.model->material(n1.material()).permeability + pass.model->material(n2.material()).permeability);
    const std::vector<LatticeMaterial>& lm = pass.lattice->runSettings().materials;
    const double c = lm.at(size_t(n1.material())).normalStiffness + lm.at(size_t(n2.material())).normalStiffness;
    const double denominator = pass.viscosity * c * (pass.matrixFactor / 2.0) * n1.sizeFactor();
    if (!(denominator > 0.0) || !(k > 0.0)) return 0.0;
    const double G = std::sqrt(k / denominator) * invSqrtPi / std::sqrt(pass.time);
    const double face = fluidpass::storageArea(j, pass.areaFactor);
    if (!(face > 0.0)) return 0.0;
    return (j.pressure_ - s.relativeMatrixPressureValue()) * 2.0 * G * j.volume_ / face;
}

// c' = c + (Q + I - m) dt, Q the pipes' net inflow less Carter leak-off,
// I the injection rate, m the matrix leak-off rate; the joint holds c' at
// modulus K (a negative c' leaves it empty, the rest counted as
// shortfall). A group member takes its group's pressure (the group shares
// its members' volume change at one pressure) and gives off m alone.
void explicitPressure(FJoint& j, const PressurePass& pass, double K, double m, bool books, PressureRecord& r) {
    const double V = j.volume_;
    const double dt = pass.dt;
    j.ffactor_ = K / j.referenceAperture_;
    if (V == 0.0) return;
    const double taken = pass.matrixFlow ? m * dt : 0.0;
    if (books) {
        r.booked.matrixLeakoff.add(taken);
        r.booked.injected.add(j.injectionRate_ * dt);
        r.booked.carterLeakoff.add(j.leakoff().leakoffRate * dt);
    }
    if (j.group_) {
        j.pressure_ = j.group_->groupValues_[0];
        if (taken == 0.0) return;
    }
    double c = heldFluid(j, K) - taken;
    if (!j.group_) c += (j.flowRate_.toDouble() + j.injectionRate_) * dt;
    if (c < 0.0 && books) r.shortfall.add(-c);
    holdFluid(j, c, K, pass.cavitation);
}

void pressureBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const PressurePass& pass = *static_cast<const PressurePass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    PressureRecord& r = pass.records[block];
    std::vector<FJoint*>& candidates = pass.candidates[block];
    candidates.clear();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen() || isWellbore(j)) continue;

        double m = 0.0;
        if (pass.matrixFlow) {
            m = matrixLeakoffRate(j, pass);
            j.editLeakoff().matrixLeakoffVolume.accumulate(pass.dt * m);
        }
        const double K = jointModulus(j, fluidpass::bulkFactor(j, pass.bulkFactors, i), pass.advection.fluid);

        j.localTimeStep_ = localAdvectionStep(j, pass.advection);
        r.minAdvection = std::min(r.minAdvection, j.localTimeStep_);

        if (pass.explicitUpdate && j.referenceAperture_ > 0.0) {
            if (j.pressureFree_)
                explicitPressure(j, pass, K / pass.multiplier, m, booksHere(pass, i), r);
            else
                j.setSaturation(j.pressure_ != 0.0 ? 1.0 : 0.0);
        } else if (!pass.explicitUpdate && pass.matrixFlow && keepsItsFluid(j) && j.volume_ > 0.0) {
            // The implicit solve moved the pipes' fluid; the matrix takes its share here.
            const double Ka = K / pass.multiplier;
            double c = heldFluid(j, Ka) - m * pass.dt;
            if (booksHere(pass, i)) {
                r.booked.matrixLeakoff.add(m * pass.dt);
                if (c < 0.0) r.shortfall.add(-c);
            }
            holdFluid(j, c, Ka, pass.cavitation);
        }

        if (pass.proppant && !pass.initialisation) {
            // c += exchange / V (at least 0); f += df within [0, 1]; group members take the group's
            if (j.group_)
                j.proppantConcentration_ = j.group_->groupValues_[2];
            else if (j.volume_ != 0.0)
                j.proppantConcentration_ =
                    std::max(0.0, j.proppantConcentration_ + j.proppant().proppantExchange.toDouble() / j.volume_);
            if (j.hasProppant()) j.editProppant().proppantExchange.reset();
            if (pass.twoFluids) {
                FJointTwoFluid& two = j.editTwoFluid();
                two.fluidFraction = j.group_ ? j.group_->groupValues_[1]
                                             : std::min(1.0, std::max(0.0, two.fluidFraction + two.volumeChange));
                two.volumeChange = 0.0;
            }
        }

        if (!j.upstream_ && j.onCluster()) candidates.push_back(&j);
        if (pass.leaveGroups) j.group_ = nullptr;
        // a spring has one joint at most: no other joint writes this value
        if (pass.mechanicalCoupling && !pass.initialisation && j.spring_) j.spring_->matrixPressureRef() = j.pressure_;
    }
}

void advectionBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const PressurePass& pass = *static_cast<const PressurePass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    PressureRecord& r = pass.records[block];
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen() || isWellbore(j) || j.aperture_ == 0.0) continue;
        j.localTimeStep_ = localAdvectionStep(j, pass.advection);
        r.minAdvection = std::min(r.minAdvection, j.localTimeStep_);
    }
}

// A joint's bulk factor lies four links away (joint, spring, side records,
// their aux record), each in a block of its own: the walk fetches the
// links of the joints a few places ahead a stage at a time, each stage
// reading what the one before fetched.
constexpr size_t bulkAhead = 4;
void prefetchBulkFactor(FJoint* const* element, size_t i, size_t n) {
    auto springAt = [&](size_t k) -> const SpringML* { return k < n && element[k] ? element[k]->spring_ : nullptr; };
    if (i + 4 * bulkAhead < n && element[i + 4 * bulkAhead]) __builtin_prefetch(&element[i + 4 * bulkAhead]->spring_);
    if (const SpringML* s = springAt(i + 3 * bulkAhead))
        __builtin_prefetch(&s->area_); // the side-record pointer's line
    if (const SpringML* s = springAt(i + 2 * bulkAhead)) __builtin_prefetch(&s->sideRecords().aux);
    if (const SpringML* s = springAt(i + bulkAhead)) __builtin_prefetch(&s->sideRecords().aux.get().hydraulicStart);
}

// The bulk factors of the joints [begin, end), each its own (the prefetch
// chain reads past the block's end).
void bulkFactorBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    FluidJoint& network = *static_cast<FluidJoint*>(data);
    FJoint* const* element = network.joints().data();
    double* factor = network.stepBulkFactors_.data();
    const size_t n = network.joints().size();
    for (size_t i = size_t(begin); i < size_t(end); ++i) {
        prefetchBulkFactor(element, i, n);
        factor[i] = element[i] ? element[i]->springValue() : 0.0;
    }
}

// unitRate_ and maxRate_ of the open joints [begin, end) = 0.
void resetRateBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    FluidJoint& network = *static_cast<FluidJoint*>(data);
    FJoint* const* element = network.joints().data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!j.isOpen()) continue;
        j.unitRate_.reset();
        j.maxRate_.reset();
    }
}

} // namespace

// One time-step pass: its settings and per-block records.
struct TimeStepRun {
    StepPass pass;
    StepRecord records[JointBlocks::maxBlocks];
    size_t blocks = 0;
};

double FluidJoint::computeTimeStep() {
    JointBlocks::run(beginTimeStep(), morvel::ThreadPool::global_, frontPoolBound());
    return finishTimeStep();
}

JointBlocks::Phase FluidJoint::beginTimeStep() {
    const Global& model = modelOf(model_, "FluidJoint::computeTimeStep");
    if (!timeStepRun_) timeStepRun_ = std::make_shared<TimeStepRun>();
    TimeStepRun& run = *timeStepRun_;
    const double factor = model.fluid().fluidTimeStepFactor;
    // Both minima start at the maximum fluid step (before / 1.2 and x factor).
    const double explicitCap = model.fluid().simplifiedMaxTimeStep * timeStepDivisor_;
    const double cap = factor > 0.0 ? explicitCap / factor : explicitCap;

    // Minima and maxima only: any plan gives the same values.
    run.blocks = frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    run.pass = StepPass{this,
                        model.L(),
                        {&fluidTable_},
                        model.fluid().fluidResolution,
                        model.fluid().fluidVolumeFactor,
                        model.fluid().apertureCapMode == 1 && model.fluid().apertureCapEffect == 1,
                        model.fluid().fluidOptionFlag ? model.fluid().fluidOptionValue : 1.0,
                        model.fluid().cavitationPressure,
                        {cap, cap, 0.0, explicitCap},
                        run.records,
                        stepBulkFactors()};
    if (!(run.pass.multiplier > 0.0))
        throw Exception("FluidJoint::computeTimeStep: the time-step multiplier %1 is not positive",
                        run.pass.multiplier);
    return {&frontJointBlocks_, &timeStepBlock, &run.pass};
}

double FluidJoint::finishTimeStep() {
    const Global& model = modelOf(model_, "FluidJoint::computeTimeStep");
    const TimeStepRun& run = *timeStepRun_;
    const double factor = model.fluid().fluidTimeStepFactor;
    jointsAdded_ = false;

    StepRecord all = run.pass.initial;
    for (size_t b = 0; b < run.blocks; ++b) {
        all.minStep = std::min(all.minStep, run.records[b].minStep);
        all.minFluidStep = std::min(all.minFluidStep, run.records[b].minFluidStep);
        all.maxRatio = std::max(all.maxRatio, run.records[b].maxRatio);
        all.minExplicit = std::min(all.minExplicit, run.records[b].minExplicit);
    }
    timeStep_ = all.minStep / timeStepDivisor_;
    timeStep1_ = all.minFluidStep / timeStepDivisor_;
    compressibilityDiagnostic_ = all.maxRatio;
    explicitTimeStep_ = all.minExplicit / timeStepDivisor_;
    if (splitRun() && mpiAvailable()) {
        // One MPI_MIN over the values; the ratio travels negated, so that
        // every process gets the largest one.
        morvel::Timer::start("FJoint comm time");
        morvel::Timer::start("Fluid time-step-all-reduce");
        double values[5] = {timeStep_, timeStep1_, -compressibilityDiagnostic_, advectionTimeStep_, explicitTimeStep_};
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, values, 5, MPI_DOUBLE, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
        timeStep_ = values[0];
        timeStep1_ = values[1];
        compressibilityDiagnostic_ = -values[2];
        advectionTimeStep_ = values[3];
        explicitTimeStep_ = values[4];
        morvel::Timer::stop("Fluid time-step-all-reduce");
        morvel::Timer::stop("FJoint comm time");
    }
    if (factor > 0.0) {
        timeStep_ *= factor;
        timeStep1_ *= factor;
    }
    const FluidRecord& fluid = fluidTable_.current();
    const double g = model.mechanics().gravity != 0.0 ? model.mechanics().gravity : 1e-7;
    compressibilityDiagnostic_ = fluid.density * 5.0 * g * timeStep1_ * fluid.bulkModulus * compressibilityDiagnostic_;
    return timeStep1_;
}

double FluidJoint::explicitStepSpan() const {
    return explicitTimeStep_ > 0.0 && timeStep_ > 0.0 ? timeStep_ / explicitTimeStep_ : 1.0;
}

void FluidJoint::takeStepBulkFactors() {
    JointBlocks::run(beginBulkFactors(), morvel::ThreadPool::global_, frontPoolBound());
}

JointBlocks::Phase FluidJoint::beginBulkFactors() {
    stepBulkFactors_.resize(fjoints_.size());
    frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    bulkFactorsTaken_ = true;
    return {&frontJointBlocks_, &bulkFactorBlock, this};
}

void FluidJoint::resetRateAccumulators() { resetRateBlock(0, 0, uint64_t(fjoints_.size()), this); }

JointBlocks::Phase FluidJoint::beginRateReset() {
    frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    return {&frontJointBlocks_, &resetRateBlock, this};
}

void FluidJoint::updatePressures(const StepOptions& options, bool mechanicalCoupling, bool initialisation,
                                 bool multiplierOption) {
    Global& model = modelOf(model_, "FluidJoint::updatePressures");
    const Lattice* lattice = model.L();
    const double a = multiplierOption ? model.fluid().fluidOptionValue : 1.0;
    if (!(a > 0.0)) throw Exception("FluidJoint::updatePressures: the time-step multiplier %1 is not positive", a);

    PressureRecord records[JointBlocks::maxBlocks];
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    for (size_t b = 0; b < blocks; ++b)
        records[b] = {advectionTimeStep_, FluidBalanceTerms(), FixedSum()};
    if (upstreamCandidates_.size() < blocks) upstreamCandidates_.resize(blocks);

    PressurePass pass{};
    pass.network = this;
    pass.model = &model;
    pass.lattice = lattice;
    pass.advection = advectionInputs(*this, model);
    pass.dt = timeStep_ * a;
    pass.multiplier = a;
    pass.explicitUpdate = model.fluid().fluidTimeStepFactor <= 1.0;
    pass.matrixFlow = options.matrixFlow;
    pass.mechanicalCoupling = mechanicalCoupling;
    pass.initialisation = initialisation;
    pass.proppant = model.boreholeNetwork() != nullptr;
    pass.twoFluids = !singleFluid_;
    pass.leaveGroups = (fluidStepCount_ + 1) % std::max(1, model.fluid().pressureDropInterval) == 0 &&
                       model.fluid().apertureCapMode == 1 && model.fluid().apertureCapEffect == 1;
    pass.cavitation = model.fluid().cavitationPressure;
    pass.time = model.clock().time;
    pass.areaFactor = model.fluid().fluidVolumeFactor;
    pass.fluidResolution = model.fluid().fluidResolution;
    pass.matrixFactor = model.constants().latticeConstantJ;
    pass.viscosity = fluidTable_.current().viscosity;
    pass.records = records;
    pass.candidates = upstreamCandidates_.data();
    pass.owned = markBookingOwners();
    pass.bulkFactors = stepBulkFactors();
    if (pass.matrixFlow) ensureColdGroups(FJoint::leakoffGroup);
    if (pass.twoFluids && pass.proppant && !pass.initialisation) ensureColdGroups(FJoint::twoFluidGroup);
    jointBlocks_.run(&pressureBlock, &pass, morvel::ThreadPool::global_);

    // Upstream links read the neighbours' new pressures and links: one
    // joint after the other, in container order.
    for (size_t b = 0; b < blocks; ++b)
        for (FJoint* j : upstreamCandidates_[b]) {
            bool reached = false;
            j->upstream_ = j->findUpstream(Clust::ofSpring(*j->spring_), reached, lattice);
        }

    double minimum = advectionTimeStep_;
    FluidBalanceTerms booked;
    for (size_t b = 0; b < blocks; ++b) {
        minimum = std::min(minimum, records[b].minAdvection);
        booked.merge(records[b].booked);
        shortfallTerms_.merge(records[b].shortfall);
    }
    shortfall_ = shortfallTerms_.value();
    bookBalance(booked);
    if (options.thermal && splitRun() && mpiAvailable()) {
        // The thermal sub-steps of a split run are those of all its joints.
        morvel::ScopedTimer timer("FJoint comm time");
        mpiMinInPlace(&minimum, 1);
    }
    advectionTimeStep_ = model.thermal().advectionTimeStepFactor / timeStepDivisor_ * minimum;

    const ModelData* description = lattice->runSettings().modelData;
    if (options.thermal && description && description->thermalMultisteppingActive) assignStepLevels();
}

void FluidJoint::bookBalance(FluidBalanceTerms& terms) {
    FixedSum sums[3] = {terms.injected, terms.carterLeakoff, terms.matrixLeakoff};
    if (splitRun() && mpiAvailable()) FixedSum::allReduce(sums, 3);
    balance_.injected += sums[0].value();
    balance_.carterLeakoff += sums[1].value();
    balance_.matrixLeakoff += sums[2].value();
    terms = FluidBalanceTerms();
}

void FluidJoint::bookRestFill() {
    int64_t units = restFill_.exchange(0, std::memory_order_relaxed);
    FixedSum drawn = drawnTerms_;
    drawnTerms_.clear();
    if (splitRun() && mpiAvailable()) {
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, &units, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
        FixedSum::allReduce(&drawn, 1);
    }
    if (units != 0) balance_.drawnFromMatrix += double(units) * restFillUnit;
    if (!drawn.isZero()) balance_.drawnFromMatrix += drawn.value();
}

void FluidJoint::computeAdvectionTimeStep(double factor) {
    Global& model = modelOf(model_, "FluidJoint::computeAdvectionTimeStep");
    PressureRecord records[JointBlocks::maxBlocks];
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    for (size_t b = 0; b < blocks; ++b)
        records[b] = {1e50, FluidBalanceTerms(), FixedSum()};
    PressurePass pass{};
    pass.network = this;
    pass.advection = advectionInputs(*this, model);
    pass.records = records;
    jointBlocks_.run(&advectionBlock, &pass, morvel::ThreadPool::global_);
    double minimum = 1e50;
    for (size_t b = 0; b < blocks; ++b)
        minimum = std::min(minimum, records[b].minAdvection);
    advectionTimeStep_ = factor / timeStepDivisor_ * minimum;
}

double FluidJoint::stepLength(const Global& model) const { return timeStep_ * fluidpass::stepMultiplier(model); }

const uint8_t* FluidJoint::markBookingOwners() {
    bookingOwners_.clear();
    if (!splitRun()) return nullptr;
    bookingOwners_.resize(fjoints_.size());
    for (size_t i = 0; i < fjoints_.size(); ++i) {
        const FJoint* j = fjoints_[i];
        bookingOwners_[i] = j && !fjoints_.isGhost(j) && j->isOwnedHere() ? 1 : 0;
    }
    return bookingOwners_.data();
}

FixedSum FluidJoint::heldVolumeTerms() const {
    const double a = model_ ? fluidpass::stepMultiplier(*model_) : 1.0;
    const bool split = splitRun();
    FixedSum held;
    for (const FJoint* j : fjoints_)
        if (!fjoints_.isGhost(j) && j->isOpen() && (!split || j->isOwnedHere()))
            held.add(heldFluid(*j, fluidpass::jointModulus(*j, fluidTable_, a)));
    return held;
}

} // namespace morvellattice
