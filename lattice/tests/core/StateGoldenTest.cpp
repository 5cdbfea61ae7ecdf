// The state file of an initialised model, byte for byte against a stored
// copy: any change of the node or spring layout in memory must leave what a
// saved model holds as it was. DRAVO_WRITE_GOLDEN=1 rewrites the copies.
// The copy of minor 39 (before the sections' column masks) stays: a save at
// that minor still writes it, and its restore is the same model.

#include "../../../common/tests/GoldenFile.h"
#include "RockCubeSupport.h"
#include "SaveStateSupport.h"

#include "assembly/InitializationReport.h"
#include "core/StateVersion.h"
#include "cycle/ModelBuild.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <iterator>

#include <string>

using namespace savetest;

namespace {

const char* goldenPath = DRAVO_CORE_GOLDEN_DIR "/rock_cube_state_v40.bin";
const char* minor39Path = DRAVO_CORE_GOLDEN_DIR "/rock_cube_state.bin";

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves at the given minor while it lives.
struct WrittenMinor {
    explicit WrittenMinor(int32_t minor) { StateVersion::writtenMinor() = minor; }
    ~WrittenMinor() { StateVersion::writtenMinor() = StateVersion::current; }
};

// The 1 m cube of one rock at 20 cm from the built-in brick, initialised as
// far as this build goes, saved (at the minor a save writes).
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
    WrittenMinor minor39(39);
    EXPECT_TRUE(golden::matchesBytes(minor39Path, savedRockCube()));
}

// Either file restores to the model that saves the current copy again.
TEST(StateFileGolden, bothMinorsRestoreToTheSavedModel) {
    const std::string current = fileBytes(goldenPath);
    ASSERT_FALSE(current.empty());
    for (const char* path : {minor39Path, goldenPath}) {
        SCOPED_TRACE(path);
        ModelData model;
        rockcube::describeOneRockCube(model);
        Restored r = restore(fileBytes(path), &model);
        EXPECT_EQ(r.bytesLeft, 0);
        const std::string saved = save(*r.global, &model);
        EXPECT_EQ(saved.size(), current.size());
        EXPECT_TRUE(saved == current);
    }
}

// The restore fuzz target starts from the state the tests' tiny model saves:
// a seed of an older layout is refused at its first record and fuzzes
// nothing past it. DRAVO_WRITE_GOLDEN=1 renews it.
TEST(StateFileGolden, restoreFuzzSeedIsTheTinyModelsState) {
    ModelData model;
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FUZZ_CORPUS "/fuzz_restore/seed-tiny-model", savedModel(model)));
}
