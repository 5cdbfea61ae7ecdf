/*
 * Sorts the fluid joints of a network into a regular grid of cells and uses it to find near joints
 * and lay pipes between them. A grid must be set by init first; until then adding does nothing and
 * searches find nothing. Both ways of connecting share one walk that enters the joint in its cell,
 * gathers the neighbours and makes the pipes, and differ only in the callback run for each new
 * pipe. Chains are kept as indices into one shared link vector, and the gathering list is a reused
 * member, so changes must not overlap.
 */
#include "fluid/FJointCellSpace.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace morvellattice {

// Swapping grids gives the old memory back rather than keeping its capacity. A cellCount_ of 0 is
// what the other methods test for no grid; cell size, origin and axis counts keep their old
// values.
void FJointCellSpace::clear() {
    cells_.clear();
    cells_.shrink_to_fit();
    links_.clear();
    links_.shrink_to_fit();
    cellCount_ = 0;
}

void FJointCellSpace::init(const Global& model) {
    const Lattice* lattice = model.L();
    if (!lattice) throw Exception("FJointCellSpace::init: the model has no lattice");
    const NodeBucket* nodes = lattice->nodeCells();
    if (!nodes || nodes->cellTotal() <= 0)
        throw Exception("FJointCellSpace::init: the lattice's node cell space is not set up");
    init(nodes->cellSize(), nodes->origin(), nodes->nx(), nodes->ny(), nodes->nz());
}

void FJointCellSpace::init(double cellSize, const DVect3& origin, int32_t nx, int32_t ny, int32_t nz) {
    // Clearing comes before the checks, so a rejected grid leaves no grid at all instead of the
    // old one.
    clear();
    // Written as !(cellSize > 0.0) so that NaN is refused too; the finite test then refuses
    // infinity.
    if (!(cellSize > 0.0) || !std::isfinite(cellSize) || nx < 1 || ny < 1 || nz < 1)
        throw Exception("FJointCellSpace::init: invalid grid (cell size %1, %2 x %3 x %4 cells)", cellSize, nx, ny, nz);
    // Cell numbers are held as int32_t, hence the limit: 2000 x 2000 x 1000 cells make 4e9 and are
    // refused.
    const int64_t count = cellProduct(nx, ny, nz);
    if (count < 0 || count > int64_t(INT32_MAX))
        throw Exception("FJointCellSpace::init: %1 x %2 x %3 cells are too many", nx, ny, nz);
    cellSize_ = cellSize;
    origin_ = origin;
    nx_ = nx;
    ny_ = ny;
    nz_ = nz;
    cellCount_ = int32_t(count);
    cells_.assign(size_t(count), Cell());
}

int32_t FJointCellSpace::axisIndex(double v, double o, int32_t n) const {
    // Clamping is done on the double, because converting a value outside the int32_t range is
    // undefined. With origin 0, cell size 2 and n = 5, v = 7.3 gives floor(3.65) = 3, v = -1 gives
    // 0, and v = 25 gives 12, clamped to 4.
    const double f = std::floor((v - o) / cellSize_);
    if (!(f > 0.0)) return 0; // also NaN
    if (f >= double(n - 1)) return n - 1;
    return int32_t(f);
}

int64_t FJointCellSpace::cellProduct(int32_t nx, int32_t ny, int32_t nz) {
    int64_t count = 0;
    // Two int32_t sizes always fit an int64_t product, so only the third factor can overflow. A
    // size of 0 is no error here and gives 0.
    if (nx < 0 || ny < 0 || nz < 0 || __builtin_mul_overflow(int64_t(nx), int64_t(ny), &count) ||
        __builtin_mul_overflow(count, int64_t(nz), &count))
        return -1;
    return count;
}

// Needs a grid: the clamped indices then give a number below cellCount_, which fits int32_t.
int32_t FJointCellSpace::cellOf(const DVect3& p) const {
    return int32_t(cellNumber(axisIndex(p.x(), origin_.x(), nx_), axisIndex(p.y(), origin_.y(), ny_),
                              axisIndex(p.z(), origin_.z(), nz_)));
}

bool FJointCellSpace::lists(int32_t number, const FJoint* joint) const {
    const Cell& c = cells_[size_t(number)];
    if (c.head == joint) return true;
    for (int32_t l = c.first; l >= 0; l = links_[size_t(l)].next)
        if (links_[size_t(l)].joint == joint) return true;
    return false;
}

