// brickgen's command line: refused arguments end with the usage and exit
// code 2, an output that cannot be opened with exit code 1, both before
// any packing starts.

#include "../../../common/tests/RunProgram.h"

#include <gtest/gtest.h>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {
const QString brickgen = QStringLiteral(BRICKGEN_PATH);
} // namespace

TEST(BrickgenCommandLine, refusesMalformedSeedsAndEmptyOutputWithTheUsage) {
    // The first eight cases fail on the seed's text or its absence. "18446744073709551616" is
    // 2^64, one more than an unsigned 64-bit number holds, and "-0" is refused although its value
    // would be zero, so the sign alone is enough.
    const QStringList cases[] = {
        {"--seed", ""},
        {"--seed", "-1"},
        {"--seed", "-0"},
        {"--seed", "12abc"},
        {"--seed", "1e3"},
        {"--seed", " 7"},
        {"--seed", "18446744073709551616"},
        {"--seed"},
        {"--out", ""},
        {"--frobnicate"},
    };
    for (const QStringList& arguments : cases) {
        const ProgramResult r = runProgram(brickgen, arguments);
        // Labels a failure with its arguments, such as "--seed|-1"; an empty argument shows as a
        // bar with nothing after it.
        const std::string name = arguments.join('|').toStdString();
        // A program that did not start ends the whole test here, while the EXPECT checks below let
        // the remaining cases run.
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << name;
        EXPECT_EQ(2, r.exitCode) << name;
        EXPECT_NE(std::string::npos, r.err.find("usage: brickgen")) << name;
        EXPECT_EQ(std::string::npos, r.out.find("spheres")) << name << ": packing started";
    }
}

TEST(BrickgenCommandLine, unwritableOutputIsRefusedBeforePacking) {
    // The folder must not exist on the test machine, as the refusal comes from opening a file in
    // it.
    const ProgramResult r = runProgram(brickgen, {"--quiet", "--out", "/nonexistent-dir/pbrick.bin"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("brickgen: unable to open /nonexistent-dir/pbrick.bin for writing"))
        << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("spheres")) << "packing started";
}
