/*
 * Checks spring objects on their own or in a tiny hand-built lattice, with no simulation step run:
 * allocation, defaults, type conversion, flags, units, geometry, borehole names, archiving and
 * destruction. Most tests build a spring, write fields through setters or directly, and compare
 * what the readers answer. Where a reader needs nodes or clusters, ModelWithNodes supplies a
 * Global with an adopted lattice, and it must stay alive while the spring is read. Springs hold
 * plain pointers to joint properties, models and neighbouring springs, so the tests order their
 * locals and reset pointers to keep targets from dying first.
 */
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/DenseSolveRecord.h"
#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "cycle/LatticeParts.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include "gorsk/Exception.h"
#include "worrin/BlockMemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

using namespace morvellattice;

namespace {

// The tolerance is absolute and applies to each component on its own. An expected value written as
// {} stands for the zero vector.
void expectVector(const DVect3& expected, const DVect3& actual, double tol = 1e-12) {
    EXPECT_NEAR(expected.x(), actual.x(), tol);
    EXPECT_NEAR(expected.y(), actual.y(), tol);
    EXPECT_NEAR(expected.z(), actual.z(), tol);
}

// A SpringData that keeps the SpringData answers of the entity base.
class PlainSpringData : public SpringData {
public:
    // These overrides only make the class concrete. The setters drop their argument and the
    // getters answer null or zero, so nothing stored through this interface can be read back.
    void setAuxValue(const double&) override {}
    FJoint* getFluidElement() const override { return nullptr; }
    void setFluidElement(FJoint*) override {}
    void setHydraulicStart(const double&) override {}
    double getHydraulicStart() const override { return 0.0; }
    uint32_t getSubLatticeLinkCount() const override { return 0; }
    double getAuxValue() const override { return 0.0; }
    void setRecordChain(DenseSolveRecord*) override {}
    DenseSolveRecord* getRecordChain() const override { return nullptr; }
};

// Hands out the address of its own member as the spring state, so there is nothing to free on
// release. Releasing only records the pointer and counts the call, which lets a test tell one
// release from none or two. The object must outlive the springs that refer to it.
class RecordingSpringModel : public ISpringModel {
public:
    const char* name() const override { return "recording"; }
    void* createSpringState() override { return &state; }
    int32_t springStateSize() const override { return sizeof(state); }
    void releaseSpringState(void* s) override {
        released = s;
        ++releaseCount;
    }
    int state = 0;
    void* released = nullptr;
    int releaseCount = 0;
};

// A model whose lattice holds nodes at the given positions.
struct ModelWithNodes {
    // A node's index in nodeArray is its place in the initializer list, and the tests use that
    // index as a spring's end number. The lattice is adopted before nodes are added; while this
    // object lives, direction() finds the nodes without being handed a model.
    explicit ModelWithNodes(std::initializer_list<DVect3> positions) : global(nullptr) {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        for (const DVect3& p : positions) {
            Node* n = new Node;
            n->pos() = p;
            lattice->nodeArray().push_back(n);
        }
    }
    Global global;
    Lattice* lattice = nullptr;
};

} // namespace

TEST(SpringPool, springsComeFromSpringMemoryAndGoBackWhole) {
    morvel::BlockMemory* pool = morvel::BlockMemory::find("springMemory");
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(&Spring::pool(), pool);
    EXPECT_EQ(256000u, pool->blockSize());

    // Counts are compared with this starting value, not with zero, because other springs in the
    // process may already occupy the pool.
    const size_t before = pool->liveCount();
    SpringML* ml = new SpringML;
    SpringSB* sb = new SpringSB;
    SpringML* viaThing = new SpringML;
    EXPECT_EQ(before + 3, pool->liveCount());
    delete ml;
    // Each of the three springs is deleted through a different static type: its own class, the
    // entity recovered from the ISpring part by spring(), and the Thing base. All three must
    // return their block to the pool, or the final count stays above the starting one.
    delete static_cast<ISpring*>(sb)->spring();
    delete static_cast<morvel::Thing*>(viaThing);
    EXPECT_EQ(before, pool->liveCount());
}

