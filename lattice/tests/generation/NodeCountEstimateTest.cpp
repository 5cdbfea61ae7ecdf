#include "generation/NodeCountEstimate.h"

#include "../core/RockCubeSupport.h"
#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "core/ILattice.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "cycle/ModelBuild.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <string>

using namespace morvellattice;

namespace {

std::string messageOf(const DVect3& lo, const DVect3& hi, double resolution, double available) {
    try {
        NodeCountEstimate::refuseBeyondMemory(lo, hi, resolution, available);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

TEST(NodeCountEstimate, countsOneNodePerResolutionCubedOfTheBox) {
    EXPECT_NEAR(NodeCountEstimate::nodes({0, 0, 0}, {1, 1, 1}, 0.2), 125.0, 1e-9);
    EXPECT_NEAR(NodeCountEstimate::nodes({-4, -2, -4}, {0, 2, 0}, 0.5), 512.0, 1e-9);
    EXPECT_EQ(NodeCountEstimate::nodes({0, 0, 0}, {1, 1, 0}, 0.2), 0.0);
    EXPECT_THROW(NodeCountEstimate::nodes({0, 0, 0}, {1, 1, 1}, 0.0), Exception);
    EXPECT_THROW(NodeCountEstimate::nodes({0, 0, 0}, {1, 1, HUGE_VAL}, 0.2), Exception);
    // The estimate of the brick's own 1 m cube at 20 cm: 155 nodes for the
    // 158 that the built-in brick gives.
    EXPECT_NEAR(NodeCountEstimate::nodes({-1, -0.5, -1}, {0, 0.5, 0}, 0.1861069), 155.1, 0.1);
}

TEST(NodeCountEstimate, refusesWithTheFiguresWhatTheMemoryCannotHold) {
    const double gigabyte = 1024.0 * 1024.0 * 1024.0;
    // A 1 km cube at 1 cm: 1e15 nodes.
    const std::string message = messageOf({0, 0, 0}, {1000, 1000, 1000}, 0.01, 16 * gigabyte);
    EXPECT_NE(message.find("about 1e+15 nodes at a resolution of 0.01 m"), std::string::npos) << message;
    EXPECT_NE(message.find("more than the 16 GB of memory available"), std::string::npos) << message;

    const double perNode = NodeCountEstimate::bytesPerNode();
    EXPECT_GT(perNode, NodeCountEstimate::springsPerNode * double(sizeof(SpringML)));
    EXPECT_EQ(messageOf({0, 0, 0}, {10, 10, 10}, 0.1, 1e6 * perNode), "");
    EXPECT_NE(messageOf({0, 0, 0}, {10, 10, 10}, 0.1, 0.99e6 * perNode), "");
    // More nodes than a double holds are refused too.
    EXPECT_NE(messageOf({0, 0, 0}, {1e200, 1e200, 1e200}, 1.0, 1e12).find("about inf nodes"), std::string::npos);
    // Unknown memory: nothing to judge against.
    EXPECT_EQ(messageOf({0, 0, 0}, {1000, 1000, 1000}, 0.01, -1.0), "");
    EXPECT_GT(NodeCountEstimate::availableBytes(), 0.0);
}

// The memory available is the kernel's MemAvailable (page cache included),
// not only the free pages: within a factor of two of the figure read just
// before, while page cache may hold most of the memory.
TEST(NodeCountEstimate, availableMemoryIsTheKernelsMemAvailable) {
    std::ifstream info("/proc/meminfo");
    if (!info) GTEST_SKIP() << "no /proc/meminfo";
    double kB = -1.0;
    for (std::string key; info >> key;) {
        double value = 0.0;
        info >> value;
        if (key == "MemAvailable:") kB = value;
        info.ignore(64, '\n');
    }
    ASSERT_GT(kB, 0.0);
    const double bytes = NodeCountEstimate::availableBytes();
    EXPECT_GT(bytes, 0.5 * kB * 1024.0);
    EXPECT_LT(bytes, 2.0 * kB * 1024.0);
}

TEST(NodeCountEstimate, modelInitialisationRefusesALatticeBeyondMemoryBeforeMakingNodes) {
    QTemporaryDir noBrick;
    ModelData model;
    rockcube::describeOneRockCube(model);
    model.length = model.width = model.height = 10000.0; // 10 km at 20 cm: about 1.55e14 nodes
    Global global(nullptr);
    InitializationReport report;
    report.continuePastMissing = true;
    std::string message;
    try {
        ModelBuild(global).initialize(global.runControl(), &model, false, noBrick.path(), {}, true, &report);
    } catch (const Exception& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("Unable to build the model: about 1.55e+14 nodes"), std::string::npos) << message;
    ASSERT_NE(global.L(), nullptr);
    EXPECT_TRUE(global.getLattice()->nodeArray().empty());
}

} // namespace
