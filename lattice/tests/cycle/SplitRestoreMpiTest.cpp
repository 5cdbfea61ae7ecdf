// A run split over processes starts from the state file of a one-process
// run: the rock cube built and saved in one process, restored under a 2x1x1
// split, holds over both ranks the one-process lattice by global id. With
// its well on the cut, each rank's cluster and liner lists hold the
// one-process members that rank holds. Every
// node is owned by one rank, with the saved position; every spring is held
// where its ends are (an inner spring by its rank, a boundary spring by
// both), joining the same nodes; the ghost copies are the ones the ghost
// margin asks for. A short mechanical run of the split model moves every
// node as the one-process run of the same file does.

#include "../core/RockCubeSupport.h"
#include "../decomposition/SplitRunTestSupport.h"
#include "FacadeModelSupport.h"
#include "FacadeScope.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "core/Borehole.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/LatticeSection.h"
#include "cycle/ModelBuild.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/MPIDomainSimple.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace morvellattice;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// The one-process lattice, by node index and spring position.
struct Reference {
    NodeArray nodes; // copies of the positions only, owned
    std::vector<std::pair<int64_t, int64_t>> springEnds;
    ~Reference() {
        for (Node* n : nodes)
            delete n;
    }
};

// The facade's well model, built on every rank and saved to state.
void saveWellState(const std::string& state) {
    facadetest::FacadeModel built;
    ASSERT_EQ(nullptr, built.init());
    std::fstream out(state, std::ios::out | std::ios::trunc | std::ios::binary);
    built.facade.archive(true, &built.model, out, true, false);
}

// Every rank's values, rank by rank, on every rank.
std::vector<int64_t> gatheredOverRanks(const std::vector<int64_t>& mine) {
    const int p = worldSize();
    int count = int(mine.size());
    std::vector<int> counts(static_cast<size_t>(p)), offsets(static_cast<size_t>(p));
    EXPECT_EQ(MPI_Allgather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, MPI_COMM_WORLD), MPI_SUCCESS);
    int total = 0;
    for (int r = 0; r < p; ++r) {
        offsets[size_t(r)] = total;
        total += counts[size_t(r)];
    }
    std::vector<int64_t> all(static_cast<size_t>(total));
    EXPECT_EQ(MPI_Allgatherv(mine.data(), count, MPI_INT64_T, all.data(), counts.data(), offsets.data(), MPI_INT64_T,
                             MPI_COMM_WORLD),
              MPI_SUCCESS);
    return all;
}

class SplitRestore : public ::testing::Test {
protected:
    void SetUp() override {
        QFile brick(dir.filePath("pbrick.bin"));
        ASSERT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(rockcube::oneNodeBrick());
        brick.close();
        statePath = dir.filePath("cube.sav").toStdString();
    }

    // Every rank builds and saves the same one-process model on its own.
    // Integer node sums: a split adds a node's spring forces in another
    // order, which then changes no bit.
    static constexpr int integerSums = 2;

    void buildAndSave(Reference& reference, int accumulation = 0) {
        const morvel::AccumulatorConfig accumulators = morvel::Accumulator::config_;
        facadetest::FacadeScope scope;
        ModelData model;
        rockcube::describeOneRockCube(model);
        model.deterministicBehaviorType = accumulation_ = accumulation;
        auto* global = new Global(nullptr);
        scope.facade.setGlobal(global, true);
        InitializationReport report;
        report.continuePastMissing = true;
        ModelBuild(*global).initialize(scope.facade.runControl(), &model, false, dir.path(), {}, true, &report);
        const Lattice& lattice = *global->L();
        for (int64_t i = 0; i < lattice.nodeCount(); ++i) {
            auto* copy = new Node;
            copy->pos() = lattice.nodeAt(i).pos();
            reference.nodes.push_back(copy);
        }
        for (const SpringML* s : lattice.springs())
            reference.springEnds.emplace_back(s->end1(), s->end2());
        std::fstream out(statePath, std::ios::out | std::ios::trunc | std::ios::binary);
        scope.facade.archive(true, &model, out, true, false);
        scope.facade.reset();
        morvel::Accumulator::config_ = accumulators;
    }

