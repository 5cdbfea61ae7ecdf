// The implicit pressure solver of the fluid network: a point-Jacobi
// iteration of the Crank-Nicolson volume balance of the free joints. Each
// pass runs over the joints in fixed blocks (fluid/JointBlocks.h) and every
// joint reads only its own pipes in pipe order, so the heads do not depend
// on the thread count.
//
// implicitValues_ of a joint: [0] head h, [1] neighbour sum sum C h_j,
// [2] coefficient c = K dt / (2 V), [3] source (Q + 2 I) c + h.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/NotAvailable.h"
#include "core/ProcessDomain.h"
#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

enum ImplicitValue { Head = 0, NeighbourSum = 1, Coefficient = 2, Source = 3 };

using fluidpass::isWellbore;
using fluidpass::modelOf;

bool isVisited(const FJointArray& joints, const FJoint& j) {
    return !joints.isGhost(&j) && j.isOpen() && !isWellbore(j);
}

// The joint's head is an unknown of the solve.
bool isUnknown(const FJoint& j) {
    return j.pressureFree_ && j.referenceAperture_ > 0.0 && j.volume_ != 0.0 && !j.group_;
}

struct ImplicitPass {
    FluidJoint* network;
    const FluidTable* fluid;
    double gravity;
    double dt;         // timeStep_ x a
    double multiplier; // a: divides the modulus
    bool apertureChange;
    double looseNodeLimit;
    double* maxChange; // per block
};

double density(const ImplicitPass& pass, const FJoint& j) {
    return pass.fluid->value(&FluidRecord::density, j.fluidFraction_);
}

// K = springValue x w when the spring's model gives a value, else the
// fluid's bulk modulus; divided by the multiplier.
double jointModulus(const ImplicitPass& pass, const FJoint& j) {
    return fluidpass::jointModulus(j, *pass.fluid, pass.multiplier);
}

void setUpBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    FJointArray& joints = pass.network->fjoints_;
    FJoint* const* element = joints.data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen()) continue;
        double* v = j.implicitValues_;
        if (isWellbore(j)) {
            // the wellbore flow sets its pressure; its head enters the neighbours' sums
            v[Head] = j.pressure_ + density(pass, j) * pass.gravity * j.position_.z();
            continue;
        }
        if (j.pressureFree_ && j.referenceAperture_ > 0.0) {
            const double K = jointModulus(pass, j);
            j.ffactor_ = K / j.referenceAperture_;
            if (j.group_ && j.volume_ != 0.0) j.pressure_ = j.group_->groupValues_[0];
        }
        // h = p + rho g z; held joints keep this head through the sweeps
        v[Head] = j.pressure_ + density(pass, j) * pass.gravity * j.position_.z();
        v[NeighbourSum] = 0.0;
        j.unitRate_.reset();
        if (!isUnknown(j)) continue;
        const double K = jointModulus(pass, j);
        const double Q = j.flowRate_.toDouble();
        // c = K dt / (2 V); source = (Q + 2 I) c + h
        v[Coefficient] = K * pass.dt / (2.0 * j.volume_);
        v[Source] = (Q + 2.0 * j.injectionRate_) * v[Coefficient] + v[Head];
        if (pass.apertureChange && !(j.spring_->flagWord() & Spring::CORE_EDGE)) {
            // w (1 + 0.7 dV / V) within [1e-6 m, loose-node limit]; 1e-4 m on cluster springs.
            // The growth dV' takes its share of the inflow: source -= 2 dV' / dt c.
            double w = j.aperture_ * (1.0 + 0.7 * (Q + j.injectionRate_) * pass.dt / j.volume_);
            w = std::min(std::max(w, 1e-6), pass.looseNodeLimit);
            if (Clust::ofSpring(*j.spring_)) w = std::max(w, 1e-4);
            if (w != j.aperture_) {
                const double grown = j.volume_ * (w / j.aperture_);
                if (pass.dt > 0.0) v[Source] -= 2.0 * (grown - j.volume_) / pass.dt * v[Coefficient];
                j.volume_ = grown;
                j.aperture_ = w;
            }
        }
    }
}

void neighbourBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    FJointArray& joints = pass.network->fjoints_;
    const PipeArray& pipes = pass.network->pipes_;
    FJoint* const* element = joints.data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!isVisited(joints, j) || !isUnknown(j)) continue;
        // sum C h_j over the joint's pipes, in pipe order
        double sum = 0.0;
        for (const Pipe* p : j.pipes_) {
            if (pipes.isGhost(p) || !p->isOpen() || p->isImpermeable()) continue;
            const FJoint& other = *p->other(&j);
            if (isWellbore(other) && isWellbore(j)) continue;
            const double C = p->conductance_;
            sum += C * other.implicitValues_[Head];
            j.unitRate_.accumulate(C);
        }
        j.implicitValues_[NeighbourSum] = sum;
    }
}

void updateBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    FJointArray& joints = pass.network->fjoints_;
    FJoint* const* element = joints.data();
    double largest = 0.0;
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!isVisited(joints, j)) continue;
        double* v = j.implicitValues_;
        if (isUnknown(j)) {
            // h' = (sum C h_j c + source) / (sum C c + 1)
            const double c = v[Coefficient];
            const double h = v[Head];
            const double next = (v[NeighbourSum] * c + v[Source]) / (j.unitRate_.toDouble() * c + 1.0);
            if (h != 0.0) largest = std::max(largest, std::fabs((next - h) / h));
            v[Head] = next;
            j.pressure_ = next - density(pass, j) * pass.gravity * j.position_.z();
        }
        v[NeighbourSum] = 0.0;
        j.unitRate_.reset();
    }
    pass.maxChange[block] = largest;
}

ImplicitPass implicitPass(FluidJoint& network, const Global& model, bool multiplierOption, double* maxChange) {
    const double a = multiplierOption ? model.fluid().fluidOptionValue : 1.0;
    if (!(a > 0.0)) throw Exception("FluidJoint implicit solver: the time-step multiplier %1 is not positive", a);
    return {&network,
            &network.fluidTable_,
            model.mechanics().gravity,
            network.timeStep_ * a,
            a,
            model.fluid().allowApertureChange,
            model.mechanics().looseNodeApertureLimit,
            maxChange};
}

} // namespace

void FluidJoint::setUpImplicitStep(bool initialisation, bool multiplierOption) {
    const Global& model = modelOf("FluidJoint::setUpImplicitStep");
    jointBlocks_.plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, multiplierOption, nullptr);
    pass.apertureChange = pass.apertureChange && !initialisation;
    jointBlocks_.run(&setUpBlock, &pass, morvel::ThreadPool::global_);
}

void FluidJoint::sumImplicitNeighbours() {
    const Global& model = modelOf("FluidJoint::sumImplicitNeighbours");
    jointBlocks_.plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, false, nullptr);
    jointBlocks_.run(&neighbourBlock, &pass, morvel::ThreadPool::global_);
}

bool FluidJoint::updateImplicitHeads() {
    Global& model = modelOf("FluidJoint::updateImplicitHeads");
    double maxChange[JointBlocks::maxBlocks] = {};
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, false, maxChange);
    jointBlocks_.run(&updateBlock, &pass, morvel::ThreadPool::global_);

    double R = 0.0;
    for (size_t b = 0; b < blocks; ++b)
        R = std::max(R, maxChange[b]);
    model.fluid().implicitRelativeChange = R;
    int converged = std::fabs(model.fluid().convergenceCriterion) >= R ? 1 : 0;
    if (splitRun() && mpiAvailable()) {
        // Every rank iterates while one has not converged.
        morvel::Timer::start("FJoint comm time");
        MPI_Allreduce(MPI_IN_PLACE, &converged, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
        morvel::Timer::stop("FJoint comm time");
    }
    return converged == 1;
}

int32_t FluidJoint::solveImplicitPressures(bool multiplierOption) {
    Global& model = modelOf("FluidJoint::solveImplicitPressures");
    if (splitRun()) {
        for (FJoint* j : fjoints_)
            if (fjoints_.isGhost(j)) notAvailable(PendingStage::ImplicitGhostExchange);
    }
    const Global::Fluid& st = model.fluid();
    int32_t count = 0;
    model.fluid().implicitIterations = 0;
    setUpImplicitStep(false, multiplierOption);
    bool converged = false;
    do {
        ++count;
        sumImplicitNeighbours();
        converged = updateImplicitHeads();
    } while (count < st.minIterations || (count < st.maxIterations && !converged));
    model.fluid().implicitIterations = count;
    return count;
}

} // namespace morvellattice
