#include "worrin/WorkerTeam.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Parts 0 .. n - 1 claimed from a counter; each adds its number to its own
// slot and counts the call.
struct Parts : morvel::ThreadObject {
    std::vector<std::atomic<int>> runs;
    std::atomic<size_t> next{0};
    std::atomic<int> onHelpers{0};
    bool failOnHelpers = false; // the first part a helper takes throws
    explicit Parts(size_t n) : runs(n) {}
    void run(uint32_t member, uint32_t) override {
        for (size_t k; (k = next.fetch_add(1)) < runs.size();) {
            if (failOnHelpers && member != 0) throw Exception("part %1 failed", int(k));
            if (member != 0) ++onHelpers;
            // long enough that the helpers take some
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            ++runs[k];
        }
    }
};

// A pool region whose caller leads the team (once every helper is there, or
// after a second at least one: a loaded or sanitized run can take seconds
// to start its threads; the minute only keeps a broken team from hanging
// the test) and whose pool threads help.
struct TeamRegion : morvel::ThreadObject {
    morvel::WorkerTeam team;
    std::function<void()> lead;
    uint32_t helpersSeen = 0;
    std::atomic<bool> opened{false};
    void run(uint32_t thread, uint32_t threads) override {
        const auto start = std::chrono::steady_clock::now();
        const auto waited = [&start](int seconds) {
            return std::chrono::steady_clock::now() > start + std::chrono::seconds(seconds);
        };
        if (thread != 0) {
            // a pool thread may arrive before the leader opens the team, and
            // help leaves a team not yet open
            while (!opened.load() && !waited(60))
                std::this_thread::yield();
            team.help();
            return;
        }
        morvel::WorkerTeam::Lead scope(team);
        opened = true;
        EXPECT_EQ(morvel::WorkerTeam::current(), &team);
        while (team.helpers() + 1 < threads && !(team.helpers() > 0 && waited(1)) && !waited(60))
            std::this_thread::yield();
        helpersSeen = team.helpers();
        lead();
    }
};

TEST(WorkerTeam, everyPartOfEveryUnitRunsOnceWithTheHelpersTakingSome) {
    morvel::ThreadPool pool(3);
    TeamRegion region;
    std::vector<std::unique_ptr<Parts>> units;
    region.lead = [&] {
        for (int u = 0; u < 20; ++u) {
            units.push_back(std::make_unique<Parts>(16));
            region.team.run(*units.back());
        }
    };
    pool.runRegion(region);
    EXPECT_EQ(morvel::WorkerTeam::current(), nullptr);
    EXPECT_EQ(region.team.helpers(), 0u); // all left at the close
    ASSERT_GT(region.helpersSeen, 0u);
    int onHelpers = 0;
    for (const auto& unit : units) {
        for (const std::atomic<int>& runs : unit->runs)
            EXPECT_EQ(runs.load(), 1);
        onHelpers += unit->onHelpers.load();
    }
    EXPECT_GT(onHelpers, 0);
}

TEST(WorkerTeam, aHelpersFailureIsRaisedOnTheLeaderAndTheNextUnitRuns) {
    morvel::ThreadPool pool(3);
    TeamRegion region;
    bool raised = false;
    Parts after(8);
    region.lead = [&] {
        // the leader sleeps in every part, so a helper takes one sooner or
        // later (on a loaded machine not in every unit)
        for (int attempt = 0; attempt < 2000 && !raised; ++attempt) {
            Parts failing(16);
            failing.failOnHelpers = true;
            try {
                region.team.run(failing);
            } catch (const Exception& e) {
                raised = true;
                EXPECT_NE(std::string(e.what()).find("failed"), std::string::npos);
            }
        }
        region.team.run(after);
    };
    pool.runRegion(region);
    ASSERT_GT(region.helpersSeen, 0u);
    EXPECT_TRUE(raised);
    for (const std::atomic<int>& runs : after.runs)
        EXPECT_EQ(runs.load(), 1);
}

TEST(WorkerTeam, withoutHelpersTheLeaderRunsTheUnitAloneAndAClosedTeamTakesNoHelper) {
    morvel::WorkerTeam team;
    team.help(); // never opened: returns at once
    {
        morvel::WorkerTeam::Lead scope(team);
        Parts unit(4);
        team.run(unit);
        for (const std::atomic<int>& runs : unit.runs)
            EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(unit.onHelpers.load(), 0);
    }
    EXPECT_EQ(morvel::WorkerTeam::current(), nullptr);
    team.help(); // closed: returns at once
    EXPECT_EQ(team.helpers(), 0u);
}

} // namespace
