// The acoustic-emission section of the state file in one process: layout,
// round trips in the current and older layouts, and damaged sections.

#include "EventTestModel.h"

#include "core/Archive.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

using namespace morvellattice;
using eventtest::EventModel;

namespace {

std::string save(AEContainer& events, Lattice* lattice) {
    std::stringstream stream;
    Archive ar(&stream, true, true, false);
    events.archive(ar, lattice);
    return stream.str();
}

void restore(AEContainer& events, Lattice* lattice, const std::string& bytes) {
    std::stringstream stream(bytes);
    Archive ar(&stream, false, false, false);
    events.archive(ar, lattice);
}

// Springs at x = 0, 1, 2, 10; tension events on springs {0, 1} and {3}, slip
// events on {2} and {0, 2}.
struct SavedModel : EventModel {
    SavedModel() : EventModel({0.0, 1.0, 2.0, 10.0}) {
        events().mode_ = 2;
        addTension({0, 1}, 1.5, 11);
        addTension({3}, 2.5, 12);
        AESlipJoint& a = addSlip({2}, 0.5, 21);
        a.jointNames_ = {"J1"};
        AESlipJoint& b = addSlip({0, 2}, 0.75, 22);
        b.jointNames_ = {"J1", "J2"};
        b.count_ = 2;
        b.active_ = false;
    }
    AETensionEvent& addTension(std::initializer_list<int> springs, double time, int64_t id) {
        auto* e = new AETensionEvent;
        for (int k : springs) {
            e->springs_.append(&spring(k));
            spring(k).setTensionEvent(e);
        }
        e->position_ = DVect3(double(id), 0, 0.5);
        e->time_ = time;
        e->id_ = id;
        e->age_ = 3;
        e->updatesLeft_ = 5;
        e->radius_ = 3.0;
        e->value_ = 100.0;
        e->magnitude_ = -3.2;
        events().tensionEvents_.push_back(e);
        return *e;
    }
    AESlipJoint& addSlip(std::initializer_list<int> springs, double time, int64_t id) {
        auto* e = new AESlipJoint;
        for (int k : springs) {
            e->springs_.append(&spring(k));
            events().slipEventOfSpring_.insert(&spring(k), e);
        }
        e->position_ = DVect3(double(id), 1, 0.5);
        e->time_ = time;
        e->lastSlipTime_ = time + 1.0;
        e->id_ = id;
        e->area_ = 2.0;
        e->shearModulus_ = 1e9;
        e->slip_ = 1e-3;
        e->count_ = 1;
        events().slipEvents_.push_back(e);
        return *e;
    }
};

template <typename T> void appendLittle(std::string& s, T v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }

} // namespace

TEST(EventSaveState, emptyContainerWritesTheHeaderAndTwoZeroCounts) {
    EventModel m({});
    m.events().active_ = true;
    m.events().mode_ = 1;
    std::string expected(1, '\1');
    appendLittle(expected, int32_t(5));
    appendLittle(expected, int32_t(1));
    appendLittle(expected, int32_t(0));
    appendLittle(expected, int32_t(0));
    EXPECT_EQ(save(m.events(), m.lattice), expected);

    m.events().active_ = false;
    m.events().mode_ = 0;
    restore(m.events(), m.lattice, expected);
    EXPECT_TRUE(m.events().active_);
    EXPECT_EQ(m.events().mode_, 1);
    EXPECT_TRUE(m.events().tensionEvents_.empty());
    EXPECT_TRUE(m.events().slipEvents_.empty());
}

