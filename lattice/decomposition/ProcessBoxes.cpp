/*
 * Splits a model box into a grid of equal process boxes and answers, from coordinates alone, which
 * rank owns a point, a point pair or a segment. The constructor derives the cell sizes once, and
 * the queries are const and read only those fields and the split. Ownership comes from
 * rankOfPoint, on which the three rules and the segment sampling rest, so they agree on points
 * lying on a shared face. segmentRule relies on boxCrossing, which in turn calls segmentTouches
 * for this rank's neighbours.
 */
#include "decomposition/ProcessBoxes.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvelxd {

// Tries each ordered factorization i * j * k of the process count. For 2 processes and a 4 x 2 x 1
// model the costs are 11 for (1, 1, 2), 9 for (1, 2, 1) and 8 for (2, 1, 1), so the last wins.
// Below 2 processes the candidate list comes back empty.
ProcessSplit ProcessBoxes::automaticSplit(int32_t processes, const DVect3& size,
                                          std::vector<ProcessSplit>* candidates) {
    if (candidates) candidates->clear();
    ProcessSplit best;
    if (processes < 2) return best;
    const double sx = size.x(), sy = size.y(), sz = size.z();
    // The full surface of the undivided model, twice the cost of an undivided box, serves as the
    // starting bound.
    double bestCost = 2.0 * (sx * sy + sx * sz + sy * sz);
    for (int32_t i = 1; i <= processes; ++i) {
        if (processes % i != 0) continue;
        const int32_t n = processes / i;
        for (int32_t j = 1; j <= n; ++j) {
            if (n % j != 0) continue;
            const int32_t k = n / j;
            if (candidates) candidates->push_back({i, j, k});
            // Half the surface of one box; a NaN cost never wins.
            const double cost = (sy / j) * (sz / k) + (sx / i) * (sz / k) + (sx / i) * (sy / j);
            // The strict comparison keeps the earlier triple on a tie.
            if (cost < bestCost) {
                bestCost = cost;
                best = {i, j, k};
            }
        }
    }
    return best;
}

ProcessBoxes::ProcessBoxes(const ProcessSplit& split, const DVect3& boxBegin, const DVect3& boxEnd)
    : split_(split), boxBegin_(boxBegin), boxEnd_(boxEnd) {
    const DVect3 d = boxEnd - boxBegin;
    cellSize_ = DVect3(d.x() / split.nx, d.y() / split.ny, d.z() / split.nz);
    fineCellSize_ = d / double(fineCells);
    modelBox_ = {boxBegin.x(), boxEnd.x(), boxBegin.y(), boxEnd.y(), boxBegin.z(), boxEnd.z()};
}

double ProcessBoxes::minCellSize() const { return std::fmin(cellSize_.z(), std::fmin(cellSize_.y(), cellSize_.x())); }

// Inverts rank = i + nx (j + ny k) without a range check, so callers check the rank first. With a
// 3 x 4 x 2 split, rank 17 gives k = 17 / 12 = 1, remainder 5, then j = 1 and i = 2.
void ProcessBoxes::boxIndices(int32_t rank, int32_t& i, int32_t& j, int32_t& k) const {
    const int32_t layer = split_.nx * split_.ny;
    k = rank / layer;
    j = (rank % layer) / split_.nx;
    i = (rank % layer) % split_.nx;
}

BoxBounds ProcessBoxes::rankCellBox(int32_t rank) const {
    // The lower bounds lie above the upper ones, so contains fails for any point and inGrownBox
    // can recognise the box as empty.
    if (rank < 0 || rank >= boxCount()) return {0.0, -1.0, 0.0, -1.0, 0.0, -1.0};
    int32_t i = 0, j = 0, k = 0;
    boxIndices(rank, i, j, k);
    const double x0 = i * cellSize_.x() + boxBegin_.x();
    const double y0 = j * cellSize_.y() + boxBegin_.y();
    const double z0 = k * cellSize_.z() + boxBegin_.z();
    return {x0, x0 + cellSize_.x(), y0, y0 + cellSize_.y(), z0, z0 + cellSize_.z()};
}

