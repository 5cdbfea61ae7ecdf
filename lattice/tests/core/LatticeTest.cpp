/*
 * Checks how a lattice is built, read and torn down: its parts, the answers it gives through the
 * ILattice interface, the records it creates and the progress calls its destructor sends. A
 * lattice comes either from newLattice with its parts made, or from the constructor followed by
 * createLatticeParts; one left without parts answers with empty lists. Nodes and springs put into
 * its arrays are deleted with it, so the tests allocate them and let go. Where a value depends on
 * resolution or on material names, a Global must first adopt the lattice.
 */
#include "assembly/Lattice.h"
#include "MaterialTerms.h"
#include "assembly/Global.h"
#include "assembly/LatticeModel.h"
#include "core/LatticeStepViews.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/LatticeParts.h"
#include "events/AEContainer.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"
#include "generation/JointCutting.h"
#include "generation/Pbrick.h"
#include "mechanics/ForceDisplacement.h"
#include "model/JointSet.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/BlockMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

// Keeps progress calls in the order received and drops the other messages. A lattice reports to
// its output while it is being destroyed, so the recorder has to be declared before the lattice or
// outlive its scope.
class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int percent, const QString& text) override { calls.emplace_back(percent, text.toStdString()); }
    void waitNotice(const QString&) override {}
    std::vector<std::pair<int, std::string>> calls;
};

using Calls = std::vector<std::pair<int, std::string>>;

// The caller owns the node until it is put into a lattice's node array; from then on the lattice's
// destructor deletes it.
Node* nodeWithState(uint64_t state) {
    Node* n = new Node;
    n->state() = state;
    return n;
}

} // namespace

// Every part a lattice owns, the step parts included, is made with it,
// reaching the lattice's slots through its view where it has one; making
// them again replaces them. A lattice without them is bare and still goes
// without a fault.
TEST(LatticeParts, everyPartIsMadeWhereTheLatticeIsMade) {
    std::unique_ptr<Lattice> lattice(newLattice(nullptr));
    // The first round looks at the parts newLattice made, the second at those that replaced them
    // through the createLatticeParts call at the end of the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Lattice& l = *lattice;
        EXPECT_TRUE(l.acousticEmissionSlot().get() && l.acousticEmissionSlot().view());
        EXPECT_TRUE(l.nodeBrickSlot().get());
        EXPECT_TRUE(l.jointCuttingSlot().get() && l.jointCuttingSlot().view());
        EXPECT_TRUE(l.crackTransferSlot().get());
        EXPECT_TRUE(l.excavationSlot().get() && l.excavationSlot().view());
        EXPECT_TRUE(l.fluidNodeLoadsSlot().get() && l.fluidNodeLoadsSlot().view());
        EXPECT_TRUE(l.resetServicesSlot().get() && l.resetServicesSlot().view());
        EXPECT_TRUE(l.setupPassesSlot().get() && l.setupPassesSlot().view());
        EXPECT_TRUE(l.perforationClustersSlot().get() && l.perforationClustersSlot().view());
        EXPECT_TRUE(l.sectionSlot().get());
        EXPECT_TRUE(l.timeStepSlot().get());
        EXPECT_TRUE(l.faceConditionsSlot().get());
        EXPECT_TRUE(l.forcePassSlot().get());
        EXPECT_TRUE(l.springQueriesSlot().get() && l.springQueriesSlot().view());
        EXPECT_TRUE(l.pluggingSlot().get() && l.pluggingSlot().view());
        EXPECT_TRUE(l.motionSlot().get() && l.motionSlot().view());
        EXPECT_TRUE(l.matrixFlowSlot().get());
        EXPECT_TRUE(l.thermalStepSlot().get());
        EXPECT_TRUE(l.clusterPressuresSlot().get() && l.clusterPressuresSlot().view());
        EXPECT_TRUE(l.crackConnectivitySlot().get() && l.crackConnectivitySlot().view());
        EXPECT_TRUE(l.servicesSlot().get());
        EXPECT_TRUE(l.cadLayersSlot().get() && l.cadLayersSlot().view());
        // The event store answers the lattice's slots and the model's switch.
        EXPECT_EQ(0, l.tensionEventCount());
        EXPECT_EQ(0, l.slipEventCount());
        EXPECT_FALSE(l.acousticEvents().isActive());
        EXPECT_TRUE(l.nodeBrick().nodes.empty());
        // The wells are the perforation clusters' own.
        EXPECT_EQ(&l.wells(), &l.perforationClusters().wells());
        EXPECT_EQ(&l.clusters(), &l.perforationClusters().clusters());
        // The call hands back the lattice it was given, not a new one, so callers may chain on the
        // result.
        EXPECT_EQ(&l, &createLatticeParts(l));
    }
    // The plain constructor makes no parts, yet wells() and clusters() must still return lists
    // that can be read.
    Lattice bare(nullptr);
    EXPECT_FALSE(bare.motionSlot().get());
    EXPECT_FALSE(bare.acousticEmissionSlot().get());
    EXPECT_TRUE(bare.wells().boreholes.empty());
    EXPECT_TRUE(bare.clusters().empty());
}

