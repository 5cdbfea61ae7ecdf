// Sums over the whole fluid network: the flow totals of the fixed-pressure
// joints (exact, FixedSum), the per-cluster volumes summed over all processes, the cluster
// path counts, and the averages and upkeep of the joint groups. Threaded
// sums run over fixed blocks of joints and are added in block order, so
// that they do not depend on the thread count.

#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"

#include "core/MpiReduce.h"
#include "fluid/SimplifiedLogic.h"
#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

constexpr double totalsPressureLimit = 2e7; // Pa: joints at or above it hold no counted volume

using fluidpass::modelOf;

// |I + O| / max(|I|, O) of an inflow I <= 0 and an outflow O >= 0; with one
// side 0: 0 when both are, else 1.
double flowImbalance(double I, double O) {
    // For I = -4 and O = 3 this gives |-1| / 4 = 0.25; the branch keeps 0 / 0 out of the division.
    if (I * O != 0.0) return std::fabs(I + O) / std::max(std::fabs(I), O);
    return I == O ? 0.0 : 1.0;
}

// ---- Flow totals ----

struct TotalsRecord {
    // Partial sums of one block of joints. Each block adds to its own record, so blocks running at
    // the same time share no sum.
    FixedSum volume;
    FixedSum inflow;
    FixedSum outflow;
};

// Reaches totalsBlock through the untyped data pointer. The records lie on the stack of
// computeFlowTotals, one per block, so the run has to end before that method returns.
struct TotalsPass {
    FluidJoint* network;
    TotalsRecord* records;
};

// Adds the joints [begin, end) to the record of this block. Volume and flow are separate tests: a
// fixed-pressure joint can count in both, a free one only in the volume.
void totalsBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const TotalsPass& pass = *static_cast<const TotalsPass*>(data);
    const FJointArray& joints = pass.network->joints();
    const FJoint* const* element = joints.data();
    TotalsRecord& r = pass.records[block];
    for (uint64_t i = begin; i < end; ++i) {
        const FJoint& j = *element[i];
        // Ghosts are left out because computeModelFlowImbalance adds the totals of all processes,
        // where a joint counted by two of them would enter twice.
        if (joints.isGhost(&j) || !j.isOpen()) continue;
        // Both pressure bounds are exclusive: a joint at exactly 0 Pa or exactly the limit adds no
        // volume, though its flow below still counts.
        if (j.pipeCount_ >= 2 && j.pressure_ > 0.0 && j.pressure_ < totalsPressureLimit) r.volume.add(j.volume_);
        if (!j.pressureFree_) {
            // A fixed joint's net inflow leaves the network (outflow); its
            // negative is fluid the joint supplies (inflow).
            const double q = j.flowRate_.toDouble();
            if (q > 0.0)
                r.outflow.add(q);
            else
                r.inflow.add(q);
        }
    }
}

// ---- Cluster volumes ----

struct ClusterPass {
    FluidJoint* network;
    // Aperture that a joint has to exceed, not just reach, for its volume and proppant to enter
    // the above-threshold sums.
    double threshold;
    bool pathSetOnly; // simplified regime with approximate pressure gradient
    // In the deterministic modes: per block, the terms of slots 4 c + k (k:
    // volume, change, above-threshold volume, proppant) instead of the sums.
    std::vector<std::vector<SlotTerm>>* terms;
};