    // The saved model restored (on the 2x1x1 split or in one process) and
    // cycled mechanically for `steps` time steps: (global node id, position,
    // displacement, velocity) of every node this rank owns, the doubles'
    // bits as integers.
    std::vector<int64_t> restoredAndCycled(bool split, int steps) {
        const morvel::AccumulatorConfig accumulators = morvel::Accumulator::config_;
        facadetest::FacadeScope scope;
        ModelData model;
        rockcube::describeOneRockCube(model);
        model.deterministicBehaviorType = accumulation_;
        if (split) {
            scope.facade.setDomainSimple({2, 1, 1});
            scope.facade.createMPIDomainAndCommunicator(&model);
            EXPECT_TRUE(scope.facade.mpiOn());
        }
        {
            std::fstream in(statePath, std::ios::in | std::ios::binary);
            scope.facade.archive(true, &model, in, false, false);
        }
        Global& global = *Global::instance();
        SimulationOptions options;
        options.mechanical = true;
        options.duration = (double(steps) - 0.5) * global.clock().computedTimeStep;
        EXPECT_EQ(scope.facade.cycle(1.0, false, options), nullptr);
        EXPECT_EQ(global.clock().stepCount, steps);
        std::vector<int64_t> owned;
        const NodeArray& nodes = global.L()->nodeArray();
        auto* domain = static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
        for (size_t n = 0; n < nodes.size(); ++n) {
            if (domain && domain->isIn(nodes[n], nullptr, nullptr) != 1) continue;
            owned.push_back(domain ? domain->nodeGlobalId(int64_t(n)) : int64_t(n));
            for (const DVect3& v : {nodes[n]->pos(), nodes[n]->disp(), nodes[n]->vel()})
                for (int k = 0; k < 3; ++k) {
                    int64_t bits = 0;
                    const double x = v[k];
                    std::memcpy(&bits, &x, sizeof bits);
                    owned.push_back(bits);
                }
        }
        scope.facade.reset();
        morvel::Accumulator::config_ = accumulators;
        return owned;
    }

    QTemporaryDir dir;
    std::string statePath;
    int accumulation_ = 0; // of the saved model
};

// (id, nine values) records by id.
std::map<int64_t, std::vector<double>> byId(const std::vector<int64_t>& records) {
    std::map<int64_t, std::vector<double>> out;
    for (size_t i = 0; i + 9 < records.size(); i += 10) {
        std::vector<double>& p = out[records[i]];
        p.resize(9);
        std::memcpy(p.data(), &records[i + 1], 9 * sizeof(double));
    }
    return out;
}

} // namespace

