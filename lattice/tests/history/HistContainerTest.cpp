// The history container: sampling schedule, frozen list, sequential record
// reads, the injection pass and the state-file section.

#include "history/HistContainer.h"
#include "cycle/LatticeParts.h"

#include "../../../common/tests/GoldenFile.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "cycle/LatticeInterface.h"
#include "history/Hist_base.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

// A model sampled at the interval its facade holds.
struct SampledModel {
    explicit SampledModel(int interval) : global(nullptr) {
        facade.setHistSamplingInterval(interval);
        global.attachRunControl(facade.runControl());
        global.adoptLattice(newLattice(nullptr));
        global.L()->bindModelData(&description);
        TimeHist* time = new TimeHist(&global);
        time->setActive(true);
        histories().addHistory(time);
    }
    ~SampledModel() { global.L()->bindModelData(nullptr); }
    HistContainer& histories() { return *global.histories(); }
    // Steps 1..n with the model time 0.5 s a step, then the forced end sample.
    void run(uint32_t n) {
        for (uint32_t step = 1; step <= n; ++step) {
            global.clock().time = 0.5 * step;
            histories().sample(step, false, global.runControl(), &global);
        }
        histories().sample(n, true, global.runControl(), &global);
    }
    std::vector<double> column(int32_t c) {
        std::vector<double> out, row(size_t(histories().numPerRecord()));
        for (int32_t i = 0; i < histories().numRecords(); ++i) {
            histories().getRecord(i, row.data(), uint32_t(row.size()));
            out.push_back(row[size_t(c)]);
        }
        return out;
    }
    LatticeInterface facade;
    ModelData description;
    Global global;
};

// Counts accumulateInjection calls; has a target while targets > 0.
class InjectionProbe : public Hist_base {
public:
    explicit InjectionProbe(int targets) : Hist_base(0), targets_(targets) {}
    double value() override { return 0.0; }
    void attach(Global*) override {}
    bool accumulateInjection() override {
        ++calls;
        return --targets_ >= 0;
    }
    int calls = 0;

private:
    int targets_;
};

std::string store(HistContainer& c) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    c.archive(ar, Global::instance());
    return s.str();
}

void restore(HistContainer& c, const std::string& bytes) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, false, true, false);
    c.archive(ar, Global::instance());
}

} // namespace

TEST(HistorySampling, firstStepMultiplesOfTheIntervalAndTheForcedEndAreSampled) {
    struct Case {
        int interval;
        uint32_t steps;
        std::vector<double> times; // column 0 of every record
    } cases[] = {
        // The forced end sample at the time of the last record adds none.
        {1, 3, {0.5, 1.0, 1.5}},          {500, 3, {0.5, 1.5}}, {2, 5, {0.5, 1.0, 2.0, 2.5}},
        {500, 1000, {0.5, 250.0, 500.0}}, {0, 2, {0.5, 1.0}}, // an interval below 1 samples every step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", " << c.steps << " steps");
        SampledModel m(c.interval);
        m.run(c.steps);
        EXPECT_EQ(c.times, m.column(0));
        EXPECT_TRUE(m.histories().isStarted());
    }
}

// A resumed cycle drops the record the run before closed with off the
// sampling interval (the uninterrupted run has none there) and samples on
// from the last regular one; a closing record that fell on the interval, or
// one taken at another time than the model's, stays.
TEST(HistorySampling, aResumedCycleDropsTheClosingRecordOffTheInterval) {
    struct Case {
        int interval;
        uint32_t steps;
        double now;                // the model time the cycle resumes at
        std::vector<double> times; // column 0 after the drop
    } cases[] = {
        {2, 5, 2.5, {0.5, 1.0, 2.0}},      // step 5 closed off the interval: dropped
        {2, 4, 2.0, {0.5, 1.0, 2.0}},      // step 4 is a regular sample: kept
        {2, 5, 3.0, {0.5, 1.0, 2.0, 2.5}}, // the model moved on since: kept
        {500, 1, 0.5, {0.5}},              // step 1 is regular
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", " << c.steps << " steps");
        SampledModel m(c.interval);
        m.run(c.steps);
        m.histories().dropClosingRecord(c.steps, c.now, m.global.runControl());
        EXPECT_EQ(c.times, m.column(0));
    }
    // Resumed after the drop, the next forced sample at the dropped time is taken again.
    SampledModel m(2);
    m.run(5);
    m.histories().dropClosingRecord(5, 2.5, m.global.runControl());
    m.histories().sample(5, true, m.global.runControl(), &m.global);
    EXPECT_EQ((std::vector<double>{0.5, 1.0, 2.0, 2.5}), m.column(0));
}

TEST(HistorySampling, theFirstSampleFreezesTheListOfHistories) {
    SampledModel m(1);
    m.histories().sample(1, false, m.global.runControl(), &m.global);
    m.histories().addHistory(new CracksHist(&m.global));
    EXPECT_EQ(1, m.histories().numPerRecord());
    m.histories().sample(2, false, m.global.runControl(), &m.global);
    EXPECT_EQ(2, m.histories().numRecords());
}

TEST(HistoryRecords, readsFollowTheLastRecordReadAndBadRequestsLeaveTheBuffer) {
    SampledModel m(1);
    m.run(6); // times 0.5 .. 3.0
    HistContainer& h = m.histories();
    double v = -1.0;
    h.getRecord(0, &v, 1);
    EXPECT_EQ(0.5, v);
    h.getRecord(5, &v, 1); // the record after the one read last
    EXPECT_EQ(1.0, v);
    v = -1.0;
    h.getRecord(7, &v, 1); // not below numRecords
    h.getRecord(-1, &v, 1);
    h.getRecord(1, &v, 2); // wrong count
    h.getRecord(1, nullptr, 1);
    EXPECT_EQ(-1.0, v);

    HistContainer fresh; // no record read yet: nothing follows
    h.getRecord(0, &v, 1);
    fresh.getRecord(3, &v, 1);
    EXPECT_EQ(0.5, v);
}

