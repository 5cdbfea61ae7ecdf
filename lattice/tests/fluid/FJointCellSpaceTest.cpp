// The point-query grid of fluid joints: cells, chain order, clamping and
// the closest-joint query.

#include "NetworkTestSupport.h"

#include "core/Archive.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace networktest;

TEST(FJointCellSpace, aCellListsItsHeadThenNewestFirstAndEachJointOnce) {
    NetworkModel m;
    FJointCellSpace& cells = *m.network->cellSpace_;
    cells.init(1.0, DVect3(0, 0, 0), 2, 2, 2);
    FJoint a(0), b(1), c(2);
    for (FJoint* j : {&a, &b, &c})
        j->position_ = DVect3(0.5, 0.5, 0.5);
    for (FJoint* j : {&a, &b, &c, &b, &a})
        cells.add(j);
    std::vector<FJoint*> seen;
    cells.forEachInBox(DVect3(0.1, 0.1, 0.1), DVect3(0.2, 0.2, 0.2), [&](FJoint* j) { seen.push_back(j); });
    EXPECT_EQ((std::vector<FJoint*>{&a, &c, &b}), seen);
}

TEST(FJointCellSpace, pointsOutsideTheGridFallIntoTheBorderCells) {
    NetworkModel m;
    FJointCellSpace& cells = *m.network->cellSpace_;
    cells.init(1.0, DVect3(0, 0, 0), 2, 3, 4);
    EXPECT_EQ(0, cells.cellOf(DVect3(-5, -5, -5)));
    EXPECT_EQ(1 + 2 * (2 + 3 * 3), cells.cellOf(DVect3(50, 50, 50)));
    EXPECT_EQ(1 + 2 * (1 + 3 * 2), cells.cellOf(DVect3(1.5, 1.5, 2.5)));
    EXPECT_EQ(24, cells.cellCount());
    EXPECT_THROW(cells.init(0.0, DVect3(), 1, 1, 1), Exception);
    EXPECT_THROW(cells.init(1.0, DVect3(), 0, 1, 1), Exception);
}