// A lattice answers from the model that adopted it, also while another
// model is the process-wide one.
TEST(LatticeModel, slotsReadTheModelThatAdoptedTheLattice) {
    Global owner(nullptr);
    owner.resetMaterialTable(2);
    owner.material(1).setName("shale");
    Lattice* lattice = newLattice(nullptr);
    EXPECT_EQ(nullptr, lattice->model());
    // The model link is set here and not on creation: model() is null up to this call. The test
    // does not delete the lattice itself afterwards.
    owner.adoptLattice(lattice);
    EXPECT_EQ(&owner, lattice->model());
    // The process-wide pointer is cleared before the second model is built, and set back to owner
    // once that model is gone.
    Global::setInstance(nullptr);
    {
        Global other(nullptr);
        other.resetMaterialTable(1);
        other.material(0).setName("granite");
        // The names tell the two models apart: shale is row 1 of owner and granite exists in other
        // alone. A lookup through the process-wide model would throw on the first and succeed on
        // the second.
        EXPECT_EQ(1, lattice->materialIndex("shale"));
        EXPECT_THROW(lattice->materialIndex("granite"), Exception);
    }
    Global::setInstance(&owner);
}

// A cluster made through the lattice's PerforationClusters takes the next
// list index and goes with the lattice.
TEST(LatticeParts, clustersAreAppendedInCreationOrder) {
    std::unique_ptr<Lattice> lattice(newLattice(nullptr));
    for (int i = 0; i < 3; ++i) {
        Clust* c = lattice->perforationClusters().addCluster(nullptr, DVect3(i, 0, 0), 1.0, 10 + i, false, 0, 0, 0, 0,
                                                             0, 0, {}, {}, QString());
        // The size is asserted first because back() on an empty list is undefined. For i = 0 the
        // list holds one cluster, whose index is 0.
        ASSERT_EQ(size_t(i + 1), lattice->clusters().size());
        EXPECT_EQ(c, lattice->clusters().back());
        EXPECT_EQ(i, c->listIndex_);
    }
}

TEST(LatticeDestruction, emptyLatticeSendsTheProgressTextsInOrder) {
    RecordingOutput out;
    delete newLattice(&out);
    // A text with -1 opens a progress line, 0 to 100 updates it and 101 with an empty text closes
    // it. With no nodes and no springs there are no updates, but the lines are still opened and
    // closed.
    const Calls expected = {{-1, "Deleting node array"},
                            {-1, "Deleting nodes"},
                            {101, ""},
                            {-1, "Deleting springs"},
                            {-1, "Finishing deleting lattice"},
                            {101, ""},
                            {101, ""}};
    EXPECT_EQ(expected, out.calls);
}