TEST(HistoryInjection, everyHistoryIsAskedUntilNoneHasATarget) {
    HistContainer c;
    auto* twice = new InjectionProbe(2);
    auto* never = new InjectionProbe(0);
    c.addHistory(twice);
    c.addHistory(never);
    for (int i = 0; i < 5; ++i)
        c.accumulateInjection();
    // Calls 1 and 2 find a target, call 3 finds none; no call after that.
    EXPECT_EQ(3, twice->calls);
    EXPECT_EQ(3, never->calls);
}

TEST(HistoryArchive, storeThenRestoreGivesTheSameColumnsAndRecordsBitForBit) {
    std::string bytes;
    std::vector<double> records;
    {
        SampledModel m(2);
        auto* node = new VelHist(58, m.global.L());
        node->setNode(7);
        m.histories().addHistory(node);
        auto* area = new StimulatedAreaHist(22, &m.global);
        area->setSelection(2, 3, true);
        area->setActive(true);
        m.histories().addHistory(area);
        m.run(4);
        m.global.clock().time = 1.0 / 3.0;
        m.histories().sample(5, true, m.global.runControl(), &m.global);
        records = m.column(0);
        bytes = store(m.histories());
    }
    SampledModel r(2);
    HistContainer restored;
    restore(restored, bytes);
    EXPECT_EQ(3, restored.numPerRecord());
    EXPECT_EQ(int32_t(records.size()), restored.numRecords());
    EXPECT_TRUE(restored.isStarted());
    std::vector<int32_t> codes;
    for (Hist_base* h = restored.firstHistory(); h; h = h->next())
        codes.push_back(h->code());
    EXPECT_EQ((std::vector<int32_t>{0, 58, 22}), codes);
    EXPECT_EQ(7, static_cast<NodeHist*>(restored.firstHistory()->next())->nodeIndex());
    EXPECT_EQ(bytes, store(restored));
    double row[3];
    for (int32_t i = 0; i < restored.numRecords(); ++i) {
        restored.getRecord(i, row, 3);
        EXPECT_EQ(0, std::memcmp(&records[size_t(i)], &row[0], sizeof(double)));
    }
    // The restored container knows the time of its last record: a run that
    // ends there at once does not repeat it.
    r.global.clock().time = 1.0 / 3.0;
    restored.sample(1, true, r.global.runControl(), &r.global);
    EXPECT_EQ(int32_t(records.size()), restored.numRecords());
}

TEST(HistoryArchive, savedSectionMatchesTheGoldenFile) {
    // Time, a z-velocity history on node 2 and a total stimulated area over
    // the layers; three records at 0.5 s intervals.
    SampledModel m(1);
    auto* node = new VelHist(3, m.global.L());
    node->setNode(2);
    m.histories().addHistory(node);
    auto* area = new StimulatedAreaHist(23, &m.global);
    area->setSelection(1, 4, false);
    m.histories().addHistory(area);
    m.run(3);
    // Byte for byte: the doubles are exact (k / 2).
    EXPECT_TRUE(golden::matchesHex(DRAVO_HISTORY_GOLDEN_DIR "/history_section.hex", store(m.histories())));
}

TEST(HistoryArchive, unknownOrMissingKindsStopTheRestore) {
    struct Case {
        int32_t code;
        const char* message;
    } cases[] = {
        {7, "Invalid History type"},
        {14, "Invalid History type"},
        {80, "Invalid History type"},
        {-1, "Invalid History type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        HistContainer source;
        auto* time = new TimeHist(nullptr);
        time->setActive(true);
        source.addHistory(time);
        std::string bytes = store(source);
        // A second history of the given code after the first.
        const int32_t two = 2;
        std::memcpy(&bytes[4], &two, 4);
        bytes.insert(bytes.size(), reinterpret_cast<const char*>(&c.code), 4);
        bytes.append(16, '\0');
        HistContainer target;
        try {
            restore(target, bytes);
            ADD_FAILURE() << "restored";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The history read before the bad one stays.
        ASSERT_NE(nullptr, target.firstHistory());
        EXPECT_EQ(0, target.firstHistory()->code());
        EXPECT_EQ(1, target.numPerRecord());
    }
}

TEST(HistoryArchive, countsTheStreamCannotHoldAreADamagedFile) {
    HistContainer source;
    source.addHistory(new TimeHist(nullptr));
    std::string bytes = store(source);
    for (int32_t field : {1, 2}) {
        for (int32_t value : {-1, 1 << 28}) {
            SCOPED_TRACE(testing::Message() << "field " << field << " = " << value);
            std::string patched = bytes;
            std::memcpy(&patched[size_t(4 * field)], &value, 4);
            HistContainer target;
            EXPECT_THROW(restore(target, patched), Exception);
        }
    }
}

// A section of no histories announcing 2^31 - 1 records, which hold nothing,
// is refused by the bytes left as any record is, before a record is made.
TEST(HistoryArchive, recordsOfNoHistoriesAreBoundedByTheBytesLeft) {
    HistContainer source;
    std::string bytes = store(source);
    const int32_t records = 0x7fffffff;
    std::memcpy(&bytes[8], &records, 4);
    HistContainer target;
    EXPECT_THROW(restore(target, bytes), Exception);
    EXPECT_EQ(0, target.numRecords());
}
