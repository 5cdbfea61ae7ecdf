// Event magnitudes, the filter of weak inactive slip events, the merge rule
// of two slip events and the combination of a model's slip events.

#include "EventTestModel.h"

#include "../generation/RecordingOutput.h"

#include "events/AESlipJointVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace morvellattice;
using eventtest::EventModel;

namespace {

constexpr double pi = 3.141592653589793;

// A slip event of spring k of the model: area pi m2 (radius 1 m), unit
// shear modulus and slip, slipping from start to end.
AESlipJoint* slipEvent(EventModel& m, int k, double start, double end, double moment = 1.0) {
    auto* e = new AESlipJoint(m.spring(k), m.lattice->nodeArray(), start, pi, 1.0, moment / pi);
    e->lastSlipTime_ = end;
    return e;
}

// Model with springs at xs whose slip events (one per spring) sit in the
// container; the recorder takes the lattice's and the model's output.
struct SlipModel : EventModel {
    explicit SlipModel(const std::vector<double>& xs) : EventModel(xs) {
        lattice->bindOutput(&out);
        global.setOutput(&out);
    }
    // The model's destruction reports progress; out is gone by then.
    ~SlipModel() {
        lattice->bindOutput(nullptr);
        global.setOutput(nullptr);
    }
    AESlipJoint& add(int k, double start, double end, double moment = 1.0) {
        events().slipEvents_.push_back(slipEvent(*this, k, start, end, moment));
        return *events().slipEvents_.back();
    }
    gentest::RecordingOutput out;
};

} // namespace

TEST(EventMagnitudes, examplesHold) {
    struct Example {
        const char* what;
        std::function<void()> holds;
    };
    const Example examples[] = {
        {"moment 1e9 N m: magnitude 0", [] { EXPECT_NEAR(AESlipJoint::magnitudeOfMoment(1e9), 0.0, 1e-15); }},
        {"moment 1e12 N m: magnitude 2", [] { EXPECT_NEAR(AESlipJoint::magnitudeOfMoment(1e12), 2.0, 1e-14); }},
        {"moment 0 or below: no magnitude",
         [] {
             EXPECT_EQ(AESlipJoint::magnitudeOfMoment(0.0), AE::noMagnitude);
             EXPECT_EQ(AESlipJoint::magnitudeOfMoment(-1.0), AE::noMagnitude);
         }},
        {"tension value 100: (2/3) 0 - 3.2", [] { EXPECT_NEAR(AETensionEvent::magnitudeOfValue(100.0), -3.2, 1e-15); }},
        {"window 0: nothing above the maximum, every slip event goes",
         [] {
             SlipModel m({0.0, 10.0});
             m.add(0, 0.0, 1.0, 1e9);
             m.add(1, 0.0, 1.0, 1e12);
             QStringList messages;
             EXPECT_TRUE(m.lattice->combineMicroseismicEvents(messages, 0));
             EXPECT_TRUE(m.events().slipEvents_.empty());
             EXPECT_TRUE(m.events().slipEventOfSpring_.isEmpty());
             ASSERT_FALSE(messages.isEmpty());
             EXPECT_EQ(messages.back(), "Finished combining microseismicity slip events.");
         }},
        {"two discs of radius 1 m merge up to 3 m apart while their periods overlap",
         [] {
             EventModel m({0.0, 3.0, 3.0 + 1e-9});
             std::unique_ptr<AESlipJoint> a(slipEvent(m, 0, 0.0, 2.0, 2.0 * pi));
             std::unique_ptr<AESlipJoint> far(slipEvent(m, 2, 1.0, 3.0, pi));
             EXPECT_FALSE(a->tryMerge(*far));
             std::unique_ptr<AESlipJoint> b(slipEvent(m, 1, 1.0, 3.0, pi));
             b->active_ = true;
             a->active_ = false;
             ASSERT_TRUE(a->tryMerge(*b));
             // Weights w = slip area: 2 pi and pi, so the centre moves a third.
             EXPECT_NEAR(a->position_.x(), 1.0, 1e-15);
             EXPECT_DOUBLE_EQ(a->area_, 2.0 * pi);
             EXPECT_DOUBLE_EQ(a->slip_, 1.5);
             EXPECT_DOUBLE_EQ(a->getMoment(), 3.0 * pi);
             EXPECT_EQ(a->count_, 2);
             EXPECT_EQ(a->time_, 0.0);
             EXPECT_EQ(a->lastSlipTime_, 3.0);
             EXPECT_TRUE(a->active_);
             EXPECT_EQ(a->springs_, (QList<SpringML*>{&m.spring(0), &m.spring(1)}));
         }},
        {"periods that only touch do not merge",
         [] {
             EventModel m({0.0, 1.0});
             std::unique_ptr<AESlipJoint> a(slipEvent(m, 0, 0.0, 1.0));
             std::unique_ptr<AESlipJoint> b(slipEvent(m, 1, 1.0, 2.0));
             EXPECT_FALSE(a->tryMerge(*b));
             EXPECT_FALSE(b->tryMerge(*a));
             EXPECT_EQ(a->count_, 1);
             EXPECT_EQ(a->area_, pi);
         }},
        {"an event without springs is never taken but takes others",
         [] {
             EventModel m({0.0, 1.0});
             std::unique_ptr<AESlipJoint> a(slipEvent(m, 0, 0.0, 2.0));
             std::unique_ptr<AESlipJoint> b(slipEvent(m, 1, 0.0, 2.0));
             b->springs_.clear();
             EXPECT_FALSE(a->tryMerge(*b));
             EXPECT_TRUE(b->tryMerge(*a));
             EXPECT_EQ(b->springs_.size(), 1);
         }},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        e.holds();
    }
}

