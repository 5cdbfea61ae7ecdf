#pragma once
// Rectangular process boxes of a run spread over MPI processes: the model
// box (-sizeX, -sizeY/2, -sizeZ) .. (0, sizeY/2, 0) split into nx x ny x nz
// equal boxes, one per rank of MPI_COMM_WORLD, numbered x fastest. Answers
// which rank owns a node, spring, fluid joint or pipe (own 1, boundary 2,
// ghost 3, none 0), the neighbour ranks and the boxes, and keeps the tables
// between local indices and global ids and the entity counters that the
// shrink, the renumbering and the ghost exchanges read and write.
//
// Both constructors call MPI (size, rank, a closing barrier), so every
// rank constructs the object at the same point of the run. A failed set-up
// leaves isInitialized false, getRank and getSize -1 and the reason in
// errorText; it prints nothing. On success rank 0 prints the split.

#include "decomposition/ProcessBoxes.h"
#include "decomposition/RankList.h"
#include "decomposition/SortedIdTable.h"

#include "core/IMPIDomain.h"

#include "gorsk/Vector.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace morvellattice {
class Node;
class NodeArray;
class NodeSB;
class SpringSB;
class FJoint;
class Pipe;
class SpringML;
class SpringList;
class GridSB;
class FluidJoint;
class Clust;
} // namespace morvellattice

namespace morvelxd {

// A sub-lattice spring's place: zone index and index in that zone's spring
// list; (-1, -1) when absent.
struct SpringSBLocation {
    int32_t zone = -1;
    int32_t index = -1;
    bool operator==(const SpringSBLocation& o) const { return zone == o.zone && index == o.index; }
    bool operator<(const SpringSBLocation& o) const { return zone != o.zone ? zone < o.zone : index < o.index; }
};
uint qHash(const SpringSBLocation& location, uint seed = 0);

// One entity kind's ids: local index (or location) to global id as a hash,
// global id to local index as an ordered map. add inserts or overwrites
// both directions; a local added again under another global gives up its
// old global, unless that has passed to another local since.
template <typename Local> struct IdTable {
    QHash<Local, int64_t> ids;
    QMap<int64_t, Local> indices;
    void add(const Local& local, int64_t global) {
        const auto old = ids.constFind(local);
        if (old != ids.constEnd() && old.value() != global) {
            const auto back = indices.find(old.value());
            if (back != indices.end() && back.value() == local) indices.erase(back);
        }
        ids.insert(local, global);
        indices.insert(global, local);
    }
    void clear() {
        ids.clear();
        indices.clear();
    }
};

class MPIDomainSimple final : public IMPIDomain {
public:
    // Split chosen for the process count (least box surface, ProcessBoxes).
    MPIDomainSimple(double sizeX, double sizeY, double sizeZ);
    // Split given; nx ny nz must equal the process count.
    MPIDomainSimple(int32_t nx, int32_t ny, int32_t nz, double sizeX, double sizeY, double sizeZ);
    ~MPIDomainSimple() override = default;

    static QString name() { return QStringLiteral("SimpleRectangularDomain"); }
    QString getName() const { return name(); }
    int32_t getRank() const override { return initialized_ ? rank_ : -1; }
    int32_t getSize() const { return initialized_ ? mpiSize_ : -1; }
    bool isInitialized() const override { return initialized_; }
    const QString& errorText() const { return errorText_; }
    // Return code of the last MPI call of the set-up.
    int mpiStatus() const { return mpiStatus_; }

    const ProcessBoxes& boxes() const { return boxes_; }
    const ProcessSplit& split() const { return boxes_.split(); }
    void boxIndices(int32_t& ix, int32_t& iy, int32_t& iz) const {
        ix = ix_;
        iy = iy_;
        iz = iz_;
    }

