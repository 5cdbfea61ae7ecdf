// The events of a run do not depend on the thread count: a generated cube
// stretched past the strength of many springs, stepped with microseismicity
// on (both kinds), gives the same tension events at 1 and 8 threads.

#include "../mechanics/ForceDisplacementSupport.h"

#include "events/AEContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace morvellattice;

namespace {

struct EventRecord {
    std::vector<int64_t> springs;
    DVect3 position;
    double time, radius;
    int32_t age, updatesLeft;
    bool operator==(const EventRecord& o) const {
        return springs == o.springs && position == o.position && time == o.time && radius == o.radius && age == o.age &&
               updatesLeft == o.updatesLeft;
    }
};

struct RunEvents {
    std::vector<EventRecord> events;
    std::vector<int64_t> links; // per spring: the index of its tension event, -1 for none
    int32_t broken = 0;
};

RunEvents runEvents(int threads) {
    fdtest::PoolScope pool;
    fdtest::PoolScope::use(threads);
    fdtest::StretchedCube cube;
    AEContainer& events = cube.lattice.acousticEmission();
    events.active_ = true;
    events.mode_ = 2;
    for (int i = 0; i < 6; ++i) {
        cube.run(1);
        events.updateEvents();
    }
    RunEvents out;
    out.broken = cube.lattice.brokenSpringCount();
    for (const AETensionEvent* e : events.tensionEvents_) {
        EventRecord r{{}, e->position_, e->time_, e->radius_, e->age_, e->updatesLeft_};
        for (const SpringML* s : e->springs_)
            r.springs.push_back(s->id_);
        out.events.push_back(r);
    }
    const auto& list = events.tensionEvents_;
    for (const SpringML* s : cube.lattice.springs()) {
        const auto it = std::find(list.begin(), list.end(), s->tensionEvent());
        out.links.push_back(s->tensionEvent() ? int64_t(it - list.begin()) : -1);
    }
    return out;
}

} // namespace

TEST(EventThreads, tensionEventsAreTheSameAtOneAndEightThreads) {
    const RunEvents one = runEvents(0);
    ASSERT_GT(one.broken, 3);
    ASSERT_FALSE(one.events.empty());
    // Breaks close together were gathered: fewer events than breaks.
    size_t held = 0;
    for (const EventRecord& r : one.events)
        held += r.springs.size();
    EXPECT_EQ(held, size_t(one.broken));
    EXPECT_LT(one.events.size(), size_t(one.broken));
    const RunEvents eight = runEvents(7);
    EXPECT_EQ(one.broken, eight.broken);
    EXPECT_TRUE(one.events == eight.events);
    EXPECT_EQ(one.links, eight.links);
}
