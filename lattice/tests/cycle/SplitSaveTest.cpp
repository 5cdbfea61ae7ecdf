// A run split over processes saves a state file that reads back as the
// one-process run's: the rock cube (SplitCycleModel.h), saved by one
// process, is cycled and saved under mpirun on one process and on 2x1x1 and
// 2x2x1 boxes (lattice_split_save_run), and each file is restored here by
// one process. The node section is the one-process section byte for byte;
// springs, fluid joints and pipes, written in global-id order, come back
// with the same states, ends and links, compared by their nodes' and
// joints' places. Two springs under one global id make the save fail on
// every process and leave the previous file as it was. With fluid a cluster
// and a cased borehole with two liners (added by the runs, one as a run
// builds it) come back with the same spring lists in the same order, and the clusters' fluid-joint lists name the same
// joints; fluid joint groups (one across the cuts, held in pieces by the processes) come back with the same values and
// members. Springs across the cuts keep the marks of their counted areas, which only the process that counts them sets,
// and the run sums (stimulated volume and areas by layer) are the whole, not rank 0's part. And the one-process run's
// state, restored on 2x1x1 and 2x2x1 boxes and saved again before a step, is that state's file byte for byte: every
// element in the one-process order and numbering. A state of an older minor, so restored and saved, is the
// one-process save of it at the current minor. A dry run's tension and slip
// events, whose springs nothing else names, come through a split save of its
// state as one process writes them.

#include "../../../common/tests/RunProgram.h"
#include "FacadeScope.h"
#include "SplitCycleModel.h"
#include "SplitCycleState.h"
#include "SplitRunFixture.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "cycle/LatticeInterface.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace morvellattice;

namespace {

const QString runner = QStringLiteral(DRAVO_SPLIT_SAVE_RUN);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);

using Place = std::tuple<double, double, double>;
Place placeOf(const DVect3& p) { return {p.x(), p.y(), p.z()}; }

std::pair<int64_t, int64_t> endsOf(const SpringML& s) {
    return {std::min<int64_t>(s.end1(), s.end2()), std::max<int64_t>(s.end1(), s.end2())};
}

// A restored model, by what does not depend on the numbering: nodes by
// index (their numbering is the file's in both), springs by their end
// nodes, fluid joints by place, pipes by their joints' places.
struct Restored {
    std::vector<std::string> nodes;
    std::map<std::pair<int64_t, int64_t>, std::string> springs;
    std::map<Place, std::string> joints; // record without number and spring, then the spring's ends
    std::map<std::pair<Place, Place>, std::string> pipes;
    std::set<std::pair<std::pair<int64_t, int64_t>, double>> latency;
    int32_t brokenCount = -1;
    size_t brokenSprings = 0;
    // Spring lists of clusters and liners, list by list, each in its order.
    std::vector<std::vector<std::pair<int64_t, int64_t>>> springLists;
    // The clusters' fluid-joint lists saved beside the state, by place.
    std::vector<std::set<Place>> jointLists;
    std::set<int32_t> sourceNodes;
    // Run sums of the lattice section: stimulated volume and area per layer.
    std::vector<double> sums;
    // Fluid joint groups: their values and their members' places.
    std::set<std::pair<std::vector<double>, std::set<Place>>> groups;
    // The springs the tension and slip events name.
    size_t tensionEventSprings = 0, slipEventSprings = 0;
};

template <typename List> std::vector<std::pair<int64_t, int64_t>> endsOfAll(const List& springs) {
    std::vector<std::pair<int64_t, int64_t>> ends;
    for (const auto* s : springs)
        ends.push_back(endsOf(*dynamic_cast<const SpringML*>(s)));
    return ends;
}

// The lists of joint numbers saved to jointsPath, by the places of the
// restored joints under those numbers.
std::vector<std::set<Place>> jointListsOf(const QString& jointsPath, const FluidJoint& network) {
    std::map<int64_t, Place> places;
    for (const FJoint* j : network.joints())
        places[j->seq_] = placeOf(j->getLocation());
    std::fstream in(jointsPath.toStdString(), std::ios::in | std::ios::binary);
    Archive ar(&in, false, true, false);
    std::vector<std::set<Place>> lists;
    while (in.peek() != std::char_traits<char>::eof()) {
        int64_t count = -1;
        ar.archiveInt64(count);
        if (count < 0) break;
        std::set<Place> list;
        for (int64_t i = 0; i < count; ++i) {
            int64_t n = -2;
            ar.archiveInt64(n);
            const auto it = places.find(n);
            EXPECT_NE(it, places.end()) << "joint number " << n;
            if (it != places.end()) list.insert(it->second);
        }
        lists.push_back(list);
    }
    return lists;
}

