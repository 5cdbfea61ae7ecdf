// The fluid network's section of the state file and the relinks that follow
// its restore.

#include "core/Archive.h"
#include "core/Global.h"
#include "core/Lattice.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace morvellattice {

namespace {

// Fields that exist from this minor version on.
constexpr int32_t advectionStepMinor = 29;
constexpr int32_t maxFlowRateMinor = 30;
constexpr int32_t linkRecordMinor = 4;
constexpr int32_t convectionMinor = 24;
constexpr int32_t thermalCalibrationMinor = 27;

constexpr int32_t linkHeaderBytes = 12;
// Shortest fluid record: 3 doubles, an empty string's count, 9 doubles, a
// flag, 2 doubles.
constexpr size_t minFluidRecordBytes = 3 * 8 + 8 + 9 * 8 + 1 + 2 * 8;
// Three values and a member count.
constexpr size_t minGroupBytes = 3 * 8 + 4;

void archiveFluidRecord(Archive& ar, FluidRecord& r, int32_t minor) {
    ar.archiveDouble(r.bulkModulus);
    ar.archiveDouble(r.flowCoefficient);
    ar.archiveDouble(r.density);
    ar.archiveStdString(r.name);
    for (double* v : {&r.thermalConductivity, &r.specificHeat, &r.thermalExpansion, &r.consistencyIndex,
                      &r.behaviorIndex, &r.lowerViscosity, &r.upperViscosity, &r.viscosity, &r.inertialFactor})
        ar.archiveDouble(*v);
    ar.archiveBool(r.newtonian);
    ar.archiveDouble(r.carterCoefficient);
    ar.archiveDouble(r.spurtCoefficient);
    if (minor >= convectionMinor) ar.archiveDouble(r.convectionCoefficient);
    if (minor >= thermalCalibrationMinor) ar.archiveDouble(r.thermalCalibrationFactor);
}

void progress(const Global& model, int code) {
    if (morvel::IKernelOutput* out = model.output()) out->progress(code, QString());
}

void writeBytes(Archive& ar, const QByteArray& bytes) {
    ar.archiveBytes(const_cast<char*>(bytes.constData()), int32_t(bytes.size()));
}

} // namespace

void FluidJoint::archive(Archive& ar, Global& model, const ModelData& description, QHash<int64_t, FJoint*>& idMap) {
    const bool store = ar.isStore();
    const int32_t minor = StateVersion::inForce();
    if (splitDomain())
        throw Exception(store ? "Saving the fluid network of a split run is not available"
                              : "Restoring the fluid network of a split run is not available");

    // 1-7: container values.
    for (double* v :
         {&timeStep_, &timeStepReserve_, &timeStepDivisor_, &compressibilityDiagnostic_, &flowCalibrationFactor_})
        ar.archiveDouble(*v);
    ar.archiveInt32(singleFluidIndex_);
    ar.archiveBool(singleFluid_);
    ar.archiveInt32(fluidIndexA_);
    ar.archiveInt32(fluidIndexB_);
    if (minor >= advectionStepMinor) ar.archiveDouble(advectionTimeStep_);
    if (minor >= maxFlowRateMinor) ar.archiveDouble(maxFlowRate_);

    // 8: reserved distribution.
    double mean = reservedDistributionMean_, deviation = reservedDistributionDeviation_;
    QString name = reservedDistributionName_;
    ar.archiveDouble(mean);
    ar.archiveDouble(deviation);
    ar.archiveString(name);
    reservedDistributionMean_ = mean;
    reservedDistributionDeviation_ = deviation;
    reservedDistributionName_ = name;

    // 9, 10: fluid table; an empty stored table leaves the one in place.
    int32_t fluidCount = fluidTable_.fluidCount();
    ar.archiveCount(fluidCount, minFluidRecordBytes);
    if (store) {
        for (FluidRecord r : fluidTable_.records())
            archiveFluidRecord(ar, r, minor);
    } else if (fluidCount > 0) {
        std::vector<FluidRecord> records;
        for (int32_t i = 0; i < fluidCount; ++i) {
            FluidRecord r;
            archiveFluidRecord(ar, r, minor);
            records.push_back(std::move(r));
        }
        fluidTable_.restore(std::move(records), singleFluid_, singleFluidIndex_, fluidIndexA_, fluidIndexB_);
    }

    // 11: cell space.
    cellSpace_->archive(ar);

    // 12-14: joints, pipes, links.
    progress(model, 77);
    if (!store) idMap.clear();
    archiveFJoints(ar, model);
    if (!store) {
        for (FJoint* joint : fjoints_) {
            if (idMap.contains(joint->seq_))
                throw Exception("Unable to restore model state: fluid joint seq=%1 is stored twice", joint->seq_);
            idMap.insert(joint->seq_, joint);
        }
    }
    progress(model, 74);
    archivePipes(ar);
    if (minor >= linkRecordMinor) archiveLinks(ar, idMap);

    if (!store) {
        remapPipeLinks();
        for (FJoint* joint : fjoints_)
            cellSpace_->add(joint);
        for (Pipe* pipe : pipes_) {
            pipe->fjoint1_ = idMap.value(pipe->seq1_, nullptr);
            pipe->fjoint2_ = idMap.value(pipe->seq2_, nullptr);
            // A pipe needs both ends in every pass.
            if (!pipe->fjoint1_ || !pipe->fjoint2_)
                throw Exception("Unable to restore model state: pipe seq=%1 joins fluid joints %2 and %3, not both "
                                "in the network",
                                pipe->seq_, pipe->seq1_, pipe->seq2_);
        }
    }

    // 15: sink.
    archiveSinkState(ar, description);
    progress(model, 88);
    if (defaultProcessDomain()) MPI_Barrier(MPI_COMM_WORLD);

    // 16: groups.
    archiveGroups(ar, idMap);

    if (!store && springlessRestored_ > 0 && model.output())
        model.output()->information(
            QString("%1 fluid joints name springs that are not in the restored lattice; they stay without a spring "
                    "and inactive")
                .arg(springlessRestored_));
}

