// Matrix flow: the pore pressure of the springs diffusing through the node
// averages (Darcy flow stored by the rock's stiffness) and its stable time
// step.

#include "mechanics/MatrixFlow.h"

#include "mechanics/MatrixPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/OwnEntities.h"
#include "core/LatticeMaterial.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

using namespace matrixpasses;
using SpringIterator = SpringList::Iterator;

constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);
constexpr uint32_t inlineWorkers = 32;

struct MatrixPass : SpringPass {
    double rhoG = 0.0;                       // rho g, Pa/m
    double flowFactor = 0.0;                 // 24 f
    double halfMultiplier = 0.0;             // B / 2
    double resolution = 0.0;                 // d, m
    morvel::Accumulator* negative = nullptr; // one per worker
    morvel::Accumulator* positive = nullptr;
    int64_t ownNodes = 0; // nodes below this index are this process's own
};

// Each spring's pressure p for the node sums of p + rho g z (MatrixPasses.h).
void springPressures(SpringIterator& first, SpringIterator& last, uint32_t, uint32_t, void* data) {
    MatrixPass& p = *static_cast<MatrixPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    SpringML* const* springs = p.springs;
    Node* const* nodes = p.nodes;
    for (int64_t i = begin; i < end; ++i) {
        p.visit(i);
        if (i >= p.ownSprings) continue;
        const SpringML& s = *springs[i];
        if ((nodes[s.end1()]->state() | nodes[s.end2()]->state()) & inRemovedCore) continue;
        p.setValue(i, s.relativeMatrixPressureValue());
    }
}

void updatePressures(SpringIterator& first, SpringIterator& last, uint32_t worker, uint32_t, void* data) {
    const MatrixPass& p = *static_cast<const MatrixPass*>(data);
    int64_t begin = 0, end = 0;
    p.ownRange(first, last, begin, end);
    SpringML* const* springs = p.springs;
    Node* const* nodes = p.nodes;
    const LatticeMaterial* materials = p.materials;
    morvel::Accumulator& negative = p.negative[worker];
    morvel::Accumulator& positive = p.positive[worker];
    for (int64_t i = begin; i < end; ++i) {
        SpringML& s = *springs[i];
        const Node& a = *nodes[s.end1()];
        const Node& b = *nodes[s.end2()];
        if ((a.state() | b.state()) & inRemovedCore) continue;
        // node materials are set by the build and checked on restore
        assert(a.material() >= 0 && a.material() < p.materialCount && b.material() >= 0 &&
               b.material() < p.materialCount);
        const LatticeMaterial& m1 = materials[a.material()];
        const LatticeMaterial& m2 = materials[b.material()];

        const DVect3 x = a.pos() - b.pos();
        const double L = x.mag();
        if (!(L > 0.0)) continue;
        const DVect3 u = x / L;
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        const double h1 = a.valueSum_ / (a.sumCount_ != 0 ? a.sumCount_ : 1);
        const double h2 = b.valueSum_ / (b.sumCount_ != 0 ? b.sumCount_ : 1);

        // N = (s^2 / 2) (k1 + k2), or (s^2 / 2) u.(K1 + K2).u when anisotropic
        double N = 0.0;
        if (m1.anisotropic || m2.anisotropic) {
            const SymTensor K = m1.permeabilityTensor + m2.permeabilityTensor;
            N = K.xx() * u.x() * u.x() + K.yy() * u.y() * u.y() + K.zz() * u.z() * u.z() +
                2.0 * (K.xy() * u.x() * u.y() + K.xz() * u.x() * u.z() + K.yz() * u.y() * u.z());
        } else {
            N = m1.permeability + m2.permeability;
        }
        N *= 0.5 * sf * sf;

        // q = 24 f N (h1 + h2 - 2 p - rho g (z1 + z2)) / L
        const double q = p.flowFactor * N *
                         (h1 + h2 - 2.0 * s.relativeMatrixPressureValue() - p.rhoG * (a.pos().z() + b.pos().z())) / L;
        // M = s (kn1 + kn2) (B / 2) / (s d)^4
        const double M = storageModulus(sf, m1.normalStiffness, m2.normalStiffness, p.halfMultiplier, p.resolution);

        // A fixed-pressure spring only reports its flux; the others take p += dt q M.
        // A spring between two boxes is stepped on both: its flux counts
        // where its first end is owned.
        if (s.hasFlag(Spring::FIXED_MATRIX_PRESSURE)) {
            if (s.end1() >= p.ownNodes)
                ;
            else if (q < 0.0)
                negative += q;
            else
                positive += q;
        } else {
            s.setRelativeMatrixPressure(s.relativeMatrixPressureValue() + p.dt * q * M);
        }

        // Leak-off from an open fluid joint: p += V M, V taken from the joint.
        FJoint* joint = s.getFluidElement();
        if (joint && joint->aperture_ > 0.0) {
            double taken = 0.0;
            if (joint->hasLeakoff()) {
                morvel::CompactAccumulator& volume = joint->editLeakoff().matrixLeakoffVolume;
                taken = volume.toDouble();
                volume.reset();
            }
            s.setRelativeMatrixPressure(s.relativeMatrixPressureValue() + taken * M);
        }
    }
}