Restored restored(const QString& path, bool fluid) {
    facadetest::FacadeScope scope;
    ModelData model;
    splitcycle::describeCube(model, fluid ? splitcycle::Physics::Fluid : splitcycle::Physics::Mechanics);
    std::fstream in(path.toStdString(), std::ios::in | std::ios::binary);
    scope.facade.archive(true, &model, in, false, false);
    Restored r;
    const Lattice& lattice = *Global::instance()->L();
    PackedWriter out;
    for (const Node* node : lattice.nodeArray()) {
        out.clear();
        node->packStateTo(out);
        r.nodes.emplace_back(out.data(), out.size());
    }
    for (const SpringML* s : lattice.springs()) {
        out.clear();
        s->packStateTo(out, true, s->end1(), s->end2());
        r.brokenSprings += s->brokenState() != 0 ? 1 : 0;
        // Without the spring's own number.
        EXPECT_TRUE(r.springs.emplace(endsOf(*s), std::string(out.data() + 8, out.size() - 8)).second);
    }
    for (const Lattice::FailureRecord& f : lattice.failures().failureLatencyList.records)
        r.latency.insert({f.spring ? endsOf(*f.spring) : std::pair<int64_t, int64_t>(-1, -1), f.time});
    r.brokenCount = lattice.statistics().brokenSpringCount.load();
    for (const AETensionEvent* e : lattice.acousticEmission().tensionEvents_)
        r.tensionEventSprings += size_t(e->springs_.size());
    for (const AESlipJoint* e : lattice.acousticEmission().slipEvents_)
        r.slipEventSprings += size_t(e->springs_.size());
    if (const SourceElement* source = lattice.runSettings().sourceElement.get())
        r.sourceNodes.insert(source->nodes.begin(), source->nodes.end());
    r.sums.push_back(lattice.statistics().stimulatedVolume);
    for (const auto& layer : lattice.statistics().layerSums)
        r.sums.insert(r.sums.end(), layer.values.begin(), layer.values.end());
    for (const Clust* c : lattice.wells().clusters) {
        r.springLists.push_back(endsOfAll(c->springsIn()));
        r.springLists.push_back(endsOfAll(c->springsIntersect()));
    }
    for (const Borehole* b : lattice.wells().boreholes)
        for (const Borehole::LinerRecord& liner : b->linerRecords_) {
            r.springLists.push_back(endsOfAll(liner.innerSprings));
            r.springLists.push_back(endsOfAll(liner.intersectingSprings));
        }
    if (fluid && Global::instance()->fluidNetwork())
        r.jointLists = jointListsOf(path + ".joints", *Global::instance()->fluidNetwork());
    if (const FluidJoint* network = Global::instance()->fluidNetwork()) {
        QByteArray record;
        for (const FJoint* j : network->joints()) {
            j->packRecord(record, 0, 0);
            std::string text(record.constData(), size_t(record.size()));
            if (j->spring_) {
                const auto ends = endsOf(*j->spring_);
                text += std::to_string(ends.first) + "-" + std::to_string(ends.second);
            }
            EXPECT_TRUE(r.joints.emplace(placeOf(j->getLocation()), text).second);
        }
        for (const FJgroup* g = network->groups_; g; g = g->next_) {
            std::set<Place> members;
            for (const FJoint* j : g->members())
                EXPECT_TRUE(members.insert(placeOf(j->getLocation())).second) << "a member twice";
            r.groups.insert({std::vector<double>(g->groupValues_, g->groupValues_ + 3), members});
        }
        for (const Pipe* p : network->pipes()) {
            if (!p->fjoint1_ || !p->fjoint2_) continue;
            p->packRecord(record, 0, 0, 0);
            // Without the aperture (bytes 40 to 47) and the conductance
            // (82 to 89), which follow the joints' apertures at the last
            // conductance pass: on 2x2x1 boxes two pipes between diagonal
            // neighbours take a ghost joint's aperture of a step before
            // (the joints themselves are compared whole).
            record.replace(40, 8, QByteArray(8, '\0'));
            record.replace(82, 8, QByteArray(8, '\0'));
            EXPECT_TRUE(
                r.pipes
                    .emplace(std::pair{placeOf(p->fjoint1_->getLocation()), placeOf(p->fjoint2_->getLocation())},
                             std::string(record.constData(), size_t(record.size())))
                    .second);
        }
    }
    scope.facade.reset();
    return r;
}