// Sums the joints [begin, end) per cluster, either as a list of terms or as plain sums in the
// block's own row of clusterSums_. The rows have to match the current cluster list before the run,
// which resizeClusterSums sees to.
void clusterBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const ClusterPass& pass = *static_cast<const ClusterPass*>(data);
    const FJointArray& joints = pass.network->joints();
    const FJoint* const* element = joints.data();
    std::vector<ClusterSum>& sums = pass.network->clusterSums_[block];
    std::vector<SlotTerm>* terms = pass.terms ? &(*pass.terms)[block] : nullptr;
    // The lists are kept from one update to the next, so terms of the previous update have to go
    // first.
    if (terms) terms->clear();
    for (uint64_t i = begin; i < end; ++i) {
        const FJoint& j = *element[i];
        Clust* c = j.cluster_;
        if (!c || !j.isOpen() || !j.isOwnedHere()) continue;
        // In this regime a joint counts if it has an upstream joint or is in its cluster's path
        // set. The set holds non-const pointers, hence the cast; the lookup changes nothing.
        if (pass.pathSetOnly && !j.upstream_ && !c->fluidJointSet_.count(const_cast<FJoint*>(&j))) continue;
        // The stored index is trusted only if the row's entry names the same cluster. An index
        // left over from another cluster list would otherwise credit the volume to a wrong
        // cluster, so it raises an exception.
        const size_t index = size_t(c->listIndex_);
        if (c->listIndex_ < 0 || index >= sums.size() || sums[index].cluster != c)
            throw Exception("Fluid joint %1 belongs to a cluster that is not in the lattice's cluster list", j.seq_);
        if (terms) {
            // Four slots per cluster: cluster 2 has slots 8 to 11, in the order in which
            // updateClusterVolumes reads them back.
            const uint32_t slot = uint32_t(4 * index);
            terms->push_back({slot, j.volume_});
            terms->push_back({slot + 1, j.volume_ - j.oldVolume_});
            if (j.aperture_ > pass.threshold) {
                terms->push_back({slot + 2, j.volume_});
                terms->push_back({slot + 3, j.proppantConcentration_ * j.volume_});
            }
            // The terms replace the plain sums here, so this block's row stays at zero.
            continue;
        }
        ClusterSum& s = sums[index];
        if (j.aperture_ > pass.threshold) {
            s.aboveThresholdVolume += j.volume_;
            s.proppantVolume += j.proppantConcentration_ * j.volume_;
        }
        s.volume += j.volume_;
        s.volumeChange += j.volume_ - j.oldVolume_;
    }
}

// Needed twice in an update: before the joints are summed, and again before the gathered values of
// all processes are added.
void zeroClusterVolumes(const std::vector<Clust*>& clusters) {
    for (Clust* c : clusters) {
        c->propVolume_ = 0.0;
        c->placedProppant_ = 0.0;
        c->volume_ = 0.0;
        c->volumeInc_ = 0.0;
    }
}

// Group value of one member: M = springValue x w, else the fluid's bulk
// modulus, divided by the multiplier with the multiplier option.
double memberModulus(const FJoint& j, const FluidTable& fluids, double multiplier) {
    // A spring value of 0 selects the fluid's modulus at the joint's fluid fraction. With a spring
    // value of 1e10, an aperture of 0.001 and a multiplier of 2, the result is 1e7 / 2 = 5e6.
    const double v = j.springValue();
    const double M = v != 0.0 ? v * j.aperture_ : fluids.value(&FluidRecord::bulkModulus, j.twoFluid().fluidFraction);
    return M / multiplier;
}

} // namespace

// Totals of this process alone; the return value is their imbalance. The exact terms are kept
// beside the rounded values because computeModelFlowImbalance reduces the terms.
double FluidJoint::computeFlowTotals() {
    TotalsRecord records[JointBlocks::maxBlocks];
    // The plan fixes the blocks that the run below uses, and its count says how many records to
    // merge.
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    TotalsPass pass{this, records};
    jointBlocks_.run(&totalsBlock, &pass, morvel::ThreadPool::global_);
    totalVolumeTerms_.clear();
    totalInflowTerms_.clear();
    totalOutflowTerms_.clear();
    for (size_t b = 0; b < blocks; ++b) {
        totalVolumeTerms_.merge(records[b].volume);
        totalInflowTerms_.merge(records[b].inflow);
        totalOutflowTerms_.merge(records[b].outflow);
    }
    totalInflow_ = totalInflowTerms_.value();
    totalOutflow_ = totalOutflowTerms_.value();
    totalVolume_ = totalVolumeTerms_.value();
    return flowImbalance(totalInflow_, totalOutflow_);
}

// In a split run the reduction is collective, so every process has to make this call.
double FluidJoint::computeModelFlowImbalance() {
    computeFlowTotals();
    // Copies are reduced, so the members go on holding this process's own totals.
    FixedSum sums[2] = {totalInflowTerms_, totalOutflowTerms_};
    if (splitRun() && mpiAvailable()) FixedSum::allReduce(sums, 2);
    return flowImbalance(sums[0].value(), sums[1].value());
}

// Makes one row per block and one entry per cluster, all zero. The rows are rebuilt only if the
// block count, the cluster count or a cluster pointer at some position has changed; otherwise the
// storage is reused.
void FluidJoint::resizeClusterSums(const std::vector<Clust*>& clusters, size_t slotCount) {
    bool same = clusterSums_.size() == slotCount;
    for (size_t s = 0; same && s < slotCount; ++s) {
        const std::vector<ClusterSum>& row = clusterSums_[s];
        same = row.size() == clusters.size();
        for (size_t c = 0; same && c < clusters.size(); ++c)
            same = row[c].cluster == clusters[c];
    }
    if (!same) {
        clusterSums_.assign(slotCount, std::vector<ClusterSum>(clusters.size()));
        for (std::vector<ClusterSum>& row : clusterSums_)
            for (size_t c = 0; c < clusters.size(); ++c)
                row[c].cluster = clusters[c];
        return;
    }
    // Only the cluster pointer is carried over; the sums of the last update return to zero.
    for (std::vector<ClusterSum>& row : clusterSums_)
        for (ClusterSum& s : row)
            s = ClusterSum{s.cluster};
}

