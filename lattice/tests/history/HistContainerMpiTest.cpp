// Reduction of a sample across processes: rank 0 holds the sums, the
// maxima and the value of the highest-ranked process where a history is
// active; the other ranks keep their own values. A kind with exact terms
// records their exact sum over every process, the one-process value.

#include "../core/MpiRankDomain.h"

#include "core/Archive.h"
#include "core/FixedSum.h"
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

// Its terms dealt round the ranks: rank r takes terms r, r + size, ...
class TermsHist : public Hist_base {
public:
    TermsHist(std::vector<double> terms, int rank, int size) : Hist_base(0) {
        active_ = true;
        for (size_t i = size_t(rank); i < terms.size(); i += size_t(size))
            mine_.push_back(terms[i]);
    }
    double value() override { return 0.0; } // the sample takes the terms
    void attach(Global*) override {}
    bool isSummedOverRanks() const override { return true; }
    bool addExactTerms(FixedSum& terms) const override {
        for (double x : mine_)
            terms.add(x);
        return true;
    }

private:
    std::vector<double> mine_;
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

// Terms whose plain sums in rank order lose the small ones: the column is
// their exact sum, 2, whatever the process count.
TEST(HistoryReduction, exactTermsAreSummedExactlyOverTheRanks) {
    Ranks r;
    HistContainer c;
    c.addHistory(new FixedHist(10.0, true, Reduction::Owner)); // time
    c.addHistory(new TermsHist({1e16, 1.0, -1e16, 1.0}, r.rank, r.size));
    c.sample(1, false, RunControl(), nullptr);
    std::vector<double> row(2);
    c.getRecord(0, row.data(), 2);
    if (r.rank == 0) {
        EXPECT_EQ(2.0, row[1]);
    }
}