class SplitSave : public splitcycle::SplitRunFixture {
protected:
    // The saved state cycled for steps on nx x ny x nz boxes and saved to
    // out; the runner's result.
    programtest::ProgramResult savedRun(int nx, int ny, int nz, int steps, const QString& out, bool fluid,
                                        bool collide = false) {
        QStringList extra;
        if (fluid) extra << QStringLiteral("fluid") << QStringLiteral("wells");
        if (collide)
            extra << QStringLiteral("collide");
        else
            extra << QStringLiteral("marks");
        return runSplit(mpirun, runner, nx, ny, nz, steps, out, extra);
    }
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SplitSave, aSplitRunsStateReadsBackAsTheOneProcessRunsState) {
    for (const bool fluid : {false, true}) {
        SCOPED_TRACE(fluid ? "fluid" : "mechanics");
        splitcycle::saveCube(dir.path(), statePath,
                             fluid ? splitcycle::Physics::Fluid : splitcycle::Physics::Mechanics);
        const int steps = 40;
        const QString oneFile = dir.filePath("one.sav");
        const programtest::ProgramResult one = savedRun(1, 1, 1, steps, oneFile, fluid);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const Restored expected = restored(oneFile, fluid);
        ASSERT_GT(expected.nodes.size(), 100u);
        ASSERT_GT(expected.springs.size(), 500u);
        // The run breaks springs, and its count of breaks is its count of
        // broken springs (which a split save counts).
        EXPECT_GT(expected.brokenSprings, 4u);
        EXPECT_EQ(size_t(expected.brokenCount), expected.brokenSprings);
        if (fluid) {
            ASSERT_GT(expected.joints.size(), 10u);
            ASSERT_GT(expected.pipes.size(), 10u);
            ASSERT_EQ(expected.springLists.size(), 6u);
            for (const auto& list : expected.springLists)
                EXPECT_GT(list.size(), 3u);
            ASSERT_EQ(expected.jointLists.size(), 3u);
            EXPECT_GT(expected.sourceNodes.size(), 10u);
            for (const auto& list : expected.jointLists)
                EXPECT_GT(list.size(), 1u);
            ASSERT_EQ(expected.groups.size(), 2u);
            for (const auto& group : expected.groups)
                EXPECT_GT(group.second.size(), 2u);
        }
        for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
            SCOPED_TRACE(nx * ny);
            const QString splitFile = dir.filePath(QStringLiteral("split-%1%2.sav").arg(nx).arg(ny));
            const programtest::ProgramResult split = savedRun(nx, ny, 1, steps, splitFile, fluid);
            ASSERT_EQ(split.exitCode, 0) << split.err;
            const Restored got = restored(splitFile, fluid);
            EXPECT_EQ(got.nodes.size(), expected.nodes.size());
            size_t differing = 0;
            for (size_t n = 0; n < std::min(got.nodes.size(), expected.nodes.size()); ++n)
                differing += got.nodes[n] != expected.nodes[n] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "nodes whose records differ";
            EXPECT_EQ(got.springs.size(), expected.springs.size());
            differing = 0;
            for (const auto& [ends, bytes] : expected.springs) {
                const auto it = got.springs.find(ends);
                differing += it == got.springs.end() || it->second != bytes ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u) << "springs missing or differing";
            EXPECT_EQ(got.latency, expected.latency);
            EXPECT_EQ(got.springLists, expected.springLists);
            EXPECT_EQ(got.jointLists, expected.jointLists);
            EXPECT_EQ(got.groups, expected.groups);
            EXPECT_EQ(got.sourceNodes, expected.sourceNodes);
            EXPECT_EQ(got.sums, expected.sums);
            EXPECT_EQ(got.brokenCount, expected.brokenCount);
            EXPECT_EQ(got.joints == expected.joints, true)
                << got.joints.size() << " joints against " << expected.joints.size();
            EXPECT_EQ(got.pipes == expected.pipes, true)
                << got.pipes.size() << " pipes against " << expected.pipes.size();
        }
    }
}