TEST(EventMagnitudes, filterDropsOnlyWeakInactiveSlipEventsAndRemapsSprings) {
    SlipModel m({0.0, 10.0, 20.0, 30.0});
    AESlipJoint& silent = m.add(0, 0.0, 1.0, 0.0); // moment 0, inactive: goes
    AESlipJoint& loud = m.add(1, 0.0, 1.0, 1e9);   // magnitude 0 = threshold: stays
    AESlipJoint& live = m.add(2, 0.0, 1.0, 0.0);   // active: stays
    silent.active_ = false;
    loud.active_ = false;
    live.active_ = true;
    // Spring 3 listed by two events maps to the later one.
    loud.springs_.append(&m.spring(3));
    live.springs_.append(&m.spring(3));
    m.events().updateMagnitudesAndFilter(0.0);

    ASSERT_EQ(m.events().slipEvents_, (std::vector<AESlipJoint*>{&loud, &live}));
    EXPECT_NEAR(loud.magnitude_, 0.0, 1e-15);
    EXPECT_EQ(live.magnitude_, AE::noMagnitude);
    const auto& map = m.events().slipEventOfSpring_;
    EXPECT_EQ(map.size(), 3);
    EXPECT_FALSE(map.contains(&m.spring(0)));
    EXPECT_EQ(map.value(&m.spring(1)), &loud);
    EXPECT_EQ(map.value(&m.spring(3)), &live);
    // The rebuilt map is the one the slip updates read (an event of two
    // springs takes the slip at the pass's end).
    EXPECT_TRUE(m.events().addSlip(m.spring(1), 2.0, 0.5));
    m.events().mergeWorkerEvents();
    EXPECT_EQ(loud.lastSlipTime_, 2.0);
}