struct WorkerSums {
    explicit WorkerSums(uint32_t workers) : count(workers) {
        if (workers > inlineWorkers) {
            heap.resize(size_t(2) * workers);
            negative = heap.data();
            positive = heap.data() + workers;
        }
        const double limit = boundaryFlowLimit();
        for (uint32_t i = 0; i < workers; ++i) {
            negative[i].setLimit(limit);
            positive[i].setLimit(limit);
        }
        total[0].setLimit(limit);
        total[1].setLimit(limit);
    }
    void reduce() {
        for (uint32_t i = 0; i < count; ++i) {
            total[0].merge(negative[i]);
            total[1].merge(positive[i]);
        }
    }
    uint32_t count;
    morvel::Accumulator inlineSums[2 * inlineWorkers];
    std::vector<morvel::Accumulator> heap;
    morvel::Accumulator* negative = inlineSums;
    morvel::Accumulator* positive = inlineSums + inlineWorkers;
    morvel::Accumulator total[2];
};

} // namespace

void MatrixFlow::matrixFlowStep(Lattice& lattice, Global& model, double dt) const {
    const char* op = "Lattice::matrixFlowStep";
    FluidJoint* network = model.fluidNetwork();
    if (!network) throw Exception("%1 needs the fluid network (the density and flow coefficient of its fluid)", op);
    const FluidRecord& current = network->fluidTable_.current();
    Fluid fluid;
    fluid.density = current.density;
    fluid.flowCoefficient = current.flowCoefficient;
    matrixFlowStep(lattice, model, dt, fluid);
}

void MatrixFlow::matrixFlowStep(Lattice& lattice, Global& model, double dt, const Fluid& fluid) const {
    const char* op = "Lattice::matrixFlowStep";
    requireStep(dt, op);
    if (!(model.geometry().resolution > 0.0)) throw Exception("%1 needs a positive lattice resolution", op);
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const uint32_t workers = (pool ? pool->getNumberOfThreads() : 0) + 1;

    MatrixPass pass;
    pass.bind(lattice.springs(), lattice.nodeArray(), lattice.runSettings().materials, lattice.forcePass(), dt);
    pass.rhoG = fluid.density * model.mechanics().gravity;
    pass.flowFactor = 24.0 * fluid.flowCoefficient;
    pass.halfMultiplier = 0.5 * model.constants().latticeConstantJ;
    pass.resolution = model.geometry().resolution;
    WorkerSums sums(workers);
    pass.negative = sums.negative;
    pass.positive = sums.positive;
    pass.ownNodes = ownentities::ownNodeCount(lattice.nodeArray());

    lattice.springs().run(&springPressures, &pass, true, pool);
    lattice.runControl().pollEvents();
    sumAtNodes(lattice.nodeArray(), pass, pass.rhoG, false, pool);
    lattice.runControl().pollEvents();
    lattice.runControl().exchangeNodeSums(2);

    lattice.springs().run(&updatePressures, &pass, true, pool);
    lattice.runControl().pollEvents();

    sums.reduce();
    lattice.statistics().matrixBoundaryFlows[0] = sums.total[0].toDouble();
    lattice.statistics().matrixBoundaryFlows[1] = sums.total[1].toDouble();
    if (FluidJoint* network = model.fluidNetwork()) {
        network->matrixInflow_ = lattice.statistics().matrixBoundaryFlows[0];
        network->matrixOutflow_ = lattice.statistics().matrixBoundaryFlows[1];
    }
}