TEST(LatticeDestruction, nodesAndSpringsGoBackToTheirPools) {
    morvel::BlockMemory& nodes = Node::pool();
    morvel::BlockMemory& springs = Spring::pool();
    // The pools are shared by the whole process, so the test compares with the counts found at the
    // start instead of with 0.
    const size_t nodesBefore = nodes.liveCount();
    const size_t springsBefore = springs.liveCount();
    RecordingOutput out;
    {
        // The inner scope makes the destructor run before the counts and the calls are compared.
        Lattice lattice(&out);
        createLatticeParts(lattice);
        for (int i = 0; i < 3; ++i)
            lattice.nodeArray().push_back(new Node);
        for (int i = 0; i < 2; ++i)
            lattice.springs().push_back(new SpringML);
        // Springs pushed straight into the list do not advance this counter, and the destructor
        // takes its spring percentages against it, so it is set by hand to the number of springs.
        lattice.statistics().nextSpringId = 2;
        EXPECT_EQ(nodesBefore + 3, nodes.liveCount());
        EXPECT_EQ(springsBefore + 2, springs.liveCount());
    }
    EXPECT_EQ(nodesBefore, nodes.liveCount());
    EXPECT_EQ(springsBefore, springs.liveCount());
    // The spring update counts the spring in hand: the first of two gives 100 * 1 / 2 = 50. The
    // second spring sends none, as updates are 250000 springs apart. The node line has its one
    // update at 0.
    const Calls expected = {{-1, "Deleting node array"},
                            {-1, "Deleting nodes"},
                            {0, ""},
                            {101, ""},
                            {-1, "Deleting springs"},
                            {50, ""},
                            {-1, "Finishing deleting lattice"},
                            {101, ""},
                            {101, ""}};
    EXPECT_EQ(expected, out.calls);
}

TEST(LatticeDestruction, springProgressComesEvery250000Springs) {
    struct Case {
        int32_t nextSpringId;
        Calls updates;
    };
    // 250001 springs: an update for the first and for the last. Against 1
    // (nextSpringId 0) the percentages would exceed 100 and read as a close
    // of the line: they stop at 100.
    const Case cases[] = {{250001, {{0, ""}, {100, ""}}}, {0, {{100, ""}, {100, ""}}}};
    // With nextSpringId 250001 the updates fall at index 0, where 100 * 1 / 250001 rounds down to
    // 0, and at index 250000, where it is 100. With 0 the divisor becomes 1, so the first is 100
    // already and the last is cut down to 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextSpringId);
        RecordingOutput out;
        {
            Lattice lattice(&out);
            createLatticeParts(lattice);
            // Null entries are enough, since the destructor counts them like springs; this spares
            // the test a quarter of a million allocations.
            lattice.springs().assign(250001, nullptr);
            lattice.statistics().nextSpringId = c.nextSpringId;
        }
        Calls updates;
        bool inSprings = false;
        // Node updates and closing calls look just like spring updates, so position decides: what
        // comes between the two texts is kept, and the texts themselves are left out.
        for (const auto& call : out.calls) {
            if (call.second == "Deleting springs")
                inSprings = true;
            else if (call.second == "Finishing deleting lattice")
                inSprings = false;
            else if (inSprings)
                updates.push_back(call);
        }
        EXPECT_EQ(c.updates, updates);
    }
}

TEST(LatticeDestruction, deletingSpringsGoesToTheFacadeOutputWhenInstalled) {
    RecordingOutput own;
    RecordingOutput facadeOutput;
    {
        // Declared ahead of the lattice and still alive at the delete, because the lattice reaches
        // the facade's output through the run control attached below.
        LatticeInterface lattices;
        lattices.setOutput(&facadeOutput);
        auto* lattice = newLattice(&own);
        lattice->attachRunControl(lattices.runControl());
        delete lattice;
    }
    EXPECT_EQ((Calls{{-1, "Deleting springs"}}), facadeOutput.calls);
    // An empty lattice sends seven calls; one of them, the springs text, went to the facade, which
    // leaves six here. The closing calls stay with the lattice's own output.
    EXPECT_EQ(6u, own.calls.size());
}