// Recomputes the four volumes of every cluster from the joints. The deterministic modes collect
// terms and leave the summing to orderFreeSlotSums; otherwise block rows are added up, and a split
// run then gathers the processes' results. In a split run both ways communicate, so all processes
// have to call this together.
void FluidJoint::updateClusterVolumes(double threshold) {
    Global& model = modelOf(model_, "FluidJoint::updateClusterVolumes");
    const std::vector<Clust*>& clusters = model.L()->clusters();
    zeroClusterVolumes(clusters);

    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    resizeClusterSums(clusters, blocks);
    const SimplifiedLogic& logic = model.simplifiedLogic();
    // In the deterministic modes the sums one process makes of every joint,
    // however the joints are spread over the processes.
    const bool orderFree = morvel::Accumulator::config_.deterministicType != 0;
    // The list only grows and may hold more entries than this plan has blocks, which is why the
    // block count is passed along with it below.
    if (orderFree && blockTerms_.size() < blocks) blockTerms_.resize(blocks);
    ClusterPass pass{this, threshold, logic.active && logic.approximatePressureGradient,
                     orderFree ? &blockTerms_ : nullptr};
    jointBlocks_.run(&clusterBlock, &pass, morvel::ThreadPool::global_);
    if (orderFree) {
        std::vector<double> sums;
        if (splitRun() && mpiAvailable()) {
            morvel::ScopedTimer comm("FJoint comm time");
            morvel::ScopedTimer volumes("Cluster volume comm time");
            sums = orderFreeSlotSums(blockTerms_, blocks, 4 * clusters.size(), true);
        } else {
            sums = orderFreeSlotSums(blockTerms_, blocks, 4 * clusters.size(), false);
        }
        // These values are assigned, not added: the sums already cover all blocks and, in a split
        // run, the other processes.
        for (size_t c = 0; c < clusters.size(); ++c) {
            Clust& cl = *clusters[c];
            cl.volume_ = sums[4 * c];
            cl.volumeInc_ = sums[4 * c + 1];
            cl.propVolume_ = sums[4 * c + 2];
            cl.placedProppant_ = sums[4 * c + 3];
        }
        return;
    }

    // Rows are added in block order on the calling thread, so the rounding does not depend on
    // which worker finished first.
    for (const std::vector<ClusterSum>& row : clusterSums_)
        for (const ClusterSum& s : row) {
            Clust& c = *s.cluster;
            c.propVolume_ += s.aboveThresholdVolume;
            c.placedProppant_ += s.proppantVolume;
            c.volume_ += s.volume;
            c.volumeInc_ += s.volumeChange;
        }

    if (!(splitRun() && mpiAvailable())) return;
    morvel::Timer::start("FJoint comm time");
    morvel::Timer::start("Cluster volume comm time");
    // The type for four doubles is made at the first use and kept for later updates.
    if (mpiDoubleBlock_ == MPI_DATATYPE_NULL) {
        mpiCheck(MPI_Type_contiguous(4, MPI_DOUBLE, &mpiDoubleBlock_), "MPI_Type_contiguous");
        mpiCheck(MPI_Type_commit(&mpiDoubleBlock_), "MPI_Type_commit");
    }
    int ranks = 1;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &ranks), "MPI_Comm_size");
    // Buffers follow the cluster count (at least one block).
    const size_t n = std::max<size_t>(1, clusters.size());
    clusterSendBuffer_.assign(4 * n, 0.0);
    // No clearing is needed when the size fits, since the gather overwrites the whole buffer.
    if (clusterReceiveBuffer_.size() != 4 * n * size_t(ranks)) clusterReceiveBuffer_.assign(4 * n * size_t(ranks), 0.0);
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Clust& cl = *clusters[c];
        double* v = &clusterSendBuffer_[4 * c];
        v[0] = cl.volume_;
        v[1] = cl.volumeInc_;
        v[2] = cl.propVolume_;
        v[3] = cl.placedProppant_;
    }
    // Gathering instead of reducing lets every process add the same numbers in the same rank
    // order, so they all round alike.
    mpiCheck(MPI_Allgather(clusterSendBuffer_.data(), int(n), mpiDoubleBlock_, clusterReceiveBuffer_.data(), int(n),
                           mpiDoubleBlock_, MPI_COMM_WORLD),
             "MPI_Allgather");
    // This process's own volumes are among the gathered ones and would count twice without the
    // reset.
    zeroClusterVolumes(clusters);
    for (size_t r = 0; r < size_t(ranks); ++r)
        for (size_t c = 0; c < clusters.size(); ++c) {
            Clust& cl = *clusters[c];
            // With n = 3, cluster 2 of rank 1 starts at 4 x (1 x 3 + 2) = 20.
            const double* v = &clusterReceiveBuffer_[4 * (r * n + c)];
            cl.volume_ += v[0];
            cl.volumeInc_ += v[1];
            cl.propVolume_ += v[2];
            cl.placedProppant_ += v[3];
        }
    morvel::Timer::stop("Cluster volume comm time");
    morvel::Timer::stop("FJoint comm time");
}

