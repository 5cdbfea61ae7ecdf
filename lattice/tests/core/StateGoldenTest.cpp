// The state file of an initialised model, byte for byte against a stored
// copy: any change of the node or spring layout in memory must leave what a
// saved model holds as it was. DRAVO_WRITE_GOLDEN=1 rewrites the copy.

#include "../../../common/tests/GoldenFile.h"
#include "RockCubeSupport.h"
#include "SaveStateSupport.h"

#include "assembly/InitializationReport.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace savetest;

namespace {

const char* goldenPath = DRAVO_CORE_GOLDEN_DIR "/rock_cube_state.bin";

// The 1 m cube of one rock at 20 cm from the built-in brick, initialised as
// far as this build goes, saved.
std::string savedRockCube() {
    QTemporaryDir noBrick;
    ModelData model;
    rockcube::describeOneRockCube(model);
    struct KeepAccumulatorConfig {
        morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
        ~KeepAccumulatorConfig() { morvel::Accumulator::config_ = saved; }
    } keepConfig;
    Global global(nullptr);
    InitializationReport report;
    report.continuePastMissing = true;
    try {
        global.initialize(&model, false, noBrick.path(), {}, true, &report);
    } catch (const Exception&) {
        // Stages of other subsystems are still missing; the lattice stands.
    }
    if (!global.L() || global.L()->stores().springs.size() < 100) return std::string();
    return save(global, &model);
}

} // namespace

TEST(StateFileGolden, initialisedRockCubeSavesTheStoredBytes) {
    const std::string bytes = savedRockCube();
    ASSERT_FALSE(bytes.empty());
    if (std::getenv("DRAVO_WRITE_GOLDEN")) {
        std::ofstream(goldenPath, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    std::ifstream in(goldenPath, std::ios::binary);
    ASSERT_TRUE(in.good()) << goldenPath;
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), golden.size());
    size_t first = 0;
    while (first < bytes.size() && bytes[first] == golden[first])
        ++first;
    EXPECT_EQ(first, bytes.size()) << "first differing byte";
}

// The restore fuzz target starts from the state the tests' tiny model saves:
// a seed of an older layout is refused at its first record and fuzzes
// nothing past it. DRAVO_WRITE_GOLDEN=1 renews it.
TEST(StateFileGolden, restoreFuzzSeedIsTheTinyModelsState) {
    ModelData model;
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FUZZ_CORPUS "/fuzz_restore/seed-tiny-model", savedModel(model)));
}