TEST(SpringConstruction, fieldsStartAtTheirDefaults) {
    std::unique_ptr<SpringML> s(new SpringML);
    EXPECT_EQ(-1, s->id());
    EXPECT_EQ(0, s->end1());
    EXPECT_EQ(0u, s->flagWord());
    EXPECT_EQ(1, s->jointFlag_);
    // The crossing starts at a tiny positive number and not at zero, so a comparison with 0.0
    // would fail here.
    EXPECT_EQ(1e-30, s->jointCrossing());
    EXPECT_EQ(1u, s->breakStamp());
    EXPECT_EQ(0.0, s->youngsModulusFactor()); // not drawn yet
    EXPECT_EQ(0.0, s->toughnessFactor());
    EXPECT_EQ(nullptr, s->flatJoint());
    EXPECT_EQ(nullptr, s->fluidElement());
    EXPECT_EQ(nullptr, s->jointProp());
    EXPECT_FALSE(s->hasFluidElement());
    EXPECT_FALSE(s->hasBoreholeLink());
    // getID() is a different number from id(): on a fresh spring it is 0 while id() is -1.
    EXPECT_EQ(0u, s->getID());

    s->setId(0xFFFFFFFFu);
    // Sign extension would turn the 32-bit value 0xFFFFFFFF into -1, which is also the default id.
    // Zero extension keeps it distinct as 4294967295.
    EXPECT_EQ(int64_t(0xFFFFFFFF), s->id()); // zero-extended
}

TEST(SpringType, typeCodesAndConversions) {
    std::unique_ptr<SpringML> ml(new SpringML);
    std::unique_ptr<SpringSB> sb(new SpringSB);
    std::unique_ptr<PlainSpringData> data(new PlainSpringData);
    // A base part can lie at another address than the whole object. The expected pointers are
    // therefore cast to SpringData first and only then lose their type, as convertToType() also
    // answers with an untyped pointer.
    const void* mlData = static_cast<const SpringData*>(ml.get());
    const void* sbData = static_cast<const SpringData*>(sb.get());

    struct Case {
        const char* name;
        const Spring* spring;
        uint32_t type;
        const char* typeName;
        const void* asSpring; // answer for 0x4AA110BD
        const void* asData;   // answer for 0x4BB110BD
        const void* asOwn;    // answer for the class's own code
    };
    // SpringML and SpringSB answer null for 0x4AA110BD, while plain SpringData answers it with
    // itself. All three answer 0x4BB110BD with their SpringData part.
    const Case cases[] = {
        {"SpringML", ml.get(), 0x4E5D0BBD, "SpringML", nullptr, mlData, ml.get()},
        {"SpringSB", sb.get(), 0x4CD110BD, "SpringSB", nullptr, sbData, sb.get()},
        {"SpringData", data.get(), 0x4BB110BD, "SpringData", static_cast<const SpringData*>(data.get()),
         static_cast<const SpringData*>(data.get()), static_cast<const SpringData*>(data.get())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, c.spring->getType());
        EXPECT_STREQ(c.typeName, c.spring->getTypeName());
        EXPECT_EQ(c.asSpring, c.spring->convertToType(0x4AA110BD));
        EXPECT_EQ(c.asData, c.spring->convertToType(0x4BB110BD));
        EXPECT_EQ(c.asOwn, c.spring->convertToType(c.type));
        // The cast from the untyped answer is valid only if convertToType() returns the address of
        // the ISpring part itself. Calling spring() on it must lead back to the object that was
        // asked.
        const auto* part = static_cast<const ISpring*>(c.spring->convertToType(0x4CBA544A));
        ASSERT_NE(nullptr, part);
        EXPECT_EQ(c.spring, part->spring());
        // A code that no class knows gives null, so callers can use the conversion as a type test.
        EXPECT_EQ(nullptr, c.spring->convertToType(0x1));
    }
}