// Save, restore into the emptied container, save again: the same bytes, in
// the current layout, in the archive-record layout of minor 19 (no slip
// events) and in that of minor 16 (no header either).
TEST(EventSaveState, restoreRebuildsTheEventsAndSavesTheSameBytes) {
    for (int32_t minor : {StateVersion::current, 19, 16}) {
        SCOPED_TRACE(minor);
        SavedModel m;
        StateVersion::Scope scope(minor);
        const std::string first = save(m.events(), m.lattice);
        m.events().detachTensionEvents();
        m.events().clear();
        m.events().active_ = false;
        m.events().mode_ = 0;
        restore(m.events(), m.lattice, first);

        const auto& tension = m.events().tensionEvents_;
        ASSERT_EQ(tension.size(), 2u);
        EXPECT_EQ(tension[0]->id_, 11);
        EXPECT_EQ(tension[0]->springs_, (QList<SpringML*>{&m.spring(0), &m.spring(1)}));
        EXPECT_EQ(tension[0]->time_, 1.5);
        EXPECT_EQ(tension[0]->updatesLeft_, 5);
        EXPECT_EQ(tension[1]->value_, 100.0);
        EXPECT_EQ(m.spring(0).tensionEvent(), tension[0]);
        EXPECT_EQ(m.spring(3).tensionEvent(), tension[1]);
        EXPECT_EQ(m.spring(2).tensionEvent(), nullptr);
        EXPECT_EQ(m.events().active_, minor >= 17);
        EXPECT_EQ(m.events().mode_, minor >= 17 ? 2 : 0);
        if (minor >= 20) {
            const auto& slip = m.events().slipEvents_;
            ASSERT_EQ(slip.size(), 2u);
            // The springs of the active event lead to it again; those of
            // the inactive one no longer do, as before the save.
            ASSERT_TRUE(slip[0]->active_);
            QHash<const SpringML*, AESlipJoint*> mapped;
            for (SpringML* s : slip[0]->springs_)
                mapped.insert(s, slip[0]);
            EXPECT_EQ(m.events().slipEventOfSpring_, mapped);
            EXPECT_EQ(slip[1]->springs_, (QList<SpringML*>{&m.spring(0), &m.spring(2)}));
            EXPECT_EQ(slip[1]->jointNames_, (QSet<QString>{"J1", "J2"}));
            EXPECT_FALSE(slip[1]->active_);
            EXPECT_EQ(slip[1]->count_, 2);
            EXPECT_EQ(slip[0]->lastSlipTime_, 1.5);
        } else {
            EXPECT_TRUE(m.events().slipEventOfSpring_.isEmpty());
            EXPECT_TRUE(m.events().slipEvents_.empty());
        }
        m.events().mode_ = 2;
        m.events().active_ = true;
        EXPECT_EQ(save(m.events(), m.lattice), first);
        // The restored slipping spring adds to its event; a spring of the
        // inactive one alone finds none, and none is left marked.
        EXPECT_EQ(m.events().addSlip(m.spring(2), 3.0, 1e-4), minor >= 20);
        EXPECT_FALSE(m.events().addSlip(m.spring(0), 3.0, 1e-4));
        EXPECT_FALSE(m.events().releaseInactiveSlipEvent(m.spring(0), 3.0));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.spring(k).slipMapped(), minor >= 20 && k == 2) << "spring " << k;
        m.events().detachTensionEvents();
    }
}

// A restore replaces the held events of a kind only when the file holds
// some: an excavated event (no springs) is written and dropped, and a spring
// of a replaced event loses its link.
TEST(EventSaveState, restoreReplacesHeldEventsAndDropsThoseWithoutSprings) {
    SavedModel m;
    m.addTension({}, 3.0, 13);
    const std::string withExcavated = save(m.events(), m.lattice);
    m.addTension({2}, 4.0, 14);
    restore(m.events(), m.lattice, withExcavated);
    ASSERT_EQ(m.events().tensionEvents_.size(), 2u);
    EXPECT_EQ(m.events().tensionEvents_[1]->id_, 12);
    EXPECT_EQ(m.spring(2).tensionEvent(), nullptr);
    EXPECT_EQ(m.events().slipEvents_.size(), 2u);

    // Counts of 0 leave both lists as they are.
    std::string header(1, '\1');
    appendLittle(header, int32_t(5));
    appendLittle(header, int32_t(2));
    appendLittle(header, int32_t(0));
    appendLittle(header, int32_t(0));
    restore(m.events(), m.lattice, header);
    EXPECT_EQ(m.events().tensionEvents_.size(), 2u);
    EXPECT_EQ(m.events().slipEvents_.size(), 2u);
    m.events().detachTensionEvents();
}

// Counts and record lengths are checked against the bytes left; a record
// cut short names itself. The held events survive a failed restore.
TEST(EventSaveState, damagedSectionsAreRefusedWithTheRecord) {
    SavedModel m;
    const std::string good = save(m.events(), m.lattice);
    const size_t tensionCount = 1 + 4 + 4;
    // Walk the two tension records to the slip count.
    size_t slipCount = tensionCount + 4;
    for (int i = 0; i < 2; ++i) {
        int32_t length = 0;
        std::memcpy(&length, good.data() + slipCount, 4);
        slipCount += 4 + size_t(length);
    }
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"tension count beyond the bytes", tensionCount, 1 << 28, "truncated or damaged"},
        {"negative tension count", tensionCount, -1, "truncated or damaged"},
        {"record longer than the bytes left", tensionCount + 4, 1 << 20, "Tension event record 1 of 2 claims"},
        {"negative record length", tensionCount + 4, -4, "Tension event record 1 of 2 claims -4 bytes"},
        {"record cut short", tensionCount + 4, 12, "Tension event record 1 of 2:"},
        {"slip count beyond the bytes", slipCount, 1 << 28, "truncated or damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        std::memcpy(&bytes[c.at], &c.value, 4);
        try {
            restore(m.events(), m.lattice, bytes);
            ADD_FAILURE() << "restored";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.events().tensionEvents_.size(), 2u);
        EXPECT_EQ(m.events().slipEvents_.size(), 2u);
    }
    m.events().detachTensionEvents();
}
