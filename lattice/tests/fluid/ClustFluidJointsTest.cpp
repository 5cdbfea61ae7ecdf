/*
 * Checks the fluid joints a cluster refers to: the pressure, temperature and owned sum it derives
 * from them, and the archive section that keeps its joint lists. The joints belong to a helper,
 * and the cluster holds bare pointers to them. Saving writes sequence numbers; reading brings back
 * only numbers, and a separate relink step with a map from number to joint turns them into
 * pointers.
 */
#include "../generation/ClusterPathSupport.h"

#include "core/Archive.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

using namespace morvellattice;

namespace {

Clust blank() { return Clust(nullptr, {}, 0.0, 0, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0); }

struct Joints {
    // A separate allocation per joint keeps its address fixed while the vector grows, so the
    // pointers stored in a cluster stay valid.
    std::vector<std::unique_ptr<FJoint>> owned;
    FJoint& add(int64_t seq, double pressure = 0.0, double volume = 0.0, double temperature = 0.0) {
        owned.emplace_back(new FJoint(seq));
        FJoint& j = *owned.back();
        j.pressure_ = pressure;
        j.volume_ = volume;
        j.temperature_ = temperature;
        return j;
    }
    QHash<int64_t, FJoint*> bySeq() const {
        QHash<int64_t, FJoint*> map;
        for (const auto& j : owned)
            map.insert(j->seq_, j.get());
        return map;
    }
};

std::vector<int64_t> seqs(const QVector<IFJoint*>& joints) {
    std::vector<int64_t> out;
    for (const IFJoint* j : joints)
        out.push_back(j->getSeq());
    return out;
}

} // namespace

TEST(ClustInsideJoints, giveTheMeanPressureTheOwnedSumAndTheVolumeWeightedTemperature) {
    Joints j;
    Clust c = blank();
    EXPECT_EQ(c.updatePressure(), 0.0); // no inside joints
    c.addFJointIn(j.add(1, 1e6, 1.0, 10.0));
    c.addFJointIn(j.add(2, 2e6, 3.0, 20.0));
    c.addFJointIn(j.add(3, 6e6, 0.0, 99.0));
    c.addFJointInOut(j.add(4, 1e9, 1e3, 1e3)); // crossing joints do not count
    EXPECT_EQ(c.globalFluidJointCount_, 3);
    EXPECT_EQ(c.fJointsInOut_.size(), 1);

    // (1e6 + 2e6 + 6e6) / 3: the mean is unweighted, so the joint without volume counts fully here
    // but adds nothing to the temperature below.
    EXPECT_NEAR(c.updatePressure(), 3e6, 1e-9);
    EXPECT_NEAR(c.pressure_, 3e6, 1e-9);
    EXPECT_NEAR(c.sumOwnedPressure(), 9e6, 1e-9);
    EXPECT_NEAR(c.averageTemperature(), (10.0 + 60.0) / 4.0, 1e-12);

    Clust dry = blank();
    dry.addFJointIn(j.add(5, 0.0, 0.0, 30.0));
    EXPECT_EQ(dry.averageTemperature(), 0.0); // no volume: the bare weighted sum
}

TEST(ClustInsideJoints, countOnlyTheJointsThisProcessOwnsInASplitRun) {
    Joints j;
    Clust c = blank();
    c.addFJointIn(j.add(1, 1e6, 1.0, 10.0));
    c.addFJointIn(j.add(2, 2e6, 3.0, 20.0));
    c.addFJointIn(j.add(4, 4e6, 1.0, 40.0));
    // Leaves 2e6 + 4e6 for the sum and (3 * 20 + 1 * 40) / (3 + 1) = 25 for the temperature.
    clustertest::disown(*j.owned[0]); // this process owns the joints of even sequence number
    clustertest::SplitRunScope split;
    EXPECT_NEAR(c.sumOwnedPressure(), 6e6, 1e-9);
    EXPECT_NEAR(c.averageTemperature(), (60.0 + 40.0) / 4.0, 1e-12);
    EXPECT_NEAR(c.updatePressure(), 7e6 / 3.0, 1e-9); // this process's copies of all
}

TEST(ClustFluidJointSection, storesThePathSetInSequenceOrderAndRelinksTheKnownJoints) {
    Joints j;
    Clust c = blank();
    c.addFJointIn(j.add(5));
    c.addFJointIn(j.add(2));
    c.addFJointInOut(j.add(9));
    for (int64_t seq : {11, 3, 7})
        c.fluidJointSet_.insert(&j.add(seq));

    std::stringstream bytes;
    Archive out(&bytes, true, true, false);
    c.archiveFluidJoints(out, nullptr);
    // Three groups of a count and its numbers: 5 and 2 as added, then 9, then the path set sorted.
    // A set of pointers runs in address order, so unsorted bytes could differ between runs.
    const std::vector<int64_t> expected = {2, 5, 2, 1, 9, 3, 3, 7, 11};
    ASSERT_EQ(bytes.str().size(), expected.size() * 8);
    std::vector<int64_t> written(expected.size());
    std::memcpy(written.data(), bytes.str().data(), bytes.str().size());
    EXPECT_EQ(written, expected);

    Archive in(&bytes, false, true, false);
    Clust restored = blank();
    restored.archiveFluidJoints(in, nullptr);
    EXPECT_TRUE(restored.fJointsIn_.isEmpty()); // numbers until the relink
    QHash<int64_t, FJoint*> map = j.bySeq();
    // Numbers without an entry in the map must be dropped by the relink, not kept as null
    // pointers.
    map.remove(7);
    map.remove(2);
    restored.relinkFluidJoints(map);
    EXPECT_EQ(seqs(restored.fJointsIn_), std::vector<int64_t>{5});
    EXPECT_EQ(seqs(restored.fJointsInOut_), std::vector<int64_t>{9});
    EXPECT_EQ(restored.fluidJointSet_, (std::set<FJoint*>{map[3], map[11]}));

    restored.relinkFluidJoints({}); // nothing pending: the lists stay
    EXPECT_EQ(restored.fJointsIn_.size(), 1);
}

TEST(ClustFluidJointSection, refusesACountTheFileCannotHold) {
    for (int64_t count : {int64_t(-1), int64_t(1) << 40}) {
        std::stringstream bytes;
        Archive out(&bytes, true, true, false);
        int64_t v = count;
        out.archiveInt64(v);
        // One value follows the count, so the count itself can be read and the refusal has to come
        // from its size: 2^40 entries of eight bytes cannot fit into the 8 bytes left.
        v = 0;
        out.archiveInt64(v);
        Archive in(&bytes, false, true, false);
        Clust c = blank();
        EXPECT_THROW(c.archiveFluidJoints(in, nullptr), Exception) << count;
    }
}