TEST(SpringFlags, flagReadersAnswerTheirBits) {
    struct Case {
        const char* name;
        uint32_t flags;
        std::function<bool(const SpringML&)> read;
        bool expected;
    };
    // The positive cases set just the bits under test. The two cases with an inverted mask set
    // every other bit, so a reader that looks at a wrong bit would answer true and fail.
    const Case cases[] = {
        {"initial crack", Spring::INITIAL_CRACK_PROPAGATION, [](const SpringML& s) { return s.isInitialCrack(); },
         true},
        {"flag 0x100000", Spring::FLAG_100000, [](const SpringML& s) { return s.hasFlag100000(); }, true},
        {"exclude from sub-lattice", Spring::EXCLUDE_FROM_SUB_LATTICE,
         [](const SpringML& s) { return s.isExcludedFromSubLattice(); }, true},
        {"unbreakable", Spring::UNBREAKABLE, [](const SpringML& s) { return s.isUnbreakable(); }, true},
        {"sub-lattice", Spring::SUB_LATTICE, [](const SpringML& s) { return s.isSubLatticeSpring(); }, true},
        {"skip only", Spring::SKIP_MECH, [](const SpringML& s) { return s.isSkippedOrInactive(); }, true},
        {"inactive only", Spring::INACTIVE, [](const SpringML& s) { return s.isSkippedOrInactive(); }, true},
        {"skip and inactive", Spring::SKIP_MECH | Spring::INACTIVE,
         [](const SpringML& s) { return s.isSkippedOrInactive(); }, true},
        {"neither skip nor inactive", ~uint32_t(Spring::SKIP_MECH | Spring::INACTIVE),
         [](const SpringML& s) { return s.isSkippedOrInactive(); }, false},
        {"not unbreakable", ~uint32_t(Spring::UNBREAKABLE), [](const SpringML& s) { return s.isUnbreakable(); }, false},
    };
    std::unique_ptr<SpringML> s(new SpringML);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One spring serves all cases, so setFlags() has to replace the whole word. If it merged
        // bits, flags of earlier cases would remain and the flagWord() check would fail.
        s->setFlags(c.flags);
        EXPECT_EQ(c.expected, c.read(*s));
        EXPECT_EQ(c.flags, s->flagWord());
    }
}

// The BREAK_STAMPED flag, not the stamp's value, decides whether a stamp counts as set. A new
// spring already reads 1, yet 5 is accepted with keep-if-set; then 7 is ignored because the flag
// is up, and 9 with false overwrites it.
TEST(SpringBreakStamp, keepIfSetKeepsTheFirstStamp) {
    std::unique_ptr<SpringML> s(new SpringML);
    s->setBreakStamp(5, true);
    EXPECT_EQ(5u, s->breakStamp());
    EXPECT_TRUE(s->hasFlag(Spring::BREAK_STAMPED));
    s->setBreakStamp(7, true);
    EXPECT_EQ(5u, s->breakStamp());
    s->setBreakStamp(9, false);
    EXPECT_EQ(9u, s->breakStamp());

    std::unique_ptr<SpringSB> sb(new SpringSB);
    // A SpringSB ignores the call: the stamp reads 0 and the flag stays down, even without
    // keep-if-set.
    sb->setBreakStamp(5, false);
    EXPECT_EQ(0u, sb->breakStamp());
    EXPECT_FALSE(sb->hasFlag(Spring::BREAK_STAMPED));
}

