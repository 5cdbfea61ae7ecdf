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
#include <vector>

using namespace savetest;

namespace {

const char* goldenPath = DRAVO_CORE_GOLDEN_DIR "/rock_cube_state_v40.bin";
const char* minor39Path = DRAVO_CORE_GOLDEN_DIR "/rock_cube_state.bin";
const char* variablePath = DRAVO_CORE_GOLDEN_DIR "/rock_cube_variable_state_v40.bin";

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves at the given minor while it lives.
struct WrittenMinor {
    explicit WrittenMinor(int32_t minor) { StateVersion::writtenMinor() = minor; }
    ~WrittenMinor() { StateVersion::writtenMinor() = StateVersion::current; }
};

// The cube's rock with spatial variability: Young's modulus and tensile
// strength drawn per spring (Gauss, 20 and 10 %), UCS and toughness not.
void makeRockVariable(ModelData& model) {
    MaterialProperty& rock = model.materials["rock"];
    rock.tensileStrength = 5e6;
    rock.ucs = 5e7;
    rock.youngsModulusSpatialStdDev = 0.2 * rock.youngsModulus;
    rock.tensileStrengthSpatialStdDev = 0.1 * rock.tensileStrength;
    rock.spatialDistribution = "Gauss";
}

// The 1 m cube of one rock at 20 cm from the built-in brick, initialised as
// far as this build goes, saved (at the minor a save writes); with variable,
// its rock variable. factors gets the springs' four variability factors.
std::string savedRockCube(bool variable = false, std::vector<double>* factors = nullptr) {
    QTemporaryDir noBrick;
    ModelData model;
    rockcube::describeOneRockCube(model);
    if (variable) makeRockVariable(model);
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
    if (factors)
        for (const SpringML* s : global.L()->springs())
            factors->insert(factors->end(), {s->youngsModulusFactor(), s->tensileStrengthFactor(), s->ucsFactor(),
                                             s->toughnessFactor()});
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

// A rock with spatial variability: its springs' factors are drawn (the
// varied ones spread about 1, the others 1) and the state holds them as
// stored; restored, the model saves the same bytes again.
TEST(StateFileGolden, variableRockCubeSavesAndRestoresItsFactors) {
    std::vector<double> factors;
    const std::string bytes = savedRockCube(true, &factors);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(factors.size() % 4, 0u);
    int varied[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < factors.size(); ++i)
        varied[i % 4] += factors[i] != 1.0 && factors[i] != 0.0;
    EXPECT_GT(varied[0], int(factors.size() / 8)); // Young's modulus
    EXPECT_GT(varied[1], int(factors.size() / 8)); // tensile strength
    EXPECT_EQ(varied[2], 0);
    EXPECT_EQ(varied[3], 0);
    EXPECT_TRUE(golden::matchesBytes(variablePath, bytes));

    ModelData model;
    rockcube::describeOneRockCube(model);
    makeRockVariable(model);
    Restored r = restore(bytes, &model);
    EXPECT_EQ(r.bytesLeft, 0);
    std::vector<double> restored;
    for (const SpringML* s : r.global->L()->springs())
        restored.insert(restored.end(),
                        {s->youngsModulusFactor(), s->tensileStrengthFactor(), s->ucsFactor(), s->toughnessFactor()});
    EXPECT_EQ(restored, factors);
    EXPECT_TRUE(save(*r.global, &model) == bytes);
}
