// The model's pipe index: the fluid network's pipes grouped by entity id.

#include "../fluid/NetworkTestSupport.h"

#include "assembly/Global.h"
#include "fluid/Pipe.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace morvellattice;

using Index = std::map<uint64_t, std::vector<Pipe*>>;

TEST(GlobalPipeIndex, emptyWithoutNetworkOrWithoutPipeIds) {
    {
        Global g(nullptr);
        EXPECT_TRUE(g.pipeIndex().empty());
    }
    networktest::NetworkModel m;
    EXPECT_TRUE(m.global.pipeIndex().empty());
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    m.network->makePipe(a, b);
    EXPECT_TRUE(m.global.pipeIndex().empty()); // new pipes carry id 0
}

// A four-joint chain with pipe ids 7, 0, 3, 7: id 7 lists its two pipes in
// network order, id 0 is left out. The index is kept until it is cleared.
TEST(GlobalPipeIndex, groupsPipesByIdInNetworkOrder) {
    networktest::NetworkModel m;
    FJoint* j[4];
    for (int i = 0; i < 4; ++i)
        j[i] = &m.joint({double(i), 0, 0});
    Pipe* p[4];
    const uint64_t ids[4] = {7, 0, 3, 7};
    for (int i = 0; i < 4; ++i) {
        p[i] = m.network->makePipe(*j[i], *j[(i + 1) % 4]);
        p[i]->setID(ids[i]);
    }
    EXPECT_EQ((Index{{3, {p[2]}}, {7, {p[0], p[3]}}}), m.global.pipeIndex());

    Pipe* later = m.network->makePipe(*j[0], *j[2]);
    later->setID(3);
    EXPECT_EQ((Index{{3, {p[2]}}, {7, {p[0], p[3]}}}), m.global.pipeIndex());
    m.global.clearPipeIndex();
    EXPECT_EQ((Index{{3, {p[2], later}}, {7, {p[0], p[3]}}}), m.global.pipeIndex());
}
