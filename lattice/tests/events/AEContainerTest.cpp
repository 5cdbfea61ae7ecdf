// The event container: recording switches, the merge of new tension events
// (absorption, update counts, radius, spring ownership), the purge, the
// update pass, the slip-event map, excavation clean-up and the carry-over.

#include "events/AEContainer.h"
#include "../core/PoolScope.h"
#include "EventTestModel.h"
#include "cycle/LatticeParts.h"

#include "events/PositionId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

using namespace morvellattice;
using eventtest::EventModel;

namespace {

// Merge outcome of a new event (first spring 0 at x = 0) next to an older
// event (spring 1 at x = older) of the given age; w = 1 m.
struct MergeCase {
    const char* what;
    double older; // x of the older event's spring
    int32_t olderAge;
    bool absorbs;
    int32_t updatesLeft; // of the new event
    double radius;       // of the new event
};

} // namespace

class TensionMerge : public ::testing::TestWithParam<bool> {}; // with the spring cell space

TEST_P(TensionMerge, updateCountsAndRadiusFollowTheSpreadAndAge) {
    const MergeCase cases[] = {
        {"isolated: 8 x 1 - 0", 10.0, 0, false, 8, 3.0},
        {"spread w, age 5: 8 x 2 - 5", 1.0, 5, true, 11, 6.0},
        {"spread w, age 15: 1 becomes 2", 1.0, 15, true, 2, 6.0},
        {"spread 1.4 w, age 0: 8 x 2", 1.4, 0, true, 16, 3.0 * 2.4},
        {"just beyond 1.5 w", 1.5, 0, false, 8, 3.0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EventModel m({0.0, c.older}, GetParam(), 1);
        m.global.clock().time = 3.0;
        m.breakSprings({1});
        m.tension(0).age_ = c.olderAge;
        m.tension(0).value_ = 2.0;
        m.global.clock().time = 4.0;
        m.breakSprings({0});

        const AETensionEvent& e = m.tension(int(m.events().tensionEvents_.size()) - 1);
        EXPECT_EQ(m.events().tensionEvents_.size(), c.absorbs ? 1u : 2u);
        EXPECT_EQ(e.updatesLeft_, c.updatesLeft);
        EXPECT_DOUBLE_EQ(e.radius_, c.radius);
        EXPECT_EQ(e.springs_.size(), c.absorbs ? 2 : 1);
        EXPECT_EQ(e.time_, c.absorbs ? 3.0 : 4.0);
        EXPECT_EQ(e.value_, c.absorbs ? 2.0 : 0.0);
        EXPECT_EQ(e.age_, c.absorbs ? c.olderAge : 0);
        EXPECT_DOUBLE_EQ(e.position_.x(), c.absorbs ? 0.5 * c.older : 0.0);
        EXPECT_EQ(m.spring(0).tensionEvent(), &e);
        // The absorbed event is gone and its spring follows the survivor.
        if (c.absorbs) {
            EXPECT_EQ(m.spring(1).tensionEvent(), &e);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CellSpace, TensionMerge, ::testing::Bool());

// Two breaks of one step near each other: the later one absorbs the
// earlier, the purge of the same step destroys it, and the links of its
// springs move to the survivor; a spring farther than the survivor's
// radius loses its link.
TEST(TensionEvents, laterEventOfAStepAbsorbsTheEarlierAndThePurgeMovesTheLinks) {
    EventModel m({0.0, 1.0, 3.5}, true, 2);
    m.breakSprings({2});
    ASSERT_EQ(m.events().tensionEvents_.size(), 1u);
    AETensionEvent* first = &m.tension(0);
    EXPECT_EQ(first->radius_, 3.0);
    EXPECT_EQ(m.spring(1).tensionEvent(), first); // 2.5 m < 3 m: claimed, not held
    EXPECT_EQ(m.spring(0).tensionEvent(), nullptr);

    m.breakSprings({1, 0});
    ASSERT_EQ(m.events().tensionEvents_.size(), 2u);
    EXPECT_EQ(&m.tension(0), first); // spring 2's event is 2.5 m away: kept
    const AETensionEvent& last = m.tension(1);
    EXPECT_EQ(last.springs_, (QList<SpringML*>{&m.spring(0), &m.spring(1)}));
    EXPECT_EQ(m.spring(0).tensionEvent(), &last);
    EXPECT_EQ(m.spring(1).tensionEvent(), &last);
    EXPECT_FALSE(m.events().absorbedFlag_);
}

// A spring claimed by an absorbed event and out of the survivor's reach
// ends without event after the purge, wherever its store record went
// between the claim and the purge: the purge finds the links by the
// records' marks, which must travel with them.
enum class RecordMove { None, Compacted, ReorderedUnbound, ReorderedRebound };

struct PurgeCase {
    const char* what;
    RecordMove move;
};

class PurgeClearsLinks : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(PurgeClearsLinks, toAbsorbedEventsOutOfReach) {
    const RecordMove move = GetParam().move;
    SpringML* gone = nullptr;
    {
        // Spring 0 (far off) is what the compaction drops.
        EventModel m({50.0, 0.0, 1.0, 9.0}, true, 1);
        SpringList& list = m.lattice->springs();
        SpringML* const near0 = &m.spring(1);
        SpringML* const near1 = &m.spring(2);
        SpringML* const far = &m.spring(3);
        m.breakSprings({2});
        far->setTensionEvent(&m.tension(0)); // as if claimed earlier
        ASSERT_TRUE(far->tensionLinked());
        if (move == RecordMove::Compacted) {
            gone = &m.spring(0);
            m.lattice->springIndex().remove(gone->id_);
            list.keepInOrder({0, 1, 1, 1});
            ASSERT_EQ(list[2], far);
        } else if (move != RecordMove::None) {
            std::swap(list.data()[1], list.data()[3]);
            list.orderChanged();
            if (move == RecordMove::ReorderedRebound) list.bind();
            ASSERT_EQ(list.isBound(), move == RecordMove::ReorderedRebound);
        }
        const int at0 = int(std::find(list.begin(), list.end(), near0) - list.begin());
        m.breakSprings({at0});
        ASSERT_EQ(m.events().tensionEvents_.size(), 1u);
        EXPECT_EQ(m.tension(0).springs_, (QList<SpringML*>{near0, near1}));
        EXPECT_EQ(far->tensionEvent(), nullptr);
        // Every mark stands for a link and the other way round.
        for (const SpringML* s : list) {
            EXPECT_EQ(s->tensionLinked(), s->tensionEvent() != nullptr) << "spring " << s->id_;
            EXPECT_EQ(s->tensionLinked(), s == near0 || s == near1) << "spring " << s->id_;
        }
    }
    delete gone;
}

INSTANTIATE_TEST_SUITE_P(RecordMoves, PurgeClearsLinks,
                         ::testing::Values(PurgeCase{"inPlace", RecordMove::None},
                                           PurgeCase{"compacted", RecordMove::Compacted},
                                           PurgeCase{"reorderedUnbound", RecordMove::ReorderedUnbound},
                                           PurgeCase{"reorderedRebound", RecordMove::ReorderedRebound}),
                         [](const ::testing::TestParamInfo<PurgeCase>& info) { return info.param.what; });

TEST(TensionEvents, closedEventsNeitherAbsorbNorKeepNearSprings) {
    EventModel m({0.0, 1.0}, false, 1);
    m.breakSprings({1});
    AETensionEvent* closed = &m.tension(0);
    closed->updatesLeft_ = 0;
    m.spring(0).setTensionEvent(closed);
    m.spring(0).setStrainEnergy(5.0);
    m.breakSprings({0});
    ASSERT_EQ(m.events().tensionEvents_.size(), 2u);
    EXPECT_EQ(closed->springs_.size(), 1);
    EXPECT_EQ(closed->absorbed_.load(), 0);
    const AETensionEvent* e = &m.tension(1);
    EXPECT_EQ(m.spring(0).tensionEvent(), e);
    EXPECT_EQ(m.spring(0).strainEnergy(), 0.0);
    EXPECT_EQ(m.spring(1).tensionEvent(), e); // left the closed event too
}

// A closed event's claims: the springs it still holds keep a mark instead
// of the link (an intact one then without side records), which the next
// claim treats as that link: the strain energy goes back to 0. A spring an
// open event took over keeps its link.
class ClosedClaims : public ::testing::TestWithParam<bool> {}; // with the spring cell space

TEST_P(ClosedClaims, becomeMarksThatTheNextClaimTreatsAsTheLink) {
    EventModel m({0.0, 1.0, 2.0, 2.5, 4.0}, GetParam(), 1);
    m.breakSprings({0});
    AETensionEvent* a = &m.tension(0);
    m.spring(2).setStrainEnergy(5.0);
    for (int k = 0; k < 4; ++k)
        m.events().updateEvents();
    m.breakSprings({4});
    ASSERT_EQ(m.events().tensionEvents_.size(), 2u);
    AETensionEvent* c = &m.tension(1);
    ASSERT_EQ(m.spring(3).tensionEvent(), c); // 1.5 m x 3 m < 2.5 m x 3 m
    ASSERT_EQ(m.spring(1).tensionEvent(), a);
    for (int k = 0; k < 4; ++k)
        m.events().updateEvents();
    ASSERT_EQ(a->updatesLeft_, 0);
    ASSERT_GT(c->updatesLeft_, 0);
    for (int k : {0, 1, 2}) {
        EXPECT_EQ(m.spring(k).tensionEvent(), nullptr) << "spring " << k;
        EXPECT_TRUE(m.spring(k).claimedByClosedEvent()) << "spring " << k;
    }
    EXPECT_FALSE(m.spring(1).hasSideRecords());
    EXPECT_EQ(m.spring(2).strainEnergy(), 5.0);
    EXPECT_EQ(m.spring(3).tensionEvent(), c);
    EXPECT_FALSE(m.spring(3).claimedByClosedEvent());

    m.breakSprings({1});
    ASSERT_EQ(m.events().tensionEvents_.size(), 3u);
    const AETensionEvent* b = &m.tension(2);
    EXPECT_EQ(m.spring(2).tensionEvent(), b);
    EXPECT_EQ(m.spring(2).strainEnergy(), 0.0);
    EXPECT_FALSE(m.spring(2).claimedByClosedEvent());
    // Detached, no spring keeps a link or a mark.
    m.events().detachTensionEvents();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(m.spring(k).tensionEvent(), nullptr) << "spring " << k;
        EXPECT_FALSE(m.spring(k).claimedByClosedEvent()) << "spring " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(CellSpace, ClosedClaims, ::testing::Bool());

// Merges pass over the closed events at the front of the list: an open one
// behind them is still absorbed, one closed since (now at the front once
// the absorbed one is purged) absorbs nothing, and after the list is
// emptied the events made anew absorb each other again.
TEST(TensionEvents, mergesPassOverTheClosedFrontOnly) {
    EventModel m({0.0, 10.0, 10.5, 20.0, 20.5, 40.0, 40.5}, false, 1);
    m.breakSprings({0});
    AETensionEvent* first = &m.tension(0);
    first->updatesLeft_ = 0;
    m.breakSprings({1});
    AETensionEvent* open = &m.tension(1);
    m.breakSprings({3});
    AETensionEvent* laterClosed = &m.tension(2);
    laterClosed->updatesLeft_ = 0;
    m.breakSprings({2}); // near the open event behind the closed one
    ASSERT_EQ(m.events().tensionEvents_.size(), 3u);
    EXPECT_EQ(&m.tension(0), first);
    EXPECT_EQ(&m.tension(1), laterClosed);
    EXPECT_EQ(m.tension(2).springs_.size(), 2); // took the open event's spring
    EXPECT_NE(&m.tension(2), open);
    m.breakSprings({4}); // near the event closed since
    ASSERT_EQ(m.events().tensionEvents_.size(), 4u);
    EXPECT_EQ(laterClosed->springs_.size(), 1);
    EXPECT_EQ(laterClosed->absorbed_.load(), 0);
    EXPECT_EQ(m.tension(3).springs_.size(), 1);

    m.events().clear();
    m.breakSprings({5});
    m.breakSprings({6});
    ASSERT_EQ(m.events().tensionEvents_.size(), 1u);
    EXPECT_EQ(m.tension(0).springs_.size(), 2);
}

// A spring held by an open event moves to the new one only when
// |c - g| rc > |g - e| re.
TEST(TensionEvents, openEventKeepsASpringItWeighsCloser) {
    EventModel m({0.0, 2.0, 4.0}, false, 1);
    m.breakSprings({0});          // radius 3 around x = 0
    m.tension(0).radius_ = 100.0; // a wide older event
    m.breakSprings({2});          // radius 3 around x = 4
    // Spring 1 (x = 2): 2 x 100 > 2 x 3, so it moves to the new event.
    EXPECT_EQ(m.spring(1).tensionEvent(), &m.tension(1));
    // A new event at x = 2 absorbs nothing (both events 2 m away). Spring 1
    // leaves the shrunken event (2 x 0.001 > 0 x 3); springs 0 and 2 sit at
    // their events' centres and stay.
    m.tension(1).radius_ = 0.001;
    m.breakSprings({1});
    ASSERT_EQ(m.events().tensionEvents_.size(), 3u);
    EXPECT_EQ(m.spring(1).tensionEvent(), &m.tension(2));
    EXPECT_EQ(m.spring(0).tensionEvent(), &m.tension(0));
    EXPECT_EQ(m.spring(2).tensionEvent(), &m.tension(1));
}

// A new event near 3000 springs claims them on the pool as the spring cells
// list them (on one thread below 2048 listed): the same claims as on one
// thread and as without cells, where every spring is tested. Springs held
// by an open older event 2.8 m away split by the weighing; a closed one
// gives them all up, with their strain energies.
TEST(TensionEvents, claimsOfManySpringsAreTheSameOnThePoolWithAndWithoutCells) {
    pooltest::PoolScope pool;
    std::vector<double> xs;
    for (int k = 0; k < 3000; ++k)
        xs.push_back(-1.4 + 2.8 * k / 2999.0);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "older event closed" : "older event open");
        // Per spring: its event (0 older, 1 newer, -1 none) and strain energy.
        auto claims = [&](uint32_t poolThreads, bool cells) {
            pooltest::PoolScope::use(poolThreads);
            EventModel m(xs, cells, 1);
            for (size_t k = 0; k < xs.size(); ++k)
                m.spring(int(k)).setStrainEnergy(1.0);
            m.breakSprings({0}); // x = -1.4, radius 3: claims them all
            if (closed) m.tension(0).updatesLeft_ = 0;
            m.breakSprings({2999}); // x = 1.4: too far to absorb the older one
            EXPECT_EQ(m.events().tensionEvents_.size(), 2u);
            std::vector<std::pair<int, double>> out;
            for (size_t k = 0; k < xs.size(); ++k) {
                const AETensionEvent* e = m.spring(int(k)).tensionEvent();
                const int which = e == &m.tension(0) ? 0 : (e == &m.tension(1) ? 1 : -1);
                out.emplace_back(which, m.spring(int(k)).strainEnergy());
            }
            return out;
        };
        const std::vector<std::pair<int, double>> reference = claims(0, false);
        size_t newer = 0;
        for (const auto& c : reference)
            newer += c.first == 1 ? 1 : 0;
        if (closed) {
            EXPECT_EQ(newer, xs.size());
            EXPECT_EQ(reference[1500].second, 0.0);
        } else {
            EXPECT_GT(newer, 1000u);
            EXPECT_LT(newer, 2000u);
            EXPECT_EQ(reference[0].second, 1.0);
        }
        for (uint32_t poolThreads : {0u, 7u})
            EXPECT_EQ(claims(poolThreads, true), reference) << poolThreads << " pool threads";
    }
}

TEST(TensionEvents, recordingFollowsTheSwitchAndTheKinds) {
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        EventModel m({0.0, 0.5}, false, mode);
        m.events().active_ = false;
        m.breakSprings({0, 1});
        EXPECT_EQ(m.events().createSlipEvent(0, m.spring(0), m.global.clock().time, 1.0, 1.0, 1.0), nullptr);
        m.events().absorbedFlag_ = true;
        m.events().purgeAbsorbedTensionEvents();
        EXPECT_TRUE(m.events().absorbedFlag_); // inactive: not even the flag changes
        EXPECT_TRUE(m.events().tensionEvents_.empty());

        m.events().active_ = true;
        m.events().prepareWorkerLists(2);
        m.events().createTensionEvent(1, m.spring(0), m.global.clock().time);
        AESlipJoint* slip = m.events().createSlipEvent(1, m.spring(1), m.global.clock().time, 1.0, 1.0, 1.0);
        m.events().mergeWorkerEvents();
        EXPECT_EQ(m.events().tensionEvents_.size(), mode == 0 ? 0u : 1u);
        EXPECT_EQ(slip != nullptr, mode != 1);
        EXPECT_EQ(m.events().slipEvents_.size(), mode == 1 ? 0u : 1u);
        EXPECT_EQ(m.events().addSlip(m.spring(1), 1.0, 1.0), mode != 1);
    }
    EventModel m({0.0}, false, 1);
    m.events().prepareWorkerLists(1);
    EXPECT_THROW(m.events().createTensionEvent(1, m.spring(0), m.global.clock().time), Exception);
}

// New events reach the merge whatever came before it: made in a pass; not
// twice; made between passes, dropped by the next preparation; on a worker
// that a preparation for more workers added; left by a merge that does not
// record their kind for a later one that does; gone with a clear.
TEST(EventContainer, workerListsReachTheMergeWhateverCameBefore) {
    using Step = void (*)(EventModel&);
    const Step prepare2 = [](EventModel& m) { m.events().prepareWorkerLists(2); };
    const Step tension = [](EventModel& m) { m.events().createTensionEvent(1, m.spring(0), 0.0); };
    const Step slip = [](EventModel& m) { m.events().createSlipEvent(0, m.spring(1), 0.0, 1.0, 1.0, 1.0); };
    const Step merge = [](EventModel& m) { m.events().mergeWorkerEvents(); };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int32_t tensions, slips;
    } rows[] = {
        {"made in a pass", {prepare2, tension, slip, merge}, 1, 1},
        {"merged twice", {prepare2, tension, slip, merge, merge}, 1, 1},
        {"made between passes", {prepare2, merge, tension, prepare2, merge}, 0, 0},
        {"on a worker added",
         {[](EventModel& m) { m.events().prepareWorkerLists(1); }, merge,
          [](EventModel& m) { m.events().prepareWorkerLists(3); },
          [](EventModel& m) { m.events().createTensionEvent(2, m.spring(0), 0.0); }, merge},
         1,
         0},
        {"slips only, then both",
         {prepare2, tension, slip, [](EventModel& m) { m.events().mode_ = 0; }, merge,
          [](EventModel& m) { m.events().mode_ = 2; }, merge},
         1,
         1},
        {"tensions only, then both",
         {prepare2, tension, slip, [](EventModel& m) { m.events().mode_ = 1; }, merge,
          [](EventModel& m) { m.events().mode_ = 2; }, merge},
         1,
         1},
        {"cleared", {prepare2, tension, [](EventModel& m) { m.events().clear(); }, prepare2, merge}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EventModel m({0.0, 5.0}, false, 2);
        for (const Step step : row.steps)
            step(m);
        EXPECT_EQ(row.tensions, m.events().tensionEventCount());
        EXPECT_EQ(row.slips, m.events().slipEventCount());
        for (const auto& list : m.events().workerTensionEvents())
            EXPECT_TRUE(list.empty());
        for (const auto& list : m.events().workerSlipEvents())
            EXPECT_TRUE(list.empty());
    }
}

TEST(TensionEvents, newEventCarriesTimeAndPositionId) {
    EventModel m({-50.0 + 1.5 * 100.0 / 2e6}, false, 1);
    for (Node* n : m.lattice->nodeArray()) // into the box x in [-100, 0], z in [-100, 0]
        n->pos() += DVect3(-50.0, 0.0, -100.0);
    m.global.clock().time = 7.0;
    m.events().prepareWorkerLists(1);
    m.events().createTensionEvent(0, m.spring(0), m.global.clock().time);
    const AETensionEvent& e = *m.events().workerTensionEvents()[0].front();
    EXPECT_EQ(e.time_, 7.0);
    EXPECT_EQ(e.updatesLeft_, 8);
    EXPECT_EQ(e.value_, 0.0);
    EXPECT_EQ(e.magnitude_, 0.0);
    EXPECT_EQ(e.id_, PositionId::of(&m.data, e.position_));
    EXPECT_GT(e.id_, 0);
}

TEST(PositionIdKey, cellsOfTheModelBox) {
    ModelData data;
    data.width = 10.0;
    data.length = 20.0;
    data.height = 30.0;
    const double dx = 10.0 / 2e6, dy = 20.0 / 2e6;
    EXPECT_EQ(PositionId::of(&data, DVect3(-10, -10, -30)), 0);
    EXPECT_EQ(PositionId::of(&data, DVect3(-10 + 1.5 * dx, -10, -30)), 1);
    EXPECT_EQ(PositionId::of(&data, DVect3(-10, -10 + 1.5 * dy, -30)), 2000000);
    EXPECT_EQ(PositionId::of(&data, DVect3(-10, -10, -30 + 1.5 * 30.0 / 2e6)), 4000000000000);
    EXPECT_EQ(PositionId::of(&data, DVect3(0.001, 0, -1)), -1);
    EXPECT_EQ(PositionId::of(&data, DVect3(-5, 10.001, -1)), -1);
    EXPECT_EQ(PositionId::of(&data, DVect3(-5, 0, std::nan(""))), -1);
    EXPECT_EQ(PositionId::of(nullptr, DVect3(-5, 0, -1)), -1);
    data.useFieldUnits = true; // the same physical point in a box given in feet
    data.width = 10.0 / 0.3048;
    data.length = 20.0 / 0.3048;
    data.height = 30.0 / 0.3048;
    const DVect3 inner(-10 + 1.5 * dx, -10 + 1.5 * dy, -30 + 1.5 * 30.0 / 2e6);
    EXPECT_EQ(PositionId::of(&data, inner), 1 + 2000000 + 4000000000000);
    data.width = 0.0;
    EXPECT_EQ(PositionId::of(&data, DVect3(0, 0, 0)), -1);
}

TEST(TensionEvents, updatePassAgesOpenEventsAndSetsMagnitudes) {
    EventModel m({0.0, 10.0, 20.0}, false, 1);
    m.breakSprings({0, 1, 2});
    m.tension(1).value_ = 100.0;
    m.tension(2).updatesLeft_ = 0;
    m.tension(2).magnitude_ = 1.0;
    m.events().updateEvents();
    EXPECT_EQ(m.tension(0).age_, 1);
    EXPECT_EQ(m.tension(0).updatesLeft_, 7);
    EXPECT_EQ(m.tension(0).magnitude_, -10.0);
    EXPECT_DOUBLE_EQ(m.tension(1).magnitude_, -3.2);
    EXPECT_EQ(m.tension(2).age_, 0);
    EXPECT_EQ(m.tension(2).magnitude_, 1.0);
    EXPECT_NEAR(AETensionEvent::magnitudeOfValue(1e5), 2.0 / 3.0 * 3.0 - 3.2, 1e-15);
}

// Pass after pass, with events merged, absorbed, purged and cleared in
// between, the update pass ages exactly the open events, as a pass over the
// whole list does: the closed ones at the front are passed over, and found
// again after the list was cut or emptied.
TEST(TensionEvents, updatePassesAgeExactlyTheOpenEventsPassAfterPass) {
    EventModel m({0.0, 10.0, 20.0, 30.0, 40.0, 40.5, 60.0}, false, 1);
    auto passes = [&m](int count) {
        for (int k = 0; k < count; ++k) {
            std::vector<std::pair<int32_t, int32_t>> before;
            for (const AETensionEvent* e : m.events().tensionEvents_)
                before.push_back({e->age_, e->updatesLeft_});
            m.events().updateEvents();
            ASSERT_EQ(m.events().tensionEvents_.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                const auto [age, left] = before[i];
                EXPECT_EQ(m.tension(int(i)).age_, left > 0 ? age + 1 : age) << "event " << i;
                EXPECT_EQ(m.tension(int(i)).updatesLeft_, left > 0 ? left - 1 : left) << "event " << i;
            }
        }
    };
    m.breakSprings({0});
    passes(3);
    m.breakSprings({1});
    passes(6); // the first event closes at the front
    EXPECT_EQ(m.tension(0).updatesLeft_, 0);
    EXPECT_GT(m.tension(1).updatesLeft_, 0);
    m.breakSprings({4});
    passes(1);
    m.breakSprings({5}); // absorbs the event of spring 4, which the purge drops
    ASSERT_EQ(m.events().tensionEvents_.size(), 3u);
    passes(3);
    m.breakSprings({2});
    passes(12); // every event closes
    for (const AETensionEvent* e : m.events().tensionEvents_)
        EXPECT_EQ(e->updatesLeft_, 0);
    m.events().clear();
    m.breakSprings({6});
    passes(2);
    EXPECT_EQ(m.tension(0).age_, 2);
}

TEST(SlipEvents, mapFollowsTheSpringUntilItsEventGoesInactive) {
    EventModel m({0.0, 1.0, 2.0}, false, 0);
    m.global.clock().time = 1.0;
    m.events().prepareWorkerLists(2);
    AESlipJoint* e = m.events().createSlipEvent(1, m.spring(0), m.global.clock().time, 2.0, 3e9, 1e-4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id_, PositionId::of(&m.data, e->position_));
    EXPECT_FALSE(m.events().addSlip(m.spring(1), 1.0, 1e-4));
    EXPECT_TRUE(m.events().addSlip(m.spring(0), 1.005, 3e-4));
    EXPECT_DOUBLE_EQ(e->slip_, 4e-4);
    EXPECT_FALSE(m.events().releaseInactiveSlipEvent(m.spring(0), 1.015));
    EXPECT_TRUE(m.events().releaseInactiveSlipEvent(m.spring(0), 1.0151));
    EXPECT_FALSE(m.events().addSlip(m.spring(0), 1.02, 1e-4)); // the next slip opens a new event
    m.events().mergeWorkerEvents();
    EXPECT_EQ(m.events().slipEvents_, std::vector<AESlipJoint*>{e});
    EXPECT_FALSE(e->active_);
    EXPECT_FALSE(m.spring(0).slipMapped());

    // The released spring's next event, and another spring's, are found
    // again after the list drops the spring between them: the records move
    // down with their marks.
    m.events().prepareWorkerLists(2);
    AESlipJoint* again = m.events().createSlipEvent(0, m.spring(0), 1.02, 2.0, 3e9, 1e-4);
    AESlipJoint* other = m.events().createSlipEvent(1, m.spring(2), 1.02, 2.0, 3e9, 1e-4);
    m.events().mergeWorkerEvents();
    SpringML* first = &m.spring(0);
    SpringML* last = &m.spring(2);
    m.lattice->springIndex().remove(m.spring(1).id_);
    m.lattice->springs().keepInOrder({1, 0, 1}, [](SpringML* s) { delete s; });
    ASSERT_EQ(&m.spring(1), last);
    EXPECT_TRUE(m.events().addSlip(*last, 1.03, 1e-4));
    EXPECT_TRUE(m.events().addSlip(*first, 1.03, 3e-4));
    EXPECT_DOUBLE_EQ(other->slip_, 2e-4);
    EXPECT_DOUBLE_EQ(again->slip_, 4e-4);
    EXPECT_TRUE(last->slipMapped());
    // A spring taken out of the events finds none from then on, and its
    // mark goes at that look.
    m.events().removeSprings({last});
    EXPECT_FALSE(m.events().addSlip(*last, 1.04, 1e-4));
    EXPECT_FALSE(last->slipMapped());
    EXPECT_FALSE(m.events().releaseInactiveSlipEvent(*last, 2.0));
    EXPECT_TRUE(m.events().addSlip(*first, 1.04, 1e-4));
    EXPECT_DOUBLE_EQ(other->slip_, 2e-4);
}

// An event that three springs reach, as after combining: one pass's slips
// and inactivity checks of its springs come out as if met in spring order,
// whatever order the workers meet the springs in.
TEST(SlipEvents, anEventOfSeveralSpringsTakesAPassInSpringOrder) {
    struct Outcome {
        double slip, lastSlip;
        bool active;
        bool mapped[3];
    };
    // Slipped 1e-4 at 1.0; at 1.02 spring 0 does not slip (its check finds
    // the event idle since 1.0), springs 1 and 2 slip 3e-4 and 7e-5.
    const auto pass = [](const std::vector<int>& order) {
        EventModel m({0.0, 1.0, 2.0}, false, 0);
        m.events().prepareWorkerLists(2);
        AESlipJoint* e = m.events().createSlipEvent(0, m.spring(0), 1.0, 2.0, 3e9, 1e-4);
        m.events().mergeWorkerEvents();
        e->springs_.append(&m.spring(1));
        e->springs_.append(&m.spring(2));
        m.events().updateMagnitudesAndFilter(-HUGE_VAL); // the map from the springs
        m.events().prepareWorkerLists(2);
        for (const int k : order) {
            if (k == 0)
                EXPECT_FALSE(m.events().releaseInactiveSlipEvent(m.spring(0), 1.02)) << "decided after the pass";
            else
                EXPECT_TRUE(m.events().addSlip(m.spring(k), 1.02, k == 1 ? 3e-4 : 7e-5));
        }
        m.events().mergeWorkerEvents();
        return Outcome{e->slip_,
                       e->lastSlipTime_,
                       e->active_,
                       {m.spring(0).slipMapped(), m.spring(1).slipMapped(), m.spring(2).slipMapped()}};
    };
    const Outcome inOrder = pass({0, 1, 2});
    EXPECT_EQ(inOrder.slip, (1e-4 + 3e-4) + 7e-5); // 0.00046999999999999993, not 0.00047
    EXPECT_EQ(inOrder.lastSlip, 1.02);
    EXPECT_FALSE(inOrder.active) << "spring 0 checked before the others slipped";
    EXPECT_FALSE(inOrder.mapped[0]);
    EXPECT_TRUE(inOrder.mapped[1] && inOrder.mapped[2]);
    for (const std::vector<int>& order : {std::vector<int>{2, 1, 0}, {1, 0, 2}, {2, 0, 1}}) {
        SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
        const Outcome o = pass(order);
        EXPECT_EQ(std::memcmp(&o.slip, &inOrder.slip, sizeof o.slip), 0) << o.slip;
        EXPECT_EQ(o.active, inOrder.active);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(o.mapped[k], inOrder.mapped[k]) << "spring " << k;
    }
}

TEST(EventContainer, excavationAndCarryOverKeepEventsWithoutSprings) {
    EventModel m({0.0, 10.0}, false, 2);
    m.events().prepareWorkerLists(1);
    m.events().createTensionEvent(0, m.spring(0), m.global.clock().time);
    AESlipJoint* slip = m.events().createSlipEvent(0, m.spring(1), m.global.clock().time, 1.0, 2.0, 3.0);
    slip->jointNames_ = {"J"};
    m.events().mergeWorkerEvents();
    m.tension(0).value_ = 5.0;

    // A rebuilt lattice whose own event and spring link go with the reset.
    Lattice next(nullptr);
    createLatticeParts(next);
    auto* spring = new SpringML;
    next.springs().push_back(spring);
    auto* own = new AETensionEvent;
    next.acousticEmission().tensionEvents_.push_back(own);
    spring->setTensionEvent(own);
    next.acousticEmission().copyEventsFrom(m.events(), true);
    EXPECT_EQ(spring->tensionEvent(), nullptr);
    AEContainer& copied = next.acousticEmission();
    ASSERT_EQ(copied.tensionEvents_.size(), 1u);
    EXPECT_TRUE(copied.tensionEvents_[0]->springs_.isEmpty());
    EXPECT_EQ(copied.tensionEvents_[0]->value_, 5.0);
    EXPECT_EQ(copied.tensionEvents_[0]->updatesLeft_, m.tension(0).updatesLeft_);
    ASSERT_EQ(copied.slipEvents_.size(), 1u);
    EXPECT_TRUE(copied.slipEvents_[0]->jointNames_.isEmpty());
    EXPECT_TRUE(copied.slipEvents_[0]->springs_.isEmpty());
    EXPECT_EQ(copied.slipEvents_[0]->area_, 1.0);
    EXPECT_EQ(copied.slipEvents_[0]->count_, 1);
    EXPECT_TRUE(copied.slipEventOfSpring_.isEmpty());
    EXPECT_EQ(m.events().tensionEvents_.size(), 1u); // the previous lattice keeps its own

    m.events().removeSprings({&m.spring(0), &m.spring(1)});
    EXPECT_TRUE(m.tension(0).springs_.isEmpty());
    EXPECT_TRUE(m.events().slipEvents_[0]->springs_.isEmpty());
    EXPECT_EQ(m.events().tensionEvents_.size(), 1u);
    EXPECT_EQ(m.lattice->tensionEventCount(), 1);
    EXPECT_EQ(m.lattice->tensionEvent(0), &m.tension(0));
    EXPECT_EQ(m.lattice->slipEvent(0), slip);
    EXPECT_THROW(m.lattice->slipEvent(1), std::out_of_range);
}

// The slip events of a step, met on any workers in any order, follow the
// events of earlier steps by spring id, whatever worker met them.
TEST(SlipEvents, newEventsOfAStepJoinTheListBySpringId) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int>> met; // (worker, spring) in creation order
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {{2, 4}}},
        {"several on one worker, falling ids", {{0, 7}, {0, 5}, {0, 2}, {0, 1}}},
        {"several on many workers", {{3, 6}, {1, 2}, {3, 0}, {0, 7}, {2, 3}, {1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventModel m({0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, false, 2);
        // Earlier steps: springs 9 and then 8.
        for (int k : {9, 8}) {
            m.events().prepareWorkerLists(4);
            m.events().createSlipEvent(1, m.spring(k), 0.0, 1.0, 1.0, 1.0);
            m.events().mergeWorkerEvents();
        }
        m.events().prepareWorkerLists(4);
        std::vector<int64_t> expected = {m.spring(9).id_, m.spring(8).id_};
        std::vector<int64_t> step;
        for (const auto& [worker, k] : c.met) {
            ASSERT_NE(m.events().createSlipEvent(worker, m.spring(k), 0.0, 1.0, 1.0, 1.0), nullptr);
            step.push_back(m.spring(k).id_);
        }
        std::sort(step.begin(), step.end());
        expected.insert(expected.end(), step.begin(), step.end());
        m.events().mergeWorkerEvents();
        std::vector<int64_t> ids;
        for (const AESlipJoint* e : m.events().slipEvents_)
            ids.push_back(e->springs_.first()->id_);
        EXPECT_EQ(expected, ids);
        for (const auto& list : m.events().workerSlipEvents())
            EXPECT_TRUE(list.empty());
    }
}