TEST(FJointCellSpace, closestJointIsTheLastOfEquallyNearOnesAndSinksCanBeSkipped) {
    NetworkModel m;
    FJoint& a = m.joint({-0.5, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    FJoint& far = m.joint({3, 0, 0});
    FJointCellSpace& cells = *m.network->cellSpace_;
    // a (x cell 7) is visited before b (x cell 8).
    EXPECT_EQ(&b, cells.findClosest({0, 0, 0}, 1.0, false));
    b.stateFlags_ |= FJoint::sinkNodeBit;
    EXPECT_EQ(&a, cells.findClosest({0, 0, 0}, 1.0, true));
    EXPECT_EQ(&b, cells.findClosest({0, 0, 0}, 1.0, false));
    EXPECT_EQ(nullptr, cells.findClosest({0, 0, 0}, 0.4, false));
    EXPECT_EQ(&far, cells.findClosest({3.2, 0, 0}, 0.5, false));
}

// The spring size read by index from a bound node array is the one read
// through the nodes, after each writer of what it is made of: the array
// bound, a size written through a node, a node appended, an end moved,
// nodes reordered in place (the array then unbound, read through the
// nodes), the array bound again.
TEST(FJointCellSpace, theSpringSizeReadFromTheBoundArrayIsTheOneReadThroughTheNodes) {
    NetworkModel m;
    std::vector<FJoint*> joints;
    std::vector<SpringML*> springs;
    for (int i = 0; i < 4; ++i) {
        springs.push_back(&m.spring({double(i), 0, 0}));
        joints.push_back(m.network->createFJoint(*springs.back(), m.global, *m.lattice, false, 1e-3));
    }
    NodeArray& nodes = m.lattice->nodeArray();
    auto throughNodes = [&m](const SpringML& s) {
        return 0.5 * (m.lattice->nodeAt(s.end1()).sizeFactor() + m.lattice->nodeAt(s.end2()).sizeFactor());
    };
    const struct {
        const char* writer;
        void (*write)(NetworkModel&, std::vector<SpringML*>&);
        bool bound;
    } rows[] = {
        {"bound", [](NetworkModel& m, std::vector<SpringML*>&) { m.lattice->nodeArray().bind(); }, true},
        {"a size written through a node",
         [](NetworkModel& m, std::vector<SpringML*>& s) { m.lattice->nodeAt(s[1]->end2()).sizeFactor() = 0.25; }, true},
        {"a node appended",
         [](NetworkModel& m, std::vector<SpringML*>&) {
             m.addNode({5, 5, 5}, 3.0);
         },
         true},
        {"an end moved",
         [](NetworkModel& m, std::vector<SpringML*>& s) { s[2]->setEnd1(int64_t(m.lattice->nodeArray().size()) - 1); },
         true},
        {"two nodes swapped in place",
         [](NetworkModel& m, std::vector<SpringML*>& s) {
             NodeArray& nodes = m.lattice->nodeArray();
             std::swap(nodes[size_t(s[1]->end2())], nodes[size_t(s[3]->end1())]);
             nodes.orderChanged();
         },
         false},
        {"bound again", [](NetworkModel& m, std::vector<SpringML*>&) { m.lattice->nodeArray().bind(); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.writer);
        row.write(m, springs);
        EXPECT_EQ(row.bound, nodes.isBound());
        for (size_t k = 0; k < joints.size(); ++k) {
            EXPECT_EQ(throughNodes(*springs[k]), joints[k]->springSize(m.lattice, &nodes)) << k;
            EXPECT_EQ(throughNodes(*springs[k]), joints[k]->springSize(m.lattice)) << k;
        }
    }
    EXPECT_EQ(0.5 * (3.0 + 1.0), joints[2]->springSize(m.lattice, &nodes));
    EXPECT_EQ(0.5 * (1.0 + 1.0), joints[1]->springSize(m.lattice, &nodes));
    EXPECT_EQ(0.5 * (0.25 + 1.0), joints[3]->springSize(m.lattice, &nodes));
    FJoint lone(99);
    EXPECT_EQ(1.0, lone.springSize(m.lattice, &nodes));
}

// A joint made during the run is joined to exactly the joints of its box
// within R = fluid resolution x the larger spring size of the two, in the
// box's visiting order, each pipe max(R / 2, d) long.
TEST(FJointCellSpace, aNewJointJoinsTheJointsWithinTheLargerSpringSizeInVisitingOrder) {
    const struct {
        DVect3 at;
        double sizeFactor;
        bool joined;
        double length;
    } rows[] = {
        {{0.6, 0, 0}, 1.0, true, 0.6},
        {{1.2, 0, 0}, 1.0, false, 0.0},
        {{1.2, 0.1, 0}, 1.5, true, std::sqrt(1.45)},
        {{-0.3, 0.2, 0}, 2.0, true, 1.0},
        {{0, -0.9, -0.5}, 1.0, false, 0.0},
        {{0, -0.9, -0.5}, 1.25, true, std::sqrt(1.06)},
        {{0.1, 0.1, 0.1}, 0.5, true, 0.5},
        {{1.9, 1.9, 1.9}, 3.5, true, std::sqrt(3 * 1.9 * 1.9)},
        {{1.9, 1.9, 1.9}, 1.0, false, 0.0},
        {{-2.5, 0, 0}, 4.0, false, 0.0}, // outside the box
    };
    NetworkModel m;
    std::vector<FJoint*> joints;
    for (const auto& row : rows)
        joints.push_back(
            m.network->createFJoint(m.spring(row.at, -1.0, row.sizeFactor), m.global, *m.lattice, false, 1e-3));
    SpringML& s = m.spring(DVect3(0, 0, 0));
    // The visiting order of the box, joined joints taken from it.
    std::vector<FJoint*> order;
    m.network->cellSpace_->forEachInBox(DVect3(-1, -1, -1), DVect3(1, 1, 1), [&](FJoint* f) { order.push_back(f); });
    const size_t before = m.network->pipes().size();
    FJoint* fresh = m.network->createFJoint(s, m.global, *m.lattice, true, 1e-3);
    ASSERT_NE(nullptr, fresh);
    std::vector<std::pair<FJoint*, double>> expected, made;
    for (FJoint* f : order)
        for (size_t k = 0; k < joints.size(); ++k)
            if (f == joints[k] && rows[k].joined) expected.push_back({f, rows[k].length});
    size_t i = 0;
    for (Pipe* p : m.network->pipes())
        if (i++ >= before) {
            EXPECT_EQ(fresh, p->fjoint1_);
            made.push_back({p->fjoint2_, p->length_});
        }
    ASSERT_EQ(expected.size(), made.size());
    for (size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(expected[k].first, made[k].first) << k;
        EXPECT_DOUBLE_EQ(expected[k].second, made[k].second) << k;
    }
    EXPECT_EQ(made.size(), size_t(fresh->pipeCount_));
}

// Joining a joint enters it into its own cell as add does, from the box's
// walk: the head of an empty cell, else the newest after the head; not
// again when it is listed there already, but when it is listed only in
// another cell; and, with a box that does not reach its cell (a negative
// or NaN reach), as add alone. It is joined to the others within reach in
// the box's order, never to itself.
TEST(FJointCellSpace, joiningEntersTheJointIntoItsCellAsAddDoes) {
    const struct {
        const char* name;
        int others;        // joints in its cell before it
        bool listed;       // the joint in its cell already, after them
        bool listedBeside; // the joint listed in the next cell only
        double reach;
    } rows[] = {
        {"an empty cell", 0, false, false, 1.5},           {"a cell with a head", 1, false, false, 1.5},
        {"a cell with a chain", 3, false, false, 1.5},     {"listed already", 3, true, false, 1.5},
        {"listed as the head", 0, true, false, 1.5},       {"listed in the next cell", 2, false, true, 1.5},
        {"a box without its cell", 2, false, false, -1.0}, {"a NaN reach", 2, false, false, std::nan("")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NetworkModel m;
        FJointCellSpace& cells = *m.network->cellSpace_;
        const DVect3 at(0.5, 0.5, 0.5);
        std::vector<FJoint*> others;
        for (int i = 0; i < row.others; ++i)
            others.push_back(&m.joint(at + DVect3(0.1 * i, 0.0, 0.0)));
        FJoint& beside = m.joint(at + DVect3(1.0, 0.0, 0.0));
        FJoint& joint = m.joint(at);
        // The cells again without the joint, then the joint where the row has it.
        cells.init(1.0, DVect3(-8, -8, -8), 16, 16, 16);
        for (FJoint* f : others)
            cells.add(f);
        cells.add(&beside);
        if (row.listed) cells.add(&joint);
        if (row.listedBeside) {
            joint.position_ = beside.position_;
            cells.add(&joint);
            joint.position_ = at;
        }
        // Its cell as add leaves it: head, newest, older.
        std::vector<FJoint*> expected{&joint};
        if (!others.empty()) {
            expected.insert(expected.begin(), others[0]);
            expected.insert(expected.end(), others.rbegin(), others.rend() - 1);
        }
        // The box's order without the joint: its cell, then the next one.
        std::vector<FJoint*> near;
        if (row.reach > 0.0) {
            near.assign(expected.begin(), expected.end());
            near.erase(std::find(near.begin(), near.end(), &joint));
            near.push_back(&beside);
        }
        const size_t before = m.network->pipes().size();
        cells.connect(joint, m.global, row.reach, nullptr);
        std::vector<FJoint*> own;
        cells.forEachInBox(at, at, [&](FJoint* f) { own.push_back(f); });
        EXPECT_EQ(expected, own);
        std::vector<FJoint*> joined;
        size_t i = 0;
        for (Pipe* p : m.network->pipes())
            if (i++ >= before) {
                EXPECT_EQ(&joint, p->fjoint1_);
                joined.push_back(p->fjoint2_);
            }
        EXPECT_EQ(near, joined);
    }
}

// A restored cell-space section whose sizes multiply past 64 bits (here to
// 2^64 + 4, which wraps to the 4 cells it claims) or past the restore's
// bound is refused before any cell is made; a sound one restores.
TEST(FJointCellSpace, restoreRefusesSizesWhoseProductOverflows) {
    struct Case {
        int32_t count, nx, ny, nz;
        bool restores;
    };
    const Case cases[] = {
        {4, 111620, 429509837, 384773, false}, // 2^64 + 4
        {4, 1, 1, 4, true},
        {1 << 24, 1 << 24, 1, 1, true},
        {0x7fffffff, 0x7fffffff, 1, 1, false},
        {4, -1, -1, 4, false},
        {4, 1, 4, 1 << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny << " x " << c.nz);
        std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
        {
            Archive out(&bytes, true, true, false);
            int32_t count = c.count, nx = c.nx, ny = c.ny, nz = c.nz;
            double size = 1.0;
            DVect3 origin;
            out.archiveInt32(count);
            out.archiveDouble(size);
            out.archiveVector3(origin);
            out.archiveInt32(nx);
            out.archiveInt32(ny);
            out.archiveInt32(nz);
        }
        NetworkModel m;
        FJointCellSpace& cells = *m.network->cellSpace_;
        const int32_t before = cells.cellCount();
        Archive in(&bytes, false, true, false);
        if (c.restores) {
            cells.archive(in);
            EXPECT_EQ(c.count, cells.cellCount());
            EXPECT_EQ(c.count - 1, cells.cellOf(DVect3(1e30, 1e30, 1e30)));
        } else {
            EXPECT_THROW(cells.archive(in), Exception);
            EXPECT_EQ(before, cells.cellCount()); // refused before anything changed
        }
    }
}