TEST(LatticeReaders, emptyLatticeAnswers) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    // Reading through the interface also picks the const overload of nodeArray, which must return
    // the lattice's own array and not a copy.
    const ILattice& r = lattice;
    EXPECT_EQ(&lattice, r.lattice());
    EXPECT_FALSE(r.isSubLattice());
    EXPECT_EQ(0, r.springCount());
    EXPECT_EQ(0, r.nodeCount());
    EXPECT_EQ(0, r.brokenSpringCount());
    EXPECT_TRUE(r.clusters().empty());
    EXPECT_EQ(0, r.tensionEventCount());
    EXPECT_EQ(0, r.slipEventCount());
    EXPECT_EQ(0.0, r.matrixTimeStep());
    EXPECT_EQ(&lattice.nodeArray(), &r.nodeArray());
    // Lookups by index are range checked: on an empty lattice index 0 is already past the end, and
    // a negative index throws the same exception.
    EXPECT_THROW(r.spring(0), std::out_of_range);
    EXPECT_THROW(r.node(0), std::out_of_range);
    EXPECT_THROW(r.nodePosition(-1, false), std::out_of_range);
    EXPECT_THROW(r.tensionEvent(0), std::out_of_range);
    EXPECT_THROW(r.slipEvent(0), std::out_of_range);
    EXPECT_EQ(200u, lattice.nodeArray().chunkSize());
    EXPECT_EQ(200u, lattice.springs().chunkSize());
    EXPECT_EQ(200u, lattice.acousticEmission().tensionEvents_.chunkSize());
    EXPECT_TRUE(lattice.runSettings().spin);
    EXPECT_EQ(MPI_DATATYPE_NULL, lattice.forcePass().pairType());

    // The counter starts at 1, so a reader that remembers 0 sees a fresh lattice as changed.
    EXPECT_EQ(1, r.changeCounter());
    lattice.incrementChangeCounter();
    EXPECT_EQ(2, r.changeCounter());
}

TEST(LatticeReaders, entriesAreFoundByIndexAndNullEntriesGiveNull) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    Node* n = new Node;
    n->pos() = {1.0, 2.0, 3.0};
    n->state() = Node::bit(45);
    SpringML* s = new SpringML;
    // The lattice owns both objects from here on; the null second entries are legal and have to
    // survive lookup and destruction.
    lattice.nodeArray().assign({n, nullptr});
    lattice.springs().assign({s, nullptr});
    EXPECT_EQ(n, lattice.node(0));
    EXPECT_EQ(nullptr, lattice.node(1));
    EXPECT_EQ(s, lattice.spring(0));
    EXPECT_EQ(nullptr, lattice.spring(1));
    EXPECT_THROW(lattice.spring(2), std::out_of_range);
    // With the flag set the position is scaled by 3.2808, so (1, 2, 3) reads as about (3.28, 6.56,
    // 9.84).
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0) * 3.280839895013123, lattice.nodePosition(0, true));
    EXPECT_EQ(Node::bit(45), lattice.nodeStateWord(0));
    // Entry 1 exists but is null. node(1) can return that, whereas a position has to be read from
    // a node, so this throws as if the index were out of range.
    EXPECT_THROW(lattice.nodePosition(1, false), std::out_of_range);
}

// The next broken spring from an index on: the first one, the end of the
// range when none; from the store's records on a bound list, from the
// springs on one that is not.
TEST(LatticeReaders, nextBrokenSpringFindsTheFirstFromAnIndex) {
    for (const bool unbound : {false, true}) {
        SCOPED_TRACE(unbound ? "unbound" : "bound");
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        SpringList& springs = lattice.springs();
        for (int k = 0; k < 50; ++k) {
            // A null entry amid the springs: the searches that start at 21 have to step over index
            // 30 without reading it.
            if (k == 30) {
                springs.push_back(nullptr);
                continue;
            }
            auto* s = new SpringML;
            s->setBrokenState(k == 3 || k == 20 || k == 49 ? 1 : 0);
            springs.push_back(s);
        }
        if (unbound) {
            // Written through the index: its record is not the list's.
            delete springs[10];
            springs[10] = new SpringML;
            // Spring 10 was intact before, so finding it proves that the new spring itself is
            // read. State 2 shows that broken means not 0 rather than equal to 1.
            springs[10]->setBrokenState(2);
            // A write through the index goes unnoticed by the list, so it has to be told that its
            // elements changed.
            springs.elementsChanged();
        }
        EXPECT_EQ(nextBrokenSpring(lattice, 0, 50), 3);
        EXPECT_EQ(nextBrokenSpring(lattice, 4, 50), unbound ? 10 : 20);
        // The end is exclusive. Here 49 is the end handed back for "none found", although spring
        // 49 is broken; the next search runs to 50 and returns 49 as a real find. Callers must
        // compare the result with the end they passed.
        EXPECT_EQ(nextBrokenSpring(lattice, 21, 49), 49) << "none below the end";
        EXPECT_EQ(nextBrokenSpring(lattice, 21, 50), 49);
        // Starting at the list's size with an end beyond it gives back that end, without touching
        // an entry.
        EXPECT_EQ(nextBrokenSpring(lattice, 50, 60), 60);
    }
}