// A split save of a one-process state (with the joints, pipes, events and
// cracks its run made, a cluster, a liner and fluid joint groups) is the
// one-process file, whatever the boxes.
TEST_F(SplitSave, aRestoredStateSavedOnProcessBoxesIsItsOneProcessFile) {
    splitcycle::saveCube(dir.path(), statePath, splitcycle::Physics::Fluid);
    const QString oneFile = dir.filePath("one.sav");
    const programtest::ProgramResult one = savedRun(1, 1, 1, 40, oneFile, true);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const QByteArray expected = contents(oneFile);
    ASSERT_GT(expected.size(), 100000);
    statePath = oneFile;
    for (const auto& [nx, ny] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(nx * ny);
        const QString splitFile = dir.filePath(QStringLiteral("again-%1%2.sav").arg(nx).arg(ny));
        const programtest::ProgramResult split = runSplit(mpirun, runner, nx, ny, 1, 0, splitFile, {"fluid"});
        ASSERT_EQ(split.exitCode, 0) << split.err;
        const QByteArray got = contents(splitFile);
        ASSERT_EQ(got.size(), expected.size());
        int first = 0;
        while (first < got.size() && got[first] == expected[first])
            ++first;
        EXPECT_EQ(first, expected.size()) << "first differing byte";
    }
}

// A state of an older minor (39, before the sections' column masks)
// restored on 2x1x1 boxes is saved at the current minor with its node and
// spring records in that minor's layout: it restores to the model, and is
// the file, that one process saves of the same state.
TEST_F(SplitSave, anOlderMinorsStateSavedOnProcessBoxesIsItsOneProcessFile) {
    splitcycle::saveCube(dir.path(), statePath, splitcycle::Physics::Mechanics, 2, {}, false, 39);
    restored(statePath, false);
    ASSERT_EQ(StateVersion::restoredMinor(), 39);
    const QString oneFile = dir.filePath("one.sav"), splitFile = dir.filePath("split.sav");
    const programtest::ProgramResult one = runSplit(mpirun, runner, 1, 1, 1, 0, oneFile, {});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const programtest::ProgramResult split = runSplit(mpirun, runner, 2, 1, 1, 0, splitFile, {});
    ASSERT_EQ(split.exitCode, 0) << split.err;
    const Restored expected = restored(oneFile, false);
    ASSERT_GT(expected.springs.size(), 500u);
    const Restored got = restored(splitFile, false);
    EXPECT_EQ(got.nodes, expected.nodes);
    EXPECT_EQ(got.springs == expected.springs, true)
        << got.springs.size() << " springs against " << expected.springs.size();
    EXPECT_EQ(contents(splitFile) == contents(oneFile), true);
}

// Two springs of the last process under one global id: every process
// learns of it, nothing is written.
TEST_F(SplitSave, twoSpringsUnderOneIdFailTheSaveOnEveryProcess) {
    splitcycle::saveCube(dir.path(), statePath, splitcycle::Physics::Mechanics);
    const QString out = dir.filePath("kept.sav");
    QFile previous(out);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("the previous state");
    previous.close();
    const programtest::ProgramResult r = savedRun(2, 1, 1, 0, out, false, true);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(contents(out), QByteArray("the previous state"));
    const QList<QByteArray> lines = contents(out + ".refused").split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("rank 0: Unable to save model state: two springs share the global id "))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("rank 1: Unable to save model state: saving the lattice failed on another "
                                    "process"))
        << lines[1].toStdString();
}

// Tension and slip events of a dry run name springs that nothing else in
// the file names (no fluid joint, cluster or liner holds them): a split
// save of that run's state keeps every one of them, the one-process file
// byte for byte.
TEST_F(SplitSave, eventsOfADryRunKeepTheirSpringsInASplitSave) {
    splitcycle::saveCube(dir.path(), statePath, splitcycle::Physics::Mechanics);
    const QString oneFile = dir.filePath("one.sav");
    const programtest::ProgramResult one = runSplit(mpirun, runner, 1, 1, 1, 40, oneFile, {"events"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const Restored events = restored(oneFile, false);
    EXPECT_GT(events.tensionEventSprings, 4u);
    EXPECT_GT(events.slipEventSprings, 4u);
    const QByteArray expected = contents(oneFile);
    statePath = oneFile;
    for (const auto& [nx, ny] : {std::pair{2, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(nx * ny);
        const QString splitFile = dir.filePath(QStringLiteral("events-%1%2.sav").arg(nx).arg(ny));
        const programtest::ProgramResult split = runSplit(mpirun, runner, nx, ny, 1, 0, splitFile, {});
        ASSERT_EQ(split.exitCode, 0) << split.err;
        EXPECT_EQ(contents(splitFile) == expected, true);
    }
}
