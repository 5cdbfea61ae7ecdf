/*
 * Checks how a model's fluids reach the joint network and the code that reads them: a fluid type
 * is matched by name to an index in the fluid table, and viscosity and leak-off values are then
 * taken from that entry. The first tests run single stages on a small NetworkModel; the last runs
 * the whole model initialisation on a one-node brick file in a temporary directory. The table has
 * to be built before the current fluid is asked for, because a network whose lookup failed keeps
 * index -1 and raises an exception instead of giving a value. Bad input must raise an Exception
 * with an exact text, not StageUnavailable.
 */
#include "../core/RockCubeSupport.h"
#include "NetworkTestSupport.h"

#include "assembly/InitializationReport.h"
#include "assembly/ModelBuildStages.h"
#include "cycle/ModelBuild.h"
#include "fluid/LeakOff.h"
#include "generation/Pbrick.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace networktest;

namespace {

FluidProperty fluid(double density, double viscosity, double carter, double spurt) {
    FluidProperty p;
    p.density = density;
    p.viscosity = viscosity;
    p.carterLeakOff = carter;
    p.carterSpurtLoss = spurt;
    return p;
}

// Gel takes table index 0 and Water index 1, which the index checks below rely on. The type is
// written "water" in lower case on purpose, so a match also shows that the lookup ignores case.
ModelData fluidModel() {
    ModelData m;
    m.fluids["Gel"] = fluid(1100.0, 0.05, 3e-5, 4e-4);
    m.fluids["Water"] = fluid(1000.0, 0.001, 1e-5, 2e-4);
    m.fluid.fluidType = "water";
    m.fluid.baseFluidType = "NONE";
    m.fluid.highViscosityFluidType = "Gel";
    return m;
}

} // namespace

TEST(FluidJointFluidTable, buildSelectsTheFluidTypeForTheNetworkAndItsReaders) {
    NetworkModel model;
    FluidJoint& network = *model.network;
    ModelData m = fluidModel();
    fluidnetwork::buildFluidTable(network, m);
    EXPECT_EQ(network.singleFluidIndex_, 1);
    EXPECT_TRUE(network.singleFluid_);
    EXPECT_TRUE(network.isSingleFluid());
    // The fourth fluid value of the model and the matrix flow's coefficient.
    EXPECT_EQ(fluidnetwork::currentFluidValue(network), 0.001);
    // The coefficient is 1 / (12 x viscosity): for Water 12 x 0.001 = 0.012.
    EXPECT_DOUBLE_EQ(network.fluidTable_.current().flowCoefficient, 1.0 / 0.012);

    // Naming a base fluid instead of "NONE" turns the single-fluid mode off. Index A is then the
    // base fluid (Water, 1) and index B the high-viscosity one (Gel, 0). The second call on the
    // same network must replace the earlier selection.
    m.fluid.baseFluidType = "Water";
    fluidnetwork::buildFluidTable(network, m);
    EXPECT_FALSE(network.singleFluid_);
    EXPECT_EQ(network.fluidIndexA_, 1);
    EXPECT_EQ(network.fluidIndexB_, 0);
}

TEST(FluidJointFluidTable, anUnmatchedFluidTypeFailsNamingIt) {
    NetworkModel model;
    ModelData m = fluidModel();
    m.fluid.fluidType = "Slickwater";
    try {
        fluidnetwork::buildFluidTable(*model.network, m);
        FAIL() << "no exception";
    } catch (const StageUnavailable&) {
        FAIL() << "reported as missing";
    } catch (const Exception& e) {
        EXPECT_STREQ("Fluid Type 'Slickwater' matches none of the 2 fluids of the model", e.what());
    }
    // The failed lookup leaves no fluid selected, so asking for the current value raises too,
    // rather than returning the viscosity of some other entry.
    EXPECT_EQ(model.network->singleFluidIndex_, -1);
    EXPECT_THROW(fluidnetwork::currentFluidValue(*model.network), Exception);
}

TEST(FluidJointFlowCalibration, takesTheFactorAtTheFluidResolution) {
    NetworkModel model;
    FluidJoint& network = *model.network;
    ModelData m = fluidModel();
    m.fluid.fluidResolution = 0.75;
    // The resolution 0.75 lies halfway between the two entries, so linear interpolation gives 1 +
    // 0.5 x (3 - 1) = 2.
    m.flowCalibrationFactors = {{0.5, 1.0}, {1.0, 3.0}};
    network.applyFlowCalibration(m);
    EXPECT_DOUBLE_EQ(network.flowCalibrationFactor_, 2.0);

    // Two entries only 1e-8 apart carry the different values 2 and 3, which the table rejects as
    // contradictory. The factor is first set back to 1.0 so the last check can tell that the
    // failed call wrote nothing.
    m.flowCalibrationFactors = {{0.5, 1.0}, {0.75, 2.0}, {0.75 + 1e-8, 3.0}};
    network.flowCalibrationFactor_ = 1.0;
    try {
        network.applyFlowCalibration(m);
        FAIL() << "no exception";
    } catch (const StageUnavailable&) {
        FAIL() << "reported as missing";
    } catch (const Exception& e) {
        EXPECT_STREQ("Values are inconsistent on table 'flow calibration factor'", e.what());
    }
    EXPECT_EQ(network.flowCalibrationFactor_, 1.0);
}