    // ---- Classification (ProcessBoxes rules on the entity's position) ----
    // The lattice's node array, through which lattice springs find their end
    // nodes; set by the facade once the lattice exists.
    void setLatticeNodes(const morvellattice::NodeArray* nodes) { latticeNodes_ = nodes; }
    // The sub-lattice's node array, for the ends of sub-lattice springs.
    void setSubLatticeNodes(const morvellattice::NodeArray* nodes) { subLatticeNodes_ = nodes; }
    int32_t isIn(const morvellattice::Node* node, RankList* ranks, const double* epsilon) const;
    int32_t isIn(const morvellattice::FJoint* joint, RankList* ranks, const double* epsilon) const;
    int32_t isIn(const morvellattice::Pipe* pipe, RankList* ranks, const double* epsilon) const;
    int32_t isIn(const morvellattice::NodeSB* node, RankList* ranks, const double* epsilon) const;
    // Two-point rule on its end nodes in the sub-lattice's node array;
    // Exception when that is not set or an end index is outside it.
    int32_t isIn(const morvellattice::SpringSB* spring, RankList* ranks, const double* epsilon) const;
    // Throws Exception when the lattice nodes are not set, an end index is
    // outside them, or the segment is ambiguous (ProcessBoxes::segmentRule).
    int32_t isIn(const morvellattice::SpringML* spring, RankList* ranks, const double* epsilon) const;
    // Positions of the spring's end nodes in the lattice's node array; the
    // same Exception as isIn when they cannot be found.
    void springEnds(const morvellattice::SpringML& spring, DVect3& end1, DVect3& end2) const;

    // ---- Geometry ----
    RankList neighbourRanks() const { return initialized_ ? boxes_.neighbourRanks(rank_) : RankList(); }
    int32_t rankOfPoint(const DVect3& p) const { return boxes_.rankOfPoint(p); }
    int64_t cellIndexOfPoint(const DVect3& p) const { return boxes_.cellIndexOfPoint(p); }
    BoxBounds rankCellBox(int32_t rank) const { return boxes_.rankCellBox(rank); }
    // This rank's box grown by |margin| on every side.
    BoxBounds rankBox(double margin) const;
    double minCellSize() const { return boxes_.minCellSize(); }

    // ---- Id tables: add inserts or overwrites both directions; lookups of
    // absent keys give -1 ((-1, -1) for a location). ----
    void addNodeId(int64_t local, int64_t global) { nodeTable_.add(local, global); }
    void addSpringId(int64_t local, int64_t global) { springTable_.add(local, global); }
    void addFJointId(int64_t local, int64_t global) { fjointTable_.add(local, global); }
    void addPipeId(int64_t local, int64_t global) { pipeTable_.add(local, global); }
    void clearSubLatticeIds() override {
        nodeSBTable_.clear();
        springSBTable_.clear();
    }
    void addNodeSBId(int64_t local, int64_t global) override { nodeSBTable_.add(local, global); }
    void addSpringSBId(const SpringSBLocation& location, int64_t global) { springSBTable_.add(location, global); }
    void addSpringSBId(int32_t zone, int32_t index, int64_t global) override {
        addSpringSBId(SpringSBLocation{zone, index}, global);
    }
    int64_t nodeGlobalId(int64_t local) const { return nodeTable_.global(local); }
    int64_t nodeLocalIndex(int64_t global) const { return nodeTable_.local(global); }
    int64_t springGlobalId(int64_t local) const { return springTable_.global(local); }
    // The spring's number in the state file this split restored (its place
    // in the one-process order), -1 for a spring the file did not hold.
    int64_t springFileId(int64_t local) const {
        return local >= 0 && uint64_t(local) < springFileIds_.size() &&
                       springFileIds_[size_t(local)] != SortedIdTable::none
                   ? springFileIds_[size_t(local)]
                   : -1;
    }
    int64_t springLocalIndex(int64_t global) const { return springTable_.local(global); }
    int64_t fjointGlobalId(int64_t local) const { return fjointTable_.ids.value(local, -1); }
    int64_t fjointLocalIndex(int64_t global) const { return fjointTable_.indices.value(global, -1); }
    int64_t pipeGlobalId(int64_t local) const { return pipeTable_.ids.value(local, -1); }
    int64_t pipeLocalIndex(int64_t global) const { return pipeTable_.indices.value(global, -1); }
    int64_t nodeSBGlobalId(int64_t local) const override { return nodeSBTable_.ids.value(local, -1); }
    int64_t nodeSBLocalIndex(int64_t global) const override { return nodeSBTable_.indices.value(global, -1); }
    int64_t springSBGlobalId(const SpringSBLocation& location) const { return springSBTable_.ids.value(location, -1); }
    int64_t springSBGlobalId(int32_t zone, int32_t index) const override {
        return springSBGlobalId(SpringSBLocation{zone, index});
    }
    SpringSBLocation springSBLocation(int64_t global) const {
        return springSBTable_.indices.value(global, SpringSBLocation());
    }
    // The four sub-lattice tables, copied out (implicitly shared) and back.
    void subLatticeIdTables(QHash<int64_t, int64_t>& nodeIds, QHash<SpringSBLocation, int64_t>& springIds,
                            QMap<int64_t, int64_t>& nodeIndices,
                            QMap<int64_t, SpringSBLocation>& springLocations) const;
    void setSubLatticeIdTables(const QHash<int64_t, int64_t>& nodeIds,
                               const QHash<SpringSBLocation, int64_t>& springIds,
                               const QMap<int64_t, int64_t>& nodeIndices,
                               const QMap<int64_t, SpringSBLocation>& springLocations);