void MatrixFlow::computeMatrixTimeStep(Lattice& lattice, const Global& model) const {
    const char* op = "Lattice::computeMatrixTimeStep";
    const FluidJoint* network = model.fluidNetwork();
    if (!network) throw Exception("%1 needs the fluid network (the flow coefficient of its fluid)", op);
    computeMatrixTimeStep(lattice, model, network->fluidTable_.current().flowCoefficient);
}

void MatrixFlow::computeMatrixTimeStep(Lattice& lattice, const Global& model, double flowCoefficient) const {
    const double d = model.geometry().resolution;
    const double F = 12.0 * flowCoefficient;
    const double halfMultiplier = 0.5 * model.constants().latticeConstantJ;
    const int64_t own = ownentities::ownSpringCount(lattice.springs());
    const SpringList& springs = lattice.springs();
    const NodeArray& nodes = lattice.nodeArray();
    const std::vector<LatticeMaterial>& materials = lattice.runSettings().materials;
    double dtMin = 1e20;
    for (int64_t i = 0; i < own; ++i) {
        const SpringML& s = *springs[size_t(i)];
        const Node& a = *nodes[size_t(s.end1())];
        const Node& b = *nodes[size_t(s.end2())];
        if ((a.state() | b.state()) & inRemovedCore) continue;
        // node materials are set by the build and checked on restore
        assert(a.material() >= 0 && size_t(a.material()) < materials.size() && b.material() >= 0 &&
               size_t(b.material()) < materials.size());
        const LatticeMaterial& m1 = materials[size_t(a.material())];
        const LatticeMaterial& m2 = materials[size_t(b.material())];
        const DVect3 x = a.pos() - b.pos();
        const double L = x.mag();
        if (!(L > 0.0)) continue;
        const DVect3 n = x / L;
        const double c = 0.5 * (a.sizeFactor() + b.sizeFactor());

        // v = (c^2 / 2) (k1 + k2), or n.(K1 + K2).n (c^2 / 2) when anisotropic
        double v = 0.0;
        if (m1.anisotropic || m2.anisotropic) {
            const SymTensor K = m1.permeabilityTensor + m2.permeabilityTensor;
            v = K.xx() * n.x() * n.x() + K.yy() * n.y() * n.y() + K.zz() * n.z() * n.z() +
                2.0 * (K.xy() * n.x() * n.y() + K.yz() * n.y() * n.z() + K.xz() * n.z() * n.x());
        } else {
            v = m1.permeability + m2.permeability;
        }
        v *= 0.5 * c * c;

        // dt = 0.5 L (d^2 c^2)^2 / ((kn1 + kn2) c (B / 2) F v)
        const double denominator = (m1.normalStiffness + m2.normalStiffness) * c * halfMultiplier * F * v;
        if (!(denominator > 0.0)) continue;
        const double dc = d * d * c * c;
        dtMin = std::min(dtMin, 0.5 * L * dc * dc / denominator);
    }
    // A split run steps its matrix with the smallest step of all boxes.
    if (splitRun()) mpiMinInPlace(&dtMin, 1);
    lattice.setMatrixTimeStep(dtMin / 1.2);
}

namespace mechanics {

// Without the fluid network (its fluid's flow coefficient) the step is
// refused as a failure of the build, not as a subsystem missing from it.
void computeMatrixTimeStep(Lattice& lattice, Global& global) {
    lattice.matrixFlow().computeMatrixTimeStep(lattice, global);
}

} // namespace mechanics

} // namespace morvellattice
