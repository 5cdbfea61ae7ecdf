#pragma once
// The process box of a decomposed run, as the lattice core queries it. In a
// single process there is no domain and these queries are skipped.

#include <QString>

#include <cstdint>
#include <vector>

namespace morvellattice {
class SpringML;
class FJoint;
class Pipe;
class SpringSB;
class GridSB;
template <typename Element> class FluidElementArray;
} // namespace morvellattice

namespace morvelxd {

class IMPIDomain {
public:
    virtual ~IMPIDomain() = default;
    // True once the model has been split into rectangular process boxes.
    virtual bool isInitialized() const = 0;
    // Lattice nodes owned by this process. The owned nodes come first in the
    // node container, the ghost nodes after them.
    virtual int64_t ownNodeCount() const = 0;
    // Lattice nodes this process computes: the owned ones and the copies
    // that the node exchange keeps current; the ghost copies after them
    // (NodeArray::isGhost). The owned count when the domain tells no more.
    virtual int64_t localNodeCount() const { return ownNodeCount(); }

    // This process's rank; -1 before the decomposition.
    virtual int32_t getRank() const { return 0; }
    // Springs owned by this process (they come first in the spring list);
    // -1: every spring of the list.
    virtual int64_t ownSpringCount() const { return -1; }
    // A spring whose local id is below this bound belongs to this process.
    virtual int64_t localIdBound() const { return INT64_MAX; }
    // 1 both end nodes in this rank's box; 2 the spring crosses into other
    // ranks' boxes (their ranks appended to ranks when given); 3 both ends
    // within the box widened by margin (when given); else 0.
    virtual int32_t classifySpring(const morvellattice::SpringML& spring, std::vector<int32_t>* ranks,
                                   const double* margin) const {
        (void)spring;
        (void)ranks;
        (void)margin;
        return 1;
    }
    // Global id of a local node or spring, -1 when not in the domain's table.
    virtual int64_t globalNodeId(int64_t localId) const { return localId; }
    virtual int64_t globalSpringId(int64_t localId) const { return localId; }
    // Local index of a node held here (own or ghost copy), -1 when it is not.
    virtual int64_t localNodeId(int64_t globalId) const { return globalId; }
    // Local id of a spring held here, -1 when it is not on this rank.
    virtual int64_t localSpringId(int64_t globalId) const { return globalId; }

    // ---- Fluid network (fluid/FluidJoint.cpp) ----
    // 1 when the point lies in this rank's box; otherwise 3 when a
    // tolerance is given and the point lies in the box widened by it, else
    // 0 (the neighbouring rank holding it appended to ranks when given).
    virtual int32_t fjointOwnership(const double* point, std::vector<int32_t>* ranks, const double* tolerance) const {
        (void)point;
        (void)ranks;
        (void)tolerance;
        return 1;
    }
    // Rank whose box holds the point, -1 outside the model box. A domain
    // without boxes answers this rank (acoustic-emission events).
    virtual int32_t processOfPoint(const double* point) const {
        (void)point;
        return getRank();
    }
    // Key of the fine grid cell holding the point, -1 outside the model box.
    virtual int64_t cellKeyOfPoint(const double* point) const {
        (void)point;
        return -1;
    }
    // Pair id of two global ids, -1 when either is negative.
    virtual int64_t pairId(int64_t a, int64_t b) const {
        (void)a;
        (void)b;
        return -1;
    }
    // Enter (local number, global id) into the fluid-joint or pipe maps.
    virtual void registerFJoint(int64_t local, int64_t global) {
        (void)local;
        (void)global;
    }
    virtual void registerPipe(int64_t local, int64_t global) {
        (void)local;
        (void)global;
    }

