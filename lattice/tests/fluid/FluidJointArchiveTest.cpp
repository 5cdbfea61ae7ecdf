// The fluid network's section of the state file: record layouts per format
// version, a save that a restore reproduces byte for byte, and restores of
// damaged sections that end in an Exception.

#include "../../../common/tests/GoldenFile.h"
#include "NetworkTestSupport.h"

#include "core/Archive.h"
#include "core/StateVersion.h"
#include "cycle/ModelArchive.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

using namespace morvellattice;
using networktest::NetworkModel;

namespace {

std::string saveNetwork(FluidJoint& network, Global& global, const ModelData& description) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    QHash<int64_t, FJoint*> map;
    network.archive(ar, global, description, map);
    return s.str();
}

std::unique_ptr<FluidJoint> restoreNetwork(const std::string& bytes, Global& global, const ModelData& description,
                                           QHash<int64_t, FJoint*>* idMap = nullptr) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    auto network = std::make_unique<FluidJoint>();
    QHash<int64_t, FJoint*> map;
    network->archive(ar, global, description, idMap ? *idMap : map);
    EXPECT_EQ(ar.bytesRemaining(), 0);
    return network;
}

std::string restoreFailure(const std::string& bytes, Global& global, const ModelData& description) {
    try {
        restoreNetwork(bytes, global, description);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no failure";
}

// Three joints in a row joined by two pipes, the middle one upstream of the
// last, a group of the first two, a sink joint, a two-record fluid table and
// values that differ from their defaults.
struct SavedNetwork : NetworkModel {
    SavedNetwork() {
        FluidJoint& n = *network;
        a = &joint(DVect3(0, 0, 0), 1e-3);
        b = &joint(DVect3(1, 0, 0), 2e-3);
        c = &joint(DVect3(2, 0, 0), 3e-3);
        ab = n.makePipe(*a, *b);
        bc = n.makePipe(*b, *c);
        for (Pipe* p : {ab, bc}) {
            p->fjoint1_->pipes_.insert(p);
            p->fjoint2_->pipes_.insert(p);
            p->length_ = 1.0;
            p->aperture_ = 1.5e-3;
            p->flowRate_ = 2e-6 * double(p->seq_ + 1);
            p->previousFlowRate_ = -1e-7;
            p->flowCorrection_ = 0.25;
        }
        bc->plugged_ = true;
        c->upstream_ = b;
        a->pressure_ = 1.5e6;
        b->editThermal().heatTotal.fromDouble(42.0);
        b->implicitValues_[0] = 3.0;
        b->implicitValues_[1] = 4.0;
        c->stateFlags_ = SinkRecord::sinkJointBit;
        c->boundaryEast_ = true;
        c->pressureFree_ = false;
        FJgroup* g = n.createGroup();
        g->groupValues_[0] = 7e5;
        for (FJoint* j : {a, b}) {
            g->fjoints_.push_back(j);
            j->group_ = g;
        }
        FJgroup* empty = n.createGroup();
        empty->groupValues_[2] = 0.5;
        n.timeStep_ = 1e-3;
        n.advectionTimeStep_ = 2e-2;
        n.maxFlowRate_ = 5e-6;
        n.reservedDistributionName_ = "normal";
        FluidRecord water, gel;
        water.name = "water";
        gel.name = "gel";
        gel.viscosity = 0.1;
        gel.convectionCoefficient = 12.0;
        n.fluidTable_.restore({water, gel}, true, 1, -1, -1);
        n.singleFluidIndex_ = 1;
        n.sink_.flowRate = 3e-4;
        n.balance_ = {1e-3, 2e-5, -3e-6, 4e-7};
        // A sink that opened during the run (the description's is off).
        n.sink_.active = true;
        n.sink_.pending = false;
        n.sink_.pressureSum = 4e7;
        n.sink_.energy += 1.0;
        n.sink_.energy += 1e-17;
        n.fluidStepCount_ = 41;
        n.meter_ = {true, 1.25e-4, 0.5, 2e-3, 3e-5, 6e-5, 1e-6, 0.0, 0.0, 0.0};
        lattice->indexSpringsById(int(lattice->springs().size()));
    }

    ModelData description;
    FJoint* a = nullptr;
    FJoint* b = nullptr;
    FJoint* c = nullptr;
    Pipe* ab = nullptr;
    Pipe* bc = nullptr;
};

} // namespace