void FJointCellSpace::enter(int32_t number, FJoint* joint) {
    Cell& c = cells_[size_t(number)];
    if (!c.head) {
        c.head = joint;
        return;
    }
    // Directly after the head: head, newest, older.
    links_.push_back(ChainLink{joint, c.first});
    c.first = int32_t(links_.size() - 1);
}

void FJointCellSpace::add(FJoint* joint) {
    if (!joint || cellCount_ == 0) return;
    const int32_t number = cellOf(joint->position_);
    if (!lists(number, joint)) enter(number, joint);
}

template <typename OnPipe>
void FJointCellSpace::joinNeighbours(FJoint& joint, const Global& model, double reach, PairSet* pairs,
                                     OnPipe&& onPipe) {
    const DVect3 r(reach, reach, reach);
    // The joints of the box first; what their sizes read is fetched a level
    // at a time (joint, spring, end nodes) over all of them, so that the
    // misses of one level overlap, then they are taken in visiting order.
    // The walk reads the joint's own cell too (the box holds its position
    // unless reach is negative or NaN): whether the joint is listed there is
    // seen on the way, and it is entered as add would enter it.
    const int32_t own = cellCount_ > 0 ? cellOf(joint.position_) : -1;
    bool ownCellRead = false;
    bool listed = false;
    // Reusing the member keeps its capacity between calls. It is still being walked while onPipe
    // runs, so the callback must not start another join on this object.
    std::vector<FJoint*>& near = near_;
    near.clear();
    forEachCellInBox(joint.position_ - r, joint.position_ + r, [&](int32_t number, const Cell& c) {
        const bool ownCell = number == own;
        ownCellRead = ownCellRead || ownCell;
        forEachOfCell(c, [&](FJoint* f) {
            if (f == &joint) {
                listed = listed || ownCell;
                return;
            }
            __builtin_prefetch(&f->spring_);
            __builtin_prefetch(&f->position_);
            near.push_back(f);
        });
    });
    // Without a grid own is -1 and no cell is visited; add then does nothing. Entering happens
    // after the walk, so the chains do not change while they are read.
    if (!ownCellRead)
        add(&joint);
    else if (!listed)
        enter(own, &joint);

    const double fluidResolution = model.fluid().fluidResolution;
    const Lattice* lattice = model.L();
    const double ownSize = joint.springSize(lattice);
    const NodeArray* const nodes = lattice ? &lattice->nodeArray() : nullptr;
    for (const FJoint* f : near)
        if (const SpringML* s = f->spring_) __builtin_prefetch(&s->marker_);
    if (nodes && nodes->isBound()) {
        const NodeStore::State* const state = nodes->store().state.data();
        const int64_t n = int64_t(nodes->size());
        for (const FJoint* f : near)
            if (const SpringML* s = f->spring_) {
                const int64_t e1 = s->end1(), e2 = s->end2();
                // The ends are checked because an element reference needs a valid index. A skipped
                // prefetch costs only time, never a result.
                if (e1 >= 0 && e1 < n && e2 >= 0 && e2 < n) {
                    __builtin_prefetch(&(*nodes)[size_t(e1)]);
                    __builtin_prefetch(&(*nodes)[size_t(e2)]);
                    __builtin_prefetch(&state[e1].sizeFactor);
                    __builtin_prefetch(&state[e2].sizeFactor);
                }
            }
    }
    for (FJoint* f : near) {
        // Reach R = fluid resolution x the larger spring size.
        const double R = fluidResolution * std::max(ownSize, f->springSize(lattice, nodes));
        const double d = (f->position_ - joint.position_).mag();
        // The box yields whole cells, so near may hold joints well outside the reach; this
        // distance test decides.
        if (d > R) continue;
        if (pairs && (pairs->count({f->seq_, joint.seq_}) || pairs->count({joint.seq_, f->seq_}))) continue;
        Pipe* pipe = network_.makePipe(joint, *f);
        // With fluid resolution 1.2 and spring sizes 1.0 and 1.5, R is 1.8: joints 1.7 apart get
        // length 1.7, joints 0.5 apart get 0.9. The lower bound keeps coinciding joints from
        // having a pipe of length zero.
        pipe->length_ = std::max(0.5 * R, d);
        onPipe(*pipe, *f);
        if (pairs) {
            pairs->insert({f->seq_, joint.seq_});
            pairs->insert({joint.seq_, f->seq_});
        }
    }
}

