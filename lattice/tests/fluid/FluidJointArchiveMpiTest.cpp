// The fluid network's section of the state file in a split run: the records
// of every process gathered to rank 0 give the file that one process writes
// for the same network; a restore keeps each process's own and neighbouring
// joints and saves the same bytes again; a failure on one process ends the
// save or restore on all of them.
//
// Test domain: the network's x range [-8, 8) cut into one slab per process;
// global joint ids are keys of 0.5 m cells, ascending with x.

#include "NetworkTestSupport.h"

#include "../core/MpiRankDomain.h"
#include "../cycle/DomainScope.h"
#include "../generation/RecordingOutput.h"

#include "core/Archive.h"
#include "cycle/LatticeSection.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

using namespace morvellattice;
using networktest::NetworkModel;

namespace {

constexpr int jointCount = 16; // at x = -7.5, -6.5, ... 7.5

class SlabDomain : public mpitest::RankDomain {
public:
    SlabDomain() : rank_(mpitest::worldRank()), size_(mpitest::worldSize()), width_(16.0 / size_) {}

    int32_t boxOf(double x) const {
        const int32_t b = int32_t(std::floor((x + 8.0) / width_));
        return b < 0 ? 0 : (b >= size_ ? size_ - 1 : b);
    }
    int32_t fjointOwnership(const double* p, std::vector<int32_t>* ranks, const double* tolerance) const override {
        const int32_t box = boxOf(p[0]);
        if (box == rank_) return 1;
        if (ranks && std::abs(box - rank_) == 1) ranks->push_back(box);
        const double low = -8.0 + rank_ * width_, high = low + width_;
        return tolerance && p[0] >= low - *tolerance && p[0] < high + *tolerance ? 3 : 0;
    }
    int64_t cellKeyOfPoint(const double* p) const override {
        auto cell = [](double v) { return int64_t(std::floor((v + 8.0) / 0.5)); };
        return cell(p[0]) + 2000000 * (cell(p[1]) + 2000000 * cell(p[2]));
    }
    int64_t pairId(int64_t a, int64_t b) const override {
        if (a < 0 || b < 0) return -1;
        return int64_t((uint64_t(a) * 0x9E3779B97F4A7C15ull ^ uint64_t(b) * 0xC2B2AE3D27D4EB4Full) >> 1);
    }
    void registerFJoint(int64_t local, int64_t global) override {
        jointGlobal_[local] = global;
        jointLocal_[global] = local;
    }
    void registerPipe(int64_t local, int64_t global) override { pipeLocal_[global] = local; }
    int64_t globalFJointId(int64_t local) const override { return find(jointGlobal_, local); }
    int64_t localFJointIndex(int64_t global) const override { return find(jointLocal_, global); }
    int64_t localPipeIndex(int64_t global) const override { return find(pipeLocal_, global); }
    // Everything read is kept; the joints outside the box become ghosts.
    void reportFluidShrink(FJointArray& joints, PipeArray& pipes) override {
        for (FJoint* j : joints) {
            const double p[3] = {j->position_.x(), 0, 0};
            j->isGhost_ = fjointOwnership(p, nullptr, nullptr) != 1;
        }
        for (Pipe* pipe : pipes)
            pipe->isGhost_ = pipe->fjoint1_->isGhost_ && pipe->fjoint2_->isGhost_;
        ++shrinks;
        springsDropped_ = dropSpringsAtShrink;
    }
    void forgetFJoint(int64_t local) { jointGlobal_.erase(local); }
    // With dropSpringsAtShrink the shrink loses the spring map.
    int64_t localSpringId(int64_t global) const override { return springsDropped_ ? -1 : global; }

    bool dropSpringsAtShrink = false;