TEST(SpringUnits, imperialReadersConvertAndStiffnessesDoNot) {
    std::unique_ptr<SpringML> s(new SpringML);
    s->normalForceRef() = {1.0, 2.0, -3.0};
    s->setShearForce({0.0, -1.0, 4.0});
    s->setLocation({1.0, 0.0, 2.0});
    s->matrixPressureRef() = 1e6;
    s->setRelativeMatrixPressure(-2e5);
    s->setAperture(0.001);
    s->setTemperature(100.0);
    s->setNormalStiffness(3e9);
    s->setShearStiffness(1e9);
    s->setBreakTime(2.5);

    struct VectorCase {
        const char* name;
        std::function<DVect3(bool)> read;
        DVect3 si;
        double factor;
    };
    // Each vector unit is a pure scale, so a single factor gives the expected imperial value: a
    // normal force of (1, 2, -3) reads as about (0.225, 0.450, -0.674).
    const VectorCase vectors[] = {
        {"normalForce", [&](bool f) { return s->normalForce(f); }, {1.0, 2.0, -3.0}, 0.2248089},
        {"shearForce", [&](bool f) { return s->shearForce(f); }, {0.0, -1.0, 4.0}, 0.2248089},
        {"location", [&](bool f) { return s->location(f); }, {1.0, 0.0, 2.0}, 3.280839895013123},
    };
    for (const VectorCase& c : vectors) {
        SCOPED_TRACE(c.name);
        expectVector(c.si, c.read(false));
        expectVector(c.si * c.factor, c.read(true));
    }
    struct ScalarCase {
        const char* name;
        std::function<double(bool)> read;
        double si;
        double field;
    };
    // Scalars list the expected field value instead of a factor because temperature also has an
    // offset: 100 * 1.8 + 32 = 212. Aperture converts to inches (0.001 gives 0.03937), whereas
    // location converts to feet.
    const ScalarCase scalars[] = {
        {"matrixPressure", [&](bool f) { return s->matrixPressure(f); }, 1e6, 145.0377438972831},
        {"relativeMatrixPressure", [&](bool f) { return s->relativeMatrixPressure(f); }, -2e5, -29.00754877945662},
        {"aperture", [&](bool f) { return s->aperture(f); }, 0.001, 0.03937007874015748},
        {"temperature", [&](bool f) { return s->temperature(f); }, 100.0, 212.0},
    };
    for (const ScalarCase& c : scalars) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.si, c.read(false));
        // The tolerance is relative to the expected value. The absolute value is needed because
        // the relative pressure is negative, and a negative tolerance could never be met.
        EXPECT_NEAR(c.field, c.read(true), 1e-12 * std::abs(c.field));
    }
    EXPECT_EQ(3e9, s->normalStiffness());
    EXPECT_EQ(1e9, s->shearStiffness());
    EXPECT_EQ(2.5, s->breakTime());

    // A sub-lattice spring has no location of its own.
    std::unique_ptr<SpringSB> sb(new SpringSB);
    expectVector({}, sb->location(true));
}

TEST(SpringJoint, jointReadersFollowTheJointProperty) {
    std::unique_ptr<SpringML> s(new SpringML);
    // Without a joint property the name is an empty string, not null, so it can be used as a C
    // string without a check.
    ASSERT_NE(nullptr, s->jointSetName());
    EXPECT_STREQ("", s->jointSetName());
    EXPECT_FALSE(s->hasJointProp());
    EXPECT_EQ(0, s->jointNumber());
    EXPECT_EQ(0, s->jointId());
    expectVector({}, s->jointNormal());

    JointProp joint;
    joint.name_ = "set A";
    joint.jointNumber_ = 4;
    joint.jointId_ = 9;
    joint.normal_ = {0.0, 0.0, 1.0};
    s->setJointProp(&joint);
    EXPECT_TRUE(s->hasJointProp());
    EXPECT_EQ(&joint, s->jointProp());
    EXPECT_STREQ("set A", s->jointSetName());
    EXPECT_EQ(4, s->jointNumber());
    EXPECT_EQ(9, s->jointId());
    expectVector({0.0, 0.0, 1.0}, s->jointNormal());
    // The joint is a local declared after the spring and is destroyed before it. Detaching it here
    // keeps the spring from holding a dangling pointer during its own destruction.
    s->setJointProp(nullptr);
}

TEST(SpringGeometry, pointAlongFollowsTheSpringLineWithoutDividingByZero) {
    std::unique_ptr<SpringML> s(new SpringML);
    // The crossing is a length from the first point, directed away from the second, and not a
    // fraction of the spring. In the second case below the unit direction from (0, 4, 0) to (0, 2,
    // 0) is -y, so the result is 2 - 0.5 = 1.5. Coincident points have no direction and give back
    // the first point.
    s->setJointCrossing(0.5);
    expectVector({1.5, 0.0, 0.0}, s->pointAlong({1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}));
    expectVector({0.0, 1.5, 0.0}, s->pointAlong({0.0, 2.0, 0.0}, {0.0, 4.0, 0.0}));
    expectVector({1.0, 1.0, 1.0}, s->pointAlong({1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}));
}

TEST(SpringGeometry, directionIsStoredOrFromTheEndNodes) {
    ModelWithNodes model({{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.0, 0.0, 0.0}});
    std::unique_ptr<SpringML> s(new SpringML);
    // The direction runs from end 2 to end 1: (2, 0, 0) - (0, 0, 0), normalised, is (1, 0, 0).
    // Swapping the ends would flip the sign.
    s->setEnd1(1);
    s->setEnd2(0);
    expectVector({1.0, 0.0, 0.0}, s->direction());

    // A stored direction wins even after the nodes moved.
    s->setNormalDirection({0.0, 1.0, 0.0});
    model.lattice->nodeArray()[1]->pos() = {5.0, 5.0, 5.0};
    expectVector({0.0, 1.0, 0.0}, s->direction());

    // Coincident end nodes give the zero vector.
    s->setNormalDirection({});
    s->setEnd1(2);
    s->setEnd2(1);
    model.lattice->nodeArray()[2]->pos() = {5.0, 5.0, 5.0};
    expectVector({}, s->direction());
}

