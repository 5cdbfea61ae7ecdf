// Joint groups: merging keeps the list and the members' links consistent;
// the archive section round-trips and refuses a damaged count.

#include "NetworkTestSupport.h"

#include "core/Archive.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

using namespace networktest;

TEST(FJgroupMerge, membersMoveToTheFirstGroupAndTheSecondLeavesTheList) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    FJoint& c = m.joint({2, 0, 0});
    FJgroup* oldest = m.network->createGroup();
    FJgroup* middle = m.network->createGroup();
    FJgroup* head = m.network->createGroup();
    for (auto [g, j] : {std::pair<FJgroup*, FJoint*>{head, &a}, {middle, &b}, {middle, &c}}) {
        g->addMember(*j);
    }

    FJgroup::merge(head, middle, m.network->groups_);
    EXPECT_EQ((std::vector<FJoint*>{&a, &b, &c}), head->members());
    EXPECT_EQ(head, b.group_);
    EXPECT_EQ(head, c.group_);
    EXPECT_EQ(oldest, head->next_);
    EXPECT_EQ(head, oldest->prev_);
    EXPECT_EQ(3, head->getNumberFJoints());
    EXPECT_EQ(&c, head->getFJoint(2));

    // Merging the head away hands the head to its successor.
    FJgroup::merge(oldest, head, m.network->groups_);
    EXPECT_EQ(oldest, m.network->groups_);
    EXPECT_EQ(nullptr, oldest->prev_);
    EXPECT_EQ(oldest, a.group_);
    FJgroup::merge(oldest, oldest, m.network->groups_);
    EXPECT_EQ(3, oldest->getNumberFJoints());
}

TEST(FJgroupArchive, valuesAndMemberNumbersRoundTrip) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    FJgroup g;
    g.addMember(b);
    g.addMember(a);
    g.groupValues_[0] = 1.5e6;
    g.groupValues_[1] = 0.25;
    g.groupValues_[2] = 0.1;
    std::stringstream ss;
    {
        Archive out(&ss, true, true, false);
        g.archive(out);
    }
    EXPECT_EQ(3u * 8u + 4u + 2u * 8u, ss.str().size());
    FJgroup restored;
    Archive in(&ss, false, true, false);
    restored.archive(in);
    EXPECT_EQ((std::vector<int64_t>{b.seq_, a.seq_}), restored.storedSeqs_);
    EXPECT_TRUE(restored.members().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.groupValues_[i], restored.groupValues_[i]);
}

TEST(FJgroupArchive, aCountBeyondTheFileIsRefused) {
    std::stringstream ss;
    {
        Archive out(&ss, true, true, false);
        double v = 0.0;
        for (int i = 0; i < 3; ++i)
            out.archiveDouble(v);
        int32_t count = 1000;
        out.archiveInt32(count);
        int64_t seq = 1;
        out.archiveInt64(seq);
    }
    FJgroup g;
    Archive in(&ss, false, true, false);
    EXPECT_THROW(g.archive(in), Exception);
}

// A stream that cannot seek: its length is unknown to the restore.
class ForwardOnlyBuffer : public std::streambuf {
public:
    explicit ForwardOnlyBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

// On a stream of unknown length a count bounds nothing: a group announcing
// 2^31 - 1 members in a few bytes is refused as damaged while reading, with
// no reservation by the count.
TEST(FJgroupArchive, aCountOnAStreamOfUnknownLengthIsNotReservedAhead) {
    std::stringstream ss;
    {
        Archive out(&ss, true, true, false);
        double v = 0.0;
        for (int i = 0; i < 3; ++i)
            out.archiveDouble(v);
        int32_t count = 0x7fffffff;
        out.archiveInt32(count);
        int64_t seq = 1;
        out.archiveInt64(seq);
    }
    ForwardOnlyBuffer buffer(ss.str());
    std::istream forward(&buffer);
    FJgroup g;
    Archive in(&forward, nullptr, false, true, false);
    ASSERT_EQ(-1, in.bytesRemaining());
    EXPECT_THROW(g.archive(in), Exception);
}