namespace {

// Index along one axis of a coordinate inside the closed model box: the
// quotient truncated toward zero, with the upper face (or a quotient that
// rounds up to count) in the last cell; -1 for a quotient that is not a
// number.
inline int64_t axisIndex(double coordinate, double lower, double size, int64_t count) {
    const double q = (coordinate - lower) / size;
    // Written as a negation so that NaN, for instance 0 / 0 on an axis without extent, is refused
    // along with negative quotients.
    if (!(q >= 0.0)) return -1;
    // Compared as doubles before the cast, because converting a value too large for int64_t is
    // undefined. With 4 cells of size 2.5 from 0, coordinate 2.5 gives cell 1 and the upper face
    // 10 gives q = 4, hence cell 3.
    if (q >= double(count)) return count - 1;
    const auto index = int64_t(q);
    return index < count ? index : count - 1;
}

} // namespace

int32_t ProcessBoxes::rankOfPoint(const DVect3& p) const {
    if (boxCount() < 1 || !modelBox_.contains(p)) return -1;
    const int64_t i = axisIndex(p.x(), boxBegin_.x(), cellSize_.x(), split_.nx);
    const int64_t j = axisIndex(p.y(), boxBegin_.y(), cellSize_.y(), split_.ny);
    // A flat model (no z extent) has one layer of boxes.
    const int64_t k = cellSize_.z() > 0.0 ? axisIndex(p.z(), boxBegin_.z(), cellSize_.z(), split_.nz) : 0;
    if (i < 0 || j < 0 || k < 0) return -1;
    return int32_t(i + split_.nx * (j + split_.ny * k));
}

int64_t ProcessBoxes::cellIndexOfPoint(const DVect3& p) const {
    if (!modelBox_.contains(p)) return -1;
    const int64_t i = axisIndex(p.x(), boxBegin_.x(), fineCellSize_.x(), fineCells);
    const int64_t j = axisIndex(p.y(), boxBegin_.y(), fineCellSize_.y(), fineCells);
    const int64_t k = fineCellSize_.z() > 0.0 ? axisIndex(p.z(), boxBegin_.z(), fineCellSize_.z(), fineCells) : 0;
    if (i < 0 || j < 0 || k < 0) return -1;
    // The largest key is 2000000 cubed minus 1, about 8e18, which still fits in int64_t (about
    // 9.2e18).
    return i + fineCells * (j + k * fineCells);
}

// The grid does not wrap around, so boxes at the model's faces have fewer neighbours. In a 2 x 2 x
// 1 split, rank 0 gets 2, 1, 3 in that order.
RankList ProcessBoxes::neighbourRanks(int32_t rank) const {
    RankList out;
    if (rank < 0 || rank >= boxCount()) return out;
    int32_t ix = 0, iy = 0, iz = 0;
    boxIndices(rank, ix, iy, iz);
    for (int32_t di = -1; di <= 1; ++di)
        for (int32_t dj = -1; dj <= 1; ++dj)
            for (int32_t dk = -1; dk <= 1; ++dk) {
                if (di == 0 && dj == 0 && dk == 0) continue;
                const int32_t i = ix + di, j = iy + dj, k = iz + dk;
                if (i < 0 || i >= split_.nx || j < 0 || j >= split_.ny || k < 0 || k >= split_.nz) continue;
                out.append(i + (j + k * split_.ny) * split_.nx);
            }
    return out;
}

bool ProcessBoxes::inGrownBox(const DVect3& p, int32_t rank, double margin) const {
    const BoxBounds box = rankCellBox(rank);
    // The bounds are checked before growing, since a margin of 1 would turn the empty box of an
    // invalid rank into a real one from -1 to 0.
    return box.x0 <= box.x1 && box.grown(std::fabs(margin)).contains(p);
}

// Never returns 2: a neighbour's point is reported through ranks, while the result is 3 or 0
// depending on the margin alone. A null margin rules out 3.
int32_t ProcessBoxes::pointRule(const DVect3& p, int32_t me, RankList* ranks, const double* margin) const {
    if (ranks) ranks->clear();
    const int32_t owner = rankOfPoint(p);
    if (owner == me) return 1;
    if (ranks && owner >= 0 && neighbourRanks(me).contains(owner)) ranks->append(owner);
    return margin && inGrownBox(p, me, *margin) ? 3 : 0;
}

