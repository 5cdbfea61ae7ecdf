// The state of a cube of some 10^5 springs saved and restored on 1, 2 and 8
// participants: the same bytes from every save, every restore saving them
// again, and a damaged record refused with the message the serial read
// gives. The records carry flat joints, joint properties, broken states and
// fluid-link ids, one of the last springs a spring model (read on its own),
// and fill more than one read block of the restore.

#include "RockCubeSupport.h"
#include "SaveStateSupport.h"

#include "PoolScope.h"

#include "assembly/InitializationReport.h"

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
    std::string bytes;
    int64_t springs = 0, nodes = 0;
    struct Ends {
        int64_t id, end1, end2;
    };
    std::vector<Ends> ends;
    // Where spring k's record begins in bytes.
    size_t recordOf(size_t k) const {
        const std::string key = bigEndian(ends[k].id, 8) + bigEndian(ends[k].end1, 8) + bigEndian(ends[k].end2, 8);
        return bytes.find(key);
    }
};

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
            global.initialize(global.runControl(), &s.model, false, noBrick.path(), {}, true, &report);
        } catch (const Exception&) {
            // Stages of other subsystems are still missing; the lattice stands.
        }
        Lattice& lattice = *global.L();
        SpringList& springs = lattice.stores().springs;
        lattice.stores().jointProps.push_back(new JointProp);
        lattice.stores().jointProps.back()->listIndex_ = int32_t(lattice.stores().jointProps.size() - 1);
        for (size_t k = 0; k < springs.size(); k += 7) {
            SpringML& spring = *springs[k];
            spring.setBrokenState(1);
            spring.setRestoredFluidLinkId(uint64_t(k + 1));
            if (k % 3 == 0) spring.setJointProp(lattice.stores().jointProps.back());
            if (k % 5 == 0) {
                spring.setFlatJoint(new FlatJoint);
                spring.getFlatJoint()->createContacts(int32_t(1 + k % 4));
                spring.getFlatJoint()->contacts_[0].force_ = DVect3(double(k), 1.0, 2.0);
            }
        }
        SpringML& modelled = *springs[springs.size() - 10];
        modelled.setSpringModel(&testSpringModel());
        modelled.setModelState(testSpringModel().createSpringState());
        s.springs = int64_t(springs.size());
        s.nodes = int64_t(lattice.nodeArray().size());
        for (const SpringML* spring : springs)
            s.ends.push_back({spring->id_, spring->end1(), spring->end2()});
        s.bytes = save(global, &s.model);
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
        ASSERT_EQ(int64_t(r.global->L()->stores().springs.size()), state.springs);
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
    std::string damaged = state.bytes;
    damaged.replace(far + 37 + 72, 4, bigEndian(9999, 4));
    const std::string jointOnly = damaged;
    damaged.replace(near + 16, 8, bigEndian(state.nodes + 5, 8));

    const struct {
        const std::string* bytes;
        const char* expected;
    } cases[] = {
        {&damaged, "joins nodes"},
        {&jointOnly, "joint-property index 9999 is outside"},
    };
    for (const auto& c : cases) {
        const std::string serial = restoreFailure(*c.bytes, &state.model, true);
        EXPECT_NE(serial.find(c.expected), std::string::npos) << serial;
        for (uint32_t threads : poolThreads) {
            pooltest::PoolScope pool;
            pooltest::PoolScope::use(threads);
            EXPECT_EQ(restoreFailure(*c.bytes, &state.model, false), serial) << threads + 1 << " participants";
        }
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