    int shrinks = 0;

private:
    static int64_t find(const std::map<int64_t, int64_t>& m, int64_t key) {
        const auto it = m.find(key);
        return it == m.end() ? -1 : it->second;
    }
    int32_t rank_, size_;
    double width_;
    bool springsDropped_ = false;
    std::map<int64_t, int64_t> jointGlobal_, jointLocal_, pipeLocal_;
};

// Installs a fresh slab domain for the scope.
struct SlabScope {
    SlabDomain domain;
    facadetest::DomainScope scope{&domain};
};

// Sixteen joints in a row with pipes to the next joint and, from every
// third joint, to the one after next; upstream links along the row, a group
// of the first two joints. Every process builds all of it; in a split run
// each writes only what it owns.
struct RowNetwork : NetworkModel {
    RowNetwork() {
        for (int i = 0; i < jointCount; ++i) {
            FJoint& j = joint(DVect3(-7.5 + i, 0.25, 0.25), 1e-4 * (i + 1));
            j.pressure_ = 1e6 + 1e3 * i;
            j.volume_ = 1e-6 * (i + 1);
            j.temperature_ = 40.0 + i;
            if (i > 0 && i % 2 == 0) j.upstream_ = joints.back();
            joints.push_back(&j);
        }
        for (int i = 0; i < jointCount; ++i)
            for (int step : {1, 2}) {
                if (i + step >= jointCount || (step == 2 && i % 3 != 0)) continue;
                Pipe* p = network->makePipe(*joints[i], *joints[i + step]);
                p->fjoint1_->linkPipe(*p);
                p->fjoint2_->linkPipe(*p);
                p->length_ = double(step);
                p->flowRate_ = 1e-7 * double(network->pipes().size());
                p->aperture_ = 1e-4;
            }
        FJgroup* g = network->createGroup();
        g->groupValues_[0] = 5e5;
        for (FJoint* j : {joints[0], joints[1]}) {
            g->addMember(*j);
        }
        network->timeStep_ = 2e-3;
        lattice->indexSpringsById(jointCount);
        for (SpringML* s : lattice->springs())
            lattice->section().setSavedSpringId(s->id_, s->id_);
    }
    std::vector<FJoint*> joints;
};

// The springs of RowNetwork without any joint, to restore into.
struct RowSprings : NetworkModel {
    RowSprings() {
        for (int i = 0; i < jointCount; ++i)
            spring(DVect3(-7.5 + i, 0.25, 0.25));
        lattice->indexSpringsById(jointCount);
        global.setOutput(&output);
    }
    ~RowSprings() { global.setOutput(nullptr); }
    gentest::RecordingOutput output;
};

// Rank 0's bytes (the others write nothing).
std::string save(NetworkModel& m) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, mpitest::worldRank() == 0, false);
    QHash<int64_t, FJoint*> map;
    ModelData description;
    m.network->archive(ar, m.global, description, map);
    return s.str();
}

void restore(NetworkModel& m, const std::string& bytes) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    QHash<int64_t, FJoint*> map;
    ModelData description;
    m.network->archive(ar, m.global, description, map);
    EXPECT_EQ(ar.bytesRemaining(), 0);
}

// Rank 0's file on every rank.
std::string shared(std::string bytes) {
    int64_t n = int64_t(bytes.size());
    MPI_Bcast(&n, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
    bytes.resize(size_t(n));
    MPI_Bcast(&bytes[0], int(n), MPI_BYTE, 0, MPI_COMM_WORLD);
    return bytes;
}

// Offset of the first joint record: after the joint count 16, a record
// numbered 0 on spring 1.
size_t firstJointRecord(const std::string& file) {
    const std::string start = std::string(8, '\0') + std::string(7, '\0') + std::string(1, '\1');
    for (size_t i = 0; i + 4 + start.size() <= file.size(); ++i) {
        int32_t v = 0;
        std::memcpy(&v, file.data() + i, 4);
        if (v == jointCount && file.compare(i + 4, start.size(), start) == 0) return i + 4;
    }
    return std::string::npos;
}

std::string singleProcessFile() {
    RowNetwork m;
    return save(m);
}

std::string splitFile() {
    SlabScope split;
    RowNetwork m;
    return shared(save(m));
}

} // namespace

TEST(FluidNetworkSplitSave, gatheredFileEqualsTheSingleProcessFile) {
    const std::string single = singleProcessFile();
    SlabScope split;
    RowNetwork m;
    const std::string gathered = save(m);
    if (mpitest::worldRank() == 0) {
        EXPECT_EQ(gathered.size(), single.size());
        EXPECT_TRUE(gathered == single);
    } else {
        EXPECT_TRUE(gathered.empty());
    }

    // A spring the lattice section did not write goes as -1; nothing else
    // changes.
    m.lattice->section().dropSavedSpringId(m.joints[5]->spring_->id_);
    const std::string without = save(m);
    if (mpitest::worldRank() == 0) {
        ASSERT_EQ(without.size(), single.size());
        const size_t reference = firstJointRecord(single) + 5 * size_t(FJoint::recordLength()) + 8;
        EXPECT_EQ(without.substr(reference, 8), std::string(8, char(0xff)));
        EXPECT_EQ(without.substr(0, reference), single.substr(0, reference));
        EXPECT_EQ(without.substr(reference + 8), single.substr(reference + 8));
    }
}

