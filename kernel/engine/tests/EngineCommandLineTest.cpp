// The console engine's command line and exit codes: 0 for a run, 2 with the
// usage for a refused argument (nothing built), 1 with the message for a
// failure while running.

#include "../../../common/tests/RunProgram.h"

#include <gtest/gtest.h>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);

ProgramResult runEngine(const QStringList& arguments) { return runProgram(engine, arguments); }

} // namespace

TEST(EngineCommandLine, smallRunSucceeds) {
    const ProgramResult r = runEngine({"1000", "2"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("model built: 1000 nodes")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("identical")) << r.out;
}

TEST(EngineCommandLine, refusesMalformedOrOutOfRangeNumbersWithTheUsage) {
    const QStringList cases[] = {
        {"12abc"},
        {"1e3"},
        {""},
        {" 12"},
        {"0"},
        {"-5"},
        {"2147483648"},
        {"99999999999999999999"},
        {"1000", "-1"},
        {"1000", "1025"},
        {"1000", "2x"},
        {"1000", ""},
        {"1000", "2", "3"},
    };
    for (const QStringList& arguments : cases) {
        const ProgramResult r = runEngine(arguments);
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << arguments.join('|').toStdString();
        EXPECT_EQ(2, r.exitCode) << arguments.join('|').toStdString();
        EXPECT_NE(std::string::npos, r.err.find("usage: dravo_engine")) << arguments.join('|').toStdString();
        EXPECT_EQ(std::string::npos, r.out.find("model built")) << arguments.join('|').toStdString();
    }
}

// 2147483647 nodes need several hundred GB: refused with the estimate
// before a node is made.
TEST(EngineCommandLine, refusesANodeCountBeyondMemoryWithTheEstimate) {
    const ProgramResult r = runEngine({"2147483647", "0"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(2, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("2147483647 nodes need about")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("GB of memory")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("usage: dravo_engine")) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("model built"));
}

// The system refuses the third pool thread of four: the engine prints the
// pool's message and ends with 1 (it used to abort on the joinable threads).
TEST(EngineCommandLine, workerThreadThatCannotStartEndsWithItsMessage) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload = environment.value("LD_PRELOAD");
    environment.insert("LD_PRELOAD",
                       QStringLiteral(REFUSE_THREAD_START_PATH) + (preload.isEmpty() ? "" : ":" + preload));
    environment.insert("DRAVO_REFUSE_THREAD", "3");
    // A sanitizer runtime need not come first for this check.
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    const ProgramResult r = runProgram(engine, {"1000", "4"}, environment);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.crashed) << r.err;
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("dravo_engine: Unable to start worker thread 3 of 4")) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("model built"));
}