TEST_F(SplitRestore, twoBoxesHoldTheOneProcessLatticeByGlobalId) {
    const int p = worldSize();
    if (p != 2) GTEST_SKIP() << "a 2x1x1 split runs on two processes";
    const int me = worldRank();
    Reference reference;
    buildAndSave(reference);
    ASSERT_GT(reference.springEnds.size(), 0u);

    facadetest::FacadeScope scope;
    ModelData model;
    rockcube::describeOneRockCube(model);
    scope.facade.setDomainSimple({2, 1, 1});
    scope.facade.createMPIDomainAndCommunicator(&model);
    ASSERT_TRUE(scope.facade.mpiOn());
    {
        std::fstream in(statePath, std::ios::in | std::ios::binary);
        scope.facade.archive(true, &model, in, false, false);
    }
    auto& domain = *static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
    Global& global = *Global::instance();
    const Lattice& lattice = *global.L();
    const NodeArray& nodes = lattice.nodeArray();
    const SpringList& springs = lattice.springs();
    const double margin = global.ghostLayerWidth();
    ASSERT_GT(margin, 0.0);

    // The same split over the one-process lattice says where each entity
    // belongs.
    morvelxd::MPIDomainSimple whole(2, 1, 1, 1.0, 1.0, 1.0);
    ASSERT_TRUE(whole.isInitialized());
    whole.setLatticeNodes(&reference.nodes);

    // Nodes: owners once over both ranks, at the saved position.
    std::vector<int64_t> owned;
    std::set<int64_t> held;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const int64_t id = domain.nodeGlobalId(int64_t(n));
        ASSERT_GE(id, 0);
        ASSERT_LT(id, int64_t(reference.nodes.size()));
        EXPECT_EQ(nodes[n]->pos(), reference.nodes[size_t(id)]->pos()) << id;
        EXPECT_TRUE(held.insert(id).second) << "node " << id << " held twice";
        if (domain.isIn(nodes[n], nullptr, nullptr) == 1) owned.push_back(id);
    }
    std::vector<int64_t> allOwned = gatheredOverRanks(owned);
    std::sort(allOwned.begin(), allOwned.end());
    std::vector<int64_t> everyNode(reference.nodes.size());
    for (size_t i = 0; i < everyNode.size(); ++i)
        everyNode[i] = int64_t(i);
    EXPECT_EQ(allOwned, everyNode);

    // Springs by position id: inner and boundary ones below the local
    // count, ghost ones (within the margin) after, each joining the nodes
    // of the one-process spring.
    std::map<int64_t, size_t> referenceByKey;
    for (size_t s = 0; s < reference.springEnds.size(); ++s) {
        const auto& e = reference.springEnds[s];
        const DVect3 mid = 0.5 * (reference.nodes[size_t(e.first)]->pos() + reference.nodes[size_t(e.second)]->pos());
        referenceByKey[whole.cellIndexOfPoint(mid)] = s;
    }
    ASSERT_EQ(referenceByKey.size(), reference.springEnds.size());
    std::set<size_t> local, ghost;
    for (size_t s = 0; s < springs.size(); ++s) {
        const int64_t key = domain.springGlobalId(int64_t(s));
        const auto found = referenceByKey.find(key);
        ASSERT_NE(found, referenceByKey.end()) << "spring " << s << " has no one-process spring at key " << key;
        const auto& e = reference.springEnds[found->second];
        EXPECT_EQ(domain.nodeGlobalId(springs[s]->end1()), e.first);
        EXPECT_EQ(domain.nodeGlobalId(springs[s]->end2()), e.second);
        EXPECT_EQ(springs[s]->id_, int64_t(s));
        (int64_t(s) < domain.localSpringCount() ? local : ghost).insert(found->second);
    }
    for (size_t s = 0; s < reference.springEnds.size(); ++s) {
        SpringML probe;
        probe.setEnd1(reference.springEnds[s].first);
        probe.setEnd2(reference.springEnds[s].second);
        const int32_t inBox = whole.isIn(&probe, nullptr, nullptr);
        const int32_t inMargin = whole.isIn(&probe, nullptr, &margin);
        SCOPED_TRACE(s);
        // whole answers for rank `me` too: it is constructed on this rank.
        EXPECT_EQ(inBox == 1 || inBox == 2, local.count(s) == 1);
        EXPECT_EQ(inBox != 1 && inBox != 2 && inMargin == 3, ghost.count(s) == 1);
    }
    // Over both ranks every spring is local once, a boundary one twice.
    std::vector<int64_t> localIds(local.begin(), local.end());
    std::vector<int64_t> allLocal = gatheredOverRanks(localIds);
    std::map<int64_t, int> times;
    for (const int64_t s : allLocal)
        ++times[s];
    EXPECT_EQ(times.size(), reference.springEnds.size());
    int boundary = 0;
    for (const auto& t : times)
        boundary += t.second == 2 ? 1 : 0;
    EXPECT_GT(boundary, 0) << "the split cuts no spring";
    EXPECT_LT(boundary, int(times.size()));
    (void)me;
    scope.facade.reset();
}