TEST(LatticeReaders, clusterTestsOnNodePairs) {
    const uint64_t in = Node::bit(Node::InCluster);
    const uint64_t edge = Node::bit(Node::ClusterBoundary);
    struct Case {
        uint64_t a, b;
        bool bothIn, crosses, bothEdge;
    };
    // Crossing takes the cluster bit on one node and the boundary bit on the other. Nodes with
    // both bits therefore pass all three tests, while a cluster node beside a plain one passes
    // none.
    const Case cases[] = {
        {0, 0, false, false, false},
        {in, in, true, false, false},
        {in, edge, false, true, false},
        {edge, edge, false, false, true},
        {in | edge, in | edge, true, true, true},
        {in, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        lattice.nodeArray().assign({nodeWithState(c.a), nodeWithState(c.b)});
        // Both orders are tried because the answers must not depend on which node is named first.
        for (auto ij : {std::make_pair(0, 1), std::make_pair(1, 0)}) {
            EXPECT_EQ(c.bothIn, lattice.bothInCluster(ij.first, ij.second));
            EXPECT_EQ(c.crosses, lattice.crossesClusterBoundary(ij.first, ij.second));
            EXPECT_EQ(c.bothEdge, lattice.bothOnClusterBoundary(ij.first, ij.second));
        }
    }
}

TEST(LatticeReaders, materialTermsOfANodeAreItsMaterialRecord) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    materialterms::resize(lattice, 2);
    materialterms::edit(lattice, 1, [&](LatticeMaterial& row) {
        row.mass = 2.5;
        row.normalStiffness = 7e8;
    });
    Node* n = new Node;
    n->material() = 1;
    lattice.nodeArray().push_back(n);
    // Addresses are compared: the mass is a reference into the material table, so an edit of the
    // table shows at once in what the node reports.
    EXPECT_EQ(&lattice.runSettings().materials[1].mass, &lattice.nodeMaterialMass(0));
    EXPECT_EQ(7e8, lattice.nodeMaterialStiffness(0));
    // The table has rows 0 and 1, so index 2 is the first invalid one; it throws instead of
    // reading past the table.
    n->material() = 2;
    EXPECT_THROW(lattice.nodeMaterialMass(0), std::out_of_range);
}

TEST(LatticeSprings, springRadiusAndAreasFromResolutionAndSizeFactors) {
    Global model(nullptr);
    model.geometry().resolution = 0.5;
    Lattice* lattice = newLattice(nullptr);
    // The radius needs the resolution, which the lattice takes from the model that adopted it.
    model.adoptLattice(lattice);
    lattice->nodeArray().assign({new Node, new Node});
    lattice->nodeArray()[1]->sizeFactor() = 0.5;
    SpringML* s = new SpringML;
    s->setEnd1(0);
    s->setEnd2(1);
    lattice->springs().push_back(s);

    // Resolution times the mean size factor of the two end nodes: 0.5 * (1 + 0.5) / 2 = 0.375, a
    // new node having factor 1.
    EXPECT_DOUBLE_EQ(0.375, lattice->springRadius(s));
    // Without a fluid element the fluid values are 0.
    EXPECT_EQ(0.0, lattice->springArea(s));
    EXPECT_EQ(0.0, lattice->springAreaValue(s));
    EXPECT_EQ(0.0, lattice->springFluidFlag(s));
    EXPECT_FALSE(lattice->hasActiveFluidJoint(s));
    // For a spring with this flag the size factors drop out and the radius is the resolution
    // itself, 0.5.
    s->setFlags(Spring::SUB_LATTICE);
    EXPECT_EQ(0.5, lattice->springRadius(s));
    EXPECT_FALSE(lattice->hasActiveFluidJoint(s));
}