TEST(SpringGeometry, directionWithoutModelNamesTheMissingModel) {
    std::unique_ptr<SpringML> s(new SpringML);
    // The exception is caught by hand because its text is checked too. The test relies on no
    // Global being alive, so models made by other tests must be gone by now.
    try {
        s->direction();
        FAIL() << "expected an Exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("ISpring::direction: Global::instance() returns null!", e.what());
    }
}

// The nodes are passed in, so no model is needed. The relative displacement is split along a
// normal, and what remains is the shear part.
TEST(SpringShear, shearDisplacementUsesTheJointNormalOrTheEndNodeDirection) {
    std::unique_ptr<Node> a(new Node);
    std::unique_ptr<Node> b(new Node);
    a->pos() = {1.0, 0.0, 0.0};
    a->disp() = {0.3, 0.4, 0.0};
    b->disp() = {0.1, 0.0, 0.0};
    std::unique_ptr<SpringML> s(new SpringML);
    // u = (0.2, 0.4, 0); along the spring n = x: shear part 0.4.
    EXPECT_NEAR(0.4, s->shearDisplacement(false, a.get(), b.get()), 1e-15);
    EXPECT_NEAR(0.4 * 3.280839895013123, s->shearDisplacement(true, a.get(), b.get()), 1e-14);

    JointProp joint;
    joint.normal_ = {0.0, 1.0, 0.0};
    s->setJointProp(&joint);
    // With the joint normal on y, the 0.4 component is the normal part and 0.2 remains as shear,
    // although the spring itself still runs along x.
    EXPECT_NEAR(0.2, s->shearDisplacement(false, a.get(), b.get()), 1e-15);
    s->setJointProp(nullptr);
    EXPECT_THROW(s->shearDisplacement(false, a.get(), nullptr), Exception);
}