TEST(FluidNetworkSaveState, recordLengthsFollowTheFormatVersion) {
    const struct {
        int32_t minor;
        int32_t joint;
        int32_t pipe;
    } cases[] = {{3, 236, 81},  {18, 236, 81}, {19, 236, 82}, {24, 236, 82}, {25, 252, 82},
                 {34, 252, 82}, {35, 260, 82}, {36, 260, 82}, {37, 492, 94}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minor);
        StateVersion::Scope version(c.minor);
        EXPECT_EQ(FJoint::recordLength(), c.joint);
        EXPECT_EQ(Pipe::recordLength(), c.pipe);

        // A record of the version reads back what was packed; one of another
        // length is refused rather than read past its end.
        FJoint written(5);
        written.pressure_ = 2.5e6;
        written.pluggedWithFines_ = true;
        written.implicitValues_[0] = 1.0;
        written.implicitValues_[1] = 2.0;
        written.editStageBalance().balancedVolume = 4e-6;
        written.referenceAperture_ = 3e-4;
        // A compensated sum whose value alone would lose its compensation.
        written.editLeakoff().matrixLeakoffVolume += 1.0;
        written.editLeakoff().matrixLeakoffVolume += 1e-17;
        QByteArray bytes;
        written.packRecord(bytes, 5, 77);
        FJoint read(0);
        EXPECT_EQ(read.unpackRecord(bytes.constData(), int32_t(bytes.size())), 77);
        EXPECT_EQ(read.seq_, 5);
        EXPECT_EQ(read.pressure_, 2.5e6);
        EXPECT_TRUE(read.pluggedWithFines_);
        EXPECT_EQ(read.implicitValues_[0], c.minor >= 25 ? 1.0 : 0.0);
        EXPECT_EQ(read.implicitValues_[1], c.minor >= 35 ? 2.0 : 0.0);
        // From 37 the record carries what a continued run goes on from.
        EXPECT_EQ(read.stageBalance().balancedVolume, c.minor >= 37 ? 4e-6 : 0.0);
        EXPECT_EQ(read.referenceAperture_, c.minor >= 37 ? 3e-4 : 0.0);
        const morvel::Accumulator::State sum = read.leakoff().matrixLeakoffVolume.state();
        const morvel::Accumulator::State expected =
            c.minor >= 37 ? written.leakoff().matrixLeakoffVolume.state() : morvel::Accumulator().state();
        EXPECT_EQ(sum.first, expected.first);
        EXPECT_EQ(sum.second, expected.second);
        EXPECT_THROW(read.unpackRecord(bytes.constData(), int32_t(bytes.size()) - 1), Exception);

        Pipe pipe(3);
        pipe.plugged_ = true;
        pipe.conductance_ = 4e-12;
        pipe.packRecord(bytes, 3, 1, 2);
        Pipe back(0);
        back.unpackRecord(bytes.constData(), int32_t(bytes.size()));
        EXPECT_EQ(back.seq1_, 1);
        EXPECT_EQ(back.seq2_, 2);
        EXPECT_EQ(back.plugged_, c.minor >= 19);
        EXPECT_EQ(back.conductance_, c.minor >= 37 ? 4e-12 : 0.0);
        EXPECT_THROW(back.unpackRecord(bytes.constData(), int32_t(bytes.size()) + 1), Exception);
    }
}