TEST(LatticeCalibration, platenVelocityIsConstantOrOnePulse) {
    const double pi = 3.14159265358979323846;
    struct Case {
        double period, time, expected;
    };
    // Period 0 means constant velocity. Otherwise the pulse is v * (1 - cos(2 pi t / T)) / 2: with
    // v = 2 and T = 4 it is 1 at t = 1, peaks at 2 at t = 2 and is back to 0 at t = 4. At t = 5
    // the formula alone would give 1 again, so the 0 shows that the pulse does not repeat.
    const Case cases[] = {{0.0, 7.0, 2.0},
                          {4.0, 1.0, 2.0 * (1.0 - std::cos(2.0 * pi / 4.0)) / 2.0},
                          {4.0, 2.0, 2.0},
                          {4.0, 4.0, 0.0},
                          {4.0, 5.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " " << c.time);
        Global model(nullptr);
        model.setTime(c.time);
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        lattice.nodeArray().assign({new Node, new Node});
        lattice.applyCalibrationVelocity(&model, {0.0, 0.0, 9.0}); // creates the record
        ASSERT_NE(nullptr, lattice.motionView().calibrationRecord());
        EXPECT_EQ(9.0, lattice.motionView().calibrationRecord()->velocity);
        // The first call stored just the velocity, from the third component. Direction 1 is y, and
        // node 1 is the one node to be driven.
        lattice.motionView().calibrationRecord()->direction = 1;
        lattice.motionView().calibrationRecord()->pulsePeriod = c.period;
        lattice.motionView().calibrationRecord()->nodes = {1};
        // The record is kept and its velocity replaced, so the amplitude is now 2 and no longer 9.
        // The third component supplies the size, while the record's direction decides which
        // velocity component is set.
        lattice.applyCalibrationVelocity(&model, {0.0, 0.0, 2.0});
        EXPECT_NEAR(c.expected, lattice.nodeArray()[1]->vel().y(), 1e-12);
        EXPECT_EQ(0.0, lattice.nodeArray()[1]->vel().x());
        EXPECT_EQ(0.0, lattice.nodeArray()[0]->vel().y());
    }
}

// The counter belongs to the class, not to a lattice. After the first lattice has handed out 1 and
// 2, the second starts at 1 again, so an id identifies a cluster only within its lattice.
TEST(LatticeClusters, clusterIdsStartAtOneWithEveryLattice) {
    {
        Lattice first(nullptr);
        createLatticeParts(first);
        EXPECT_EQ(1, Lattice::nextClusterId());
        EXPECT_EQ(2, Lattice::nextClusterId());
    }
    Lattice second(nullptr);
    createLatticeParts(second);
    EXPECT_EQ(1, Lattice::nextClusterId());
}

TEST(LatticeClusters, proppantFinesNeedTheFluidNetwork) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    QString text;
    // A missing fluid network is reported by the return value and the message, not by an
    // exception.
    EXPECT_FALSE(lattice.applyProppantFines(1.0, text));
    EXPECT_EQ(QStringLiteral("Fluid mode not initialized."), text);
}