int32_t FluidJoint::archiveFJoints(Archive& ar, Global& model) {
    const int32_t length = FJoint::recordLength();
    int32_t count = int32_t(fjoints_.size());
    ar.archiveCount(count, size_t(length));
    if (ar.isStore()) {
        QByteArray record;
        for (const FJoint* joint : fjoints_) {
            joint->packRecord(record, joint->seq_, joint->spring_ ? joint->spring_->id_ : joint->springId_);
            writeBytes(ar, record);
        }
        return count;
    }

    Lattice* lattice = model.L();
    if (!lattice && count > 0) throw Exception("Unable to restore model state: fluid joints without a lattice");
    std::vector<char> buffer(static_cast<size_t>(length));
    springlessRestored_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(buffer.data(), length);
        FJoint* joint = new FJoint(nextFJointSeq());
        try {
            joint->unpackRecord(buffer.data(), length);
        } catch (...) {
            delete joint;
            throw;
        }
        fjoints_.push_back(joint);
        SpringML* spring = lattice->springIndex_.value(joint->springId_, nullptr);
        if (spring) {
            joint->spring_ = spring;
            spring->setFluidElement(joint);
        } else {
            joint->inactive_ = true;
            ++springlessRestored_;
        }
    }
    fjoints_.resetChunks();
    // New joints are numbered above every restored one.
    int64_t next = int64_t(fjointSeqCounter_.load());
    for (const FJoint* joint : fjoints_)
        next = std::max(next, joint->seq_ + 1);
    fjointSeqCounter_.store(int32_t(std::min<int64_t>(next, INT32_MAX)));
    return int32_t(fjoints_.size());
}

void FluidJoint::archivePipes(Archive& ar) {
    const int32_t length = Pipe::recordLength();
    int32_t count = int32_t(pipes_.size());
    ar.archiveCount(count, size_t(length));
    if (ar.isStore()) {
        QByteArray record;
        for (Pipe* pipe : pipes_) {
            if (pipe->fjoint1_) pipe->seq1_ = pipe->fjoint1_->seq_;
            if (pipe->fjoint2_) pipe->seq2_ = pipe->fjoint2_->seq_;
            pipe->packRecord(record, pipe->seq_, pipe->seq1_, pipe->seq2_);
            writeBytes(ar, record);
        }
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(length));
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(buffer.data(), length);
        Pipe* pipe = new Pipe(nextPipeSeq());
        try {
            pipe->unpackRecord(buffer.data(), length);
        } catch (...) {
            delete pipe;
            throw;
        }
        pipes_.push_back(pipe);
    }
    pipes_.resetChunks();
    // New pipes are numbered above every restored one.
    int64_t next = int64_t(pipeSeqCounter_.load());
    for (const Pipe* pipe : pipes_)
        next = std::max(next, pipe->seq_ + 1);
    pipeSeqCounter_.store(int32_t(std::min<int64_t>(next, INT32_MAX)));
}

void FluidJoint::archiveLinks(Archive& ar, const QHash<int64_t, FJoint*>& idMap) {
    if (ar.isStore()) {
        QByteArray record;
        for (const FJoint* joint : fjoints_) {
            joint->packLinks(record);
            writeBytes(ar, record);
        }
        return;
    }
    char header[linkHeaderBytes];
    std::vector<char> numbers(20 * 8);
    for (FJoint* joint : fjoints_) {
        int32_t count = 0;
        ar.archiveBytes(header, linkHeaderBytes);
        joint->readLinkHeader(header, count);
        // A joint's pipes are distinct restored pipes.
        if (count < 0 || size_t(count) > pipes_.size())
            throw Exception("Unable to restore model state: fluid joint seq=%1 lists %2 pipes of %3", joint->seq_,
                            count, int64_t(pipes_.size()));
        if (numbers.size() < size_t(count) * 8) numbers.resize(size_t(count) * 8);
        ar.archiveBytes(numbers.data(), count * 8);
        joint->readLinkPipes(numbers.data(), count);
        joint->upstream_ = nullptr;
        if (joint->storedUpstream_ != -1) {
            joint->upstream_ = idMap.value(joint->storedUpstream_, nullptr);
            if (!joint->upstream_)
                throw Exception("Unable to restore model state: fluid joint seq=%1 names upstream joint %2, not in "
                                "the network",
                                joint->seq_, joint->storedUpstream_);
        }
    }
}