// A missing cold group goes to the record as a fresh one, bit for bit; a
// record makes only the groups whose values differ from a fresh group's,
// and a joint that already has a group (a reused split-restore spare)
// takes the record's values into it.
TEST(FluidNetworkSaveState, coldGroupsGoAsFreshOnesAndComeBackOnlyWhereTheyHoldValues) {
    FJoint bare(1), made(1);
    made.makeColdGroups(FJoint::thermalGroup | FJoint::leakoffGroup | FJoint::proppantGroup | FJoint::twoFluidGroup |
                        FJoint::stageBalanceGroup | FJoint::groupingGroup);
    QByteArray bareBytes, madeBytes;
    bare.packRecord(bareBytes, 1, 0);
    made.packRecord(madeBytes, 1, 0);
    EXPECT_EQ(bareBytes, madeBytes);
    FJoint none(0);
    none.unpackRecord(madeBytes.constData(), int32_t(madeBytes.size()));
    EXPECT_FALSE(none.hasThermal() || none.hasLeakoff() || none.hasProppant() || none.hasTwoFluid() ||
                 none.hasStageBalance() || none.hasGrouping());

    const struct {
        const char* what;
        void (*set)(FJoint&);
        uint8_t group;
    } cases[] = {
        {"heat total", [](FJoint& j) { j.editThermal().heatTotal.accumulate(3.0); }, FJoint::thermalGroup},
        {"rock heat", [](FJoint& j) { j.editThermal().rockHeat.accumulate(-2.0); }, FJoint::thermalGroup},
        {"leak-off start", [](FJoint& j) { j.editLeakoff().leakoffStartTime = 2.0; }, FJoint::leakoffGroup},
        {"matrix leak-off", [](FJoint& j) { j.editLeakoff().matrixLeakoffVolume += 1e-9; }, FJoint::leakoffGroup},
        {"proppant stress", [](FJoint& j) { j.editProppant().proppantStress = 5.0; }, FJoint::proppantGroup},
        {"proppant exchange", [](FJoint& j) { j.editProppant().proppantExchange += -1e-7; }, FJoint::proppantGroup},
        {"fluid fraction", [](FJoint& j) { j.setFluidFraction(0.25); }, FJoint::twoFluidGroup},
        {"fluid fraction -0", [](FJoint& j) { j.setFluidFraction(-0.0); }, FJoint::twoFluidGroup},
        {"fraction change", [](FJoint& j) { j.editTwoFluid().volumeChange = -0.125; }, FJoint::twoFluidGroup},
        {"balanced volume", [](FJoint& j) { j.editStageBalance().balancedVolume = 4e-6; }, FJoint::stageBalanceGroup},
        {"group number", [](FJoint& j) { j.setAuxValue(3.0); }, FJoint::groupingGroup},
    };
    FJoint spare(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FJoint written(1);
        c.set(written);
        QByteArray bytes;
        written.packRecord(bytes, 1, 0);
        EXPECT_NE(bytes, bareBytes);
        FJoint read(0);
        read.unpackRecord(bytes.constData(), int32_t(bytes.size()));
        EXPECT_EQ(read.hasThermal(), c.group == FJoint::thermalGroup);
        EXPECT_EQ(read.hasLeakoff(), c.group == FJoint::leakoffGroup);
        EXPECT_EQ(read.hasProppant(), c.group == FJoint::proppantGroup);
        EXPECT_EQ(read.hasTwoFluid(), c.group == FJoint::twoFluidGroup);
        EXPECT_EQ(read.hasStageBalance(), c.group == FJoint::stageBalanceGroup);
        EXPECT_EQ(read.hasGrouping(), c.group == FJoint::groupingGroup);
        QByteArray again;
        read.packRecord(again, 1, 0);
        EXPECT_EQ(again, bytes);
        spare.unpackRecord(bytes.constData(), int32_t(bytes.size()));
        spare.packRecord(again, 1, 0);
        EXPECT_EQ(again, bytes);
        spare.unpackRecord(bareBytes.constData(), int32_t(bareBytes.size()));
        spare.packRecord(again, 1, 0);
        EXPECT_EQ(again, bareBytes);
    }
}

