// Reduction of a sample across processes: rank 0 holds the sums, the
// maxima and the value of the highest-ranked process where a history is
// active; the other ranks keep their own values.

#include "../core/MpiRankDomain.h"

#include "core/Archive.h"
#include "core/RunControl.h"
#include "history/HistContainer.h"
#include "history/Hist_base.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace morvellattice;

namespace {

enum class Reduction { Owner, Sum, Maximum };

class FixedHist : public Hist_base {
public:
    FixedHist(double value, bool active, Reduction reduction) : Hist_base(0), value_(value), reduction_(reduction) {
        active_ = active;
    }
    double value() override { return value_; }
    void attach(Global*) override {}
    bool isSummedOverRanks() const override { return reduction_ == Reduction::Sum; }
    bool isMaximumOverRanks() const override { return reduction_ == Reduction::Maximum; }

private:
    double value_;
    Reduction reduction_;
};

struct Ranks {
    mpitest::RankDomainScope split;
    int rank = mpitest::worldRank();
    int size = mpitest::worldSize();
};

} // namespace

TEST(HistoryReduction, rankZeroHoldsSumsMaximaAndTheHighestActiveOwner) {
    Ranks r;
    const double last = r.size - 1;
    HistContainer c;
    c.addHistory(new FixedHist(10.0 + r.rank, true, Reduction::Owner));       // time: rank 0's
    c.addHistory(new FixedHist(1.0 + r.rank, true, Reduction::Sum));          // summed
    c.addHistory(new FixedHist(5.0 * r.rank, r.rank == 1, Reduction::Owner)); // owned by rank 1
    c.addHistory(new FixedHist(3.0, false, Reduction::Sum));                  // active nowhere
    c.addHistory(new FixedHist(-2.0 * r.rank, true, Reduction::Maximum));     // largest
    c.addHistory(new FixedHist(100.0 + r.rank, true, Reduction::Owner));      // highest rank wins
    c.sample(1, false, RunControl(), nullptr);
    std::vector<double> row(6);
    c.getRecord(0, row.data(), 6);
    if (r.rank == 0) {
        const double sum = r.size + last * r.size / 2.0;
        EXPECT_EQ((std::vector<double>{10.0, sum, r.size > 1 ? 5.0 : 0.0, 0.0, 0.0, 100.0 + last}), row);
    } else {
        EXPECT_EQ((std::vector<double>{10.0 + r.rank, 1.0 + r.rank, 5.0 * r.rank, 3.0, -2.0 * r.rank, 100.0 + r.rank}),
                  row);
    }
}

TEST(HistoryReduction, onlyRankZeroWritesTheSectionAndTheFlagsAreOred) {
    Ranks r;
    HistContainer c;
    c.addHistory(new FixedHist(1.0, true, Reduction::Owner));
    c.addHistory(new FixedHist(2.0, r.rank == r.size - 1, Reduction::Owner)); // active on the last rank
    c.sample(1, false, RunControl(), nullptr);
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    // FixedHist has code 0; the section is compared by layout only.
    c.archive(ar, nullptr);
    EXPECT_TRUE(ar.writeEnabled());
    const std::string bytes = s.str();
    if (r.rank != 0) {
        EXPECT_TRUE(bytes.empty());
        return;
    }
    // version, count, records, started, 2 x (code, flag), 2 doubles.
    ASSERT_EQ(size_t(4 + 4 + 4 + 1 + 2 * 5 + 16), bytes.size());
    EXPECT_EQ(1, bytes[13 + 4]);     // first flag
    EXPECT_EQ(1, bytes[13 + 5 + 4]); // second flag: set on some rank
}
