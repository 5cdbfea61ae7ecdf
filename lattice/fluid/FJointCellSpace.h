#pragma once
// Point-query grid of the fluid joints of one network. It takes the
// geometry of the lattice's node cell space (about ten nodes per cell) and
// keeps, per cell, a head joint and a chain of further joints: the chain
// lists the head, then the newest, then older joints.
//
// The cell of a point p is (i, j, k), i = floor((p.x - origin.x) / cellSize)
// clamped to 0..nx-1 (j, k alike); a point outside the grid falls into the
// nearest border cell. A box is visited x outermost, then y, then z, and
// each cell head first, then its chain.
//
// Changed by one caller at a time (the network's lock or the model thread);
// queries only read.

#include "gorsk/Vector.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace morvellattice {

class Archive;
class FJoint;
class FluidJoint;
class Global;

class FJointCellSpace {
public:
    // Sequence-number pairs of joints already joined by a pipe.
    using PairSet = std::set<std::pair<int64_t, int64_t>>;

    explicit FJointCellSpace(FluidJoint& network) : network_(network) {}
    FJointCellSpace(const FJointCellSpace&) = delete;
    FJointCellSpace& operator=(const FJointCellSpace&) = delete;

    // Frees the cells and links, then takes the grid of the model lattice's
    // node cell space with every cell empty. Exception without a lattice or
    // a sized node cell space.
    void init(const Global& model);
    // The same with a given grid (cellSize > 0, n >= 1 per axis).
    void init(double cellSize, const DVect3& origin, int32_t nx, int32_t ny, int32_t nz);

    // Puts joint into the cell of its position, once. Nothing before init.
    void add(FJoint* joint);

    // Adds joint and joins it by a pipe to every joint F within the box of
    // half-width reach around it whose distance d <= R, R = the model's
    // fluid resolution x the larger spring size of the two. With pairs, F is
    // skipped when (F, joint) or (joint, F) is in it, and both orders are
    // added for every new pipe. The pipe: fjoint1_ = joint, aperture the
    // mean of the two, length max(R / 2, d). Pipe counts, mean lengths and
    // volumes are left to the fluid initialisation.
    void connect(FJoint& joint, const Global& model, double reach, PairSet* pairs);
    // Adds a joint made during the run; with connectFlag joins it as connect
    // does within half-width fluid resolution x its spring size, updating
    // both ends' pipe counts and mean half-lengths under each end's lock,
    // and their volumes A x aperture (A the storage area,
    // fluidpass::storageArea).
    void connectNew(FJoint& joint, const Global& model, bool connectFlag);

    // The joint nearest point within radius (d <= radius), the last visited
    // of equally near ones; sink nodes are ignored with skipSinkNodes. Null
    // when none.
    FJoint* findClosest(const DVect3& point, double radius, bool skipSinkNodes) const;

    // Calls f(FJoint*) for every joint of the cells covering lo..hi, in the
    // visiting order above; the joints of one cell once each.
    template <typename F> void forEachInBox(const DVect3& lo, const DVect3& hi, F&& f) const;

    int32_t cellCount() const { return cellCount_; }
    double cellSize() const { return cellSize_; }
    const DVect3& origin() const { return origin_; }
    int32_t nx() const { return nx_; }
    int32_t ny() const { return ny_; }
    int32_t nz() const { return nz_; }
    // Cell index of point (clamped).
    int32_t cellOf(const DVect3& point) const;
    // nx * ny * nz, or -1 for a negative size or a product past int64.
    static int64_t cellProduct(int32_t nx, int32_t ny, int32_t nz);

    // State file (FJointCellSpaceArchive.cpp): cellCount (int32), cellSize,
    // origin x, y, z (doubles), nx, ny, nz (int32). A restore replaces the
    // grid by cellCount empty cells (a count of 0 leaves no grid); the
    // network puts its joints back afterwards. Exception for a grid whose
    // count is not nx ny nz, whose cell size is not positive and finite, or
    // with more than maxRestoredCells cells.
    void archive(Archive& ar);
    static constexpr int32_t maxRestoredCells = 1 << 24;

private:
    struct Cell {
        FJoint* head = nullptr;
        int32_t first = -1; // first chain link, -1 when none
    };
    struct ChainLink {
        FJoint* joint = nullptr;
        int32_t next = -1;
    };

    int32_t axisIndex(double v, double o, int32_t n) const;
    // The number of cell (i, j, k), in 64 bits: below cellCount_ for indices
    // on the grid.
    int64_t cellNumber(int32_t i, int32_t j, int32_t k) const {
        return int64_t(i) + int64_t(nx_) * (int64_t(j) + int64_t(ny_) * int64_t(k));
    }
    void clear();
    // Whether joint is the head or in the chain of cell number.
    bool lists(int32_t number, const FJoint* joint) const;
    // Enters joint, not listed there, into cell number: head, newest, older.
    void enter(int32_t number, FJoint* joint);
    // Calls f(number, cell) for every cell covering lo..hi, x outermost.
    template <typename F> void forEachCellInBox(const DVect3& lo, const DVect3& hi, F&& f) const;
    // Calls f(FJoint*) for the joints of cell c, head first.
    template <typename F> void forEachOfCell(const Cell& c, F&& f) const;
    // Adds joint (as add does, its cell's chain read once with the box) and
    // joins it to the joints within reach; see connect and connectNew.
    template <typename OnPipe>
    void joinNeighbours(FJoint& joint, const Global& model, double reach, PairSet* pairs, OnPipe&& onPipe);

    FluidJoint& network_;
    int32_t cellCount_ = 0;
    std::vector<Cell> cells_;
    std::vector<ChainLink> links_;
    std::vector<FJoint*> near_; // joinNeighbours' joints of the box, kept for its next call
    double cellSize_ = 0.0;
    DVect3 origin_;
    int32_t nx_ = 0;
    int32_t ny_ = 0;
    int32_t nz_ = 0;
};

template <typename F> void FJointCellSpace::forEachCellInBox(const DVect3& lo, const DVect3& hi, F&& f) const {
    if (cellCount_ == 0) return;
    const int32_t i0 = axisIndex(lo.x(), origin_.x(), nx_), i1 = axisIndex(hi.x(), origin_.x(), nx_);
    const int32_t j0 = axisIndex(lo.y(), origin_.y(), ny_), j1 = axisIndex(hi.y(), origin_.y(), ny_);
    const int32_t k0 = axisIndex(lo.z(), origin_.z(), nz_), k1 = axisIndex(hi.z(), origin_.z(), nz_);
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j)
            for (int32_t k = k0; k <= k1; ++k) {
                const int32_t number = int32_t(cellNumber(i, j, k));
                f(number, cells_[size_t(number)]);
            }
}

template <typename F> void FJointCellSpace::forEachOfCell(const Cell& c, F&& f) const {
    if (!c.head) return;
    f(c.head);
    for (int32_t l = c.first; l >= 0; l = links_[size_t(l)].next)
        f(links_[size_t(l)].joint);
}

template <typename F> void FJointCellSpace::forEachInBox(const DVect3& lo, const DVect3& hi, F&& f) const {
    forEachCellInBox(lo, hi, [&](int32_t, const Cell& c) { forEachOfCell(c, f); });
}

} // namespace morvellattice