// The reserved values live beside the joints: their bits (a -0 too) go
// through a record, a joint a split restore reuses for the next record
// keeps none of the last one's, and the wellbore flow takes the first once.
TEST(FluidNetworkSaveState, reservedValuesKeepTheirBitsAndLeaveWithTheirJoint) {
    const auto bitsOf = [](double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof(b));
        return b;
    };
    const struct { double first, second; } cases[] = {{1.5e-3, 0.0}, {0.0, -2.0}, {-0.0, 0.0}, {0.0, -0.0}, {0.0, 0.0}};
    FJoint spare(0);
    QByteArray empty;
    FJoint(0).packRecord(empty, 1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        FJoint written(1);
        written.setReservedValues(c.first, c.second);
        QByteArray bytes;
        written.packRecord(bytes, 1, 0);
        spare.unpackRecord(bytes.constData(), int32_t(bytes.size()));
        EXPECT_EQ(bitsOf(spare.reservedValue1()), bitsOf(c.first));
        EXPECT_EQ(bitsOf(spare.reservedValue2()), bitsOf(c.second));
        QByteArray again;
        spare.packRecord(again, 1, 0);
        EXPECT_EQ(again, bytes);
        spare.unpackRecord(empty.constData(), int32_t(empty.size()));
        EXPECT_EQ(spare.reservedValue1(), 0.0);
        EXPECT_EQ(bitsOf(spare.reservedValue2()), 0u);
    }
    FJoint taken(2);
    taken.setReservedValues(4.0, 5.0);
    EXPECT_EQ(taken.takeReservedValue1(), 4.0);
    EXPECT_EQ(taken.takeReservedValue1(), 0.0) << "taken once";
    EXPECT_EQ(taken.reservedValue2(), 5.0);
}

TEST(FluidNetworkSaveState, restoredNetworkSavesIdenticallyWithItsLinks) {
    SavedNetwork m;
    const std::string first = saveNetwork(*m.network, m.global, m.description);
    QHash<int64_t, FJoint*> idMap;
    std::unique_ptr<FluidJoint> r = restoreNetwork(first, m.global, m.description, &idMap);
    EXPECT_TRUE(saveNetwork(*r, m.global, m.description) == first);

    ASSERT_EQ(r->fjoints_.size(), 3u);
    ASSERT_EQ(r->pipes_.size(), 2u);
    FJoint* a = r->fjoints_[0];
    FJoint* b = r->fjoints_[1];
    FJoint* c = r->fjoints_[2];
    EXPECT_EQ(idMap.value(b->seq_), b);
    // Springs point back at the restored joints.
    EXPECT_EQ(a->spring_, m.a->spring_);
    EXPECT_EQ(a->spring_->getFluidElement(), a);
    EXPECT_EQ(c->upstream_, b);
    EXPECT_EQ(b->upstream_, nullptr);
    EXPECT_EQ(b->pipes_.size(), 2u);
    EXPECT_EQ(r->pipes_[0]->fjoint1_, a);
    EXPECT_EQ(r->pipes_[1]->fjoint2_, c);
    EXPECT_TRUE(r->pipes_[1]->plugged_);
    EXPECT_EQ(b->thermal().heatTotal.toDouble(), 42.0);
    // The run values: the fluid-step count and what the engine's summary
    // counted.
    EXPECT_EQ(r->fluidStepCount_, 41);
    EXPECT_TRUE(r->meter_.metered);
    EXPECT_EQ(r->meter_.delivered, 1.25e-4);
    EXPECT_EQ(r->meter_.deliveredUntil, 0.5);
    EXPECT_EQ(r->meter_.lastRate, 2e-3);
    EXPECT_EQ(r->meter_.initialStored, 3e-5);
    EXPECT_EQ(r->meter_.initialTaken, 6e-5);
    // The cell space finds the restored joints.
    EXPECT_EQ(r->cellSpace_->findClosest(DVect3(2, 0, 0.1), 0.5, false), c);
    // The sink set is rebuilt from the state bits.
    EXPECT_EQ(r->sink_.joints.size(), 1u);
    EXPECT_EQ(r->sink_.joints.count(c), 1u);
    EXPECT_EQ(r->sink_.flowRate, 3e-4);
    // The balance: injected, Carter and matrix leak-off, drawn.
    EXPECT_EQ(r->balance_.injected, 1e-3);
    EXPECT_EQ(r->balance_.carterLeakoff, 2e-5);
    EXPECT_EQ(r->balance_.matrixLeakoff, -3e-6);
    EXPECT_EQ(r->balance_.drawnFromMatrix, 4e-7);
    EXPECT_TRUE(r->sink_.active);
    EXPECT_FALSE(r->sink_.pending);
    EXPECT_EQ(r->sink_.pressureSum, 4e7);
    EXPECT_EQ(r->sink_.energy.state().second, m.network->sink_.energy.state().second);
    // Groups come back in their order (newest first), members pointing back.
    ASSERT_NE(r->groups_, nullptr);
    EXPECT_EQ(r->groups_->groupValues_[2], 0.5);
    EXPECT_TRUE(r->groups_->fjoints_.empty());
    FJgroup* older = r->groups_->next_;
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->prev_, r->groups_);
    EXPECT_EQ(older->groupValues_[0], 7e5);
    ASSERT_EQ(older->fjoints_.size(), 2u);
    EXPECT_EQ(a->group_, older);
    EXPECT_EQ(older->next_, nullptr);
    // The fluid table and its selection.
    EXPECT_EQ(r->fluidTable_.current().name, "gel");
    EXPECT_EQ(r->fluidTable_.current().convectionCoefficient, 12.0);
    // New elements are numbered above the restored ones.
    EXPECT_GT(r->nextPipeSeq(), r->pipes_[1]->seq_);
    EXPECT_GT(r->nextFJointSeq(), c->seq_);
}