    // ---- The one-process order of a split save (fluid/FluidJointArchive.cpp) ----
    // A restored fluid joint's, pipe's or spring's place in the state file
    // the split restored; -1 for one made since (or without a split).
    virtual int64_t fjointFileId(int64_t local) const {
        (void)local;
        return -1;
    }
    virtual int64_t pipeFileId(int64_t local) const {
        (void)local;
        return -1;
    }
    virtual int64_t springFileNumber(int64_t local) const {
        (void)local;
        return -1;
    }
    // The model time (s) a fluid joint made during the run was made at
    // (it grows from step to step, also from one cycle to the next, whose
    // step counts start again); -1 unless noted.
    virtual void noteFJointTime(int64_t local, double time) {
        (void)local;
        (void)time;
    }
    virtual double fjointTime(int64_t local) const {
        (void)local;
        return -1.0;
    }
    // A spring's place in the order its step breaks springs in (from 1, as
    // rank 0 selects them, ForcePass); 0 unless noted.
    virtual void noteSpringBreak(int64_t local, double order) {
        (void)local;
        (void)order;
    }
    virtual double springBreakOrder(int64_t local) const {
        (void)local;
        return 0.0;
    }

    // ---- Fluid network save state (fluid/FluidJointArchive.cpp) ----
    // 1 both points in this rank's box; 2 exactly one (the other's rank
    // appended to ranks when given); else 3 when a tolerance is given and
    // both lie in the box widened by it, else 0. The points are the
    // positions of a pipe's two joints.
    virtual int32_t pipeOwnership(const double* point1, const double* point2, std::vector<int32_t>* ranks,
                                  const double* tolerance) const {
        const int32_t a = fjointOwnership(point1, nullptr, tolerance);
        const int32_t b = fjointOwnership(point2, nullptr, tolerance);
        if (a == 1 && b == 1) return 1;
        if (a == 1 || b == 1) {
            if (ranks) fjointOwnership(a == 1 ? point2 : point1, ranks, nullptr);
            return 2;
        }
        return tolerance && a == 3 && b == 3 ? 3 : 0;
    }
    // Global (or, after a restore, state-file) number of the fluid joint or
    // pipe with this local number, and back; -1 when the map has no entry.
    virtual int64_t globalFJointId(int64_t local) const { return local; }
    virtual int64_t localFJointIndex(int64_t global) const { return global; }
    virtual int64_t localPipeIndex(int64_t global) const { return global; }
    // Numbers of fluid-joint and pipe records read from the state file.
    virtual void setStoredFJointCount(int64_t count) { (void)count; }
    virtual void setStoredPipeCount(int64_t count) { (void)count; }
    // Shrinks the restored network to this rank's box and ghost layer: the
    // elements beyond it are removed and deleted together with every link
    // to them (pipe sets, upstream links), the ghost flags of the rest set.
    // A domain without boxes keeps everything.
    virtual void reportFluidShrink(morvellattice::FluidElementArray<morvellattice::FJoint>& joints,
                                   morvellattice::FluidElementArray<morvellattice::Pipe>& pipes) {
        (void)joints;
        (void)pipes;
    }

    // ---- Sub-lattice save state (sublattice/GridSBSplitArchive.cpp) ----
    // Class of a sub-lattice node at point, no margin: 1 in this rank's
    // box, else 0 with the neighbouring rank holding it appended to ranks.
    virtual int32_t nodeSBOwnership(const double* point, std::vector<int32_t>* ranks) const {
        return fjointOwnership(point, ranks, nullptr);
    }
    // Class of a sub-lattice spring between its end nodes' points, no
    // margin: 1 both in this rank's box, 2 exactly one, 0 neither.
    virtual int32_t springSBOwnership(const double* point1, const double* point2) const {
        return pipeOwnership(point1, point2, nullptr, nullptr);
    }
    // The sub-lattice id tables: nodes by grid index, springs by location
    // (zone index, index in its spring list); -1 for an absent entry.
    virtual void clearSubLatticeIds() {}
    virtual void addNodeSBId(int64_t local, int64_t global) {
        (void)local;
        (void)global;
    }
    virtual void addSpringSBId(int32_t zone, int32_t index, int64_t global) {
        (void)zone;
        (void)index;
        (void)global;
    }
    virtual int64_t nodeSBGlobalId(int64_t local) const { return local; }
    virtual int64_t nodeSBLocalIndex(int64_t global) const { return global; }
    virtual int64_t springSBGlobalId(int32_t zone, int32_t index) const {
        (void)zone;
        return index;
    }
    // Sub-lattice nodes of the state file.
    virtual void setRealNodeSBCount(int64_t n) { (void)n; }
    virtual int64_t realNodeSBCount() const { return 0; }
    // Cuts a restored sub-lattice grid down to this rank's box (nodes within
    // margin kept); collective. A domain without boxes keeps everything.
    virtual void shrinkSubLattice(morvellattice::GridSB& grid, double margin) {
        (void)grid;
        (void)margin;
    }
};

// The ghost communicator of a decomposed run: the node-value exchange and
// the forwards to the fluid-joint and sub-lattice ghost exchanges. Every
// exchange is collective: all ranks call it at the same point.
class IDomainInterComm {
public:
    // Value sets of the node exchange, each sent by a node's owner to its
    // ghost copies.
    enum MechNodeValues : int {
        Forces = 0,      // force and moment sums, intact-spring count, cluster flag and cluster
        Temperature = 1, // thermal node sum and contribution count
        Pressure = 2,    // matrix-flow node sum and contribution count
    };