    // ---- Global ids ----
    // (rank + 1) in bits 43 to 63 over the rank-local id in bits 0 to 42
    // (id below 2^43); -1 for a negative id; id itself before the set-up.
    int64_t globalId(int64_t id) const;
    // The first 8 bytes (little-endian, signed) of the SHA-1 digest of a
    // then b, each as 8 little-endian bytes; order matters; -1 when either
    // is negative. Needs no set-up.
    int64_t pairId(int64_t a, int64_t b) const override;
    // After a restore: every lattice node of the node table is checked to
    // lie in the model box (Exception " bad new global node ID!"; node ids
    // stay), every spring of the spring table gets the position key of its
    // end nodes' midpoint (Exception " bad new global spring ID!"). Two
    // entities in one fine cell are refused (Exception " springs a and b
    // lie in one fine cell ..."), never given one id. std::out_of_range for
    // an index outside the containers. A failure leaves the tables as they
    // were.
    void renumberLattice(const morvellattice::NodeArray& nodes, const morvellattice::SpringList& springs);
    // Every joint of the joint table gets the position key of its place
    // (Exception " bad new global FJoint ID!"); failures as above. Pipes
    // keep their ids (pairs of their joints' keys). The joints' and pipes'
    // numbers in the restored file are kept for the next save's order.
    void renumberFJoints(const morvellattice::FluidElementArray<morvellattice::FJoint>& joints);
    // Sub-lattice nodes of the node table and every spring of every zone
    // (by location) get the position keys of the node and of the spring's
    // midpoint (Exceptions " node SB : bad new global node ID!", " bad new
    // global spring SB ID!"); a failure leaves both tables as they were.
    void renumberSubLattice(morvellattice::GridSB& grid);