// Events of radius 1 m at the given x, in list order, slipping over the same
// period with equal weights. A at 0 takes B at 3 (centre 1.5, radius
// sqrt 2), which brings C at 5 within reach (3.5 <= 1.5 (sqrt 2 + 1)).
// The progress values show which pass took C: 100 k / n per visited
// position, k counted over all passes.
TEST(SlipCombination, grownEventMeetsLaterEventsInTheSamePassOrTheNext) {
    struct Case {
        const char* what;
        std::vector<double> xs;
        std::vector<int32_t> counts;
        size_t survivors;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"A B C: A takes B, then C in the same pass", {0.0, 3.0, 5.0}, {1, 1, 1}, 1, {33, 200}},
        {"A C B: C missed in the first pass, taken in the second", {0.0, 5.0, 3.0}, {1, 1, 1}, 1, {33, 100, 150, 400}},
        {"a combined event is never taken", {0.0, 2.0}, {1, 2}, 2, {50, 100}},
        {"but takes others", {0.0, 2.0}, {2, 1}, 1, {50, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlipModel m(c.xs);
        AESlipJointVector list;
        for (size_t k = 0; k < c.xs.size(); ++k) {
            AESlipJoint* e = slipEvent(m, int(k), 0.0, 1.0);
            e->count_ = c.counts[k];
            e->jointNames_ = {QString::number(k)};
            list.push_back(e);
        }
        AESlipJoint* first = list[0];
        RunControl run;
        list.combine(true, m.global.output(), run);
        ASSERT_EQ(list.size(), c.survivors);
        EXPECT_EQ(list[0], first);
        std::vector<int> progress;
        for (const auto& p : m.out.progressCalls) {
            EXPECT_TRUE(p.second.isEmpty());
            progress.push_back(p.first);
        }
        EXPECT_EQ(progress, c.progress);
        if (c.survivors == 1) {
            EXPECT_EQ(first->springs_.size(), int(c.xs.size()));
            EXPECT_EQ(first->jointNames_.size(), int(c.xs.size()));
        }
        for (AESlipJoint* e : list)
            delete e;
    }
}

namespace {
// Records whether the model was readable at each progress call.
struct ReadyProbe : gentest::RecordingOutput {
    const Global* model = nullptr;
    std::vector<bool> readyAt;
    void progress(int code, const QString& text) override {
        readyAt.push_back(model->isModelReady());
        RecordingOutput::progress(code, text);
    }
};
} // namespace

TEST(SlipCombination, containerKeepsTheStrongestCombinedAndRemapsTheirSprings) {
    SlipModel m({0.0, 2.0, 50.0});
    ReadyProbe probe;
    probe.model = &m.global;
    m.lattice->bindOutput(&probe);
    m.global.setOutput(&probe);
    AESlipJoint& strong = m.add(0, 0.0, 1.0, 1e12); // magnitude 2
    m.add(1, 0.5, 2.0, 1e9);                        // 0, within the window of 3
    m.add(2, 0.0, 1.0, 1e6);                        // -2, outside it: destroyed
    QStringList messages;
    EXPECT_TRUE(m.lattice->combineMicroseismicEvents(messages, 3));

    EXPECT_EQ(messages, QStringList{"Finished combining microseismicity slip events."});
    EXPECT_EQ(probe.informationLines, std::vector<QString>{"Combining microseismicity slip events"});
    ASSERT_GE(probe.progressCalls.size(), 2u);
    EXPECT_EQ(probe.progressCalls.front(),
              std::make_pair(-1, QString("Please wait, combining 2 microseismicity events. Max slip mag= 2")));
    EXPECT_EQ(probe.progressCalls.back(), std::make_pair(101, QString()));
    for (bool ready : probe.readyAt)
        EXPECT_FALSE(ready);
    EXPECT_TRUE(m.global.isModelReady());

    ASSERT_EQ(m.events().slipEvents_, std::vector<AESlipJoint*>{&strong});
    EXPECT_EQ(strong.count_, 2);
    EXPECT_EQ(strong.time_, 0.0);
    EXPECT_EQ(strong.lastSlipTime_, 2.0);
    EXPECT_NEAR(strong.magnitude_, 2.0 / 3.0 * std::log10(1.001e12) - 6.0, 1e-14);
    const auto& map = m.events().slipEventOfSpring_;
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(map.value(&m.spring(0)), &strong);
    EXPECT_EQ(map.value(&m.spring(1)), &strong);
    EXPECT_FALSE(map.contains(&m.spring(2)));
    m.lattice->bindOutput(nullptr);
    m.global.setOutput(nullptr);
}

TEST(SlipCombination, emptySlipListIsReportedAndSucceeds) {
    SlipModel m({});
    QStringList messages;
    EXPECT_TRUE(m.lattice->combineMicroseismicEvents(messages, 1));
    EXPECT_EQ(messages, QStringList{"Unable to combine microseismicity slip events. No slip events occured during "
                                    "simulation."});
    EXPECT_EQ(m.out.informationLines, std::vector<QString>{"Combining microseismicity slip events"});
    EXPECT_TRUE(m.out.progressCalls.empty());
    EXPECT_TRUE(m.global.isModelReady());
}