void FJointCellSpace::connect(FJoint& joint, const Global& model, double reach, PairSet* pairs) {
    joinNeighbours(joint, model, reach, pairs, [&](Pipe& pipe, FJoint& f) {
        pipe.aperture_ = 0.5 * (joint.aperture_ + f.aperture_);
        f.linkPipe(pipe);
        joint.linkPipe(pipe);
    });
}

namespace {
// l' = (n l + L / 2) / (n + 1), n += 1, and the pipe joins the joint's set.
void attachPipe(FJoint& joint, Pipe& pipe) {
    std::lock_guard<CheapSpinLock> guard(joint.lock_);
    // The old count weighs the old mean, so it is read before the increment, and the lock keeps
    // count and mean in step. With n = 3, l = 3 and L = 14 the new mean is (9 + 7) / 4 = 4; for a
    // first pipe it is L / 2.
    const double n = double(joint.pipeCount_);
    joint.averageLength_.fromDouble((n * joint.averageLength_.toDouble() + 0.5 * pipe.length_) / (n + 1.0));
    joint.pipeCount_ += 1;
    joint.linkPipe(pipe);
}

// V = V0 = A w (A the storage area at the new mean pipe length); a joint
// that had a volume keeps its fluid, one without keeps its pressure and
// saturation.
void setVolumeFromLength(FJoint& joint, double volumeFactor, const FluidTable& fluids, double a,
                         double cavitationPressure) {
    // Modulus, old volume and held fluid are taken before volume_ changes, since they describe the
    // joint as it was.
    const double K = fluidpass::jointModulus(joint, fluids, a);
    const double V0 = joint.volume_;
    const double c = fluidpass::heldFluid(joint, K);
    joint.volume_ = fluidpass::storageArea(joint, volumeFactor) * joint.aperture_;
    joint.oldVolume_ = joint.volume_;
    if (V0 > 0.0 && fluidpass::keepsItsFluid(joint)) fluidpass::holdFluid(joint, c, K, cavitationPressure);
}
} // namespace

void FJointCellSpace::connectNew(FJoint& joint, const Global& model, bool connectFlag) {
    if (!connectFlag) {
        add(&joint);
        return;
    }
    double reach = 0.0;
    try {
        reach = model.fluid().fluidResolution * joint.springSize(model.L());
    } catch (...) {
        add(&joint); // in its cell whatever fails, as before its pipes
        throw;
    }
    const double volumeFactor = model.fluid().fluidVolumeFactor;
    const double a = fluidpass::stepMultiplier(model);
    const double cavitation = model.fluid().cavitationPressure;
    joinNeighbours(joint, model, reach, nullptr, [&](Pipe& pipe, FJoint& f) {
        network_.registerPipe(pipe);
        attachPipe(joint, pipe);
        attachPipe(f, pipe);
        pipe.aperture_ = 0.5 * (joint.aperture_ + f.aperture_);
        // Must follow attachPipe, as the storage area uses the new mean length. The new joint is
        // updated after every pipe, so once it has a volume above zero, further pipes treat it as
        // a joint with fluid to keep.
        setVolumeFromLength(f, volumeFactor, network_.fluidTable_, a, cavitation);
        setVolumeFromLength(joint, volumeFactor, network_.fluidTable_, a, cavitation);
    });
}

FJoint* FJointCellSpace::findClosest(const DVect3& point, double radius, bool skipSinkNodes) const {
    FJoint* found = nullptr;
    // Starting at the radius makes one bound serve both as limit and as best distance so far. The
    // test with <= lets a later joint at equal distance replace the earlier one.
    double best = radius;
    const DVect3 r(radius, radius, radius);
    forEachInBox(point - r, point + r, [&](FJoint* f) {
        if (skipSinkNodes && (f->stateFlags_ & FJoint::sinkNodeBit)) return;
        const double d = (f->position_ - point).mag();
        if (d <= best && d <= radius) {
            best = d;
            found = f;
        }
    });
    return found;
}

} // namespace morvellattice
