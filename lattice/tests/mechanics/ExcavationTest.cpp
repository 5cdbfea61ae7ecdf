// Excavation, the rebuild after it and core removal on the cube with a well
// (cycle/FacadeModelSupport.h): which springs, fluid joints and pipes go,
// the sealed wall, the intact counts, the rebuilt references, a cancel in
// the middle, and a dug model that cycles, saves, restores and gives the
// same result at 1 and 8 threads.

#include "../core/PoolScope.h"
#include "../cycle/FacadeModelSupport.h"
#include "LatticeConsistency.h"

#include "assembly/Global.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "geometry/Util.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "mechanics/Excavation.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "zones/Grid.h"
#include "zones/IZoneExport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

// Node::bit turns the state into a mask, so the tests can set it with |= on state() without
// touching other bits, and test it with &.
constexpr uint64_t excavated = Node::bit(Node::Excavated);

// The cube with a well and pipes between its fluid joints, plus two
// temperature histories on one spring, a flow-rate history inside the
// volume the tests dig out and a stress history of the zone there.
struct Dig : facadetest::FacadeModel {
    explicit Dig(const std::function<void(ModelData&)>& adjust = {}) {
        // Both temperature histories share one location so that they bind to the same spring; the
        // unbinding test relies on there being two watchers of it.
        for (int k = 0; k < 2; ++k) {
            History h;
            h.type = History::Temperature;
            h.location = digCentre;
            model.histories.push_back(h);
        }
        History flow;
        flow.type = History::FlowRate;
        flow.location = DVect3(digCentre.x(), digCentre.y(), -0.4);
        model.histories.push_back(flow);
        History stress;
        stress.type = History::XXStress;
        stress.location = digCentre;
        model.histories.push_back(stress);
        // Neighbouring fluid joints (0.2 m apart) joined by pipes.
        model.fluid.fluidResolution = 1.2;
        // adjust runs last and before init(), so it sees the histories and the fluid resolution
        // set above and can override them. The case without fluid uses this to clear the
        // histories.
        if (adjust) adjust(model);
    }
    Lattice& lattice() { return *global().L(); }
    // May be null in a model set up without fluid flow, so expectedRemoval and the removal test
    // check it before they count joints or pipes.
    FluidJoint* network() { return global().fluidNetwork(); }
    // A vertical excavation cylinder around digCentre (its axis runs down
    // from the origin), dug at the next excavate.
    void addExcavationCylinder() {
        auto* seam = new Seam;
        seam->setSeamType(Seam::Excavation);
        seam->setShape(Seam::Cylinder);
        // With the axis pointing down, the length of 0.9 takes the cylinder from z = -0.05 to z =
        // -0.95, so both digCentre (z = -0.45) and the flow-rate history at z = -0.4 lie inside.
        seam->setOrigin(DVect3(digCentre.x(), digCentre.y(), -0.05));
        seam->setDip(90.0);
        seam->setLength(0.9);
        seam->setThickness(0.3);
        seam->setWidth(360.0);
        seam->setUsesDefaultResolution(true);
        // State 1 is a seam still to be dug; the dig test expects the facade to have moved it on
        // to 2 after excavate.
        seam->setExcavationState(1);
        model.seams.push_back(seam);
    }
    // The facade's cycle with mechanics, fluid and heat for duration (s).
    const char* run(double duration) {
        // The callers take a null result as success. The duration is usually a multiple of the
        // fluid time step, such as 3.5 dt, which is known only after init().
        SimulationOptions o;
        o.mechanical = o.fluid = o.thermal = true;
        o.duration = duration;
        return facade.cycle(1.0, false, o);
    }

    DVect3 digCentre{-0.12, 0.28, -0.45};
};

// Comparing the joined text with "" makes a failing check print every fault, one per line, and not
// just how many there are.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// What a removal is expected to do, worked out from the lattice before it.
struct Expected {
    // Plain pointers, compared with the spring list after the removal: a kept spring must stay the
    // same object as well as keep its place. They serve for comparison only.
    std::vector<const SpringML*> kept; // in order
    std::set<int64_t> sealedNodes;
    std::vector<int32_t> intactCounts;
    size_t fluidJoints = 0;
    size_t pipes = 0;
};

