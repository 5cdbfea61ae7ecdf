// Model initialisation on the worker pool: the state file of an initialised
// cube is the same, byte for byte, on 1, 2 and 8 participants, and the same
// as the serial build's stored digest. The cubes are large enough for the
// passes to split into several blocks, and one loses many of its nodes as
// loose, so that the node and spring compaction moves most records.

#include "../core/PoolScope.h"
#include "../core/RockCubeSupport.h"
#include "../core/SaveStateSupport.h"

#include "assembly/InitializationReport.h"
#include "cycle/ModelBuild.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace savetest;

namespace {

struct Cube {
    const char* name;
    double edge;        // m
    double resolution;  // cm
    int looseCriterion; // intact springs a node needs to stay
    const char* sha1;   // of the state file the serial build saves
};

void PrintTo(const Cube& cube, std::ostream* out) { *out << cube.name; }

struct Built {
    std::string bytes;
    std::vector<double> stiffness; // the time step's sum of every node
    size_t nodes = 0;
    size_t springs = 0;
};

Built initialised(const Cube& cube, uint32_t poolThreads) {
    pooltest::PoolScope pool;
    pooltest::PoolScope::use(poolThreads);
    struct KeepAccumulatorConfig {
        morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
        ~KeepAccumulatorConfig() { morvel::Accumulator::config_ = saved; }
    } keepConfig;
    QTemporaryDir noBrick;
    ModelData model;
    rockcube::describeOneRockCube(model);
    model.length = model.width = model.height = cube.edge;
    model.modelResolution = cube.resolution;
    model.looseNodeCriterion = cube.looseCriterion;
    Global global(nullptr);
    InitializationReport report;
    report.continuePastMissing = true;
    try {
        ModelBuild(global).initialize(global.runControl(), &model, false, noBrick.path(), {}, true, &report);
    } catch (const Exception&) {
        // Stages of subsystems not in this build; the lattice stands.
    }
    Built out;
    if (!global.L()) return out;
    out.nodes = global.L()->nodeArray().size();
    out.springs = global.L()->springs().size();
    for (const Node* n : global.L()->nodeArray())
        out.stiffness.push_back(n ? n->stiffnessSum_ : -1.0);
    out.bytes = save(global, &model);
    return out;
}

std::string sha1(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), int(bytes.size())), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

class InitialisedOnThePool : public ::testing::TestWithParam<Cube> {};

TEST_P(InitialisedOnThePool, savesTheSerialBytesAtEveryThreadCount) {
    const Cube& cube = GetParam();
    const Built serial = initialised(cube, 0);
    ASSERT_GT(serial.springs, 20000u);
    EXPECT_EQ(sha1(serial.bytes), cube.sha1)
        << cube.name << ": " << serial.nodes << " nodes, " << serial.springs << " springs";
    for (const uint32_t poolThreads : {1u, 7u}) {
        const Built pooled = initialised(cube, poolThreads);
        EXPECT_EQ(pooled.nodes, serial.nodes) << cube.name << ", " << poolThreads + 1 << " participants";
        EXPECT_EQ(pooled.springs, serial.springs) << cube.name << ", " << poolThreads + 1 << " participants";
        EXPECT_TRUE(pooled.bytes == serial.bytes) << cube.name << ", " << poolThreads + 1 << " participants";
        EXPECT_TRUE(std::memcmp(pooled.stiffness.data(), serial.stiffness.data(),
                                serial.stiffness.size() * sizeof(double)) == 0 &&
                    pooled.stiffness.size() == serial.stiffness.size())
            << cube.name << ", " << poolThreads + 1 << " participants";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cubes, InitialisedOnThePool,
    ::testing::Values(Cube{"corners loose", 6.0, 30.0, 2, "c624eacfe28aea85fedbf315b49ef23665561142"},
                      Cube{"half the nodes loose", 6.0, 30.0, 8, "f22292effaef93a583d451a47b759cd3d48a3307"}),
    [](const ::testing::TestParamInfo<Cube>& info) { return std::to_string(info.index); });

} // namespace