    // ---- Counters ----
    void setRealSpringCount(int64_t n) { realSpringCount_ = n; }
    int64_t realSpringCount() const { return realSpringCount_; }
    void setRealNodeCount(int64_t n) { realNodeCount_ = n; }
    int64_t realNodeCount() const { return realNodeCount_; }
    void setRealFJointCount(int64_t n) { realFJointCount_ = n; }
    int64_t realFJointCount() const { return realFJointCount_; }
    void setRealSpringSBCount(int64_t n) { realSpringSBCount_ = n; }
    int64_t realSpringSBCount() const { return realSpringSBCount_; }
    void setRealNodeSBCount(int64_t n) override { realNodeSBCount_ = n; }
    int64_t realNodeSBCount() const override { return realNodeSBCount_; }
    void setRealPipeCount(int64_t n) { realPipeCount_ = n; }
    int64_t realPipeCount() const { return realPipeCount_; }
    void setLocalSpringCount(int64_t n) { localSpringCount_ = n; }
    int64_t localSpringCount() const { return localSpringCount_; }
    void setOwnNodeCount(int64_t n) { ownNodeCount_ = n; }
    int64_t ownNodeCount() const override { return ownNodeCount_; }
    void setLocalNodeCount(int64_t n) { localNodeCount_ = n; }
    // Also the lattice's bound of the ghost copies (NodeArray::isGhost).
    int64_t localNodeCount() const override { return localNodeCount_; }
    void setLocalFJointCount(int64_t n) { localFJointCount_ = n; }
    int64_t localFJointCount() const { return localFJointCount_; }
    void setOwnFJointCount(int64_t n) { ownFJointCount_ = n; }
    int64_t ownFJointCount() const { return ownFJointCount_; }
    void setLocalPipeCount(int64_t n) { localPipeCount_ = n; }
    int64_t localPipeCount() const { return localPipeCount_; }
    void setOwnNodeSBCount(int64_t n) { ownNodeSBCount_ = n; }
    int64_t ownNodeSBCount() const { return ownNodeSBCount_; }
    void setLocalNodeSBCount(int64_t n) { localNodeSBCount_ = n; }
    int64_t localNodeSBCount() const { return localNodeSBCount_; }
    void setLocalSpringSBCount(int64_t n) { localSpringSBCount_ = n; }
    int64_t localSpringSBCount() const { return localSpringSBCount_; }

    // ---- Shrinking to this rank's box ----
    // Cuts the lattice down to this rank's nodes and springs and the ghost
    // copies it needs, in this order: nodes that end an inner or boundary
    // spring (a boundary spring's own end only), then the other ends of
    // boundary springs (ownNodeCount before them), nodes within
    // subLatticeMargin of the box (with subLatticeActive), own nodes with
    // state bit 30, 40, 42 or 43 (localNodeCount after them), then the ends
    // of the springs of class 3 within margin; each of these three groups
    // in the nodes' order before the shrink. Springs: inner and
    // boundary ones in their order (localSpringCount), then those of class
    // 3 within margin; every spring's id becomes its position, its end
    // indices the new node indices. Dropped nodes are deleted, dropped
    // springs only leave the list. The node and spring id tables follow.
    // A margin of exactly 0 means no margin. Everything is classified and
    // checked before anything is rewritten: Exception "MPIDomainSimple::
    // shrink: error: Never should gone here" for a spring outside every
    // class, Exception for an end index outside the nodes; the lattice is
    // then unchanged. Collective (the report's sums): every rank calls it
    // at the same point; rank 0 prints the report.
    void shrinkLattice(morvellattice::NodeArray& nodes, morvellattice::SpringList& springs, double margin,
                       double subLatticeMargin, bool subLatticeActive);

    // Cuts the fluid network down to this rank's box; after shrinkLattice
    // (the joints' springs are looked up in springs and classified on the
    // lattice nodes). Joints, retained once each in this order: both ends
    // of inner pipes and the own ends of boundary pipes, the other own
    // joints (ownFJointCount), the other ends of boundary pipes, joints on
    // boundary springs (localFJointCount), then with a margin the ends of
    // the pipes of class 3 and the joints of class 3 on springs of class 3.
    // Pipes: inner and boundary ones in their order (localPipeCount), then
    // those of class 3 within margin. Joints and pipes take their position
    // as number, the pipes' end numbers and sets follow, and so do the id
    // tables (joints and pipes are keyed by number) and the network's
    // counters. Dropped joints are unlinked (spring, groups, clusters,
    // sink, upstream links, cell space, step levels) and deleted. A margin
    // of exactly 0 means no margin. Classified and checked before anything
    // is rewritten: Exception "MPIDomainSimple::shrink (fluid logic):
    // error: Never should gone here" for a pipe outside classes 1 to 3 (so
    // no pipe is dropped), Exception for a null or repeated joint number or
    // a pipe end outside the network; the network is then unchanged.
    // Collective (the report's sums); rank 0 prints the report.
    void shrinkFluid(morvellattice::FluidJoint& network, const morvellattice::SpringList& springs,
                     const std::vector<morvellattice::Clust*>& clusters, double margin);

