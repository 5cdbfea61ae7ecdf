// The acoustic-emission section of a split run on 2 and 4 processes: every
// process holds the whole lattice (local spring ids differ from the global
// ones) and the events of its box, a slip event on a box boundary being held
// by both neighbours with part of its springs each. Rank 0 must write what
// one process writes for all the events (in the order one process makes
// them: by time, equal times by spring), and every process must get its
// own events back from that section and write it again unchanged.
// Tension events that break about a box cut, where each process holds only
// the springs near its box, merge as one process merges them: rank 0 then
// writes what one process writes.

#include "SplitEventSupport.h"

#include "events/GatheredEvents.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;
using namespace eventtest;

namespace {

// Per box r: springs a, b, c at x = 10 r + 2, 4, 6 and d crossing from
// x = 10 r + 9 into the next box (to 10 r + 11).
std::vector<double> springXs(int processes) {
    std::vector<double> xs;
    for (int r = 0; r < processes; ++r)
        for (double x : {2.0, 4.0, 6.0, 9.0})
            xs.push_back(10.0 * r + x);
    return xs;
}
int a(int r) { return 4 * r; }
int b(int r) { return 4 * r + 1; }
int c(int r) { return 4 * r + 2; }
int d(int r) { return 4 * r + 3; }

struct BoxModel : EventModel {
    explicit BoxModel(int processes) : EventModel(springXs(processes)), processes(processes) {
        for (int r = 0; r < processes; ++r)
            lattice->nodeArray()[size_t(2 * d(r) + 1)]->pos() = DVect3(10.0 * r + 11.0, 0.0, 1.0);
    }
    ~BoxModel() { events().detachTensionEvents(); }

    // The events of box r, in the order of the section: a tension event, two
    // tension events of one cell and time, a slip event whose springs reach
    // back into the box before, and a slip event on the box's far boundary.
    // part selects what a process holds: 0 all of box r, the boundary event
    // with its springs of box r only (whole in the last box), 1 the copy of
    // the boundary event that the next box holds (its crossing spring), 2
    // everything whole.
    void addBox(int r, int part) {
        const double x = 10.0 * r;
        if (part != 1) {
            tension({a(r), b(r)}, DVect3(x + 3, 0, 0.5), 1.0 + 0.25 * r, 100 + r);
            tension({a(r)}, DVect3(x + 5, 0, 0.5), 3.0, 200 + r);
            tension({b(r)}, DVect3(x + 5, 0, 0.5), 3.0, 300 + r);
            if (r > 0)
                slip({d(r - 1), c(r)}, DVect3(x + 6, 1, 0.5), 2.0, 400 + r);
            else
                slip({c(r)}, DVect3(x + 6, 1, 0.5), 2.0, 400 + r);
        }
        const bool last = r == processes - 1; // no neighbour holds a copy
        if (part == 0 && !last) slip({c(r)}, DVect3(x + 9.5, 1, 0.5), 2.5, 500 + r);
        if (part == 1) slip({d(r)}, DVect3(x + 9.5, 1, 0.5), 2.5, 500 + r);
        if (part == 2 || (part == 0 && last)) slip({c(r), d(r)}, DVect3(x + 9.5, 1, 0.5), 2.5, 500 + r);
    }
    void tension(std::initializer_list<int> springs, const DVect3& centre, double time, int64_t id) {
        AETensionEvent* e = makeEvent<AETensionEvent>(*this, springs, centre, time, id);
        e->age_ = 1;
        e->updatesLeft_ = 7;
        e->radius_ = 3.0;
        e->value_ = 10.0 * double(id);
        events().tensionEvents_.push_back(e);
    }
    void slip(std::initializer_list<int> springs, const DVect3& centre, double time, int64_t id) {
        AESlipJoint* e = makeEvent<AESlipJoint>(*this, springs, centre, time, id);
        e->lastSlipTime_ = time + 0.25;
        e->area_ = 0.5;
        e->shearModulus_ = 2e9;
        e->slip_ = 1e-4 * double(id);
        e->count_ = 2;
        e->jointNames_ = {"joint set"};
        events().slipEvents_.push_back(e);
    }

