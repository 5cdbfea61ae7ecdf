/*
 * Lets each rank of a split run keep only the nodes and springs near its own box while it reads
 * the state file. A look ahead finds the longest spring length, from which the reach around the
 * box follows. The node records are then tested in file order, which builds the numbering that the
 * spring records need to translate their ends. Finally all ranks together check that the springs
 * really respect the length the reach was based on.
 */
#include "cycle/LatticeSplitRestore.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/RecordMask.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSectionChecks.h"
#include "decomposition/MPIDomainSimple.h"
#include "sublattice/SubLatticeReach.h"

#include "gorsk/Exception.h"

#include <QVector>
#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <istream>

namespace morvellattice {

using namespace latticesection;

namespace {

// The joint-property table read and dropped.
void passJointProps(Archive& ar) {
    // The table is read only to move the stream past it. The entries are raw pointers, so they are
    // deleted here both after a full read and when the read throws partway.
    QVector<JointProp*> props;
    try {
        archiveJointProps(props, ar);
    } catch (...) {
        for (JointProp* p : props)
            delete p;
        throw;
    }
    for (JointProp* p : props)
        delete p;
}

} // namespace

// Looks ahead over the nodes and joint properties to the longest spring length, then returns the
// stream to where it began. A null result means that no share can be formed, and it also leaves
// the stream at its starting point.
std::unique_ptr<LatticeSplitRestore> LatticeSplitRestore::open(Archive& ar, Global& global,
                                                               const morvelxd::MPIDomainSimple& domain, int32_t minor) {
    std::istream* in = ar.input();
    // Going back needs a seekable stream with a known remaining size, so this is settled before
    // anything is read.
    if (!in || ar.bytesRemaining() < 0) return nullptr;
    const std::streampos start = in->tellg();
    if (start == std::streampos(-1)) return nullptr;

    // The node records have one length, the mask's varying bytes from minor
    // 40: passed over whole.
    const size_t length = size_t(Node::packedBytes());
    RecordMask mask{length};
    if (minor >= StateVersion::maskedRecords) mask.read(ar, length, "node");
    // The minimum of 1 keeps the count check active when the mask leaves no varying bytes, since a
    // minimum of 0 would switch it off.
    const int32_t count = restoredCount(ar, int32_t(0), std::max<uint64_t>(1, mask.varyingBytes()), "node");
    const uint64_t bytes = uint64_t(count) * mask.varyingBytes();
    if (bytes > uint64_t(ar.bytesRemaining())) throw Exception(ar.damagedText());
    in->seekg(std::streamoff(bytes), std::ios::cur);
    if (!*in) throw Exception(ar.damagedText());
    passJointProps(ar);
    double longest = 0.0;
    ar.archiveDouble(longest);
    in->seekg(start);
    if (!*in) throw Exception(ar.damagedText());
    if (!(longest > 0.0) || !std::isfinite(longest)) return nullptr;

    // The margins the shrink takes for that length: a whole read finds it
    // again from the springs (agreedLongest checks that it does).
    Global::Geometry& geometry = global.geometry();
    const double kept = geometry.longestSpringLength;
    // Set only for the two margin calculations, then put back, so the look ahead leaves the
    // model's geometry as it was.
    geometry.longestSpringLength = longest;
    const double margin = global.ghostLayerWidth();
    const double subLattice = restoredSubLatticeMargin(global);
    geometry.longestSpringLength = kept;
    // The widest of the three wins: a longest spring of 2 with margins of 5 and 3 gives a reach of
    // 5.
    const double reach = std::max({longest, margin, subLattice});
    if (!std::isfinite(reach)) return nullptr;
    auto share = std::unique_ptr<LatticeSplitRestore>(new LatticeSplitRestore(domain, longest, reach));
    share->localOfFile_.reserve(size_t(count));
    return share;
}

// The inner box grows by the reach less the longest length, never negative since the reach is at
// least that length. With a reach of 5 and a length of 2 it grows by 3: a spring from a node in
// there ends within 5.
LatticeSplitRestore::LatticeSplitRestore(const morvelxd::MPIDomainSimple& domain, double fileLongest, double reach)
    // A little beyond, so that rounding in the growth loses no node the
    // shrink's closed tests hold.
    : fileLongest_(fileLongest), reach_(domain.rankBox(reach * (1.0 + 1e-9))),
      inner_(domain.rankBox(reach - fileLongest)) {}

// Must be called once per node record, in file order, including records that are dropped. If the
// middle one of three nodes lies outside, localOfFile_ becomes 0, -1, 1 and fileOfLocal_ becomes
// 0, 2.
bool LatticeSplitRestore::keepsNode(int64_t file, const DVect3& p) {
    if (file != int64_t(localOfFile_.size()))
        throw Exception("Unable to restore model state: node record %1 read out of order", file);
    const bool kept = reach_.contains(p);
    localOfFile_.push_back(kept ? int32_t(fileOfLocal_.size()) : -1);
    if (kept) fileOfLocal_.push_back(file);
    return kept;
}

// Translates a spring's file node numbers into local ones; true only when this rank holds both
// ends. After false, l1 or l2 may be -1 and must not be used as an index.
bool LatticeSplitRestore::heldEnds(int64_t id, int64_t e1, int64_t e2, const NodeArray& nodes, int32_t& l1,
                                   int32_t& l2) {
    const int64_t n = int64_t(localOfFile_.size());
    if (e1 < 0 || e1 >= n || e2 < 0 || e2 >= n)
        throw Exception("Unable to restore model state: spring %1 joins nodes %2 and %3 of %4 nodes", id, e1, e2, n);
    l1 = localOfFile_[size_t(e1)];
    l2 = localOfFile_[size_t(e2)];
    if (l1 >= 0 && l2 >= 0) return true;
    // An end this near the box has its other end within the reach unless
    // the spring is longer than the file's longest.
    const int32_t held = l1 >= 0 ? l1 : l2;
    // Only the first such spring is noted. Throwing here would stop one rank while others go on to
    // the collective calls, so agreedLongest reports it.
    if (held >= 0 && tooLong_ < 0 && inner_.contains(nodes[size_t(held)]->pos())) tooLong_ = id;
    return false;
}

// Collective, so every rank must call it, even one without springs, which contributes 0. The
// springs' ends must already be local node numbers.
double LatticeSplitRestore::agreedLongest(const NodeArray& nodes, const SpringList& springs) const {
    double longest = 0.0;
    for (const SpringML* spring : springs)
        longest =
            std::max(longest, (nodes[size_t(spring->end2())]->pos() - nodes[size_t(spring->end1())]->pos()).mag());
    double all = 0.0;
    mpiCheck(MPI_Allreduce(&longest, &all, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
    // The local failure is caught and carried into mpiAgree, so that the ranks fail together
    // instead of one leaving the others waiting.
    std::exception_ptr failure;
    try {
        if (tooLong_ >= 0)
            throw Exception("Unable to restore model state: spring %1 is longer than the longest spring length %2 "
                            "of the state file",
                            tooLong_, fileLongest_);
    } catch (...) {
        failure = std::current_exception();
    }
    mpiAgree(failure, "Unable to restore model state: a spring is longer than the state file's longest spring length");
    // The reduced maximum is the same on every rank, so this throws on all or none and needs no
    // further agreement.
    if (all > fileLongest_)
        throw Exception("Unable to restore model state: the springs' longest length %1 exceeds the %2 the state file "
                        "gives",
                        all, fileLongest_);
    return all;
}

} // namespace morvellattice