    // Cuts the sub-lattice grid down to this rank's box. Springs, zone by
    // zone: those of class 1, then those of class 2 (localSpringSBCount;
    // realSpringSBCount the kept ones summed over ranks less half the
    // boundary ones so summed); each gets its index in its zone as id. Nodes: own ones
    // (ownNodeSBCount), the other ends of boundary springs (localNodeSBCount
    // after them), then those within margin of the box (none when 0).
    // Dropped nodes are deleted; the springs' ends, the zones' and faces'
    // node lists, the contact lists and the id tables follow. Classified and checked before
    // anything is rewritten: Exception "MPIDomainSimple::shrink 2: error:
    // Never should gone here" or std::out_of_range for a spring end outside
    // the nodes leave the grid unchanged. Collective; every rank prints its
    // connectivity check (between rank 0's " shring check started" and
    // " shring check ended"), rank 0 the sums, every rank its node count.
    void shrinkSubLattice(morvellattice::GridSB& grid, double margin) override;

    // Whether every node of grid and every node its contacts name has a
    // sub-lattice global id, and every node a contact list: "...  --  ok on
    // rank =R", else "... -- BAD on rank =R, rows =<nodes without id>,
    // colomns=<contacts naming a node without id>, badGIDs.size()=<distinct
    // such nodes>", after "... -- sizes don't match on rank =R" when nodes
    // and contact lists differ in number (lines joined by "\n"; "..." is
    // "printNodeSBConnectivityCheck()"). Changes nothing.
    QString nodeSBConnectivityCheck(const morvellattice::GridSB& grid) const;
    // The check's lines on standard output.
    void printNodeSBConnectivityCheck(const morvellattice::GridSB& grid) const;