TEST(GlobalCarterLeakoff, takesMaterialMeansOnLeakoffNodesElseTheCurrentFluid) {
    NetworkModel model;
    ModelData m = fluidModel();
    model.network->buildFluidTable(m);
    model.global.resetMaterialTable(2);
    model.global.material(0).carterLeakoffCoefficient = 2e-5;
    model.global.material(0).carterSpurtLossCoefficient = 1e-3;
    model.global.material(1).carterLeakoffCoefficient = 4e-5;
    model.global.material(1).carterSpurtLossCoefficient = 3e-3;

    SpringML& s = model.spring(DVect3(0, 0, 0));
    Node& n1 = *model.lattice->nodeArray()[size_t(s.end1())];
    Node& n2 = *model.lattice->nodeArray()[size_t(s.end2())];
    // The node's material is an index into the global material table, here 0 and 1, so the two
    // ends have different leak-off values and a mean can be told from either one.
    n1.material() = 0;
    n2.material() = 1;

    double c = -1.0, spurt = -1.0;
    LeakOff::carterLeakoffParameters(model.global, s, c, spurt);
    EXPECT_EQ(c, 1e-5); // Water, as stored
    EXPECT_EQ(spurt, 2e-4);

    // Either end with bit 25 selects the mean of both end materials.
    n2.state() |= Node::bit(25);
    LeakOff::carterLeakoffParameters(model.global, s, c, spurt);
    // Means of the two materials: (2e-5 + 4e-5) / 2 = 3e-5 and (1e-3 + 3e-3) / 2 = 2e-3.
    EXPECT_DOUBLE_EQ(c, 3e-5);
    EXPECT_DOUBLE_EQ(spurt, 2e-3);

    // The node count is the first index past the end, the smallest one that must be refused.
    s.setEnd1(int64_t(model.lattice->nodeArray().size()));
    EXPECT_THROW(LeakOff::carterLeakoffParameters(model.global, s, c, spurt), std::out_of_range);
}

namespace {

// A brick of one node in [0, 0.2]^3 for the 1 m rock cube.
bool writeOneNodeBrick(const QString& path) {
    Pbrick header;
    header.numb = 1;
    PbrickNode node;
    for (int a = 0; a < 3; ++a) {
        header.boxMax[a] = 0.2;
        node.pos[a] = 0.1;
    }
    node.radius = 0.05;
    node.density = 2650.0;
    QFile brick(path);
    if (!brick.open(QIODevice::WriteOnly)) return false;
    // The structs are written as raw bytes, header first and then the node, so the file follows
    // their memory layout; numb has to equal the number of node records behind the header.
    brick.write(reinterpret_cast<const char*>(&header), sizeof header);
    brick.write(reinterpret_cast<const char*>(&node), sizeof node);
    return true;
}

} // namespace

TEST(FluidTableInModelInitialisation, anUnknownFluidTypeEndsItNamingTheFluidElseTheViscosityIsKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeOneNodeBrick(dir.filePath("pbrick.bin")));
    ModelData m;
    rockcube::describeOneRockCube(m);
    m.fluidFlowOption = true;
    m.fluids["Water"] = fluid(1000.0, 0.002, 0.0, 0.0);
    m.flowCalibrationFactors = {{0.0, 1.5}};

    struct Case {
        const char* fluidType;
        std::string message; // empty: the fluid stages run
    } cases[] = {
        {"Brine", "Fluid Type 'Brine' matches none of the 1 fluids of the model"},
        {"WATER", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fluidType);
        m.fluid.fluidType = c.fluidType;
        InitializationReport report;
        // With this set, a stage that is not available must not end the build, so an exception
        // arriving below comes from a stage that ran and failed.
        report.continuePastMissing = true;
        auto global = std::make_unique<Global>(nullptr);
        std::string message;
        try {
            ModelBuild(*global).initialize(global->runControl(), &m, false, dir.path(), {}, true, &report);
        } catch (const StageUnavailable& e) {
            FAIL() << "a missing stage ended the build: " << e.what();
        } catch (const Exception& e) {
            message = e.what();
        }
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, message);
            continue;
        }
        // The build goes on to stages of later subsystems; the table is in place.
        ASSERT_TRUE(global->fluidNetwork());
        EXPECT_EQ(global->fluidNetwork()->flowCalibrationFactor_, 1.5);
        EXPECT_TRUE(report.ranStages().contains("FluidJoint current fluid value"));
        EXPECT_EQ(global->fluid().fluidValues[3], 0.002);
    }
}
