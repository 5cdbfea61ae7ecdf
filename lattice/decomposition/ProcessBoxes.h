#pragma once
// The model box split into nx x ny x nz equal axis-aligned process boxes,
// one per MPI rank, numbered x fastest: rank = i + nx (j + ny k). Pure
// geometry, no MPI: which rank's box holds a point, a rank's box, its
// neighbours, the fine-cell key of a point, and the classification rules
// on one, two or a segment of points.
//
// Placement is half-open: a point belongs to the box with
// lower <= coordinate < upper, except on the model box's upper faces,
// which belong to the last box of their axis, so that every point of the
// closed model box has exactly one owner. The grown-box test is closed.
//
// Classification results: 0 none, 1 own, 2 boundary (shared with the
// ranks appended to the list), 3 ghost (another rank's, within this rank's
// box grown by the margin).

#include "RankList.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvelxd {

// Six bounds of a box, metres.
struct BoxBounds {
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0, z0 = 0.0, z1 = 0.0;
    double lower(int axis) const { return axis == 0 ? x0 : axis == 1 ? y0 : z0; }
    double upper(int axis) const { return axis == 0 ? x1 : axis == 1 ? y1 : z1; }
    // Closed on every side.
    bool contains(const DVect3& p) const {
        return p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1 && p.z() >= z0 && p.z() <= z1;
    }
    BoxBounds grown(double m) const { return {x0 - m, x1 + m, y0 - m, y1 + m, z0 - m, z1 + m}; }
};

struct ProcessSplit {
    int32_t nx = 1, ny = 1, nz = 1;
    bool operator==(const ProcessSplit& o) const { return nx == o.nx && ny == o.ny && nz == o.nz; }
};

class ProcessBoxes {
public:
    // Fine cells per axis of the position key.
    static constexpr int64_t fineCells = 2000000;

    // The split of P processes over a model of the given extents (m) whose
    // boxes have the least half surface; ties go to the earliest triple of
    // the candidate list (i ascending over the divisors of P, then j over
    // the divisors of P / i). (1, 1, 1) when P < 2 or no triple has a
    // finite cost below the bound. candidates receives the list.
    static ProcessSplit automaticSplit(int32_t processes, const DVect3& size,
                                       std::vector<ProcessSplit>* candidates = nullptr);

    // The model box of a model with extents sizeX, sizeY and sizeZ (m):
    // (-sizeX, -sizeY / 2, -sizeZ) to (0, sizeY / 2, 0), the frame the
    // lattice spans; the run's boxes and the interface's preview of them
    // both split this box.
    static DVect3 modelBoxBegin(double sizeX, double sizeY, double sizeZ) {
        return DVect3(-sizeX, -sizeY / 2.0, -sizeZ);
    }
    static DVect3 modelBoxEnd(double sizeY) { return DVect3(0.0, sizeY / 2.0, 0.0); }

    ProcessBoxes() = default;
    // Counts at least 1; boxEnd above boxBegin on x and y.
    ProcessBoxes(const ProcessSplit& split, const DVect3& boxBegin, const DVect3& boxEnd);

    const ProcessSplit& split() const { return split_; }
    int32_t boxCount() const { return split_.nx * split_.ny * split_.nz; }
    const DVect3& boxBegin() const { return boxBegin_; }
    const DVect3& boxEnd() const { return boxEnd_; }
    const DVect3& cellSize() const { return cellSize_; }
    const DVect3& fineCellSize() const { return fineCellSize_; }
    const BoxBounds& modelBox() const { return modelBox_; }
    double minCellSize() const;

    // Box indices (i, j, k) of a rank.
    void boxIndices(int32_t rank, int32_t& i, int32_t& j, int32_t& k) const;
    // Box of any rank; of a rank outside 0..boxCount-1 an empty box.
    BoxBounds rankCellBox(int32_t rank) const;
    // Rank whose box holds p; -1 outside the closed model box.
    int32_t rankOfPoint(const DVect3& p) const;
    // i + N (j + N k) of the fine cell holding p (N = fineCells), with the
    // upper faces in the last cell of their axis; -1 outside the model box.
    int64_t cellIndexOfPoint(const DVect3& p) const;
    // Ranks of the up to 26 boxes around rank's, di outer, dk inner.
    RankList neighbourRanks(int32_t rank) const;
    // p within rank's box grown by |margin| on every side (closed).
    bool inGrownBox(const DVect3& p, int32_t rank, double margin) const;

    // Nodes, sub-lattice nodes, fluid joints. ranks (when given) is
    // emptied, then receives the owner when it is a neighbour of me.
    int32_t pointRule(const DVect3& p, int32_t me, RankList* ranks, const double* margin) const;
    // Pipes on their two joints, sub-lattice springs on their two nodes.
    int32_t twoPointRule(const DVect3& p1, const DVect3& p2, int32_t me, RankList* ranks, const double* margin) const;
    // Lattice springs on their two end nodes: 2 when the segment crosses
    // into other boxes (the ranks it touches appended). Throws
    // gorsk Exception "ambiguous intersection case N" for a segment with an
    // end here that touches no neighbour, more than three, or not the
    // other end's owner.
    int32_t segmentRule(const DVect3& p1, const DVect3& p2, int32_t me, RankList* ranks, const double* margin) const;

    // Whether the segment p1-p2 touches rank's box, sampled at its ends, its
    // mid-point and the projections of the box's corners.
    bool segmentTouches(const DVect3& p1, const DVect3& p2, int32_t rank) const;

private:
    bool boxCrossing(const DVect3& p1, const DVect3& p2, int32_t me, RankList& collected) const;

    ProcessSplit split_;
    DVect3 boxBegin_;
    DVect3 boxEnd_;
    DVect3 cellSize_;
    DVect3 fineCellSize_;
    BoxBounds modelBox_;
};

} // namespace morvelxd