// Call this after the nodes and springs are marked and before anything is removed, because it
// reads the flags, the fluid joints and the connection counts of the lattice as it stands.
Expected expectedRemoval(Lattice& L, const FluidJoint* network, bool coreMode) {
    Expected e;
    // Springs listed by end node, so that the wall step below can go from an excavated node to
    // every spring meeting there.
    std::vector<std::vector<const SpringML*>> atNode(size_t(L.nodeCount()));
    for (const SpringML* s : L.springs()) {
        atNode[size_t(s->end1())].push_back(s);
        atNode[size_t(s->end2())].push_back(s);
    }
    for (int64_t i = 0; i < L.nodeCount(); ++i)
        e.intactCounts.push_back(L.nodeAt(i).connectionCount());
    // A set, so that a fluid joint reached more than once is subtracted only once from the
    // network's count.
    std::set<const FJoint*> goneJoints;
    for (const SpringML* s : L.springs()) {
        // While excavating, one excavated end is enough to select a spring and CORE flags play no
        // part. In core mode only the CORE flag selects, and the node states matter just for the
        // sealing below.
        const bool x1 = L.nodeAt(s->end1()).state() & excavated, x2 = L.nodeAt(s->end2()).state() & excavated;
        const bool selected = coreMode ? s->hasFlag(Spring::CORE) : (x1 || x2);
        if (!selected) {
            // A kept spring can still lose its fluid joint: in core mode a liner spring stays in
            // the list while its joint goes.
            e.kept.push_back(s);
            if (coreMode && s->hasFlag(Spring::LINER_SPRING) && s->getFluidElement())
                goneJoints.insert(s->getFluidElement());
            continue;
        }
        if (s->getFluidElement()) goneJoints.insert(s->getFluidElement());
        // Only a removed spring with exactly one excavated end seals anything. From that end, both
        // ends of each spring carrying a fluid joint are sealed. If A is excavated and B is not,
        // removing A-B with a jointed spring A-C at A seals A and C; B is sealed too if A-B has a
        // joint itself.
        if (!(x1 && x2))
            for (const int64_t end : {s->end1(), s->end2()})
                if (L.nodeAt(end).state() & excavated)
                    for (const SpringML* t : atNode[size_t(end)])
                        if (t->getFluidElement()) e.sealedNodes.insert({t->end1(), t->end2()});
        // Each removed spring that counted as intact takes one from both its ends, never going
        // below zero: a node with count 3 that loses two such springs ends at 1.
        if (Lattice::countsAsIntact(*s))
            for (const int64_t end : {s->end1(), s->end2()})
                e.intactCounts[size_t(end)] = std::max(0, e.intactCounts[size_t(end)] - 1);
    }
    // A pipe needs both its fluid joints, so losing either one removes it. Without a network both
    // counts stay 0 and the test does not compare them.
    if (network) {
        e.fluidJoints = network->joints().size() - goneJoints.size();
        for (const Pipe* p : network->pipes())
            e.pipes += !goneJoints.count(p->fjoint1_) && !goneJoints.count(p->fjoint2_);
    }
    return e;
}

// The nodes of the lower part of the cube, below z.
void excavateBelow(Lattice& L, double z) {
    // The bit is or-ed in, so the other state bits of the node survive. A node exactly at z is not
    // marked.
    for (int64_t i = 0; i < L.nodeCount(); ++i)
        if (L.nodeAt(i).pos().z() < z) L.nodeAt(i).state() |= excavated;
}

// The springs that carry a fluid joint (those the horizontal joint cuts).
std::vector<SpringML*> jointSprings(Lattice& L) {
    // The order is that of the spring list, so picking entries by index marks the same springs on
    // every run of a case.
    std::vector<SpringML*> out;
    for (SpringML* s : L.springs())
        if (s->getFluidElement()) out.push_back(s);
    return out;
}

} // namespace