    virtual ~IDomainInterComm() = default;
    virtual QString getName() const = 0;
    virtual void noOp() {}
    virtual void communicateNodeForces(MechNodeValues kind) = 0;
    // Packs and sends the node values of kind ahead of their exchange, once
    // the step will change them no more; the next communicateNodeForces of
    // that kind then only receives and unpacks (and reports a failure of
    // this part). Nothing where the exchange is not split.
    virtual void postNodeForces(MechNodeValues kind) { (void)kind; }
    // The sums a law of motion takes of the sent nodes for the exchange:
    // node from + j's force (N) and moment (N m) in sums[6 j .. 6 j + 5],
    // j < to - from; taken set once the motion left them.
    struct MotionSums {
        int64_t from = 0;
        int64_t to = 0;
        double* sums = nullptr;
        bool taken = false;
    };
    // For a step whose own nodes move before the node exchange: the next
    // post of the forces packs all but the sums, the law of motion leaves
    // them in the record returned, and the exchange sends them. Null where
    // the sent nodes lie too far apart for that (or nothing is split): the
    // post then packs and sends the sums itself.
    virtual MotionSums* sumsFromMotion() { return nullptr; }
    virtual void communicateFJ() = 0;
    virtual void communicateImplicitFJ() = 0;
    virtual void communicateFJTemp() = 0;
    virtual void communicateFJPressure() = 0;
    virtual void dumpFJCommMaps() = 0;
    virtual void communicateSB() = 0;
    // Rebuilds the send and receive lists of the fluid-joint ghost exchange
    // (after breaks created fluid joints).
    virtual void updateFJMultiMaps() = 0;
    virtual void updateSBMultiMaps() = 0;
    // ---- Fluid network (fluid/FluidJoint.cpp) ----
    // Add a new fluid joint (by its local number) or a boundary pipe to the
    // ghost exchange maps. The ghost communicator adds nothing by number:
    // a new joint or pipe is added by pointer.
    virtual void addFJointToMaps(int64_t local) { (void)local; }
    virtual void addPipeToMaps(int64_t local) { (void)local; }
    // Boundary entities by pointer; null: nothing.
    virtual void addFJointToMaps(morvellattice::FJoint* joint) = 0;
    virtual void addPipeToMaps(morvellattice::Pipe* pipe) = 0;
    virtual void addSpringSBToMaps(morvellattice::SpringSB* spring) = 0;
    // Both end nodes of the spring leave the sub-lattice maps.
    virtual void removeSpringNodesSB(morvellattice::SpringSB* spring) = 0;
    virtual void removeFJoint(morvellattice::FJoint* joint) = 0;
    // Both joints of the pipe leave the fluid-joint maps.
    virtual void removePipeJoints(morvellattice::Pipe* pipe) = 0;
    // The implicit solve's iterate (head, conjugate direction, coefficient,
    // source) from the owners to the copies, on the implicit exchange's tag.
    virtual void communicateImplicitSolveFJ() = 0;
};

} // namespace morvelxd