// Sets each cluster's count of path-set joints over all processes. The processes need the same
// cluster list in the same order, as the counts are reduced by position.
void FluidJoint::countClusterFluidJoints() {
    Global& model = modelOf(model_, "FluidJoint::countClusterFluidJoints");
    const std::vector<Clust*>& clusters = model.L()->clusters();
    // Counted afresh: the path-set members this process owns.
    std::vector<int> counts(clusters.size(), 0);
    for (const FJoint* j : fjoints_) {
        if (!j->spring_ || !j->isOwnedHere()) continue;
        const Clust* c = Clust::ofSpring(*j->spring_);
        // Unlike in clusterBlock, a cluster that is not in the list is no error here; its joint is
        // just not counted.
        if (!c || c->listIndex_ < 0 || size_t(c->listIndex_) >= clusters.size() || clusters[size_t(c->listIndex_)] != c)
            continue;
        if (c->fluidJointSet_.count(const_cast<FJoint*>(j))) ++counts[size_t(c->listIndex_)];
    }
    if (splitRun() && mpiAvailable() && !counts.empty())
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, counts.data(), int(counts.size()), MPI_INT, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
    for (size_t i = 0; i < clusters.size(); ++i)
        clusters[i]->fluidJointCount_ = int32_t(counts[i]);
}

// Gives each group one pressure, fluid fraction and proppant concentration from its members. The
// multiplier stretches the time step and divides the moduli alike.
void FluidJoint::updateGroupAverages(const Global& model, bool multiplierOption) {
    const double a = multiplierOption ? model.fluid().fluidOptionValue : 1.0;
    // Written as a negation so that a NaN is refused as well.
    if (!(a > 0.0)) throw Exception("FluidJoint::updateGroupAverages: the time-step multiplier %1 is not positive", a);
    const double dt = timeStep_ * a;
    int number = 0;
    for (FJgroup* g = groups_; g; g = g->next_) {
        ++number;
        double sumQ = 0.0, sumPV = 0.0, sumVM = 0.0, sumV = 0.0, sumF = 0.0, sumC = 0.0;
        for (FJoint* j : g->members()) {
            // Marks the joint with its group's number, counted from 1 at the newest group.
            j->setAuxValue(double(number));
            const double M = memberModulus(*j, fluidTable_, a);
            const double V = j->volume_;
            sumQ += j->flowRate_.toDouble() + j->injectionRate_;
            // A zero modulus would divide by zero, so such a member stays out of the pressure but
            // not out of the other averages. Example without flow: M = 1e9, volumes 1 and 3,
            // pressures 2e6 and 4e6 give 0.014 / 4e-9 = 3.5e6 Pa.
            if (M != 0.0) {
                sumPV += j->pressure_ * V / M;
                sumVM += V / M;
            }
            sumV += V;
            sumF += (j->twoFluid().fluidFraction + j->twoFluid().volumeChange) * V;
            sumC += j->proppant().proppantExchange.toDouble() + V * j->proppantConcentration_;
        }
        // p = (dt S_q + S_pv) / S_vm: the members' volume change shared at
        // one pressure. Without volume the group keeps its values.
        if (sumVM > 0.0) g->groupValues_[0] = (dt * sumQ + sumPV) / sumVM;
        if (sumV > 0.0) {
            g->groupValues_[1] = sumF / sumV;
            g->groupValues_[2] = sumC / sumV;
        }
    }
}

// A group that loses its last member stays in the list; with no volume to average,
// updateGroupAverages then leaves its values alone.
void FluidJoint::removeJointsFromGroups(const std::set<const IFJoint*>& removed) {
    for (FJgroup* g = groups_; g; g = g->next_)
        g->removeMembers(removed);
}

} // namespace morvellattice
