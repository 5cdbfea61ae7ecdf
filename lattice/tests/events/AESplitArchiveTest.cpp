// The acoustic-emission section of a split run, seen from one process
// (MPI not running, so this process is rank 0 of the gather): copies of one
// event united, different events kept apart, springs the lattice section
// did not write dropped, the share-out on restore, and damaged shares.

#include "SplitEventSupport.h"

#include "core/DataStreamSetup.h"
#include "events/AE.h"
#include "events/GatheredEvents.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;
using namespace eventtest;

namespace {

// Springs 0..3 at x = 2, 4, 6, 12; spring 4 crosses from x = 9 to x = 11.
const std::vector<double> springXs{2.0, 4.0, 6.0, 12.0, 9.0};

struct SplitModel : EventModel {
    SplitModel() : EventModel(springXs) { lattice->nodeArray()[8]->pos() = DVect3(11.0, 0.0, 1.0); }
    ~SplitModel() { events().detachTensionEvents(); }
    void addTension(std::initializer_list<int> springs, const DVect3& centre, double time, int64_t id) {
        AETensionEvent* e = makeEvent<AETensionEvent>(*this, springs, centre, time, id);
        e->age_ = 2;
        e->updatesLeft_ = 6;
        e->radius_ = 1.5;
        e->value_ = 40.0;
        events().tensionEvents_.push_back(e);
    }
    void addSlip(std::initializer_list<int> springs, const DVect3& centre, double time, int64_t id) {
        AESlipJoint* e = makeEvent<AESlipJoint>(*this, springs, centre, time, id);
        e->area_ = 0.5;
        e->slip_ = 2e-4;
        e->jointNames_ = {"J"};
        events().slipEvents_.push_back(e);
    }
};

std::vector<std::pair<int64_t, std::vector<int64_t>>> globalContents(const std::vector<AE*>& events) {
    std::vector<std::pair<int64_t, std::vector<int64_t>>> out;
    for (const AE* e : events) {
        std::vector<int64_t> springs;
        for (const SpringML* s : e->springs_)
            springs.push_back(s->id_ - BoxDomain::localOffset);
        out.emplace_back(e->id_, springs);
    }
    return out;
}

QByteArray baseRecord(double time, int64_t id, qint32 springCount, int springValues) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    setupDataStream(out);
    out << 1.0 << 2.0 << 3.0 << -10.0 << time << qint64(id) << springCount;
    for (int i = 0; i < springValues; ++i)
        out << qint64(i);
    return bytes;
}

} // namespace

// One process holding two copies of a slip event (same centre cell, time
// and id) and a different event of the same cell and time writes what one
// process writes for the united event and the other one; a spring that the
// lattice section did not write (no saved number) is dropped.
TEST(EventSplitSave, copiesAreUnitedAndDifferentEventsOfOneCellKept) {
    const DVect3 centre(5.0, 1.0, 0.5);
    std::string expected;
    {
        SplitModel reference;
        reference.addTension({0, 1}, DVect3(3.0, 0, 0.5), 1.0, 7);
        reference.addSlip({0, 2}, centre, 2.0, 31);
        reference.addSlip({1}, centre, 2.0, 32);
        expected = saveSection(reference);
    }

    SplitModel split;
    split.addTension({3, 0, 1}, DVect3(3.0, 0, 0.5), 1.0, 7);
    split.addSlip({1}, centre, 2.0, 32);
    split.addSlip({2}, centre, 2.0, 31);
    split.addSlip({0, 2}, centre, 2.0, 31);
    useLocalIds(split);
    saveUnderGlobalIds(split);
    split.lattice->section().dropSavedSpringId(4); // spring 3
    BoxDomainScope scope(split.lattice, 2, 0);
    EXPECT_EQ(saveSection(split), expected);
    // Storing left the events as they were.
    EXPECT_EQ(split.events().slipEvents_.size(), 3u);
    EXPECT_EQ(split.events().tensionEvents_[0]->springs_.size(), 3);
    EXPECT_TRUE(split.events().tensionEvents_[0]->springIds_.isEmpty());
}