TEST(LatticeRecords, jointPropertiesFromTheJointSetInEitherUnitSystem) {
    JointSet set;
    set.normalStiffness = 2.0;
    set.shearStiffness = 0.5;
    set.dilationAngle = 45.0;
    set.zeroDilationSlip = 0.5;
    struct Case {
        bool field;
        double stiffnessFactor;
        double aperture;
    };
    // The slip of 0.5 comes out as an aperture of 0.5 * 0.001 = 0.0005 or, in field units, 0.5 *
    // 0.0254 = 0.0127. The dilation tangent is 1 and so does not change it.
    const Case cases[] = {{false, 1e9, 0.0005}, {true, 22620.5709, 0.0127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        ModelData model;
        model.useFieldUnits = c.field;
        // Units are converted here, before the record is made. The strengths passed directly to
        // createJointProp are stored as given in both unit systems.
        const JointSet inSI = ModelInSI::jointSetInSI(model, set);
        lattice.jointCutting().createJointProp(lattice, {1.0, 0.0, 0.0}, 0.3, 1e6, 2e6, 11, 12, inSI, "first", 0);
        // A second record gives a list index of 1, which a field left at 0 could not imitate. The
        // differing numbers 7, 8 and 9 would reveal integer arguments that were swapped.
        JointProp* j =
            lattice.jointCutting().createJointProp(lattice, {0.0, 0.0, 1.0}, 0.6, 3e6, 4e6, 7, 8, inSI, "second", 9);
        ASSERT_EQ(2, lattice.jointProps().size());
        EXPECT_EQ(j, lattice.jointProps()[1]);
        EXPECT_EQ(1, j->listIndex_);
        EXPECT_EQ(DVect3(0.0, 0.0, 1.0), j->normal());
        EXPECT_EQ(0.6, j->frictionAngle());
        EXPECT_EQ(3e6, j->tensileStrength_);
        EXPECT_EQ(4e6, j->cohesion_);
        EXPECT_EQ(7, j->jointNumber_);
        EXPECT_EQ(8, j->jointId());
        EXPECT_EQ(9, j->jointIndex());
        EXPECT_EQ("second", j->name());
        EXPECT_EQ(1.0, j->areaFactor_);
        EXPECT_DOUBLE_EQ(2.0 * c.stiffnessFactor, j->normalStiffness_);
        EXPECT_DOUBLE_EQ(0.5 * c.stiffnessFactor, j->shearStiffness_);
        EXPECT_NEAR(1.0, j->tanDilation_, 1e-15);
        EXPECT_DOUBLE_EQ(c.aperture, j->aperture_);
    }
}

TEST(LatticeRecords, jointStrengthsReadInMegapascalOrPsi) {
    JointProp j;
    j.tensileStrength_ = 1e6;
    j.cohesion_ = 2e6;
    // Strengths are stored in pascal and converted on reading: 1e6 Pa is 1 MPa, or about 145.04
    // psi when the flag asks for field units.
    EXPECT_DOUBLE_EQ(1.0, j.tensileStrength(false));
    EXPECT_DOUBLE_EQ(145.0377438972831, j.tensileStrength(true));
    EXPECT_DOUBLE_EQ(2.0, j.cohesion(false));
    EXPECT_DOUBLE_EQ(290.0754877945662, j.cohesion(true));
}

TEST(LatticeRecords, boreholesAreNumberedInCreationOrder) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    lattice.perforationClusters().createBorehole(1.0, 1.0, 1.0);
    lattice.perforationClusters().createBorehole(1.0, 1.0, 1.0);
    // The arguments are length, pressure and rate, as the readings below show; three different
    // values keep them apart.
    Borehole* third = lattice.perforationClusters().createBorehole(10.0, 1e6, 1.0);
    ASSERT_EQ(3u, lattice.wells().boreholes.size());
    EXPECT_EQ(third, lattice.wells().boreholes[2]);
    // Borehole ids count from 1 while list positions count from 0: the third borehole has id 3 and
    // sits at index 2.
    EXPECT_EQ(3, third->id_);
    EXPECT_EQ(-1, third->wellIndex_);
    EXPECT_TRUE(third->linerRecords_.isEmpty());
    EXPECT_EQ(1.0, third->getRate(false));
    EXPECT_DOUBLE_EQ(377.38864623, third->getRate(true));
    EXPECT_DOUBLE_EQ(145.0377438972831, third->getPressure(true));
    EXPECT_DOUBLE_EQ(32.80839895013123, third->getLength(true));
    EXPECT_EQ(10.0, third->getLength(false));
}