namespace {

// A cluster of model with the printable key of (well, segment, cluster), 0-based.
Clust& keyedCluster(Lattice& lattice, int32_t well, int32_t segment, int32_t cluster) {
    Clust& c =
        *lattice.perforationClusters().addCluster(nullptr, DVect3(), 0.5, Lattice::nextClusterId(), false, 0, 0.0, 0.0,
                                                  0.0, Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
    // Whatever addCluster() left in the indices is overwritten, so the key depends only on the
    // arguments. Each printed part is one higher than its index: (0, 2, 0) prints as 1-3-1.
    c.wellIndex_ = well;
    c.segmentIndex_ = segment;
    c.clusterIndex_ = cluster;
    return c;
}

} // namespace

TEST(SpringBorehole, boreholeNameIsTheKeyOfTheFirstLinkedEndNodesCluster) {
    ModelWithNodes model({{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}});
    Clust& first = keyedCluster(*model.lattice, 0, 2, 0);
    Clust& second = keyedCluster(*model.lattice, 1, 0, 11);
    std::unique_ptr<SpringML> s(new SpringML);
    s->setEnd1(0);
    s->setEnd2(1);
    Node& a = *model.lattice->nodeArray()[0];
    Node& b = *model.lattice->nodeArray()[1];
    struct Case {
        Clust* end1;
        Clust* end2;
        const char* name;
    } cases[] = {
        {nullptr, nullptr, "None"},
        {&first, nullptr, "1-3-1"},
        {nullptr, &second, "2-1-12"},
        {&first, &second, "1-3-1"},
    };
    for (const Case& c : cases) {
        // Both links are written in every round, null included, so no cluster carries over from
        // the previous case.
        a.boreholeLink_ = c.end1;
        b.boreholeLink_ = c.end2;
        EXPECT_EQ(c.name, s->boreholeName(model.lattice)) << c.name;
    }
    // A main spring needs the lattice to look up its end nodes and throws without one. A SpringSB
    // accepts null here, as the tests below show.
    EXPECT_THROW(s->boreholeName(nullptr), Exception);
}

TEST(SpringSubLattice, unlinkedSubLatticeSpringReadsEmpty) {
    std::unique_ptr<SpringSB> s(new SpringSB);
    // The text holds the number of nearest springs, the number of crossing springs, and whether
    // the marker is set.
    EXPECT_EQ("0, 0, no", s->description().toStdString());
    s->setMarker(1);
    EXPECT_EQ("0, 0, yes", s->description().toStdString());
    EXPECT_FALSE(s->hasFluidElement());
    EXPECT_EQ(nullptr, s->boreholeLink());
    EXPECT_EQ("None", s->boreholeName(nullptr));
    const double unused = 0.0;
    EXPECT_EQ(0.0, s->fluidValue(false, unused, 3));
    EXPECT_FALSE(s->hasActiveLinkedNode());
    EXPECT_EQ(nullptr, s->getFluidElement());
}

TEST(SpringSubLattice, linksToNearestMainSpringsAreReadThroughTheModel) {
    ModelWithNodes model({{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}});
    std::unique_ptr<SpringML> near1(new SpringML);
    std::unique_ptr<SpringML> near2(new SpringML);
    near1->setEnd1(0);
    near1->setEnd2(1);
    near2->setEnd1(2);
    near2->setEnd2(1);
    // The sub-lattice spring only points at the main springs. It is declared after them and so is
    // destroyed first, before its pointers could go stale.
    std::unique_ptr<SpringSB> s(new SpringSB);
    s->nearestSprings_ = {{near1.get(), 0.1}, {near2.get(), 0.2}};
    s->crossingSprings_ = {{near1.get(), {}}};
    EXPECT_EQ("2, 1, no", s->description().toStdString());
    EXPECT_FALSE(s->hasFluidElement());
    EXPECT_EQ(nullptr, s->boreholeLink());
    EXPECT_FALSE(s->hasActiveLinkedNode());

    EXPECT_EQ("None", s->boreholeName(nullptr));

    Clust& first = keyedCluster(*model.lattice, 0, 0, 0);
    Clust& second = keyedCluster(*model.lattice, 0, 0, 1);
    // Node 2 is end 1 of near2 and node 1 is end 2 of both springs. The search finishes both ends
    // of near1 before it turns to near2, so node 1 is found first. Checking every first end before
    // any second end would return the other cluster.
    model.lattice->nodeArray()[2]->boreholeLink_ = &first;
    model.lattice->nodeArray()[1]->boreholeLink_ = &second;
    // First end before second, nearest spring first.
    EXPECT_EQ(static_cast<const void*>(&second), s->boreholeLink());
    EXPECT_EQ("1-1-2", s->boreholeName(nullptr));
    model.lattice->nodeArray()[1]->boreholeLink_ = nullptr;
    // With node 1 unlinked, near1 offers nothing and the search moves on to near2, whose end 1 is
    // node 2.
    EXPECT_EQ(static_cast<const void*>(&first), s->boreholeLink());
    EXPECT_EQ("1-1-1", s->boreholeName(nullptr));
    model.lattice->nodeArray()[2]->boreholeLink_ = nullptr;

    // Node 2 belongs only to near2, so a true answer shows that the springs after the nearest one
    // are looked at too.
    model.lattice->nodeArray()[2]->mark_ = 1;
    EXPECT_TRUE(s->hasActiveLinkedNode());

    int element = 0;
    // The address of a local int stands in for a fluid joint. Only its being non-null matters; it
    // must not be dereferenced, and it is cleared again before near2 is destroyed.
    near2->setFluidElement(reinterpret_cast<FJoint*>(&element));
    EXPECT_TRUE(s->hasFluidElement());
    near2->setFluidElement(nullptr);
}

TEST(SpringArchive, baseRecordCarriesIdEndsAreaFlagsAndBrokenStateInOrder) {
    std::unique_ptr<SpringML> s(new SpringML);
    // Every byte of the id differs, so the byte order shows in the output. The negative end and
    // the flag word with its top bit set check that signs and high bits survive the round trip.
    s->id_ = 0x0102030405060708;
    s->setEnd1(-2);
    s->setEnd2(77);
    s->setArea(0.125);
    s->setFlags(0x80000001u);
    s->setBrokenState(2);

    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        Archive store(&stream, true, true, false);
        // The qualified name bypasses the override and writes the base record. The plain call
        // after it uses SpringML's own archiveState(), which must add no bytes.
        s->Spring::archiveState(store);
        // The concrete springs travel packed: their own archive writes nothing.
        s->archiveState(store);
    }
    const std::string bytes = stream.str();
    // The record is 8 bytes of id, 8 for each end, 8 of area, 4 of flags and 1 of broken state: 37
    // in all. The broken state is therefore the last byte, at index 36.
    ASSERT_EQ(37u, bytes.size());
    EXPECT_EQ('\x08', bytes[0]); // little-endian id
    EXPECT_EQ('\x02', bytes[36]);