// A split run's tension events are written in the order one process holds
// them, whatever their times: the restored ones first in the file's order,
// then each step's new ones as made, an event that absorbed an older one
// (and took its earlier time) at its own place; and each event's springs in
// the event's order: its first, then the absorbed events'. Springs B, A, C,
// D at x = 2, 8, 2.6, 3.2 break at t = 1, 2, 3 (C absorbs B's event), then,
// after a save and a restore, D at t = 4 absorbs the restored event of C.
TEST(EventSplitSave, tensionEventsKeepTheOrderOneProcessMadeThemIn) {
    const std::vector<double> xs{2.0, 8.0, 2.6, 3.2};
    // The section after breaking the springs of steps (one step a second,
    // from start) over the section before (none when empty), on one process
    // or on one process box.
    const auto run = [&xs](const std::string& before, double start, const std::vector<int>& breaks, bool split) {
        EventModel m(xs, true);
        std::unique_ptr<BoxDomainScope> scope;
        if (split) {
            useLocalIds(m);
            saveUnderGlobalIds(m);
            scope = std::make_unique<BoxDomainScope>(m.lattice, 1, 0);
        }
        if (!before.empty()) restoreSection(m, before);
        double t = start;
        for (const int k : breaks) {
            m.global.clock().time = t;
            t += 1.0;
            m.spring(k).setBreakTime(m.global.clock().time);
            m.breakSprings({k});
        }
        const std::string section = saveSection(m);
        m.events().detachTensionEvents();
        return section;
    };
    const std::string first = run("", 1.0, {0, 1, 2}, false);
    {
        // What one process holds: A's event (t = 2), then C's with B's
        // spring (t = 1).
        EventModel m(xs, true);
        restoreSection(m, first);
        ASSERT_EQ(m.events().tensionEventCount(), 2);
        EXPECT_EQ(m.tension(0).time(), 2.0);
        EXPECT_EQ(m.tension(1).time(), 1.0);
        ASSERT_EQ(m.tension(1).springs_.size(), 2);
        EXPECT_EQ(m.tension(1).springs_[0], &m.spring(2));
        m.events().detachTensionEvents();
    }
    EXPECT_EQ(run("", 1.0, {0, 1, 2}, true), first);
    const std::string second = run(first, 4.0, {3}, false);
    EXPECT_EQ(run(first, 4.0, {3}, true), second);
}