TEST(ExcavationRemoval, takesOutTheSelectedSpringsSealsTheWallAndKeepsEverythingElseConsistent) {
    struct Case {
        const char* name;
        bool fluid;
        bool coreMode;
        std::function<void(Lattice&)> mark;
        std::function<void(Dig&)> check;
    };
    // Lives outside the table because the mark step of one case sets it and the check step of that
    // case reads it after the removal. It must point to a spring that is kept.
    SpringML* stripped = nullptr;
    const Case cases[] = {
        {"one or both ends excavated", true, false, [](Lattice& L) { excavateBelow(L, -0.5); }, nullptr},
        {"removal marks are ignored while excavating", true, false,
         [](Lattice& L) {
             // These flags cover springs well above the excavated nodes. If the removal honoured
             // them in this mode, springs in the expected kept list would be missing.
             for (SpringML* s : L.springs())
                 if (L.nodeAt(s->end1()).pos().x() > -0.3) s->addFlags(Spring::CORE);
             excavateBelow(L, -0.7);
         },
         nullptr},
        {"core mode takes the marked springs only", true, true,
         [](Lattice& L) {
             // The excavated nodes must not select any spring here; they only decide where the
             // wall is sealed around the springs flagged below.
             excavateBelow(L, -0.7);
             const std::vector<SpringML*> cut = jointSprings(L);
             // Flagging every second cut spring (0, 2, 4, ...) leaves fluid joints both removed
             // and kept, so the joint count tells a selective removal from a complete one.
             for (size_t i = 0; i < cut.size(); i += 2)
                 cut[i]->addFlags(Spring::CORE);
         },
         nullptr},
        {"core mode strips a kept liner spring of its fluid joint and joint", true, true,
         [&](Lattice& L) {
             const std::vector<SpringML*> cut = jointSprings(L);
             // Two cut springs are needed: the first is removed as core, while the second stays as
             // a liner spring and must lose only its joint.
             ASSERT_GE(cut.size(), 2u);
             cut[0]->addFlags(Spring::CORE);
             stripped = cut[1];
             stripped->addFlags(Spring::LINER_SPRING);
         },
         [&](Dig&) {
             EXPECT_EQ(nullptr, stripped->getFluidElement());
             EXPECT_EQ(nullptr, stripped->getJointProp());
         }},
        {"without a fluid network the pipe and fluid-node phases are left out", false, false,
         [](Lattice& L) { excavateBelow(L, -0.5); },
         [](Dig& m) {
             // contains compares whole lines, so the titles have to match the progress text
             // exactly.
             for (const char* title : {"Excavation: Removing pipes.", "Excavation: Removing fluid nodes."})
                 EXPECT_FALSE(m.output.progressLines.contains(title)) << title;
         }},
        {"nothing selected", true, false, [](Lattice&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Heat is switched off together with fluid, so the temperature and flow-rate histories
        // added by Dig are dropped, and the stress history with them.
        Dig m([&](ModelData& d) {
            d.fluidFlowOption = c.fluid;
            d.thermalActive = c.fluid;
            if (!c.fluid) d.histories.clear();
        });
        ASSERT_EQ(nullptr, m.init());
        Lattice& L = m.lattice();
        c.mark(L);
        const Expected e = expectedRemoval(L, m.network(), c.coreMode);
        // Drops the lines written during init(), so the check on missing phases sees only those of
        // the removal and the rebuild.
        m.output.progressLines.clear();
        RemovedSprings springs;
        RemovedFluidJoints joints;
        // The removal fills both lists and the rebuild receives the same two afterwards. The
        // lattice is checked only after the pair, since the removal alone leaves the rebuild's
        // work undone.
        L.excavation().removeExcavatedElements(L, Global::instance(), m.network(), m.global().histories(), c.coreMode,
                                               springs, joints);
        L.excavation().rebuildAfterExcavation(L, Global::instance(), springs, joints);

        // Kept springs in their order, indexed without gaps (by the check).
        EXPECT_EQ(e.kept, std::vector<const SpringML*>(L.springs().begin(), L.springs().end()));
        EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
        std::set<int64_t> sealed;
        for (int64_t i = 0; i < L.nodeCount(); ++i) {
            if (L.nodeAt(i).hasState(Node::ImpermeableArea)) sealed.insert(i);
            EXPECT_EQ(e.intactCounts[size_t(i)], L.nodeAt(i).connectionCount()) << "node " << i;
        }
        // The sets must be equal, so a node sealed without reason fails the case just as a
        // forgotten one does.
        EXPECT_EQ(e.sealedNodes, sealed);
        if (FluidJoint* n = m.network()) {
            EXPECT_EQ(e.fluidJoints, n->joints().size());
            EXPECT_EQ(e.pipes, n->pipes().size());
        }
        if (c.check) c.check(m);
    }
}

TEST(ExcavationRemoval, everyHistoryOfARemovedSpringIsUnboundAndAPipeHistoryReadsZero) {
    Dig m;
    ASSERT_EQ(nullptr, m.init());
    // Holds the two temperature histories from Dig, seen through their spring history base, which
    // is where the binding to a spring is read.
    std::vector<SpringHist*> pore;
    FlowRateHist* flow = nullptr;
    for (Hist_base* h = m.global().histories()->firstHistory(); h; h = h->next()) {
        if (auto* s = dynamic_cast<latTemperatureHist*>(h)) pore.push_back(s);
        if (auto* f = dynamic_cast<FlowRateHist*>(h)) flow = f;
    }
    ASSERT_EQ(2u, pore.size());
    ASSERT_NE(nullptr, pore[0]->spring());
    ASSERT_EQ(pore[0]->spring(), pore[1]->spring()) << "both watch the spring nearest the same point";
    ASSERT_NE(nullptr, flow);
    // Pipes join the fluid joints in the first fluid step.
    ASSERT_EQ(nullptr, m.run(1.5 * m.facade.getFluidTimeStep()));
    // The history is bound by hand here because there was no pipe to bind to before the first
    // fluid step. It must happen before the marking below, which starts from the bound pipe.
    flow->bindPipe(m.network()->findClosestPipe(DVect3(m.digCentre.x(), m.digCentre.y(), -0.4)));
    ASSERT_NE(nullptr, flow->pipe());

    // Take out the watched spring and the fluid joints of the watched pipe.
    SpringML* watched = pore[0]->spring();
    Lattice& L = m.lattice();
    // With both ends excavated the spring itself is certain to be selected, so both histories
    // watching it must let go.
    for (const int64_t end : {watched->end1(), watched->end2()})
        L.nodeAt(end).state() |= excavated;
    // Excavating the ends of the springs that carry the pipe's two joints removes those joints,
    // and the pipe cannot outlast them.
    for (FJoint* j : {flow->pipe()->fjoint1_, flow->pipe()->fjoint2_})
        for (const int64_t end : {j->spring_->end1(), j->spring_->end2()})
            L.nodeAt(end).state() |= excavated;
    RemovedSprings springs;
    RemovedFluidJoints joints;
    L.excavation().removeExcavatedElements(L, Global::instance(), m.network(), m.global().histories(), false, springs,
                                           joints);
    L.excavation().rebuildAfterExcavation(L, Global::instance(), springs, joints);

    for (const SpringHist* h : pore) {
        EXPECT_EQ(nullptr, h->spring());
        EXPECT_FALSE(h->isActive());
    }
    // Unlike the spring histories, which become inactive, the flow-rate history stays active
    // without its pipe and goes on recording a flow of zero.
    EXPECT_EQ(nullptr, flow->pipe());
    EXPECT_TRUE(flow->isActive());
    EXPECT_EQ(0.0, flow->value());
    EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
}

namespace {
// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList debugLines;
void keepDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Messages of other types are dropped while this handler is installed.
    if (type == QtDebugMsg) debugLines << text;
}
} // namespace

TEST(ExcavationRebuild, withNothingRemovedStillRenumbersRebuildsAndReportsZeroCounts) {
    Dig m;
    ASSERT_EQ(nullptr, m.init());
    FluidJoint& n = *m.network();
    ASSERT_GE(n.joints().size(), 2u);
    // Numbers out of order, as an earlier removal leaves them.
    n.joints()[0]->seq_ = 57;
    // A pipe holds copies of its joints' numbers, so those at joint 0 are changed to 57 as well. A
    // rebuild that renumbered the joints alone would leave the old copies behind and fail the
    // comparison below.
    for (Pipe* p : n.pipes()) {
        if (p->fjoint1_ == n.joints()[0]) p->seq1_ = 57;
        if (p->fjoint2_ == n.joints()[0]) p->seq2_ = 57;
    }
    m.output.progressLines.clear();
    debugLines.clear();
    // The handler applies to the whole process, so it is installed just for the one call whose
    // lines are wanted and put back straight after.
    const QtMessageHandler previous = qInstallMessageHandler(keepDebug);
    // Two empty lists stand for a removal that took nothing; the rebuild must still run all its
    // phases.
    m.lattice().excavation().rebuildAfterExcavation(m.lattice(), Global::instance(), {}, {});
    qInstallMessageHandler(previous);

    EXPECT_EQ(joined(consistency::latticeFaults(m.global(), false)), "");
    for (const Pipe* p : n.pipes()) {
        EXPECT_EQ(p->fjoint1_->seq_, p->seq1_);
        EXPECT_EQ(p->fjoint2_->seq_, p->seq2_);
    }
    // List equality fixes the order of the phases as well, and fails on any further title.
    EXPECT_EQ((QStringList{"Excavation: Recreating fluid elements cell space.", "Excavation: Recreating spring list.",
                           "Excavation: Building export grid."}),
              m.output.progressLines);
    EXPECT_TRUE(debugLines.contains("Number of deleted springs         :  0"));
    EXPECT_TRUE(debugLines.contains("Number of deleted fluid nodes     :  0"));
    EXPECT_TRUE(debugLines.contains(
        QStringLiteral("Number of springs AFTER excavation:  %1").arg(m.lattice().springs().size())));
}

TEST(ExcavationRebuild, aClusterWhoseInsideSpringsAllWentKeepsAnEmptyList) {
    Dig m;
    ASSERT_EQ(nullptr, m.init());
    Lattice& L = m.lattice();
    ASSERT_FALSE(L.clusters().empty());
    Clust& cluster = *L.clusters()[0];
    ASSERT_FALSE(cluster.springsIn_.isEmpty());
    // The cluster holds its springs through ISpring, so spring() and a cast lead to the SpringML
    // that carries the flags. Flagging them all and removing in core mode empties the inside of
    // the cluster.
    for (ISpring* s : cluster.springsIn_)
        static_cast<SpringML*>(s->spring())->addFlags(Spring::CORE);
    RemovedSprings springs;
    RemovedFluidJoints joints;
    L.excavation().removeExcavatedElements(L, Global::instance(), m.network(), m.global().histories(), true, springs,
                                           joints);
    L.excavation().rebuildAfterExcavation(L, Global::instance(), springs, joints);
    // The cluster must survive with empty lists; a rebuild that dropped clusters left without
    // springs would fail here.
    EXPECT_EQ(1u, L.clusters().size());
    EXPECT_TRUE(cluster.springsIn_.isEmpty());
    EXPECT_TRUE(cluster.fJointsIn_.isEmpty());
    EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
}

// The lattice's state after a dig and a few more steps, for comparisons.
struct State {
    // Six numbers per node (displacement, then velocity), followed by pressure and aperture for
    // each fluid joint. Nodes and joints go in list order, so a change of order shows up as a
    // difference too.
    std::vector<double> values;
    size_t springs = 0, joints = 0, pipes = 0;
    // The doubles are compared exactly, with no tolerance: a sum whose order depended on the
    // threads could already make two states unequal.
    bool operator==(const State& o) const {
        return values == o.values && springs == o.springs && joints == o.joints && pipes == o.pipes;
    }
};

State stateOf(Global& g) {
    State s;
    Lattice& L = *g.L();
    for (int64_t i = 0; i < L.nodeCount(); ++i) {
        const Node& n = L.nodeAt(i);
        for (const DVect3& x : {n.disp(), n.vel()})
            s.values.insert(s.values.end(), {x.x(), x.y(), x.z()});
    }
    s.springs = L.springs().size();
    // A model without a fluid network leaves both counts at 0 and adds no joint values.
    if (const FluidJoint* n = g.fluidNetwork()) {
        s.joints = n->joints().size();
        s.pipes = n->pipes().size();
        for (const FJoint* j : n->joints())
            s.values.insert(s.values.end(), {j->pressure_, j->aperture_});
    }
    return s;
}

TEST(Excavation, aCylinderDugFromARunningModelLeavesAWholeLatticeThatCyclesSavesAndRestores) {
    pooltest::PoolScope pool;
    QTemporaryDir dir;
    std::vector<State> results;
    // These are the threads besides the calling one, so 0 and 7 give runs on 1 and 8 threads,
    // which is what the trace prints.
    for (const uint32_t threads : {0u, 7u}) {
        SCOPED_TRACE(threads + 1);
        pooltest::PoolScope::use(threads);
        State restored;
        {
            // The inner block destroys this model and closes the output file before the restore
            // begins, so the file is complete when it is read and the second model has nothing
            // else to draw on.
            auto m = std::make_unique<Dig>();
            ASSERT_EQ(nullptr, m->init());
            const double dt = m->facade.getFluidTimeStep();
            ASSERT_GT(dt, 0.0);
            // Running before the dig gives the network its pipes; with none, the later check that
            // their number fell could not hold.
            ASSERT_EQ(nullptr, m->run(3.5 * dt));
            const size_t springsBefore = m->lattice().springs().size();
            const size_t jointsBefore = m->network()->joints().size();
            const size_t pipesBefore = m->network()->pipes().size();

            // Every spring keeps the neighbourhood of its local value.
            for (const SpringML* s : m->lattice().springs())
                m->lattice().localSpringTensor(1.0, s, 0.5);
            m->addExcavationCylinder();
            m->facade.excavate(&m->model);
            // Excavating moves the seam from state 1 to 2, which records in the model that it has
            // been dug.
            EXPECT_EQ(2, m->model.seams.back()->excavationState());
            EXPECT_LT(m->lattice().springs().size(), springsBefore);
            EXPECT_LT(m->network()->joints().size(), jointsBefore);
            EXPECT_LT(m->network()->pipes().size(), pipesBefore);
            EXPECT_TRUE(m->global().isModelReady());
            EXPECT_EQ(joined(consistency::latticeFaults(m->global())), "");
            // The stress history follows its zone into the rebuilt grid.
            const StressHist* stress = nullptr;
            // Dig adds a single stress history, so the search needs no break.
            for (Hist_base* h = m->global().histories()->firstHistory(); h; h = h->next())
                if (auto* s = dynamic_cast<StressHist*>(h)) stress = s;
            ASSERT_NE(nullptr, stress);
            const Grid& grid = m->global().zoneGrid();
            // The zone is looked up again by position after the dig, since the grid has been
            // rebuilt; a history still holding its old zone would fail the pointer comparison.
            const int32_t zone = grid.locateZone(m->digCentre);
            ASSERT_GE(zone, 0);
            EXPECT_EQ(dynamic_cast<const IZoneExport*>(grid.zone(zone)), stress->zone());

            ASSERT_EQ(nullptr, m->run(3.5 * dt));
            EXPECT_EQ(joined(consistency::latticeFaults(m->global())), "");
            // Taken just before saving, so it serves twice: as the reference for the restored
            // model and as this thread count's entry in the final comparison.
            results.push_back(stateOf(m->global()));

            const std::string path = dir.filePath("dug.sav").toStdString();
            std::fstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
            EXPECT_EQ(11u, m->facade.archive(true, &m->model, out, true, false));
        }
        // init() is deliberately not called: the lattice of this model comes entirely from the
        // archive, where the first argument false means reading.
        Dig back;
        std::fstream in(dir.filePath("dug.sav").toStdString(), std::ios::in | std::ios::binary);
        ASSERT_EQ(11u, back.facade.archive(true, &back.model, in, false, false));
        restored = stateOf(back.global());
        // The counts are compared one by one before the values, so a failure shows which part of
        // the lattice was not restored.
        EXPECT_EQ(restored.springs, results.back().springs);
        EXPECT_EQ(restored.joints, results.back().joints);
        EXPECT_EQ(restored.pipes, results.back().pipes);
        EXPECT_EQ(restored.values, results.back().values);
        EXPECT_EQ(joined(consistency::latticeFaults(back.global())), "");
        // Matching numbers are not enough; the restored lattice must also be able to go on
        // cycling.
        ASSERT_EQ(nullptr, back.run(2.0 * back.facade.getFluidTimeStep()));
    }
    ASSERT_EQ(2u, results.size());
    EXPECT_TRUE(results[0] == results[1]) << "1 and 8 threads differ";
}

TEST(Excavation, aCancelDuringTheRemovalEndsTheRunOnlyOnceTheLatticeIsWhole) {
    Dig m;
    ASSERT_EQ(nullptr, m.init());
    m.addExcavationCylinder();
    const size_t springsBefore = m.lattice().springs().size();
    int ticks = 0;
    // The callback answers true on its first two calls and false from the third on, so its answer
    // changes while the excavation is under way.
    m.cancelWhen([&] { return ++ticks < 3; });
    try {
        m.facade.excavate(&m.model);
        ADD_FAILURE() << "the cancel was lost";
    } catch (const Exception& e) {
        EXPECT_STREQ("Cancel by user", e.what());
    }
    // Fewer springs than before shows that the removal went through although the call ended in an
    // exception; the two checks after it show that the rebuild was completed as well.
    EXPECT_LT(m.lattice().springs().size(), springsBefore);
    EXPECT_TRUE(m.global().isModelReady());
    EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
}

namespace {

// The first flow node that feeds cluster.
const FluidBHNode* flowNodeOf(Global& g, const Clust& cluster) {
    // Walks each borehole's chain from its head through next_, so the head is met before any
    // deeper node. When the first borehole's head feeds the cluster too, it is the node returned,
    // and its boundary pressure is the one the new joints must have.
    for (const auto& b : g.boreholeNetwork()->boreholes_)
        for (const FluidBHNode* n = b->headNode(); n; n = n->next_)
            if (n->cluster_ == &cluster) return n;
    return nullptr;
}

} // namespace

TEST(CoreRemoval, coresOnlyTheSelectedKindsAndRemakesTheirFluidNodesOnTheWall) {
    struct Case {
        // openHole and tunnels are passed to removeCore, and cored is the expected outcome: an
        // open hole follows the first switch, a perforation tunnel the second, and a plain cluster
        // record is left alone even with both on.
        Clust::Kind kind;
        bool openHole, tunnels, cored;
        bool twoFeeds; // the well head feeds the cluster as well
    } cases[] = {
        {Clust::ClusterRecord, true, true, false, false},     {Clust::OpenHole, false, false, false, false},
        {Clust::OpenHole, true, false, true, false},          {Clust::PerforationTunnel, true, false, false, false},
        {Clust::PerforationTunnel, false, true, true, false}, {Clust::OpenHole, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.openHole << c.tunnels << c.twoFeeds);
        Dig m;
        ASSERT_EQ(nullptr, m.init());
        Lattice& L = m.lattice();
        Clust& cluster = *L.clusters()[0];
        // Every case uses the same cluster and changes only its kind, so any difference in outcome
        // comes from the kind and the switches, not from the geometry.
        cluster.kind_ = c.kind;
        if (c.twoFeeds) {
            FluidBHNode* head = m.global().boreholeNetwork()->boreholes_[0]->headNode();
            // The head must not feed the cluster already, or the case would not add a second feed.
            ASSERT_NE(&cluster, head->cluster_);
            head->cluster_ = &cluster;
        }
        // Copies, because coring rewrites the cluster's own lists and the checks below need their
        // earlier contents.
        const QVector<ISpring*> inside = cluster.springsIn_;
        const QVector<ISpring*> crossing = cluster.springsIntersect_;
        ASSERT_FALSE(crossing.isEmpty());
        const size_t springsBefore = L.springs().size();
        // Intact counts: a removed spring and a spring left as the wall each
        // lower their ends once, and only when they counted as intact.
        std::vector<int32_t> counts;
        for (int64_t i = 0; i < L.nodeCount(); ++i)
            counts.push_back(L.nodeAt(i).connectionCount());
        // Worked out before removeCore, while the springs can still be read. Cases that are not
        // cored skip this, so their counts must come out unchanged.
        if (c.cored) {
            const auto lower = [&](const ISpring* reader) {
                const auto* s = static_cast<const SpringML*>(reader->spring());
                if (!Lattice::countsAsIntact(*s)) return;
                for (const int64_t end : {s->end1(), s->end2()})
                    counts[size_t(end)] = std::max(0, counts[size_t(end)] - 1);
            };
            for (const ISpring* s : inside)
                lower(s);
            for (const ISpring* s : crossing)
                lower(s);
        }

        L.removeCore(c.openHole, c.tunnels);
        for (int64_t i = 0; i < L.nodeCount(); ++i)
            EXPECT_EQ(counts[size_t(i)], L.nodeAt(i).connectionCount()) << "node " << i;
        EXPECT_TRUE(m.global().isModelReady());
        EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
        if (!c.cored) {
            // A cluster that is not selected must be left exactly as it was, including the order
            // of its inside springs.
            EXPECT_EQ(springsBefore, L.springs().size());
            EXPECT_EQ(inside, cluster.springsIn_);
            continue;
        }
        // The roles shift after coring: the old inside springs are gone, the crossing springs that
        // remain become the inside list, and none is left crossing.
        EXPECT_TRUE(cluster.springsIntersect_.isEmpty());
        ASSERT_FALSE(cluster.springsIn_.isEmpty());
        const FluidBHNode* node = flowNodeOf(m.global(), cluster);
        ASSERT_NE(nullptr, node);
        // Each wall spring has its own fluid joint in the cluster, so the two lists have the same
        // length.
        EXPECT_EQ(cluster.springsIn_.size(), cluster.fJointsIn_.size());
        for (ISpring* s : cluster.springsIn_) {
            EXPECT_TRUE(crossing.contains(s));
            auto* spring = static_cast<SpringML*>(s->spring());
            EXPECT_TRUE(spring->hasFlag(Spring::CORE_EDGE));
            const FJoint* j = spring->getFluidElement();
            ASSERT_NE(nullptr, j);
            // The remade joint starts from set values: full saturation, the boundary pressure of
            // the flow node, free pressure, no injection and an aperture of 1e-4. They are
            // assigned and not computed, hence the exact comparisons.
            EXPECT_EQ(1.0, j->saturation_);
            EXPECT_EQ(node->pressureBoundary_, j->pressure_);
            EXPECT_TRUE(j->pressureFree_);
            EXPECT_EQ(0.0, j->injectionRate_);
            EXPECT_EQ(1e-4, j->aperture_);
            // A wall spring crosses the cluster's boundary, so only an end lying in the cluster
            // has to belong to the removed core.
            for (const int64_t end : {spring->end1(), spring->end2()})
                if (L.nodeAt(end).hasState(Node::InCluster)) {
                    EXPECT_TRUE(L.nodeAt(end).hasState(Node::InRemovedCore));
                }
        }
        // The removed volume is the inside springs and the crossing springs
        // with both ends inside.
        EXPECT_LT(L.springs().size(), springsBefore);
    }
}

TEST(CoreRemoval, boreholeCoreIsCutWithTheHoleRadiusOrInsideTheCasing) {
    struct Case {
        // The core radius is the hole radius less liner and cement: 0.3 - 0.1 - 0.05 = 0.15.
        // Without a liner it is the full 0.3.
        double liner, cement, coreRadius;
    } cases[] = {{0.0, 0.0, 0.3}, {0.1, 0.05, 0.15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coreRadius);
        Dig m([&](ModelData& d) {
            d.boreholes[0].radius = 0.3;
            d.boreholes[0].segments[0].linerThickness = c.liner;
            d.boreholes[0].segments[0].linerCementThickness = c.cement;
        });
        ASSERT_EQ(nullptr, m.init());
        Lattice& L = m.lattice();
        // The two points are the ends of the core's axis at x = -0.5, y = 0, from z = 0 down to z
        // = -1.
        const DVect3 a(-0.5, 0.0, 0.0), b(-0.5, 0.0, -1.0);
        const auto insideCore = [&](int64_t i) {
            return Util::checkInsideCylinder(L.nodeAt(i).pos(), a, b, c.coreRadius, 0.0) == 1;
        };
        std::set<int64_t> liner;
        // Identified by id before the removal. The number found here is compared at the end with
        // the liner springs still in the list.
        for (const SpringML* s : L.springs())
            if (s->hasFlag(Spring::LINER_SPRING | Spring::BOUNDARY_LINER)) liner.insert(s->id_);
        EXPECT_EQ(c.liner > 0.0, !liner.empty());
        std::vector<const SpringML*> linerSprings;
        for (const SpringML* s : L.springs())
            if (liner.count(s->id_)) linerSprings.push_back(s);

        L.removeCoreFromBoreholes(&m.model);
        EXPECT_TRUE(m.global().isModelReady());
        EXPECT_EQ(joined(consistency::latticeFaults(m.global())), "");
        size_t inCore = 0;
        for (int64_t i = 0; i < L.nodeCount(); ++i)
            if (insideCore(i)) {
                ++inCore;
                EXPECT_TRUE(L.nodeAt(i).hasState(Node::InRemovedCore)) << i;
            }
        // Guards against an empty check: with no node inside the radius, the loop above would pass
        // without testing anything.
        EXPECT_GT(inCore, 0u);
        // A remaining spring is either a liner spring, which must be inactive, or has both ends
        // outside the core; one end inside is enough to fail.
        for (const SpringML* s : L.springs()) {
            const bool isLiner = s->hasFlag(Spring::LINER_SPRING | Spring::BOUNDARY_LINER);
            if (isLiner) {
                EXPECT_TRUE(s->hasFlag(Spring::INACTIVE));
                continue;
            }
            EXPECT_FALSE(insideCore(s->end1()) || insideCore(s->end2())) << "kept core spring " << s->id_;
        }
        // Liner springs are disabled, never removed.
        size_t linerLeft = 0;
        for (const SpringML* s : L.springs())
            linerLeft += s->hasFlag(Spring::LINER_SPRING | Spring::BOUNDARY_LINER);
        EXPECT_EQ(linerSprings.size(), linerLeft);
    }
}