    std::unique_ptr<SpringML> r(new SpringML);
    stream.seekg(0);
    // The same archiveState() handles both directions, and the second argument selects restoring.
    // Fields are read in the order they were written, so a change of order or width affects both
    // sides.
    Archive restore(&stream, false, true, false);
    r->Spring::archiveState(restore);
    EXPECT_EQ(s->id_, r->id_);
    EXPECT_EQ(-2, r->end1());
    EXPECT_EQ(77, r->end2());
    EXPECT_EQ(0.125, r->area_);
    EXPECT_EQ(0x80000001u, r->flagWord());
    EXPECT_EQ(2, r->brokenState());
}

TEST(SpringDestruction, releasesModelStateAndOwnedRecordsOnce) {
    // The model is declared outside the inner block because the spring's destructor calls it to
    // release the state.
    RecordingSpringModel model;
    {
        std::unique_ptr<SpringML> s(new SpringML);
        s->setSpringModel(&model);
        s->setModelState(model.createSpringState());
        s->setFlatJoint(new FlatJoint);
        s->getFlatJoint()->createContacts(3);
        DenseSolveRecord* chain = nullptr;
        DenseSolveRecord* r = DenseSolveRecord::findOrCreate(chain, 4);
        r->items = new DenseSolveItem{1.0, new DenseSolveItem{2.0, nullptr}};
        DenseSolveRecord::findOrCreate(chain, 5);
        // findOrCreate() moves the head each time it adds a key, so the chain is handed over only
        // after the last one. Passing it on earlier would give the spring record 4 alone and leave
        // record 5 without an owner. From here the spring owns the chain and the flat joint.
        s->setRecordChain(chain);
        EXPECT_EQ(3, s->flatJoint()->elementCount());
    }
    EXPECT_EQ(1, model.releaseCount);
    EXPECT_EQ(&model.state, model.released);
}

TEST(DenseSolveRecords, findOrCreatePrependsNewKeysAndFindsOldOnes) {
    DenseSolveRecord* chain = nullptr;
    DenseSolveRecord* a = DenseSolveRecord::findOrCreate(chain, 1);
    DenseSolveRecord* b = DenseSolveRecord::findOrCreate(chain, 2);
    EXPECT_EQ(b, chain);
    EXPECT_EQ(a, b->next);
    // Key 1 now sits second in the chain, so the search has to go past the head. Finding it
    // neither creates a record nor moves the head.
    EXPECT_EQ(a, DenseSolveRecord::findOrCreate(chain, 1));
    EXPECT_EQ(b, chain);
    DenseSolveRecord::freeChain(chain);
    // freeChain() takes the head by reference and nulls it, so the caller keeps no pointer to
    // freed records.
    EXPECT_EQ(nullptr, chain);
}

TEST(FlatJointContacts, countsAndImperialForces) {
    FlatJoint joint;
    EXPECT_EQ(4, joint.elementCount());
    EXPECT_EQ(0.5, joint.frictionCoefficient_);
    // createContacts() replaces the contacts instead of adding to them: the default four become
    // none, and zero is a valid count.
    joint.createContacts(0);
    EXPECT_EQ(0, joint.elementCount());
    joint.createContacts(2);
    joint.contacts_[1].force_ = {1.0, -2.0, 4.0};
    // The forces scale by 0.2248089 per component, for example -2 gives -0.4496178. Index 1 is
    // used so that a reader stuck on the first contact would fail.
    expectVector({0.2248089, -0.4496178, 0.8992356}, joint.element(1)->force(true));
    expectVector({1.0, -2.0, 4.0}, joint.element(1)->force(false));
    EXPECT_EQ(0, joint.element(0)->state());
}
