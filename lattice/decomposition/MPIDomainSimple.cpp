/*
 * Splits the model box among the MPI processes and places points, nodes, joints, pipes and springs
 * against this rank's box. Both constructors go through setUp, which resets the counters and id
 * tables, builds boxes_ and sets initialized_ only once its checks have passed, and then through
 * the barrier in closeConstruction, so all ranks must construct together. A refused set-up throws
 * nothing here but leaves errorText_. The placement queries reduce an entity to one or two
 * positions and hand these to a rule of boxes_ with this rank's number; springs first need the
 * lattice's or sub-lattice's node list. The last two methods copy the sub-lattice id tables out
 * and in.
 */
#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "fluid/FJoint.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"

#include <QPair>
#include <iostream>
#include <limits>
#include <mpi.h>

namespace morvelxd {

// Lets SpringSBLocation serve as a QHash key, as in springSBTable_. Only zone and index enter the
// hash, so locations that compare equal must agree in both.
uint qHash(const SpringSBLocation& location, uint seed) {
    return ::qHash(QPair<int, int>(location.zone, location.index), seed);
}

namespace {

// Ten times the double epsilon: extents below it count as none.
constexpr double tinyExtent = 10.0 * std::numeric_limits<double>::epsilon();

QString number(double value) { return QString::number(value, 'g', 6); }

// The lead text has to bring the opening bracket, since only the closing one is printed here.
void printSplit(const char* lead, const ProcessSplit& s, int32_t rank) {
    std::cout << lead << s.nx << " X " << s.ny << " X " << s.nz << " ) on Rank=" << rank << std::endl;
}

} // namespace

// Chooses the split itself from the process count and the model size. When the count cannot be
// read, setUp is skipped and the text left by mpiCall stands as the reason.
MPIDomainSimple::MPIDomainSimple(double sizeX, double sizeY, double sizeZ) {
    int processes = 1;
    const bool sized = mpiCall(MPI_Comm_size(MPI_COMM_WORLD, &processes), "MPI_Comm_size");
    std::vector<ProcessSplit> candidates;
    const ProcessSplit split =
        ProcessBoxes::automaticSplit(sized ? processes : 1, DVect3(sizeX, sizeY, sizeZ), &candidates);
    if (sized) setUp(split, ProcessBoxes::modelBoxBegin(sizeX, sizeY, sizeZ), ProcessBoxes::modelBoxEnd(sizeY));
    if (getRank() == 0) {
        printSplit(" auto-domain decomposition has  been set (nx X ny X nz): ( ", split, rank_);
        std::cout << " other possible factorizations:" << std::endl;
        for (const ProcessSplit& c : candidates)
            std::cout << "( " << c.nx << " X " << c.ny << " X " << c.nz << " )" << std::endl;
    }
    closeConstruction();
}

MPIDomainSimple::MPIDomainSimple(int32_t nx, int32_t ny, int32_t nz, double sizeX, double sizeY, double sizeZ) {
    setUp({nx, ny, nz}, ProcessBoxes::modelBoxBegin(sizeX, sizeY, sizeZ), ProcessBoxes::modelBoxEnd(sizeY));
    if (getRank() == 0) printSplit("Decomposition has  been set (nx X ny X nz): ( ", split(), rank_);
    closeConstruction();
}

// Keeps the code of the latest call in mpiStatus_, also on success. A failure withdraws
// initialized_ and replaces errorText_. MPI's default handler aborts the run instead of returning,
// so the failure branch needs a handler that returns errors.
bool MPIDomainSimple::mpiCall(int code, const char* call) {
    mpiStatus_ = code;
    if (code == MPI_SUCCESS) return true;
    char text[MPI_MAX_ERROR_STRING] = {};
    int length = 0;
    if (MPI_Error_string(code, text, &length) != MPI_SUCCESS) length = 0;
    initialized_ = false;
    errorText_ = getName() + QStringLiteral(" :error:  ") + QString::fromLatin1(call) + QStringLiteral(" failed: ") +
                 QString::fromLatin1(text, length);
    return false;
}

// The checks run from geometry through MPI to the split, and the first one that fails returns with
// its own text. Since initialized_ is cleared first and set last, an early return leaves the
// domain uninitialised.
void MPIDomainSimple::setUp(const ProcessSplit& split, const DVect3& boxBegin, const DVect3& boxEnd) {
    initialized_ = false;
    ix_ = iy_ = iz_ = 0;
    ownNodeCount_ = ownFJointCount_ = localFJointCount_ = localSpringCount_ = localNodeCount_ = 0;
    realSpringCount_ = realNodeCount_ = realFJointCount_ = realPipeCount_ = localPipeCount_ = 0;
    ownNodeSBCount_ = localSpringSBCount_ = localNodeSBCount_ = realSpringSBCount_ = realNodeSBCount_ = 0;
    for (IdTable<int64_t>* table : {&nodeTable_, &springTable_, &fjointTable_, &pipeTable_, &nodeSBTable_})
        table->clear();
    springFileIds_.clear();
    fjointFileIds_.clear();
    pipeFileIds_.clear();
    fjointTimes_.clear();
    springBreaks_.clear();
    // Cleared apart from the loop above because its local side is a SpringSBLocation, not an
    // int64_t, which makes it another table type.
    springSBTable_.clear();
    // The boxes stand even when a check below fails, so that the geometry
    // of a refused split can still be reported.
    const ProcessSplit usable{split.nx > 0 ? split.nx : 1, split.ny > 0 ? split.ny : 1, split.nz > 0 ? split.nz : 1};
    // A split of 0 X 2 X 3 gets boxes as 1 X 2 X 3, while the checks below still read the caller's
    // 0 and refuse it.
    boxes_ = ProcessBoxes(usable, boxBegin, boxEnd);

    const DVect3 d = boxEnd - boxBegin;
    // Written as a negated >= so that a NaN extent, for which every comparison is false, is
    // refused too.
    if (!(d.mag() >= tinyExtent)) {
        errorText_ = getName() + " :error:  (boxbegin - boxend).mag() = " + number(d.mag());
        return;
    }
    // The magnitude hides signs: an X extent of -5 passes the test above and is caught only here.
    if (!(d.x() >= tinyExtent)) {
        errorText_ = getName() + " :error:  box size along X too small sizeX = " + number(d.x());
        return;
    }
    if (!(d.y() >= tinyExtent)) {
        errorText_ = getName() + " :error:  box size along Y too small sizeY = " + number(d.y());
        return;
    }
    // Z may be exactly zero, so a flat model is accepted; only a negative or NaN extent is
    // refused.
    if (!(d.z() >= 0.0)) {
        errorText_ = getName() + " :error:  box size along Z negative sizeZ = " + number(d.z());
        return;
    }
    int size = 0;
    int rank = 0;
    if (!mpiCall(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size")) return;
    if (!mpiCall(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank")) return;
    // Stored only after both calls succeeded, yet before the split is checked, so a refused split
    // still leaves the true rank and size.
    mpiSize_ = size;
    rank_ = rank;
    if (mpiSize_ <= 1) {
        errorText_ = getName() + " :error:  mpiSize < 1";
        return;
    }
    // Must precede the product test: -2 X -2 X 1 gives 4 and would pass on four processes.
    if (split.nx < 1 || split.ny < 1 || split.nz < 1) {
        errorText_ = getName() + " :error:  nx, ny, nz must be at least 1";
        return;
    }
    // Widening the first factor makes the whole product 64-bit. In 32 bits, 65536 X 65536 X 1
    // would overflow.
    if (int64_t(split.nx) * split.ny * split.nz != int64_t(mpiSize_)) {
        errorText_ = getName() + " :error:  nx*ny*nz!=mpiSize";
        return;
    }
    // The box indices wait until the split is known to match the process count; until then they
    // stay 0.
    boxes_.boxIndices(rank_, ix_, iy_, iz_);
    initialized_ = true;
}

// Both constructors call this whatever setUp found, so a rank whose set-up was refused still meets
// the others at the barrier instead of leaving them waiting.
void MPIDomainSimple::closeConstruction() {
    // A failed barrier means the ranks no longer meet: the set-up fails
    // even where it had succeeded.
    const QString kept = errorText_;
    // mpiCall has just overwritten errorText_ with the barrier's failure; an earlier text is put
    // back because it names the first cause.
    if (!mpiCall(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier") && !kept.isEmpty()) errorText_ = kept;
}

// The sign of margin is dropped, so -0.5 grows the box just as 0.5 does. An uninitialised domain
// asks for rank -1 rather than for a rank it does not have.
BoxBounds MPIDomainSimple::rankBox(double margin) const {
    return boxes_.rankCellBox(initialized_ ? rank_ : -1).grown(std::fabs(margin));
}

// Null gives 0 and an emptied list, so a caller that reuses one list never reads the ranks of the
// previous query.
int32_t MPIDomainSimple::isIn(const morvellattice::Node* node, RankList* ranks, const double* epsilon) const {
    if (!node) {
        if (ranks) ranks->clear();
        return 0;
    }
    return boxes_.pointRule(node->pos(), getRank(), ranks, epsilon);
}

int32_t MPIDomainSimple::isIn(const morvellattice::FJoint* joint, RankList* ranks, const double* epsilon) const {
    if (!joint) {
        if (ranks) ranks->clear();
        return 0;
    }
    return boxes_.pointRule(joint->getLocation(), getRank(), ranks, epsilon);
}

// A pipe missing either joint counts as null, since the rule needs both positions.
int32_t MPIDomainSimple::isIn(const morvellattice::Pipe* pipe, RankList* ranks, const double* epsilon) const {
    if (!pipe || !pipe->fjoint1_ || !pipe->fjoint2_) {
        if (ranks) ranks->clear();
        return 0;
    }
    return boxes_.twoPointRule(pipe->fjoint1_->getLocation(), pipe->fjoint2_->getLocation(), getRank(), ranks, epsilon);
}

namespace {

// The two end nodes of a spring in nodes; Exception when there are none or
// an end index lies outside them.
void endNodes(const morvellattice::SpringData& spring, const morvellattice::NodeArray* nodes, const char* lattice,
              const morvellattice::Node*& a, const morvellattice::Node*& b) {
    // Unlike a null spring, which yields 0, a spring that cannot be located throws: a result of 0
    // would pass for a real classification.
    if (!nodes) throw Exception("the process boxes have no %1 nodes to place spring %2", lattice, spring.id_);
    const int64_t n = int64_t(nodes->size());
    const int64_t e1 = spring.end1();
    const int64_t e2 = spring.end2();
    // The range tests come before the lookups and guard them: with 10 nodes only ends 0 to 9 are
    // read, and an empty entry among those is refused as well.
    if (e1 < 0 || e1 >= n || e2 < 0 || e2 >= n || !(*nodes)[size_t(e1)] || !(*nodes)[size_t(e2)])
        throw Exception("spring %1 has an end node outside the %2 nodes of the %3", spring.id_, n, lattice);
    a = (*nodes)[size_t(e1)];
    b = (*nodes)[size_t(e2)];
}

} // namespace

// Springs of the lattice go through segmentRule, whereas pipes and sub-lattice springs use
// twoPointRule.
int32_t MPIDomainSimple::isIn(const morvellattice::SpringML* spring, RankList* ranks, const double* epsilon) const {
    if (!spring) {
        if (ranks) ranks->clear();
        return 0;
    }
    const morvellattice::Node* a = nullptr;
    const morvellattice::Node* b = nullptr;
    endNodes(*spring, latticeNodes_, "lattice", a, b);
    return boxes_.segmentRule(a->pos(), b->pos(), getRank(), ranks, epsilon);
}

// Both ends are resolved before either output is written, so end1 and end2 keep their values when
// endNodes throws.
void MPIDomainSimple::springEnds(const morvellattice::SpringML& spring, DVect3& end1, DVect3& end2) const {
    const morvellattice::Node* a = nullptr;
    const morvellattice::Node* b = nullptr;
    endNodes(spring, latticeNodes_, "lattice", a, b);
    end1 = a->pos();
    end2 = b->pos();
}

// The cast selects the Node overload; without it the call would resolve to this same method and
// recurse without end. A null pointer stays null through the cast and is handled there.
int32_t MPIDomainSimple::isIn(const morvellattice::NodeSB* node, RankList* ranks, const double* epsilon) const {
    return isIn(static_cast<const morvellattice::Node*>(node), ranks, epsilon);
}

int32_t MPIDomainSimple::isIn(const morvellattice::SpringSB* spring, RankList* ranks, const double* epsilon) const {
    if (!spring) {
        if (ranks) ranks->clear();
        return 0;
    }
    const morvellattice::Node* a = nullptr;
    const morvellattice::Node* b = nullptr;
    // The end indices of a sub-lattice spring count in the sub-lattice's own node list, not in
    // latticeNodes_.
    endNodes(*spring, subLatticeNodes_, "sub-lattice", a, b);
    return boxes_.twoPointRule(a->pos(), b->pos(), getRank(), ranks, epsilon);
}

// Offers isIn with a std::vector in place of RankList. The list is collected only when ranks is
// given, and then replaces the vector's former content.
int32_t MPIDomainSimple::classifySpring(const morvellattice::SpringML& spring, std::vector<int32_t>* ranks,
                                        const double* margin) const {
    RankList found;
    const int32_t where = isIn(&spring, ranks ? &found : nullptr, margin);
    if (ranks) *ranks = found.toVector();
    return where;
}

// Reads x, y, z from point and applies the rule that isIn uses for a joint, so a position can be
// classified before any FJoint exists. The caller must supply three values.
int32_t MPIDomainSimple::fjointOwnership(const double* point, std::vector<int32_t>* ranks,
                                         const double* tolerance) const {
    RankList found;
    const int32_t where =
        boxes_.pointRule(DVect3(point[0], point[1], point[2]), getRank(), ranks ? &found : nullptr, tolerance);
    if (ranks) *ranks = found.toVector();
    return where;
}

int32_t MPIDomainSimple::nodeSBOwnership(const double* point, std::vector<int32_t>* ranks) const {
    RankList found;
    const int32_t where =
        boxes_.pointRule(DVect3(point[0], point[1], point[2]), getRank(), ranks ? &found : nullptr, nullptr);
    if (ranks) *ranks = found.toVector();
    return where;
}

// Gives the classification alone, without ranks or tolerance, from the same rule as isIn for a
// SpringSB, but needs no node list.
int32_t MPIDomainSimple::springSBOwnership(const double* point1, const double* point2) const {
    return boxes_.twoPointRule(DVect3(point1[0], point1[1], point1[2]), DVect3(point2[0], point2[1], point2[2]),
                               getRank(), nullptr, nullptr);
}

int32_t MPIDomainSimple::pipeOwnership(const double* point1, const double* point2, std::vector<int32_t>* ranks,
                                       const double* tolerance) const {
    RankList found;
    const int32_t where =
        boxes_.twoPointRule(DVect3(point1[0], point1[1], point1[2]), DVect3(point2[0], point2[1], point2[2]), getRank(),
                            ranks ? &found : nullptr, tolerance);
    if (ranks) *ranks = found.toVector();
    return where;
}

// This rank's number does not enter, so ranks holding equal boxes get the same answer for a point.
int32_t MPIDomainSimple::processOfPoint(const double* point) const {
    return boxes_.rankOfPoint(DVect3(point[0], point[1], point[2]));
}

int64_t MPIDomainSimple::cellKeyOfPoint(const double* point) const {
    return boxes_.cellIndexOfPoint(DVect3(point[0], point[1], point[2]));
}

void MPIDomainSimple::subLatticeIdTables(QHash<int64_t, int64_t>& nodeIds, QHash<SpringSBLocation, int64_t>& springIds,
                                         QMap<int64_t, int64_t>& nodeIndices,
                                         QMap<int64_t, SpringSBLocation>& springLocations) const {
    nodeIds = nodeSBTable_.ids;
    springIds = springSBTable_.ids;
    nodeIndices = nodeSBTable_.indices;
    springLocations = springSBTable_.indices;
}

// The tables are stored as given, replacing the former ones. Each ids table must be the inverse of
// its indices table: a spring location that maps to id 7 needs entry 7 leading back to that
// location.
void MPIDomainSimple::setSubLatticeIdTables(const QHash<int64_t, int64_t>& nodeIds,
                                            const QHash<SpringSBLocation, int64_t>& springIds,
                                            const QMap<int64_t, int64_t>& nodeIndices,
                                            const QMap<int64_t, SpringSBLocation>& springLocations) {
    nodeSBTable_.ids = nodeIds;
    springSBTable_.ids = springIds;
    nodeSBTable_.indices = nodeIndices;
    springSBTable_.indices = springLocations;
}

} // namespace morvelxd