TEST(FluidNetworkSaveState, emptyNetworkAndOldFormatsRestore) {
    {
        NetworkModel empty;
        ModelData description;
        const std::string bytes = saveNetwork(*empty.network, empty.global, description);
        std::unique_ptr<FluidJoint> r = restoreNetwork(bytes, empty.global, description);
        EXPECT_EQ(r->fjoints_.size(), 0u);
        EXPECT_EQ(r->groups_, nullptr);
        EXPECT_EQ(r->fluidTable_.fluidCount(), 0); // stored with none: as constructed
        EXPECT_EQ(r->cellSpace_->cellCount(), 16 * 16 * 16);
        EXPECT_TRUE(saveNetwork(*r, empty.global, description) == bytes);
    }

    // Minor 36 has no balance: it starts from zero, the bytes of the rest alike.
    {
        SavedNetwork m;
        const std::string current = saveNetwork(*m.network, m.global, m.description);
        StateVersion::Scope version(36);
        const std::string old = saveNetwork(*m.network, m.global, m.description);
        // minor 37 adds the balance's four values among the run state
        EXPECT_GT(current.size(), old.size() + 4 * sizeof(double));
        std::unique_ptr<FluidJoint> o = restoreNetwork(old, m.global, m.description);
        EXPECT_EQ(o->balance_.injected, 0.0);
        EXPECT_EQ(o->balance_.drawnFromMatrix, 0.0);
        EXPECT_TRUE(saveNetwork(*o, m.global, m.description) == old);
    }

    // Minor 3 has no link records: pipes and upstream stay empty.
    SavedNetwork m;
    StateVersion::Scope version(3);
    const std::string old = saveNetwork(*m.network, m.global, m.description);
    std::unique_ptr<FluidJoint> o = restoreNetwork(old, m.global, m.description);
    ASSERT_EQ(o->fjoints_.size(), 3u);
    EXPECT_TRUE(o->fjoints_[1]->pipes_.empty());
    EXPECT_EQ(o->fjoints_[2]->upstream_, nullptr);
    EXPECT_EQ(o->pipes_[0]->fjoint2_, o->fjoints_[1]);
    EXPECT_TRUE(saveNetwork(*o, m.global, m.description) == old);
}

