// The state file of an initialised model, byte for byte against a stored
// copy: any change of the node or spring layout in memory must leave what a
// saved model holds as it was. DRAVO_WRITE_GOLDEN=1 rewrites the copy.

#include "../../../common/tests/GoldenFile.h"
#include "RockCubeSupport.h"
#include "SaveStateSupport.h"

#include "assembly/InitializationReport.h"
#include "cycle/ModelBuild.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
        ModelBuild(global).initialize(global.runControl(), &model, false, noBrick.path(), {}, true, &report);
    } catch (const Exception&) {
        // Stages of other subsystems are still missing; the lattice stands.
    }
    if (!global.L() || global.L()->springs().size() < 100) return std::string();
    return save(global, &model);
}

} // namespace

TEST(StateFileGolden, initialisedRockCubeSavesTheStoredBytes) {
    const std::string bytes = savedRockCube();
    ASSERT_FALSE(bytes.empty());
    // The size and the first differing byte on a mismatch.
    EXPECT_TRUE(golden::matchesBytes(goldenPath, bytes));
}

// The restore fuzz target starts from the state the tests' tiny model saves:
// a seed of an older layout is refused at its first record and fuzzes
// nothing past it. DRAVO_WRITE_GOLDEN=1 renews it.
TEST(StateFileGolden, restoreFuzzSeedIsTheTinyModelsState) {
    ModelData model;
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FUZZ_CORPUS "/fuzz_restore/seed-tiny-model", savedModel(model)));
}