void FluidJoint::remapPipeLinks() {
    QHash<int32_t, Pipe*> bySeq;
    bySeq.reserve(int(pipes_.size()));
    for (Pipe* pipe : pipes_) {
        const int32_t key = int32_t(pipe->seq_);
        if (pipe->seq_ != int64_t(key) || bySeq.contains(key))
            throw Exception("Unable to restore model state: pipe seq=%1 is stored twice or out of range", pipe->seq_);
        bySeq.insert(key, pipe);
    }
    for (FJoint* joint : fjoints_) {
        joint->pipes_.clear();
        for (int64_t v : joint->storedPipes_) {
            Pipe* pipe = (v >= INT32_MIN && v <= INT32_MAX) ? bySeq.value(int32_t(v), nullptr) : nullptr;
            if (!pipe) throw Exception("Cannot remap connected Pipe seq=%1 for Fuid Joint seq=%2", v, joint->seq_);
            joint->pipes_.insert(pipe);
        }
        joint->storedPipes_.clear();
        joint->storedPipes_.shrink_to_fit();
    }
}

void FluidJoint::archiveSinkState(Archive& ar, const ModelData& description) {
    sink_.archive(ar, StateVersion::inForce(), description);
    if (ar.isStore()) return;
    sink_.joints.clear();
    for (FJoint* joint : fjoints_)
        if ((joint->stateFlags_ & (SinkRecord::sinkJointBit | SinkRecord::sinkNeighbourBit)) && joint->spring_ &&
            !Clust::ofSpring(*joint->spring_))
            sink_.joints.insert(joint);
}

void FluidJoint::archiveGroups(Archive& ar, const QHash<int64_t, FJoint*>& idMap) {
    if (ar.isStore()) {
        int32_t count = 0;
        for (const FJgroup* g = groups_; g; g = g->next_)
            ++count;
        ar.archiveInt32(count);
        for (FJgroup* g = groups_; g; g = g->next_)
            g->archive(ar);
        return;
    }
    int32_t count = 0;
    ar.archiveCount(count, minGroupBytes);
    deleteGroups();
    // Appended at the tail: the list keeps its stored order, and with it
    // the group numbers of the next averaging pass.
    FJgroup* tail = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        FJgroup* group = new FJgroup;
        group->prev_ = tail;
        if (tail)
            tail->next_ = group;
        else
            groups_ = group;
        tail = group;
        group->archive(ar);
        for (int64_t seq : group->storedSeqs_) {
            FJoint* joint = idMap.value(seq, nullptr);
            if (!joint)
                throw Exception("Unable to restore model state: fluid joint group names fluid joint seq=%1, not in "
                                "the network",
                                seq);
            group->fjoints_.push_back(joint);
            joint->group_ = group;
        }
        group->storedSeqs_.clear();
    }
}

namespace {

QHash<int64_t, Clust*> clustersById(const std::vector<Clust*>& clusters) {
    QHash<int64_t, Clust*> byId;
    for (Clust* c : clusters)
        if (c && !byId.contains(c->id_)) byId.insert(c->id_, c);
    return byId;
}

} // namespace

void FluidJoint::relinkPipeClusters(const std::vector<Clust*>& clusters) {
    const QHash<int64_t, Clust*> byId = clustersById(clusters);
    for (Pipe* pipe : pipes_) {
        if (pipe->storedClusterId_ != 0) pipe->cluster_ = byId.value(pipe->storedClusterId_, nullptr);
        if (pipe->storedBoundaryClusterId_ != 0) pipe->boundaryCluster_ = pipe->cluster_;
        pipe->storedClusterId_ = 0;
        pipe->storedBoundaryClusterId_ = 0;
    }
}

void FluidJoint::relinkFJointClusters(const std::vector<Clust*>& clusters) {
    const QHash<int64_t, Clust*> byId = clustersById(clusters);
    for (FJoint* joint : fjoints_) {
        if (joint->storedClusterId_ != 0) joint->cluster_ = byId.value(joint->storedClusterId_, nullptr);
        joint->storedClusterId_ = 0;
    }
}

int64_t FluidJoint::localRecordBytes() const {
    const int64_t record = FJoint::recordLength();
    int64_t bytes = 0;
    for (const FJoint* joint : fjoints_)
        bytes += record + linkHeaderBytes + 8 * int64_t(joint->pipes_.size());
    return bytes;
}

} // namespace morvellattice