// The run values go as a counted list: a file of a build that knew fewer
// leaves the rest as they are, one that knew more has its extra values
// skipped.
TEST(FluidNetworkSaveState, runValuesOfAnotherBuildAreReadAsFarAsTheyGo) {
    SavedNetwork m;
    const std::string bytes = saveNetwork(*m.network, m.global, m.description);
    const size_t known = m.network->runValues().size();
    const size_t listAt = bytes.size() - 4 - 8 * known;
    auto withCount = [&](int32_t count, const std::string& values) {
        std::string b = bytes.substr(0, listAt);
        b.append(reinterpret_cast<const char*>(&count), 4);
        return b + values;
    };
    const std::string values = bytes.substr(listAt + 4);
    std::unique_ptr<FluidJoint> fewer = restoreNetwork(withCount(1, values.substr(0, 8)), m.global, m.description);
    EXPECT_EQ(fewer->timeStep1_, m.network->timeStep1_);
    EXPECT_EQ(fewer->meter_.delivered, 0.0);
    EXPECT_TRUE(fewer->meter_.metered);
    const double extra[2] = {1.0, 2.0};
    std::unique_ptr<FluidJoint> more =
        restoreNetwork(withCount(int32_t(known + 2), values + std::string(reinterpret_cast<const char*>(extra), 16)),
                       m.global, m.description);
    EXPECT_EQ(more->meter_.initialStored, 3e-5);
    EXPECT_TRUE(saveNetwork(*more, m.global, m.description) == bytes);
}

TEST(FluidNetworkSaveState, clusterIdsRelinkAfterTheRestore) {
    SavedNetwork m;
    Clust cluster(nullptr, {}, 0.0, 12, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0);
    m.b->cluster_ = &cluster;
    m.bc->cluster_ = &cluster;
    m.bc->boundaryCluster_ = &cluster;
    const std::string bytes = saveNetwork(*m.network, m.global, m.description);
    std::unique_ptr<FluidJoint> r = restoreNetwork(bytes, m.global, m.description);
    r->relinkPipeClusters({&cluster});
    r->relinkFJointClusters({&cluster});
    EXPECT_EQ(r->fjoints_[1]->cluster_, &cluster);
    EXPECT_EQ(r->fjoints_[0]->cluster_, nullptr);
    EXPECT_EQ(r->pipes_[1]->boundaryCluster_, &cluster);
    EXPECT_EQ(r->pipes_[0]->cluster_, nullptr);
    EXPECT_TRUE(saveNetwork(*r, m.global, m.description) == bytes);
    // An id naming no cluster leaves none.
    std::unique_ptr<FluidJoint> lost = restoreNetwork(bytes, m.global, m.description);
    lost->relinkPipeClusters({});
    lost->relinkFJointClusters({});
    EXPECT_EQ(lost->fjoints_[1]->cluster_, nullptr);
    EXPECT_EQ(lost->pipes_[1]->boundaryCluster_, nullptr);
}

TEST(FluidNetworkSaveState, jointOfASpringNotRestoredStaysSpringlessAndInactive) {
    SavedNetwork m;
    const int64_t springId = m.b->spring_->id_;
    const std::string bytes = saveNetwork(*m.network, m.global, m.description);
    m.lattice->springIndex().remove(springId);
    std::unique_ptr<FluidJoint> r = restoreNetwork(bytes, m.global, m.description);
    FJoint* b = r->fjoints_[1];
    EXPECT_EQ(b->spring_, nullptr);
    EXPECT_TRUE(b->inactive_);
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(b->storedSpringId(), springId);
    EXPECT_EQ(r->springlessRestored_, 1);
    EXPECT_EQ(r->fjoints_[0]->spring_->getFluidElement(), r->fjoints_[0]);
    // Saved again it still names its spring.
    const std::string again = saveNetwork(*r, m.global, m.description);
    std::unique_ptr<FluidJoint> r2 = restoreNetwork(again, m.global, m.description);
    EXPECT_EQ(r2->fjoints_[1]->storedSpringId(), springId);
}