    int processes;
};

// The section one process writes for the events of every box.
std::string oneProcessSection(int processes) {
    BoxModel m(processes);
    for (int r = 0; r < processes; ++r)
        m.addBox(r, 2);
    // One process holds its events in the order it makes them.
    const auto made = [](const AE* x, const AE* y) {
        const auto first = [](const AE* e) {
            int64_t id = INT64_MAX;
            for (const SpringML* s : e->springs_)
                id = std::min<int64_t>(id, s->id_);
            return id;
        };
        return x->time_ != y->time_ ? x->time_ < y->time_ : first(x) < first(y);
    };
    std::vector<AETensionEvent*> tension(m.events().tensionEvents_.begin(), m.events().tensionEvents_.end());
    std::stable_sort(tension.begin(), tension.end(), made);
    m.events().tensionEvents_.assign(tension.begin(), tension.end());
    std::stable_sort(m.events().slipEvents_.begin(), m.events().slipEvents_.end(), made);
    return saveSection(m);
}

std::string broadcast(std::string bytes) {
    int64_t size = int64_t(bytes.size());
    MPI_Bcast(&size, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
    bytes.resize(size_t(size));
    MPI_Bcast(&bytes[0], int(size), MPI_CHAR, 0, MPI_COMM_WORLD);
    return bytes;
}

// (id, global spring ids) of each event of a list.
template <typename List> std::vector<std::pair<int64_t, std::vector<int64_t>>> contents(const List& events) {
    std::vector<std::pair<int64_t, std::vector<int64_t>>> out;
    for (const AE* e : events) {
        std::vector<int64_t> springs;
        for (const SpringML* s : e->springs_)
            springs.push_back(boxDomain().globalSpringId(s->id_));
        out.emplace_back(e->id_, springs);
    }
    return out;
}

} // namespace

TEST(EventSplitSave, rankZeroWritesWhatOneProcessWrites) {
    const int processes = mpitest::worldSize(), rank = mpitest::worldRank();
    const std::string expected = oneProcessSection(processes);

    BoxModel m(processes);
    if (rank > 0) m.addBox(rank - 1, 1);
    m.addBox(rank, 0);
    useLocalIds(m);
    if (rank == 0) saveUnderGlobalIds(m);
    BoxDomainScope scope(m.lattice, processes);
    const std::string written = saveSection(m, rank == 0);
    if (rank == 0)
        EXPECT_EQ(written, expected);
    else
        EXPECT_TRUE(written.empty());
}

TEST(EventSplitRestore, eachProcessGetsItsEventsBackAndWritesTheSameSection) {
    const int processes = mpitest::worldSize(), rank = mpitest::worldRank();
    const std::string section = broadcast(rank == 0 ? oneProcessSection(processes) : std::string());

    BoxModel m(processes);
    useLocalIds(m);
    if (rank == 0) saveUnderGlobalIds(m);
    BoxDomainScope scope(m.lattice, processes);
    restoreSection(m, section);

    // Global spring id of model spring k is k + 1.
    const int64_t id = rank;
    std::vector<std::pair<int64_t, std::vector<int64_t>>> tension{
        {100 + id, {a(rank) + 1, b(rank) + 1}}, {200 + id, {a(rank) + 1}}, {300 + id, {b(rank) + 1}}};
    std::vector<std::pair<int64_t, std::vector<int64_t>>> slip{
        {400 + id, rank > 0 ? std::vector<int64_t>{d(rank - 1) + 1, c(rank) + 1} : std::vector<int64_t>{c(rank) + 1}},
        {500 + id, {c(rank) + 1, d(rank) + 1}}};
    EXPECT_EQ(contents(m.events().tensionEvents_), tension);
    EXPECT_EQ(contents(m.events().slipEvents_), slip);
    EXPECT_EQ(m.spring(a(rank)).tensionEvent(), m.events().tensionEvents_[1]);

    const std::string again = saveSection(m, rank == 0);
    if (rank == 0) {
        EXPECT_EQ(again, section);
    }
}

// A share that rank 0 refuses, by its counts or by its bytes, stops every
// rank with an Exception instead of leaving the others in a later exchange.
TEST(EventGather, aRefusedShareStopsEveryRank) {
    const int processes = mpitest::worldSize(), rank = mpitest::worldRank();
    struct Case {
        const char* what;
        int64_t records;
        QByteArray bytes;
        const char* rankZeroMessage;
    };
    const Case cases[] = {
        {"records without bytes", 2, QByteArray(), "acoustic-emission records in 0 bytes"},
        {"a frame longer than the share", 1, QByteArray(80, char(0x7f)), "record 1 from rank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool damaged = rank == processes - 1;
        GatheredEvents gathered;
        try {
            AE::gatherEventsForArchive(damaged ? c.bytes : QByteArray(), damaged ? c.records : 0, gathered);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            const char* expected = rank == 0 ? c.rankZeroMessage : "Rank 0 refused";
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        EXPECT_TRUE(gathered.events.empty());
    }
}

namespace {

// Merge: spring k's midpoint x (m), most of them about the cut at 10 m.
const std::vector<double> mergeSpringXs{3.0, 9.4, 9.9, 10.6, 11.4, 13.0, 8.0};

// The breaks of each step, by spring, in the order one process breaks them.
const std::vector<std::vector<int>> mergeSteps{{0, 1}, {3}, {2, 4}, {5}};

constexpr double heldMargin = 0.5; // m beyond its box a process holds springs

void runMergeSteps(EventModel& m, const std::function<bool(int)>& holds, bool acrossProcesses) {
    for (size_t step = 0; step < mergeSteps.size(); ++step) {
        m.global.clock().time = 1e-3 * double(step + 1);
        m.events().absorbedFlag_ = false;
        m.events().prepareWorkerLists(1);
        for (int k : mergeSteps[step])
            if (holds(k)) m.events().createTensionEvent(0, m.spring(k), m.global.clock().time);
        m.events().mergeWorkerEvents(acrossProcesses);
        m.events().purgeAbsorbedTensionEvents();
        m.events().updateEvents();
    }
}

std::string oneProcessMergeSection() {
    EventModel m(mergeSpringXs);
    runMergeSteps(
        m, [](int) { return true; }, false);
    const std::string section = saveSection(m);
    m.events().detachTensionEvents();
    return section;
}

} // namespace

TEST(SplitTensionMerge, eventsAcrossACutMergeAsOnOneProcess) {
    const int processes = mpitest::worldSize(), rank = mpitest::worldRank();
    ASSERT_GE(processes, 2);
    const std::string expected = oneProcessMergeSection();

    EventModel m(mergeSpringXs);
    useLocalIds(m);
    // Only the springs near its box are this process's.
    const auto holds = [&m, rank](int k) {
        const double x = mergeSpringXs[size_t(k)];
        return x >= BoxDomain::boxWidth * rank - heldMargin && x < BoxDomain::boxWidth * (rank + 1) + heldMargin;
    };
    for (int k = 0; k < int(mergeSpringXs.size()); ++k)
        if (!holds(k)) m.lattice->springIndex().remove(m.spring(k).id_);
    if (rank == 0) saveUnderGlobalIds(m);
    BoxDomainScope scope(m.lattice, processes);
    runMergeSteps(m, holds, true);

    // Each event is held once: 9.4 to 11.4 end in one event, 3.0 and 13.0
    // stay apart.
    int held = m.events().tensionEventCount(), total = 0;
    MPI_Allreduce(&held, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
    EXPECT_EQ(3, total);
    const std::string written = saveSection(m, rank == 0);
    if (rank == 1 && total == 3) {
        // The event made at 11.4 m holds all four springs by global id
        // (spring k is k + 1), those held here among its springs.
        const AETensionEvent* merged = nullptr;
        for (const AETensionEvent* e : m.events().tensionEvents_)
            if (e->globalSprings_.size() > 1) merged = e;
        EXPECT_NE(nullptr, merged);
        if (merged) {
            EXPECT_EQ((std::vector<int64_t>{5, 3, 4, 2}), merged->globalSprings_);
            EXPECT_EQ(3, merged->springs_.size());
            EXPECT_EQ(&m.spring(4), merged->springs_.value(0));
        }
    }
    m.events().detachTensionEvents();
    if (rank == 0)
        EXPECT_EQ(written, expected);
    else
        EXPECT_TRUE(written.empty());
}