    // ---- IMPIDomain: the lattice core's queries on these boxes ----
    int32_t classifySpring(const morvellattice::SpringML& spring, std::vector<int32_t>* ranks,
                           const double* margin) const override;
    // The inner and boundary springs come first in the shrunk spring list,
    // their ids below localSpringCount; the ghost springs follow.
    int64_t ownSpringCount() const override { return localSpringCount_; }
    int64_t localIdBound() const override { return localSpringCount_; }
    int64_t globalNodeId(int64_t localId) const override { return nodeGlobalId(localId); }
    int64_t globalSpringId(int64_t localId) const override { return springGlobalId(localId); }
    int64_t localNodeId(int64_t globalId) const override { return nodeLocalIndex(globalId); }
    int64_t localSpringId(int64_t globalId) const override { return springLocalIndex(globalId); }
    int32_t fjointOwnership(const double* point, std::vector<int32_t>* ranks, const double* tolerance) const override;
    int32_t processOfPoint(const double* point) const override;
    int64_t cellKeyOfPoint(const double* point) const override;
    void registerFJoint(int64_t local, int64_t global) override { addFJointId(local, global); }
    void registerPipe(int64_t local, int64_t global) override { addPipeId(local, global); }
    int64_t fjointFileId(int64_t local) const override { return fjointFileIds_.value(local, -1); }
    int64_t pipeFileId(int64_t local) const override { return pipeFileIds_.value(local, -1); }
    int64_t springFileNumber(int64_t local) const override { return springFileId(local); }
    void noteFJointTime(int64_t local, double time) override { fjointTimes_.insert(local, time); }
    double fjointTime(int64_t local) const override { return fjointTimes_.value(local, -1.0); }
    void noteSpringBreak(int64_t local, double order) override { springBreaks_.insert(local, order); }
    double springBreakOrder(int64_t local) const override { return springBreaks_.value(local, 0.0); }
    int32_t pipeOwnership(const double* point1, const double* point2, std::vector<int32_t>* ranks,
                          const double* tolerance) const override;
    int64_t globalFJointId(int64_t local) const override { return fjointGlobalId(local); }
    int64_t localFJointIndex(int64_t global) const override { return fjointLocalIndex(global); }
    int64_t localPipeIndex(int64_t global) const override { return pipeLocalIndex(global); }
    void setStoredFJointCount(int64_t count) override { setRealFJointCount(count); }
    void setStoredPipeCount(int64_t count) override { setRealPipeCount(count); }
    int32_t nodeSBOwnership(const double* point, std::vector<int32_t>* ranks) const override;
    int32_t springSBOwnership(const double* point1, const double* point2) const override;

private:
    // Stops at the first failed check with initialized_ false.
    void setUp(const ProcessSplit& split, const DVect3& boxBegin, const DVect3& boxEnd);
    // Closing barrier; a failure there fails the set-up.
    void closeConstruction();
    bool mpiCall(int code, const char* call);
    // Runs checks, then tells every rank whether any rank's checks threw
    // (MPI_Allreduce), so that no rank waits in a later collective for one
    // that failed: the failing rank rethrows its exception, the others
    // throw Exception "MPIDomainSimple::shrink: refused on another rank".
    void checkOnEveryRank(const std::function<void()>& checks) const;
    // Sum of value over all ranks at rank 0 (other ranks get 0); Exception
    // naming the call when MPI fails.
    int64_t sumAtRankZero(int64_t value) const;
    // Sum over all ranks on every rank; Exception as sumAtRankZero.
    int64_t sumOnEveryRank(int64_t value) const;
    // cellIndexOfPoint(p); Exception failure outside the model box.
    int64_t positionKey(const DVect3& p, const char* failure) const;
    // (total - real) / real in percent, multiplied before it is divided; 0
    // without real entities.
    static int64_t percentBeyond(int64_t total, int64_t real);
    void printLatticeReport(int64_t springs, int64_t localSprings, int64_t nodes, int64_t localNodes) const;

    int32_t rank_ = 0;
    int32_t mpiSize_ = 0;
    bool initialized_ = false;
    int mpiStatus_ = 0;
    QString errorText_;
    int32_t ix_ = 0, iy_ = 0, iz_ = 0;
    ProcessBoxes boxes_;
    const morvellattice::NodeArray* latticeNodes_ = nullptr;
    const morvellattice::NodeArray* subLatticeNodes_ = nullptr;

    SortedIdTable nodeTable_;
    SortedIdTable springTable_;
    std::vector<int64_t> springFileIds_;    // by local: number in the restored state file (SortedIdTable::none)
    QHash<int64_t, int64_t> fjointFileIds_; // the same for fluid joints
    QHash<int64_t, int64_t> pipeFileIds_;   // and pipes
    QHash<int64_t, double> fjointTimes_;    // local -> model time a joint made since was made at
    QHash<int64_t, double> springBreaks_;   // local spring -> its place in its step's breaks
    IdTable<int64_t> fjointTable_;
    IdTable<int64_t> pipeTable_;
    IdTable<int64_t> nodeSBTable_;
    IdTable<SpringSBLocation> springSBTable_;

    int64_t ownNodeCount_ = 0;
    int64_t ownFJointCount_ = 0;
    int64_t localFJointCount_ = 0;
    int64_t localSpringCount_ = 0;
    int64_t localNodeCount_ = 0;
    int64_t realSpringCount_ = 0;
    int64_t realNodeCount_ = 0;
    int64_t realFJointCount_ = 0;
    int64_t realPipeCount_ = 0;
    int64_t localPipeCount_ = 0;
    int64_t ownNodeSBCount_ = 0;
    int64_t localSpringSBCount_ = 0;
    int64_t localNodeSBCount_ = 0;
    int64_t realSpringSBCount_ = 0;
    int64_t realNodeSBCount_ = 0;
};

} // namespace morvelxd