TEST(FluidNetworkSaveState, damagedLinksAndNullPipesFailWithTheirMessages) {
    // A joint lists a pipe that is not in the network.
    {
        SavedNetwork m;
        Pipe* stray = new Pipe(99);
        m.a->pipes_.insert(stray);
        const std::string bytes = saveNetwork(*m.network, m.global, m.description);
        m.a->pipes_.erase(stray);
        delete stray;
        EXPECT_EQ(restoreFailure(bytes, m.global, m.description),
                  "Cannot remap connected Pipe seq=99 for Fuid Joint seq=" + std::to_string(m.a->seq_));
    }
    // Upstream naming no joint, a pipe end naming no joint, a group member
    // naming no joint.
    {
        SavedNetwork m;
        FJoint stray(50);
        m.c->upstream_ = &stray;
        EXPECT_NE(restoreFailure(saveNetwork(*m.network, m.global, m.description), m.global, m.description)
                      .find("names upstream joint 50"),
                  std::string::npos);
        m.c->upstream_ = nullptr;
        m.ab->setJoints(m.ab->fjoint1_, &stray);
        EXPECT_NE(restoreFailure(saveNetwork(*m.network, m.global, m.description), m.global, m.description)
                      .find("joins fluid joints"),
                  std::string::npos);
        m.ab->setJoints(m.ab->fjoint1_, m.b);
        m.network->groups_->fjoints_.push_back(&stray);
        EXPECT_NE(restoreFailure(saveNetwork(*m.network, m.global, m.description), m.global, m.description)
                      .find("group names fluid joint seq=50"),
                  std::string::npos);
        m.network->groups_->fjoints_.pop_back();
    }
    // Saving a null pipe entry.
    {
        SavedNetwork m;
        FJoint& d = m.joint(DVect3(3, 0, 0));
        d.pipes_.insert(nullptr); // alone: the set never compares it
        try {
            saveNetwork(*m.network, m.global, m.description);
            ADD_FAILURE() << "saved";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Fluid node=" + std::to_string(d.seq_) + " has a bad connected pipe pointer");
        }
        d.pipes_.clear();
    }
}

TEST(FluidNetworkSaveState, sectionCutShortAtAnyByteFailsWithAnException) {
    SavedNetwork m;
    const std::string bytes = saveNetwork(*m.network, m.global, m.description);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(restoreNetwork(bytes.substr(0, n), m.global, m.description), Exception);
    }
}

TEST(FluidNetworkSaveState, travelsWithTheModelStateAndFindsItsClusters) {
    std::string first, firstNetwork;
    ModelData description;
    description.modelResolution = 100.0; // cm: the 1 m lattice
    description.gridEdge = 2.0;
    description.length = description.width = description.height = 16.0;
    {
        SavedNetwork m;
        m.description.modelResolution = description.modelResolution;
        m.description.gridEdge = description.gridEdge;
        m.description.length = m.description.width = m.description.height = 16.0;
        // Into the model box x, z in [-16, 0], y in [-8, 8].
        for (Node* node : m.lattice->nodeArray())
            node->pos() += DVect3(-8, 0, -8);
        m.global.geometry().modelMin = m.global.geometry().outerMin = DVect3(-8, -8, -8);
        m.global.geometry().modelMax = m.global.geometry().outerMax = DVect3(8, 8, 8);
        auto* cluster = new Clust(nullptr, {}, 0.0, 4, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0);
        m.lattice->perforationClusters().adoptCluster(cluster);
        m.c->cluster_ = cluster;
        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, true, true, false);
        ModelArchive(m.global).archive(&m.description, ar);
        first = s.str();
        firstNetwork = saveNetwork(*m.network, m.global, m.description);
    }
    std::stringstream s(first, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    Global restored(nullptr);
    ModelArchive(restored).archive(&description, ar);
    FluidJoint* network = restored.fluidNetwork();
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->fjoints_.size(), 3u);
    FJoint* c = network->fjoints_[2];
    ASSERT_EQ(restored.L()->clusters().size(), 1u);
    Clust* cluster = restored.L()->clusters()[0];
    EXPECT_EQ(c->cluster_, cluster);
    EXPECT_EQ(c->spring_, restored.L()->springs()[2]);

    // The lattice section of the hand-built model gains its rebuilt cell
    // spaces in the restore; the fluid section comes back unchanged.
    EXPECT_TRUE(saveNetwork(*network, restored, description) == firstNetwork);
}

// The fluid-restore fuzz target starts from this network's section; a seed of
// an older layout fuzzes nothing past its first record. DRAVO_WRITE_GOLDEN=1
// renews it.
TEST(FluidNetworkSaveState, fuzzSeedIsTheSavedNetworksSection) {
    SavedNetwork m;
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FUZZ_CORPUS "/fuzz_fluidrestore/seed-three-joints",
                                     saveNetwork(*m.network, m.global, m.description)));
}