TEST_F(SplitRestore, aMechanicalRunOnTwoBoxesMovesTheNodesAsOneProcessDoes) {
    if (worldSize() != 2) GTEST_SKIP() << "a 2x1x1 split runs on two processes";
    Reference reference;
    buildAndSave(reference, integerSums);
    const int steps = 12;
    const auto one = byId(restoredAndCycled(false, steps));
    const auto split = byId(gatheredOverRanks(restoredAndCycled(true, steps)));
    ASSERT_EQ(one.size(), reference.nodes.size());
    ASSERT_EQ(split.size(), one.size()) << "every node is owned by one rank";
    size_t moved = 0, differing = 0;
    for (const auto& [id, p] : one) {
        moved += (p[6] != 0.0 || p[7] != 0.0 || p[8] != 0.0) ? 1 : 0;
        differing += split.at(id) == p ? 0 : 1;
    }
    EXPECT_GT(moved, 0u) << "the run sets no node in motion";
    EXPECT_EQ(differing, 0u);
}

namespace {

using Point = std::array<int64_t, 3>;
using Points = std::set<Point>;

Point pointOf(const DVect3& p) {
    Point out{};
    for (int k = 0; k < 3; ++k)
        std::memcpy(&out[size_t(k)], &p[k], sizeof(double));
    return out;
}

Point midpointOf(const Lattice& lattice, const SpringML& s) {
    return pointOf((lattice.nodeAt(s.end1()).pos() + lattice.nodeAt(s.end2()).pos()) * 0.5);
}

// A model's cluster and liner members by place: springs by midpoint, fluid
// joints by position; per cluster id its inner and crossing springs and its
// inside, inside-outside and path joints, then per borehole and liner record
// its inner and crossing springs.
struct Members {
    std::map<std::pair<int32_t, int>, Points> lists;
    Points springs, joints; // all the model holds
};

Members membersOf(const Global& global) {
    Members m;
    const Lattice& lattice = *global.L();
    for (const SpringML* s : lattice.springs())
        m.springs.insert(midpointOf(lattice, *s));
    if (const FluidJoint* network = global.fluidNetwork())
        for (const FJoint* j : network->joints())
            m.joints.insert(pointOf(j->getLocation()));
    auto springsOf = [&lattice](const auto& list, Points& out) {
        for (const auto* s : list)
            out.insert(midpointOf(lattice, *static_cast<const SpringML*>(s)));
    };
    auto jointsOf = [](const auto& list, Points& out) {
        for (const auto* j : list)
            out.insert(pointOf(static_cast<const FJoint*>(j)->getLocation()));
    };
    for (const Clust* c : lattice.clusters()) {
        springsOf(c->springsIn(), m.lists[{c->id_, 0}]);
        springsOf(c->springsIntersect(), m.lists[{c->id_, 1}]);
        jointsOf(c->fJointsIn(), m.lists[{c->id_, 2}]);
        jointsOf(c->fJointsInOut(), m.lists[{c->id_, 3}]);
        jointsOf(c->fluidJointSet_, m.lists[{c->id_, 4}]);
    }
    for (const Borehole* b : lattice.wells().boreholes)
        for (int r = 0; r < b->linerRecords_.size(); ++r) {
            springsOf(b->linerRecords_[r].innerSprings, m.lists[{-b->id_, 2 * r}]);
            springsOf(b->linerRecords_[r].intersectingSprings, m.lists[{-b->id_, 2 * r + 1}]);
        }
    return m;
}

Points common(const Points& a, const Points& b) {
    Points out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

} // namespace

TEST(SplitRestoreWell, eachRankListsTheClusterAndLinerMembersItHolds) {
    if (worldSize() != 2) GTEST_SKIP() << "a 2x1x1 split runs on two processes";
    QTemporaryDir folder;
    const std::string state = folder.filePath("well.sav").toStdString();
    ASSERT_NO_FATAL_FAILURE(saveWellState(state));
    Members one;
    {
        facadetest::FacadeModel restored;
        std::fstream in(state, std::ios::in | std::ios::binary);
        ASSERT_NO_THROW(restored.facade.archive(true, &restored.model, in, false, false));
        one = membersOf(restored.global());
    }
    facadetest::FacadeModel split;
    split.facade.setDomainSimple({2, 1, 1});
    split.facade.createMPIDomainAndCommunicator(&split.model);
    ASSERT_TRUE(split.facade.mpiOn());
    {
        std::fstream in(state, std::ios::in | std::ios::binary);
        try {
            split.facade.archive(true, &split.model, in, false, false);
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
    }
    const Members mine = membersOf(split.global());
    ASSERT_EQ(one.lists.size(), mine.lists.size());
    std::vector<int64_t> sizes;
    for (const auto& [key, points] : one.lists) {
        SCOPED_TRACE(testing::Message() << "list " << key.first << "/" << key.second);
        const Points& pool = key.second < 2 || key.first < 0 ? mine.springs : mine.joints;
        EXPECT_EQ(common(points, pool), mine.lists.at(key));
        sizes.push_back(int64_t(mine.lists.at(key).size()));
    }
    // The well stands on the cut: both ranks hold members of each list the
    // one-process model fills.
    const std::vector<int64_t> all = gatheredOverRanks(sizes);
    size_t i = 0, filled = 0;
    for (const auto& [key, points] : one.lists) {
        if (!points.empty()) {
            ++filled;
            EXPECT_GT(all[i], 0) << "rank 0 holds nothing of list " << key.first << "/" << key.second;
            EXPECT_GT(all[sizes.size() + i], 0) << "rank 1 holds nothing of list " << key.first << "/" << key.second;
        }
        ++i;
    }
    EXPECT_GE(filled, 3u) << "the model's cluster has no springs or joints";
    split.facade.reset();
}

namespace {

// What a rank holds after a split restore: the domain's counts, every node
// (global id, packed record), every spring (global id, file number, packed
// record with its ends), every fluid joint (global id, position) and the
// cluster and liner members.
struct Held {
    std::string bytes;
    Members members;
};

template <typename T> void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

Held heldBy(Global& global, const morvelxd::MPIDomainSimple& domain) {
    Held held;
    std::string& out = held.bytes;
    const Lattice& lattice = *global.L();
    const NodeArray& nodes = lattice.nodeArray();
    const SpringList& springs = lattice.springs();
    for (const int64_t n :
         {int64_t(nodes.size()), domain.ownNodeCount(), domain.localNodeCount(), int64_t(springs.size()),
          domain.localSpringCount(), domain.realNodeCount(), domain.realSpringCount(), domain.ownFJointCount(),
          domain.localFJointCount(), domain.realFJointCount(), domain.localPipeCount()})
        append(out, n);
    append(out, global.geometry().longestSpringLength);
    append(out, global.ghostLayerWidth());
    PackedWriter record;
    for (size_t n = 0; n < nodes.size(); ++n) {
        append(out, domain.nodeGlobalId(int64_t(n)));
        record.clear();
        nodes[n]->packStateTo(record);
        out.append(record.data(), record.size());
    }
    for (size_t s = 0; s < springs.size(); ++s) {
        append(out, domain.springGlobalId(int64_t(s)));
        append(out, domain.springFileId(int64_t(s)));
        record.clear();
        springs[s]->packStateTo(record, true, springs[s]->end1(), springs[s]->end2());
        out.append(record.data(), record.size());
    }
    if (const FluidJoint* network = global.fluidNetwork())
        for (size_t j = 0; j < network->joints().size(); ++j) {
            append(out, domain.fjointGlobalId(int64_t(j)));
            append(out, pointOf(network->joints()[j]->getLocation()));
        }
    held.members = membersOf(global);
    return held;
}

} // namespace

// Each rank reads only the nodes and springs within its reach and ends with
// the model that the whole read and its shrink leave it, on 2x1x1 boxes (2
// processes) and 2x2x1 boxes (4 processes).
TEST(SplitRestoreShare, eachRankReadsItsShareToTheModelAWholeReadAndShrinkLeave) {
    const int p = worldSize();
    if (p != 2 && p != 4) GTEST_SKIP() << "2x1x1 boxes run on two processes, 2x2x1 on four";
    const Vector3<int> boxes = p == 2 ? Vector3<int>(2, 1, 1) : Vector3<int>(2, 2, 1);
    QTemporaryDir folder;
    const std::string state = folder.filePath("well.sav").toStdString();
    ASSERT_NO_FATAL_FAILURE(saveWellState(state));
    const auto restored = [&](bool whole) {
        LatticeSection::setSplitRestoreReadsWhole(whole);
        facadetest::FacadeModel split;
        split.facade.setDomainSimple(boxes);
        split.facade.createMPIDomainAndCommunicator(&split.model);
        EXPECT_TRUE(split.facade.mpiOn());
        std::fstream in(state, std::ios::in | std::ios::binary);
        try {
            split.facade.archive(true, &split.model, in, false, false);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.what();
        }
        LatticeSection::setSplitRestoreReadsWhole(false);
        Held held = heldBy(split.global(), *static_cast<morvelxd::MPIDomainSimple*>(split.facade.MPIDomain()));
        split.facade.reset();
        return held;
    };
    const Held whole = restored(true);
    const Held share = restored(false);
    EXPECT_GT(whole.members.springs.size(), 0u);
    EXPECT_TRUE(whole.bytes == share.bytes) << "rank " << worldRank() << ": the share's model differs";
    EXPECT_EQ(whole.members.springs, share.members.springs);
    EXPECT_EQ(whole.members.joints, share.members.joints);
    EXPECT_EQ(whole.members.lists, share.members.lists);
}

// A state file whose spring section gives a longest spring length below its
// springs' (a damaged file) is refused on every rank by a split restore,
// which reads each rank's share by that length.
TEST_F(SplitRestore, aLongestSpringLengthBelowTheSpringsIsRefusedOnEveryRank) {
    if (worldSize() != 2) GTEST_SKIP() << "a 2x1x1 split runs on two processes";
    Reference reference;
    buildAndSave(reference);
    double longest = 0.0;
    for (const auto& [a, b] : reference.springEnds)
        longest = std::max(longest, (reference.nodes[size_t(b)]->pos() - reference.nodes[size_t(a)]->pos()).mag());
    // The length stands once in the file (little-endian): a third of it
    // there.
    QFile file(QString::fromStdString(statePath));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto littleEndian = [](double v) {
        QByteArray out(8, 0);
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i, bits >>= 8)
            out[i] = char(bits & 0xff);
        return out;
    };
    const int at = bytes.indexOf(littleEndian(longest));
    ASSERT_GE(at, 0);
    ASSERT_EQ(bytes.indexOf(littleEndian(longest), at + 1), -1);
    bytes.replace(at, 8, littleEndian(longest / 3.0));
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    facadetest::FacadeScope scope;
    ModelData model;
    rockcube::describeOneRockCube(model);
    scope.facade.setDomainSimple({2, 1, 1});
    scope.facade.createMPIDomainAndCommunicator(&model);
    ASSERT_TRUE(scope.facade.mpiOn());
    std::fstream in(statePath, std::ios::in | std::ios::binary);
    try {
        scope.facade.archive(true, &model, in, false, false);
        ADD_FAILURE() << "the damaged state was restored";
    } catch (const Exception& e) {
        EXPECT_NE(QString(e.what()).indexOf("longest spring length"), -1) << e.what();
    }
    scope.facade.reset();
}
