// The state of a cube of some 10^5 springs saved and restored on 1, 2 and 8
// participants: the same bytes from every save, every restore saving them
// again, and a damaged record refused with the message the serial read
// gives. The records carry flat joints, joint properties, broken states and
// fluid-link ids, one of the last springs a spring model (read on its own),
// and fill more than one read block of the restore. A fluid network of
// joints on every second spring, pipes between neighbours in the list,
// upstream links and a group fills more than one block of its own records;
// its damaged link records and a damaged node record are refused as the
// serial read refuses them.

#include "RockCubeSupport.h"
#include "SaveStateSupport.h"

#include "PoolScope.h"

#include "assembly/InitializationReport.h"
#include "core/JointProp.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"
#include "cycle/ModelBuild.h"
#include "fluid/FJoint.h"
#include "fluid/FJointCellSpace.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

using namespace savetest;

namespace {

constexpr uint32_t poolThreads[] = {0, 1, 7}; // 1, 2 and 8 participants

int64_t firstDifference(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return int64_t(i);
    return a.size() == b.size() ? -1 : int64_t(std::min(a.size(), b.size()));
}

// The big-endian bytes of v.
std::string bigEndian(int64_t v, int bytes) {
    std::string out(size_t(bytes), '\0');
    for (int i = 0; i < bytes; ++i)
        out[size_t(i)] = char(uint64_t(v) >> (8 * (bytes - 1 - i)));
    return out;
}

struct CubeState {
    ModelData model;
    // Saved at the current minor; at minor 39, whose records stand whole
    // (where the byte patches below find them); at the current minor with
    // spring 70000 naming joint property 9999 and node 1 of material 77.
    std::string bytes, bytes39, badJointAndMaterial;
    int64_t springs = 0, nodes = 0;
    struct Ends {
        int64_t id, end1, end2;
    };
    std::vector<Ends> ends;
    // Where spring k's record begins in bytes39.
    size_t recordOf(size_t k) const {
        const std::string key = bigEndian(ends[k].id, 8) + bigEndian(ends[k].end1, 8) + bigEndian(ends[k].end2, 8);
        return bytes39.find(key);
    }
    // The fluid joints' records, their spring ids, and where each joint's
    // link record begins in bytes; where node 1's record begins in bytes39
    // and the offset of the material in a node record.
    size_t jointsAt = 0, jointLength = 0;
    std::vector<int64_t> jointSprings;
    std::vector<size_t> linksAt;
    size_t nodeAt = 0, materialOffset = 0;
    size_t jointRecordOf(size_t k) const { return jointsAt + k * jointLength; }
};

// The offset of the material field in node's packed record.
size_t materialOffsetOf(Node& node) {
    PackedWriter before, after;
    node.packStateTo(before);
    node.material() ^= 0x40000000; // a change in the field's first byte
    node.packStateTo(after);
    node.material() ^= 0x40000000;
    const std::string a(before.data(), before.size()), b(after.data(), after.size());
    return size_t(firstDifference(a, b));
}

// Joints on every second spring in the cube's fluid network, pipes between
// neighbours in the joint list, every third joint upstream of the next, a
// group of every fifth joint.
void addNetwork(Global& global, CubeState& s) {
    if (!global.fluidNetwork()) global.adoptFluidNetwork(new FluidJoint);
    FluidJoint& network = *global.fluidNetwork();
    const DVect3 low = global.geometry().modelMin, high = global.geometry().modelMax;
    network.cellSpace_->init(1.0, low - DVect3(1, 1, 1), int((high - low).x()) + 3, int((high - low).y()) + 3,
                             int((high - low).z()) + 3);
    Lattice& lattice = *global.L();
    SpringList& springs = lattice.springs();
    for (size_t k = 1; k < springs.size(); k += 2)
        network.createFJoint(*springs[k], global, lattice, false, 1e-4);
    FJgroup* group = network.createGroup();
    group->groupValues_[0] = 2e5;
    for (size_t i = 0; i < network.joints().size(); ++i) {
        FJoint& joint = *network.joints()[i];
        joint.pressure_ = 1e5 + double(i);
        if (i > 0) {
            Pipe* pipe = network.makePipe(*network.joints()[i - 1], joint);
            pipe->fjoint1_->linkPipe(*pipe);
            pipe->fjoint2_->linkPipe(*pipe);
            pipe->length_ = 0.2;
            pipe->flowRate_ = 1e-7 * double(i);
        }
        if (i % 3 == 1) joint.upstream_ = network.joints()[i - 1];
        if (i % 5 == 0) {
            group->addMember(joint);
        }
    }
    for (const FJoint* joint : network.joints())
        s.jointSprings.push_back(joint->spring_->id_);
}

// Where the sections of the saved network begin in s.bytes.
void findNetwork(const Global& global, CubeState& s) {
    const FluidJoint& network = *global.fluidNetwork();
    QByteArray record;
    const FJoint& first = *network.joints()[0];
    first.packRecord(record, first.seq_, first.spring_->id_);
    s.jointLength = size_t(record.size());
    s.jointsAt = s.bytes.find(std::string(record.constData(), size_t(record.size())));
    size_t at = s.jointRecordOf(network.joints().size()) + 4 + network.pipes().size() * size_t(Pipe::recordLength());
    for (const FJoint* joint : network.joints()) {
        s.linksAt.push_back(at);
        at += 12 + 8 * joint->pipes().size();
    }
    Node& node = *global.L()->nodeArray()[1];
    PackedWriter packed;
    node.packStateTo(packed);
    s.nodeAt = s.bytes39.find(std::string(packed.data(), packed.size()));
    s.materialOffset = materialOffsetOf(node);
}

// A 6 m cube at 20 cm, its springs varied, saved on 1 participant.
const CubeState& cubeState() {
    static const CubeState state = [] {
        struct KeepAccumulatorConfig {
            morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
            ~KeepAccumulatorConfig() { morvel::Accumulator::config_ = saved; }
        } keepConfig;
        pooltest::PoolScope pool;
        pooltest::PoolScope::use(0);
        CubeState s;
        rockcube::describeOneRockCube(s.model);
        s.model.length = s.model.width = s.model.height = 6.0;
        QTemporaryDir noBrick;
        Global global(nullptr);
        InitializationReport report;
        report.continuePastMissing = true;
        try {
            ModelBuild(global).initialize(global.runControl(), &s.model, false, noBrick.path(), {}, true, &report);
        } catch (const Exception&) {
            // Stages of other subsystems are still missing; the lattice stands.
        }
        Lattice& lattice = *global.L();
        SpringList& springs = lattice.springs();
        lattice.jointProps().push_back(new JointProp);
        lattice.jointProps().back()->listIndex_ = int32_t(lattice.jointProps().size() - 1);
        for (size_t k = 0; k < springs.size(); k += 7) {
            SpringML& spring = *springs[k];
            spring.setBrokenState(1);
            spring.setRestoredFluidLinkId(uint64_t(k + 1));
            if (k % 3 == 0) spring.setJointProp(lattice.jointProps().back());
            if (k % 5 == 0) {
                spring.setFlatJoint(new FlatJoint);
                spring.getFlatJoint()->createContacts(int32_t(1 + k % 4));
                spring.getFlatJoint()->contacts_[0].force_ = DVect3(double(k), 1.0, 2.0);
            }
        }
        SpringML& modelled = *springs[springs.size() - 10];
        modelled.setSpringModel(&testSpringModel());
        modelled.setModelState(testSpringModel().createSpringState());
        addNetwork(global, s);
        s.springs = int64_t(springs.size());
        s.nodes = int64_t(lattice.nodeArray().size());
        for (const SpringML* spring : springs)
            s.ends.push_back({spring->id_, spring->end1(), spring->end2()});
        s.bytes = save(global, &s.model);
        {
            struct Minor39 {
                Minor39() { StateVersion::writtenMinor() = 39; }
                ~Minor39() { StateVersion::writtenMinor() = StateVersion::current; }
            } minor39;
            s.bytes39 = save(global, &s.model);
        }
        findNetwork(global, s);
        JointProp beyond;
        beyond.listIndex_ = 9999;
        JointProp* const joint = springs[70000]->getJointProp();
        springs[70000]->setJointProp(&beyond);
        Node& node = *lattice.nodeArray()[1];
        const int32_t material = node.material();
        node.material() = 77;
        s.badJointAndMaterial = save(global, &s.model);
        node.material() = material;
        springs[70000]->setJointProp(joint);
        return s;
    }();
    return state;
}

std::string restoreFailure(const std::string& bytes, ModelData* model, bool oneWay) {
    try {
        restore(bytes, model, oneWay);
    } catch (const Exception& e) {
        return e.message().toStdString();
    }
    return "";
}

struct DamagedCase {
    const std::string* bytes;
    const char* expected;
};

// Each damaged state refused with a message that holds expected, the same
// from the pool on every participant count as from the serial read.
template <size_t N> void expectRefusedAsSerially(const DamagedCase (&cases)[N], ModelData& model) {
    for (const DamagedCase& c : cases) {
        const std::string serial = restoreFailure(*c.bytes, &model, true);
        EXPECT_NE(serial.find(c.expected), std::string::npos) << serial;
        for (uint32_t threads : poolThreads) {
            pooltest::PoolScope pool;
            pooltest::PoolScope::use(threads);
            EXPECT_EQ(restoreFailure(*c.bytes, &model, false), serial) << threads + 1 << " participants";
        }
    }
}

TEST(StateThreads, savesAndRestoresTheSameBytesOnAnyParticipants) {
    SpringModelScope models;
    CubeState state = cubeState();
    ASSERT_GT(state.springs, 100000);
    ASSERT_GT(state.bytes.size(), size_t(40) << 20); // more than one read block
    for (uint32_t threads : poolThreads) {
        SCOPED_TRACE(testing::Message() << threads + 1 << " participants");
        pooltest::PoolScope pool;
        pooltest::PoolScope::use(threads);
        Restored r = restore(state.bytes, &state.model);
        ASSERT_EQ(int64_t(r.global->L()->springs().size()), state.springs);
        EXPECT_EQ(r.bytesLeft, 0);
        EXPECT_EQ(firstDifference(save(*r.global, &state.model), state.bytes), -1);
    }
}

TEST(StateThreads, damagedRecordsAreRefusedAsTheSerialReadRefusesThem) {
    SpringModelScope models;
    CubeState state = cubeState();
    // Spring 20000 joins a node beyond the lattice, spring 70000 names a
    // joint property beyond the table: the first is the one reported.
    const size_t far = state.recordOf(70000), near = state.recordOf(20000);
    ASSERT_NE(far, std::string::npos);
    ASSERT_NE(near, std::string::npos);
    std::string damaged = state.bytes39;
    damaged.replace(far + 37 + 72, 4, bigEndian(9999, 4));
    const std::string jointOnly = damaged;
    damaged.replace(near + 16, 8, bigEndian(state.nodes + 5, 8));

    const DamagedCase cases[] = {
        {&damaged, "joins nodes"},
        {&jointOnly, "joint-property index 9999 is outside"},
    };
    expectRefusedAsSerially(cases, state.model);
}

TEST(StateThreads, damagedFluidAndNodeRecordsAreRefusedAsTheSerialReadRefusesThem) {
    SpringModelScope models;
    CubeState state = cubeState();
    const size_t joints = state.linksAt.size();
    ASSERT_GT(joints, size_t(40000)); // more than one block of joint records
    ASSERT_NE(state.jointsAt, std::string::npos);
    ASSERT_NE(state.nodeAt, std::string::npos);
    ASSERT_EQ(state.bytes.substr(state.linksAt[0], 12), bigEndian(-1, 8) + bigEndian(1, 4));

    // Joint 30000 lists more pipes than there are, joint 9000 names an
    // upstream joint that is not in the network: the earlier one is
    // reported; node 1 has a material beyond the table; the file ends inside
    // the joint records.
    std::string manyPipes = state.bytes;
    manyPipes.replace(state.linksAt[30000] + 8, 4, bigEndian(int64_t(joints) * 4, 4));
    std::string badUpstream = manyPipes;
    badUpstream.replace(state.linksAt[9000], 8, bigEndian(int64_t(1) << 40, 8));
    std::string badMaterial = state.bytes39;
    badMaterial.replace(state.nodeAt + state.materialOffset, 4, bigEndian(77, 4));
    const std::string cut = state.bytes.substr(0, state.jointRecordOf(joints / 2) + 5);

    const DamagedCase cases[] = {
        {&manyPipes, "pipes of"},
        {&badUpstream, "names upstream joint"},
        {&badMaterial, "node 1 has material 77"},
        {&state.badJointAndMaterial, "node 1 has material 77"},
        {&cut, "truncated or damaged in the fluid network section"},
    };
    expectRefusedAsSerially(cases, state.model);
}

// The restored spring of id (a restore keeps no index by id).
const SpringML* springOfId(const Lattice& lattice, int64_t id) {
    for (const SpringML* s : lattice.springs())
        if (s && s->id_ == id) return s;
    return nullptr;
}

TEST(StateThreads, ofTwoJointsNamingOneSpringTheLaterHoldsIt) {
    SpringModelScope models;
    CubeState state = cubeState();
    // Joint 25000 names the spring of joint 1000.
    std::string twice = state.bytes;
    twice.replace(state.jointRecordOf(25000) + 8, 8, bigEndian(state.jointSprings[1000], 8));
    for (uint32_t threads : poolThreads) {
        SCOPED_TRACE(testing::Message() << threads + 1 << " participants");
        pooltest::PoolScope pool;
        pooltest::PoolScope::use(threads);
        Restored r = restore(twice, &state.model);
        const FluidJoint& network = *r.global->fluidNetwork();
        const SpringML* spring = springOfId(*r.global->L(), state.jointSprings[1000]);
        ASSERT_NE(spring, nullptr);
        EXPECT_EQ(network.joints()[1000]->spring_, spring);
        EXPECT_EQ(network.joints()[25000]->spring_, spring);
        EXPECT_EQ(spring->getFluidElement(), network.joints()[25000]);
        const SpringML* other = springOfId(*r.global->L(), state.jointSprings[1001]);
        EXPECT_EQ(other->getFluidElement(), network.joints()[1001]);
    }
}

TEST(StateThreads, everyParticipantCountWritesTheSameBytes) {
    SpringModelScope models;
    CubeState state = cubeState();
    Restored r = restore(state.bytes, &state.model);
    for (uint32_t threads : poolThreads) {
        pooltest::PoolScope pool;
        pooltest::PoolScope::use(threads);
        EXPECT_EQ(firstDifference(save(*r.global, &state.model), state.bytes), -1) << threads + 1 << " participants";
    }
}

} // namespace