// Every process reads the whole section and keeps the events whose centre
// lies in its box: a tension event with every spring it holds (here all), a
// slip event with the springs in its box or crossing into it.
TEST(EventSplitRestore, eachRankKeepsTheEventsOfItsBox) {
    std::string bytes;
    {
        SplitModel saved;
        saved.addTension({0, 3, 4}, DVect3(3.0, 0, 0.5), 1.0, 1); // box 0
        saved.addTension({0}, DVect3(12.0, 0, 0.5), 1.0, 2);      // box 1, spring in box 0
        saved.addTension({3, 4}, DVect3(11.5, 0, 0.5), 1.5, 3);   // box 1
        saved.addTension({0, 1}, DVect3(-5.0, 0, 0.5), 1.0, 4);   // outside the model box
        saved.addSlip({2, 4, 3}, DVect3(9.5, 0, 0.5), 2.0, 5);    // box 0
        bytes = saveSection(saved);
    }

    struct Case {
        int32_t rank;
        std::vector<std::pair<int64_t, std::vector<int64_t>>> tension, slip;
    };
    const Case cases[] = {
        {0, {{1, {1, 4, 5}}}, {{5, {3, 5}}}},
        {1, {{2, {1}}, {3, {4, 5}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        SplitModel m;
        useLocalIds(m);
        BoxDomainScope scope(m.lattice, 2, c.rank);
        restoreSection(m, bytes);
        const auto& tension = m.events().tensionEvents_;
        EXPECT_EQ(globalContents(std::vector<AE*>(tension.begin(), tension.end())), c.tension);
        const auto& slip = m.events().slipEvents_;
        EXPECT_EQ(globalContents(std::vector<AE*>(slip.begin(), slip.end())), c.slip);
        for (const AETensionEvent* e : tension)
            for (const SpringML* s : e->springs_)
                EXPECT_EQ(s->tensionEvent(), e);
    }
}

// A split run's tension event writes all its springs, those held by other
// processes too, in its own order; springs removed here leave its list.
TEST(EventSplitSave, aTensionEventWritesItsSpringsOfOtherBoxes) {
    std::string expected;
    {
        SplitModel one;
        one.addTension({0, 3}, DVect3(3.0, 0, 0.5), 1.0, 1);
        expected = saveSection(one);
    }
    SplitModel m;
    m.addTension({0, 1}, DVect3(3.0, 0, 0.5), 1.0, 1);
    useLocalIds(m);
    saveUnderGlobalIds(m);
    BoxDomainScope scope(m.lattice, 2, 0);
    AETensionEvent& e = m.tension(0);
    // spring 3 (global id 4) is held by another process only
    e.globalSprings_ = {1, 2, 4};
    m.events().removeSprings({&m.spring(1)});
    EXPECT_EQ((std::vector<int64_t>{1, 4}), e.globalSprings_);
    EXPECT_EQ(1, e.springs_.size());
    EXPECT_EQ(expected, saveSection(m));
}

// Rank 0 checks every frame and record of a share against the bytes it
// holds and the count the rank reported.
TEST(GatheredEvents, damagedSharesAreRefusedWithTheRecord) {
    const QByteArray good = baseRecord(1.0, 9, 2, 2);
    struct Case {
        const char* what;
        QByteArray share;
        int64_t count;
        const char* message;
    };
    QByteArray two;
    GatheredEvents::appendFramed(two, 5, good);
    GatheredEvents::appendFramed(two, 6, good);
    QByteArray longLength;
    GatheredEvents::appendFramed(longLength, 5, good);
    longLength[8] = char(0x7f);
    QByteArray negativeLength = longLength;
    negativeLength[11] = char(0xff);
    QByteArray manySprings;
    GatheredEvents::appendFramed(manySprings, 5, baseRecord(1.0, 9, 3, 2));
    QByteArray negativeSprings;
    GatheredEvents::appendFramed(negativeSprings, 5, baseRecord(1.0, 9, -1, 0));
    QByteArray shortRecord;
    GatheredEvents::appendFramed(shortRecord, 5, good.left(20));
    const Case cases[] = {
        {"frame cut short", two.left(two.size() - good.size() - 3), 2, "record 2 from rank 3 has a frame cut short"},
        {"record past the share", two.left(two.size() - 1), 2, "record 2 from rank 3 claims"},
        {"length beyond the share", longLength, 1, "record 1 from rank 3 claims"},
        {"negative length", negativeLength, 1, "record 1 from rank 3 claims -"},
        {"record shorter than an event", shortRecord, 1, "claims 20 bytes"},
        {"springs past the record", manySprings, 1, "lists 3 springs"},
        {"negative spring count", negativeSprings, 1, "lists -1 springs"},
        {"fewer records than reported", two, 3, "Rank 3 reports 3 acoustic-emission records and sends 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GatheredEvents gathered;
        try {
            gathered.addShare(c.share.constData(), size_t(c.share.size()), c.count, 3);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    GatheredEvents gathered;
    gathered.addShare(two.constData(), size_t(two.size()), 2, 3);
    ASSERT_EQ(gathered.events.size(), 2u);
    EXPECT_EQ(gathered.events.begin()->second.springs, (std::vector<int64_t>{0, 1}));
}