int32_t ProcessBoxes::twoPointRule(const DVect3& p1, const DVect3& p2, int32_t me, RankList* ranks,
                                   const double* margin) const {
    const int32_t o1 = rankOfPoint(p1);
    const int32_t o2 = rankOfPoint(p2);
    if (ranks) ranks->clear();
    if (o1 == me && o2 == me) return 1;
    // Both points must lie in the grown box; one alone does not make a ghost.
    if (o1 != me && o2 != me) return margin && inGrownBox(p1, me, *margin) && inGrownBox(p2, me, *margin) ? 3 : 0;
    if (ranks) ranks->append(o1 == me ? o2 : o1);
    return 2;
}

bool ProcessBoxes::segmentTouches(const DVect3& p1, const DVect3& p2, int32_t rank) const {
    if (rankOfPoint(p1) == rank || rankOfPoint(p2) == rank || rankOfPoint((p1 + p2) * 0.5) == rank) return true;
    const DVect3 d = p2 - p1;
    const double dd = d.dot(d);
    // Coincident ends have no direction to project on, and the tests above have already covered
    // that single point. The negated form also stops a NaN length.
    if (!(dd > 0.0)) return false;
    const BoxBounds b = rankCellBox(rank);
    for (int corner = 0; corner < 8; ++corner) {
        const DVect3 c(corner & 1 ? b.x1 : b.x0, corner & 2 ? b.y1 : b.y0, corner & 4 ? b.z1 : b.z0);
        // Foot of the perpendicular from the corner onto the segment's line, as a fraction of its
        // length. It finds points close to the box's edges that the ends and the mid-point can
        // miss.
        const double t = (c - p1).dot(d) / dd;
        if (t > 0.0 && t < 1.0 && rankOfPoint(p1 + d * t) == rank) return true;
    }
    return false;
}

bool ProcessBoxes::boxCrossing(const DVect3& p1, const DVect3& p2, int32_t me, RankList& collected) const {
    const BoxBounds b = rankCellBox(me);
    // This box widened by one cell on each side, the span of its direct neighbours. A segment with
    // an end outside it returns false before any exception can arise.
    const BoxBounds reach{b.x0 - cellSize_.x(), b.x1 + cellSize_.x(), b.y0 - cellSize_.y(),
                          b.y1 + cellSize_.y(), b.z0 - cellSize_.z(), b.z1 + cellSize_.z()};
    if (!reach.contains(p1) || !reach.contains(p2)) return false;
    const int32_t o1 = rankOfPoint(p1);
    const int32_t o2 = rankOfPoint(p2);
    if (o1 == me && o2 == me) return true;
    const RankList neighbours = neighbourRanks(me);
    if (o1 == me || o2 == me) {
        if (neighbours.empty()) throw Exception("ambiguous intersection case 3");
        RankList touched;
        for (size_t n = 0; n < neighbours.size(); ++n)
            if (segmentTouches(p1, p2, neighbours[n])) touched.append(neighbours[n]);
        // On the way to an adjacent box a straight segment passes at most one wall per axis, so it
        // can enter at most three other boxes.
        if (touched.size() > 3) throw Exception("ambiguous intersection case 1");
        if (touched.empty()) throw Exception("ambiguous intersection case 3");
        for (size_t n = 0; n < touched.size(); ++n)
            collected.append(touched[n]);
        if (o1 == me && !touched.contains(o2)) throw Exception("ambiguous intersection case 4");
        if (o2 == me && !touched.contains(o1)) throw Exception("ambiguous intersection case 5");
        return true;
    }
    // Neither end is here, yet the segment may cut across an edge of this box. With unit boxes,
    // going from (1.2, 0.5) to (0.5, 1.2) passes (0.85, 0.85), inside the box at the origin.
    const bool touches = segmentTouches(p1, p2, me);
    if (touches) {
        collected.append(o1);
        collected.append(o2);
    }
    return touches;
}

int32_t ProcessBoxes::segmentRule(const DVect3& p1, const DVect3& p2, int32_t me, RankList* ranks,
                                  const double* margin) const {
    if (ranks) ranks->clear();
    if (rankOfPoint(p1) == me && rankOfPoint(p2) == me) return 1;
    // Gathered apart from ranks, which may be null and which stays empty if boxCrossing throws
    // halfway.
    RankList collected;
    if (boxCrossing(p1, p2, me, collected)) {
        if (ranks)
            for (size_t n = 0; n < collected.size(); ++n)
                ranks->append(collected[n]);
        return 2;
    }
    return margin && inGrownBox(p1, me, *margin) && inGrownBox(p2, me, *margin) ? 3 : 0;
}

} // namespace morvelxd