TEST(FluidNetworkSplitSave, restoreKeepsOwnAndNeighbourBoxesAndSavesAgainIdentically) {
    const std::string file = splitFile();
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    SlabScope split;
    RowSprings m;
    restore(m, file);

    // Joints of this box and the neighbouring ones, in file order, numbered
    // locally; the domain maps each back to its file position.
    std::vector<int> kept;
    int local = 0;
    for (int i = 0; i < jointCount; ++i) {
        const int box = split.domain.boxOf(-7.5 + i);
        if (std::abs(box - rank) <= 1) kept.push_back(i);
        local += box == rank;
    }
    FluidJoint& n = *m.network;
    ASSERT_EQ(n.joints().size(), kept.size());
    std::map<int, FJoint*> byFile;
    for (size_t k = 0; k < kept.size(); ++k) {
        FJoint* j = n.joints()[k];
        SCOPED_TRACE(kept[k]);
        EXPECT_EQ(j->seq_, int64_t(k));
        EXPECT_EQ(split.domain.localFJointIndex(kept[k]), int64_t(k));
        EXPECT_DOUBLE_EQ(j->position_.x(), -7.5 + kept[k]);
        EXPECT_DOUBLE_EQ(j->pressure_, 1e6 + 1e3 * kept[k]);
        ASSERT_NE(j->spring_, nullptr);
        EXPECT_EQ(j->spring_->id_, kept[k] + 1);
        EXPECT_EQ(j->spring_->getFluidElement(), j);
        byFile[kept[k]] = j;
    }
    // Upstream links where both joints were kept.
    for (int i : kept) {
        const bool linked = i > 0 && i % 2 == 0 && byFile.count(i - 1);
        EXPECT_EQ(byFile[i]->upstream_, linked ? byFile[i - 1] : nullptr) << i;
    }
    // Pipes with both ends kept that the widened box touches, each in the
    // pipe sets of both its ends.
    const double width = 16.0 / size, low = -8.0 + rank * width, high = low + width, ghost = m.global.ghostLayerWidth();
    size_t expectedPipes = 0;
    for (int i = 0; i < jointCount; ++i)
        for (int step : {1, 2}) {
            const int e = i + step;
            if (e >= jointCount || (step == 2 && i % 3 != 0) || !byFile.count(i) || !byFile.count(e)) continue;
            const double a = -7.5 + i, b = -7.5 + e;
            const bool here = split.domain.boxOf(a) == rank || split.domain.boxOf(b) == rank;
            const bool widened = a >= low - ghost && a < high + ghost && b >= low - ghost && b < high + ghost;
            expectedPipes += here || widened;
        }
    EXPECT_EQ(n.pipes().size(), expectedPipes);
    for (Pipe* p : n.pipes()) {
        EXPECT_EQ(p->fjoint1_->pipes().count(p), 1u);
        EXPECT_EQ(p->fjoint2_->pipes().count(p), 1u);
    }
    EXPECT_EQ(split.domain.shrinks, 1);
    ASSERT_GE(m.output.informationLines.size(), 2u);
    EXPECT_EQ(m.output.informationLines[0], QString("Rank =%1. There are %2 Local Fluid Joints= %3 and Extra Fluid "
                                                    "Joints= %4\n")
                                                .arg(rank)
                                                .arg(kept.size())
                                                .arg(local)
                                                .arg(int(kept.size()) - local));
    EXPECT_TRUE(m.output.informationLines[1].startsWith(
        QString("Rank=%1, there are %2 Fluid joints:  Local = %3,  Ghost = %4.\nPipe count = %5, boundary pipe count= ")
            .arg(rank)
            .arg(kept.size())
            .arg(local)
            .arg(int(kept.size()) - local)
            .arg(expectedPipes)));
    // The group's members, both in box 0, are with rank 0 and its neighbour.
    const FJgroup* g = n.groups_;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->members().size(), rank <= 1 ? 2u : 0u);

    for (SpringML* s : m.lattice->springs())
        m.lattice->section().setSavedSpringId(s->id_, s->id_);
    const std::string again = save(m);
    if (rank == 0) {
        EXPECT_TRUE(again == file);
    }
}

TEST(FluidNetworkSplitSave, aFailureOnOneProcessEndsTheCallOnEveryProcess) {
    const int rank = mpitest::worldRank(), last = mpitest::worldSize() - 1;
    {
        SlabScope split;
        RowNetwork m;
        // The last rank owns the last joint but has lost its global id.
        if (rank == last) split.domain.forgetFJoint(m.joints.back()->seq_);
        std::string message = "no failure";
        try {
            save(m);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, rank == last ? "Fluid node map conversion from local to global is invalid!"
                                        : "Saving the fluid network failed on another process");
    }

    // Damaged files fail alike on every process: cut short, a pipe naming a
    // joint past the count, a joint record not numbered by its position.
    const std::string file = splitFile();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message; // a prefix
    };
    const int32_t jointBytes = FJoint::recordLength(), pipeBytes = Pipe::recordLength();
    const size_t firstJoint = firstJointRecord(file);
    ASSERT_NE(firstJoint, std::string::npos);
    const size_t firstPipe = firstJoint + size_t(jointCount) * jointBytes + 4;
    // The second pipe's first joint becomes 99; the second joint record is
    // numbered 7.
    std::string pipePast = file, renumbered = file;
    pipePast[firstPipe + pipeBytes + 15] = char(99);
    renumbered[firstJoint + jointBytes + 7] = char(7);
    const Case cases[] = {
        {"cut short", file.substr(0, firstPipe + 3 * pipeBytes / 2), "Unable to restore model state"},
        {"pipe names joint 99", pipePast, "Unable to restore model state: a pipe names fluid joint 99 of 16"},
        {"joint numbered 7 at 1", renumbered, "Unable to restore model state: fluid joint record 1 is numbered 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlabScope split;
        RowSprings m;
        std::string message = "no failure";
        try {
            restore(m, c.bytes);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    // After the shrink, on one process only: the others learn of it.
    SlabScope split;
    RowSprings m;
    if (rank == last) split.domain.dropSpringsAtShrink = true;
    std::string message = "no failure";
    try {
        restore(m, file);
    } catch (const Exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, rank == last ? "Spring map conversion from global to local is invalid when restoring FJ!"
                                    : "Restoring the fluid network failed on another process");
}
