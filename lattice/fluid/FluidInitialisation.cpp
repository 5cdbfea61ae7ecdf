// The fluid initialisation of a new model (FluidJoint::initializeFluid) and
// its two own steps: the extra connection around the springs of the
// creation list and the marking of the joints on the model faces.

#include "fluid/FaceConditions.h"
#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <map>
#include <set>

namespace morvellattice {

namespace {

// Mean size factor of the spring's two end nodes.
double meanSizeFactor(const Lattice& lattice, const SpringML& spring) {
    return 0.5 * (lattice.nodeArray().at(size_t(spring.end1()))->sizeFactor() +
                  lattice.nodeArray().at(size_t(spring.end2()))->sizeFactor());
}

// Joints ordered by sequence number, so that the pipes made from a set come
// out numbered the same on every run.
struct BySeq {
    bool operator()(const FJoint* a, const FJoint* b) const { return a->seq_ < b->seq_; }
};

} // namespace

void FluidJoint::initializeFluid(Global& model, const ModelData& description,
                                 const std::vector<SpringML*>& creationList) {
    Lattice* lattice = model.L();
    if (!lattice) throw Exception("FluidJoint::initializeFluid: the model has no lattice");
    const bool fu = ModelInSI::reportsInFieldUnits(description);

    applyFlowCalibration(description);
    cellSpace_->init(model);

    // Pipes of a fresh network: each joint to its neighbours within
    // fluid resolution x mean size factor of its spring's end nodes.
    if (pipes_.empty() && !fjoints_.empty()) {
        for (FJoint* j : fjoints_) {
            const double reach = j->spring_ ? model.fluid().fluidResolution * meanSizeFactor(*lattice, *j->spring_)
                                            : model.fluid().fluidResolution;
            cellSpace_->connect(*j, model, reach, nullptr);
        }
    }
    connectNewJointNeighbours(creationList, model);

    prepareJoints();
    accumulatePipeLengths();
    computeConductances();
    averagePipeLengths();

    computeTimeStep();
    markBoundaryJoints(model);

    // Initial pressures; their report text is not shown here.
    const FluidSettings& f = description.fluid;
    const bool springsToo = (f.resetPressureType & 4) != 0;
    const ModelInSI::FluidPressures si = ModelInSI::FluidPressures::of(description);
    const double base = si.uniformPressure;
    QString message;
    if (f.applyPressureGradient) {
        setPressureByElevation(message, fu, base, si.pressureGradient, si.pressureGradientElevation,
                               f.resetPressureType & 1, QStringLiteral("all"), springsToo, true, true, false, 0.0);
    } else {
        setUniformPressure(fu, base, 1, QStringLiteral("all"), springsToo, true, true, message, false, 0.0);
    }

    // Fixed pressures on the chosen model faces (codes 1..6: north, south,
    // east, west, top, bottom); lattice faces first, then fluid faces.
    if (description.rollerFarFieldBoundary) {
        const bool checked[6] = {f.pressureBoundaryNorth, f.pressureBoundarySouth, f.pressureBoundaryEast,
                                 f.pressureBoundaryWest,  f.pressureBoundaryTop,   f.pressureBoundaryBottom};
        const double* values = si.boundaryPressures;
        if (f.resetBoundaryPressureType & 4)
            for (int32_t face = 0; face < 6; ++face)
                if (checked[face])
                    lattice->faceConditions().setFacePressure(lattice->nodeArray(), lattice->springs(),
                                                              lattice->runSettings(), values[face], face + 1, true);
        if (f.resetBoundaryPressureType & 1)
            for (int32_t face = 0; face < 6; ++face)
                if (checked[face]) setFacePressure(values[face], face + 1);
    }

    identifySinkJoints();
    if (f.sinkActive) activateSink(); // failures are shown by the sink itself

    countClusterFluidJoints();
}

void FluidJoint::connectNewJointNeighbours(const std::vector<SpringML*>& creationList, const Global& model) {
    if (creationList.empty()) return;
    const Lattice* lattice = model.L();
    if (!lattice) throw Exception("FluidJoint::connectNewJointNeighbours: the model has no lattice");

    // Node index -> springs with a joint that end there.
    std::multimap<int64_t, SpringML*> byNode;
    for (FJoint* j : fjoints_) {
        if (!j->spring_) continue;
        byNode.emplace(j->spring_->end1(), j->spring_);
        byNode.emplace(j->spring_->end2(), j->spring_);
    }

    std::set<FJoint*, BySeq> neighbours;
    for (const SpringML* s : creationList) {
        for (int64_t node : {s->end1(), s->end2()}) {
            const auto range = byNode.equal_range(node);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second->getFluidElement()) neighbours.insert(it->second->getFluidElement());
        }
    }
    if (neighbours.empty()) return;

    FJointCellSpace::PairSet joined;
    for (const Pipe* p : pipes_) {
        if (!p->fjoint1_ || !p->fjoint2_) continue;
        joined.emplace(p->fjoint1_->seq_, p->fjoint2_->seq_);
        joined.emplace(p->fjoint2_->seq_, p->fjoint1_->seq_);
    }
    for (FJoint* j : neighbours) {
        const double size = j->spring_ ? meanSizeFactor(*lattice, *j->spring_) : 1.0;
        cellSpace_->connect(*j, model, 1.5 * model.fluid().fluidResolution * size, &joined);
    }
    fjoints_.refreshChunks(true, morvel::ThreadPool::global_);
}

void FluidJoint::markBoundaryJoints(const Global& model) {
    const Lattice* lattice = model.L();
    if (!lattice) throw Exception("FluidJoint::markBoundaryJoints: the model has no lattice");
    // Faces at min + 0.02 L and max - 0.02 L, L = (max - min) / 1.04 per axis.
    const DVect3& lo = model.extentMin();
    const DVect3& hi = model.extentMax();
    const DVect3 margin = (hi - lo) * (0.02 / 1.04);
    const DVect3 faceMin = lo + margin;
    const DVect3 faceMax = hi - margin;

    for (FJoint* j : fjoints_) {
        if (fjoints_.isGhost(j) || !j->spring_) continue;
        const SpringML& s = *j->spring_;
        const uint64_t state =
            lattice->nodeArray().at(size_t(s.end1()))->state() | lattice->nodeArray().at(size_t(s.end2()))->state();
        const double d = 2.0 * lattice->springRadius(&s);
        const DVect3& p = j->position_;
        if (state & Node::bit(16)) {
            if (std::fabs(p.x() - faceMin.x()) <= d) j->boundaryWest_ = true;
            if (std::fabs(faceMax.x() - p.x()) <= d) j->boundaryEast_ = true;
        }
        if (state & Node::bit(17)) {
            if (std::fabs(p.y() - faceMin.y()) <= d) j->boundarySouth_ = true;
            if (std::fabs(faceMax.y() - p.y()) <= d) j->boundaryNorth_ = true;
        }
        if (state & Node::bit(18)) {
            if (std::fabs(p.z() - faceMin.z()) <= d) j->boundaryDown_ = true;
            if (std::fabs(faceMax.z() - p.z()) <= d) j->boundaryUpper_ = true;
        }
    }
}

} // namespace morvellattice
