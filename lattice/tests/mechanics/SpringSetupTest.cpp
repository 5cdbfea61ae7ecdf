/*
 * Checks the passes that prepare springs before stepping: flat joints, variability factors,
 * attached spring models and the collection of cluster springs. Most tests build a small lattice
 * by hand, where each spring gets two nodes of its own, set region numbers, flags or counts on it,
 * run one pass and read the spring back. The thread-count test uses a generated cube instead,
 * since it needs many springs. Seams and materials reach the passes through the model description,
 * as an argument or bound to the lattice. The fake spring models are shared by the tests, so each
 * test resets the counters it checks before running a pass.
 */
#include "../core/PoolScope.h"
#include "../generation/LatticeBuildSupport.h"
#include "ContactTestSupport.h"

#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/MaterialRecord.h"
#include "core/SpringModelLookup.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SetupPasses.h"
#include "mechanics/SpringWorkRecord.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

using namespace morvellattice;
using contacttest::HandModel;
using pooltest::PoolScope;

namespace {

constexpr double pi = 3.14159265358979323846;

// A hand-built lattice at resolution 0.02 m: main rock "Rock" (flat-joint
// friction angle 26.565 degrees), seam 0 "Flat Joint Model" in "Coal"
// (35 degrees, 5 contacts, multiplier 0.7), seam 1 with spring model "Soft".
struct SetupModel : HandModel {
    // Bound to the lattice by address in the constructor. Tests edit it afterwards, and passes
    // that receive only the lattice still find the seams here.
    ModelData description;

    SetupModel() {
        lattice->bindModelData(&description);
        global.geometry().resolution = 0.02;
        global.resetMaterialTable(1);
        lattice->setMaterialTable(std::vector<LatticeMaterial>(1, LatticeMaterial()));
        description.material = "Rock";
        description.materials["Rock"].flatJointFrictionAngle = 26.565;
        description.materials["Coal"].flatJointFrictionAngle = 35.0;
        description.flatJointContactPoints = 4;
        description.flatJointDiskRadiusMultiplier = 0.5;
        // The order of the two push_back calls fixes the region numbers the tests use: region 0 is
        // this seam, region 1 the "Soft" one.
        auto* flat = new Seam;
        flat->setSpringModel(Seam::flatJointModelName);
        flat->setMaterial("Coal");
        flat->setFlatJointNumberOfContactPoints(5);
        flat->setFlatJointDiskRadiusMultiplier(0.7);
        description.seams.push_back(flat);
        auto* soft = new Seam;
        soft->setSpringModel("Soft");
        soft->setMaterial("Rock");
        description.seams.push_back(soft);
    }
    // A spring from p1 to p2 whose ends lie in regions r1 and r2.
    SpringML& spring(const DVect3& p1, const DVect3& p2, int32_t r1 = -1, int32_t r2 = -1) {
        // Read before node() appends, so a is the index p1 will get and a + 1 that of p2. End 1 is
        // therefore p1. No two springs share a node, which lets a test change one spring's node
        // state or connection count without touching another's.
        const int64_t a = int64_t(lattice->nodeArray().size());
        node(p1).regionNumber_ = r1;
        node(p2).regionNumber_ = r2;
        return join(a, a + 1);
    }
    // Runs the flat-joint pass alone, on whatever the description holds at the time of the call.
    void flatJoints() {
        lattice->setupPasses().setupFlatJoints(lattice->springs(), lattice->nodeArray(), global, description);
    }
};

} // namespace

// ---- Flat joints ----

// Four contacts on a disk of radius 0.5 x 1 x 0.02 = 0.01 m: every element
// is the same point seen from both ends, 0.01 m from the midpoint, in the
// plane normal to the spring, and the four lie 90 degrees apart. Springs
// along -x, +z and a diagonal (the -x case solves for the x component).
TEST(FlatJointSetup, fourContactsLieAtQuarterTurnsOnTheDiskNormalToTheSpring) {
    const DVect3 directions[] = {{-1, 0, 0}, {0, 0, 1}, {0.3, -0.5, 0.8}};
    for (const DVect3& dir : directions) {
        SCOPED_TRACE(testing::Message() << dir.x() << " " << dir.y() << " " << dir.z());
        SetupModel m;
        m.description.flatJointModelActive = true;
        const DVect3 p2(1.0, 2.0, 3.0);
        // The spring is as long as the resolution, and dir points from end 2 to end 1, the same
        // sense as d below.
        const DVect3 p1 = p2 + dir.unit() * 0.02;
        SpringML& s = m.spring(p1, p2);
        m.flatJoints();
        ASSERT_NE(s.getFlatJoint(), nullptr);
        const FlatJoint& fj = *s.getFlatJoint();
        ASSERT_EQ(4, fj.contactCount_);
        EXPECT_DOUBLE_EQ(0.01, fj.diskRadius_);
        // 26.565 degrees is a rounded arctan 0.5; the rounding shifts the tangent by about 1e-6,
        // so this tolerance is wider than the others.
        EXPECT_NEAR(0.5, fj.frictionCoefficient_, 1e-5); // tan 26.565 deg
        const DVect3 mid = (p1 + p2) * 0.5;
        const DVect3 d = (p1 - p2).unit();
        std::vector<DVect3> radial;
        for (int k = 0; k < 4; ++k) {
            const FJcontact& c = fj.contacts_[k];
            const DVect3 point = p1 + c.offsetFromEnd1_;
            const DVect3 fromEnd2 = p2 + c.offsetFromEnd2_;
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(point[a], fromEnd2[a], 1e-15);
            const DVect3 r = point - mid;
            EXPECT_NEAR(0.01, r.mag(), 1e-15);
            EXPECT_NEAR(0.0, r.dot(d), 1e-15);
            EXPECT_EQ(0.0, c.force_.mag());
            EXPECT_EQ(0.0, c.contactValue_);
            EXPECT_EQ(0, c.state_);
            radial.push_back(r);
        }
        for (int k = 0; k < 4; ++k) {
            // Element k + 1 is element k turned by +90 degrees about d.
            const DVect3 turned = d.cross(radial[size_t(k)]);
            const DVect3& next = radial[size_t((k + 1) % 4)];
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(turned[a], next[a], 1e-15);
        }
    }
}

// Which springs get a flat joint, from the regions of their two ends, and
// the mixed parameters: W = max, radius and friction angle from the means.
TEST(FlatJointSetup, bothEndsMustUseTheFlatJointModel) {
    // One spring with its end regions and the flat joint it should get. For the row with one end
    // in the flat seam and one in rock: contacts max(5, 4) = 5, radius factor (0.7 + 0.5) / 2 =
    // 0.6, so 0.012 m, and angle (35 + 26.565) / 2 = 30.7825 degrees.
    struct Case {
        const char* name;
        // Decides for ends in the main rock only: a spring with both ends in the flat seam gets
        // its joint with this off.
        bool modelActive;
        // -1 is the main rock, 0 and 1 index the seams. A number such as 1000003 is a resolution
        // region and takes the main rock's parameters.
        int32_t r1, r2;
        // A spring that already carries a JointProp gets no flat joint, whatever its regions.
        bool jointed;
        int32_t contacts;       // 0: no flat joint
        double radius;          // m
        double frictionDegrees; // mean angle
    } cases[] = {
        {"main rock, model off", false, -1, -1, false, 0, 0.0, 0.0},
        {"main rock, model on", true, -1, -1, false, 4, 0.01, 26.565},
        {"flat seam and main rock, model off", false, 0, -1, false, 0, 0.0, 0.0},
        {"flat seam and main rock, model on", true, 0, -1, false, 5, 0.5 * 1.2 * 0.02, 0.5 * (35.0 + 26.565)},
        {"flat seam on both ends", false, 0, 0, false, 5, 0.7 * 0.02, 35.0},
        {"jointed spring in a flat seam", false, 0, 0, true, 0, 0.0, 0.0},
        {"other seam, model on", true, 1, 1, false, 0, 0.0, 0.0},
        {"resolution region, model on", true, 1000003, -1, false, 4, 0.01, 26.565},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupModel m;
        m.description.flatJointModelActive = c.modelActive;
        JointProp joint;
        SpringML& s = m.spring({0.02, 0, 0}, {0, 0, 0}, c.r1, c.r2);
        if (c.jointed) s.setJointProp(&joint);
        m.flatJoints();
        if (c.contacts == 0) {
            EXPECT_EQ(nullptr, s.getFlatJoint());
            continue;
        }
        ASSERT_NE(nullptr, s.getFlatJoint());
        EXPECT_EQ(c.contacts, s.getFlatJoint()->contactCount_);
        EXPECT_NEAR(c.radius, s.getFlatJoint()->diskRadius_, 1e-15);
        // The angles are averaged before the tangent is taken. For 35 and 26.565 degrees that
        // gives about 0.5957, while the mean of the two tangents would be about 0.6001, far
        // outside the tolerance.
        EXPECT_NEAR(std::tan(c.frictionDegrees * pi / 180.0), s.getFlatJoint()->frictionCoefficient_, 1e-12);
        s.setJointProp(nullptr);
    }
}

// Each block builds a fresh model with a single defect, so the exception can come from that defect
// alone.
TEST(FlatJointSetup, missingMaterialSeamOrContactsIsAnError) {
    {
        SetupModel m;
        m.description.flatJointModelActive = true;
        // Only the name changes; the materials map has entries for "Rock" and "Coal", so the
        // lookup of the main rock fails.
        m.description.material = "Granite";
        m.spring({0.02, 0, 0}, {0, 0, 0});
        EXPECT_THROW(m.flatJoints(), Exception);
    }
    {
        SetupModel m;
        // A small number past the last seam is an error, unlike the large resolution-region
        // numbers, which count as main rock.
        m.spring({0.02, 0, 0}, {0, 0, 0}, 7, 7); // no seam 7
        EXPECT_THROW(m.flatJoints(), Exception);
    }
    {
        SetupModel m;
        m.description.flatJointModelActive = true;
        m.description.flatJointContactPoints = 0; // a disk without contacts would carry nothing
        m.spring({0.02, 0, 0}, {0, 0, 0});
        EXPECT_THROW(m.flatJoints(), Exception);
    }
}

// The orientation comes from the spring's own stream: the same spring gets
// the same disk again; another id another orientation.
TEST(FlatJointSetup, orientationIsReproduciblePerSpring) {
    // Builds a new model on each call with the same geometry, so the id is the only thing that
    // differs. It must be set before the pass runs, because the pass draws the orientation from
    // it. The offset is returned by value since the model ends with the call.
    auto firstOffset = [](int64_t id) {
        SetupModel m;
        m.description.flatJointModelActive = true;
        SpringML& s = m.spring({0, 0, 0.02}, {0, 0, 0});
        s.id_ = id;
        m.flatJoints();
        return s.getFlatJoint()->contacts_[0].offsetFromEnd1_;
    };
    const DVect3 a = firstOffset(5);
    const DVect3 b = firstOffset(5);
    const DVect3 c = firstOffset(6);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a[k], b[k]);
    // On a disk of radius 0.01 m a distance of 1e-6 m is a turn of about 1e-4 rad, so this asks
    // for a truly different angle, not rounding noise.
    EXPECT_GT((a - c).mag(), 1e-6);
}

// ---- Variability pass ----

// Skipped, inactive and removed-core springs are left alone (a core-edge
// spring is not); a spring not in the sub-lattice is flagged when an end
// outside the core has at most 2 intact springs. The factors are the same
// draws the spring preparation makes.
TEST(SpringModelSetup, variabilityPassSkipsAndFlagsAsTheSpringPreparation) {
    // Used for both models so that their draws start from equal parameters. UCS and toughness get
    // no variability, which is why their factors must be exactly 1.
    auto setRock = [](MaterialRecord& rock) {
        rock.youngsModulusVariability = 0.2;
        rock.tensileStrengthVariability = 0.1;
        rock.variabilityDistribution = "Gauss";
    };
    // Copied out of the block because the first model is gone by the time the second one is
    // prepared.
    int64_t plainId = 0;
    double plainFactors[2] = {0.0, 0.0};
    {
        SetupModel m;
        setRock(m.global.material(0));
        SpringML& plain = m.spring({0.02, 0, 0}, {0, 0, 0});
        SpringML& skipped = m.spring({0.02, 1, 0}, {0, 1, 0});
        skipped.setFlags(Spring::SKIP_MECH);
        SpringML& inactive = m.spring({0.02, 2, 0}, {0, 2, 0});
        inactive.setFlags(Spring::INACTIVE);
        SpringML& core = m.spring({0.02, 3, 0}, {0, 3, 0});
        // One end in the removed core is enough for the spring to be skipped.
        m.nodeAt(core.end1()).state() = Node::bit(Node::InRemovedCore);
        SpringML& coreEdge = m.spring({0.02, 4, 0}, {0, 4, 0});
        coreEdge.setFlags(Spring::CORE_EDGE);
        m.nodeAt(coreEdge.end1()).state() = Node::bit(Node::InRemovedCore);
        // End 1 is in the core, so the flag has to come from end 2, the end outside it; 2 is the
        // highest count that still flags.
        m.nodeAt(coreEdge.end2()).connectionCount() = 2;
        SpringML& weak = m.spring({0.02, 5, 0}, {0, 5, 0});
        m.nodeAt(weak.end2()).connectionCount() = 2;
        SpringML& sub = m.spring({0.02, 6, 0}, {0, 6, 0});
        sub.setFlags(Spring::SUB_LATTICE);
        // This count would flag a spring of the main lattice; here it shows that the sub-lattice
        // flag prevents it.
        m.nodeAt(sub.end1()).connectionCount() = 1;

        m.lattice->setupPasses().setupSpringModels(*m.lattice, m.global, m.description);

        // A factor of 0 marks a spring the pass never reached, since a visited one gets a factor
        // near 1 or exactly 1.
        for (const SpringML* s : {&skipped, &inactive, &core})
            EXPECT_EQ(0.0, s->youngsModulusFactor()) << s->id_;
        for (const SpringML* s : {&plain, &coreEdge, &weak, &sub}) {
            EXPECT_NE(0.0, s->youngsModulusFactor()) << s->id_;
            EXPECT_EQ(1.0, s->ucsFactor()) << s->id_; // no UCS deviation
            EXPECT_EQ(1.0, s->toughnessFactor()) << s->id_;
        }
        EXPECT_EQ(0, plain.lowConnectivityFlag());
        EXPECT_EQ(1, coreEdge.lowConnectivityFlag());
        EXPECT_EQ(1, weak.lowConnectivityFlag());
        EXPECT_EQ(0, sub.lowConnectivityFlag());
        plainId = plain.id_;
        plainFactors[0] = plain.youngsModulusFactor();
        plainFactors[1] = plain.tensileStrengthFactor();
    }
    // The spring preparation of a fresh spring with the same id draws the same factors.
    SetupModel other;
    setRock(other.global.material(0));
    SpringML& fresh = other.spring({0.02, 0, 0}, {0, 0, 0});
    // The draws depend on the id, so the fresh spring must take over the first one's before it is
    // prepared.
    fresh.id_ = plainId;
    SpringWorkRecord r;
    r.spring = &fresh;
    ASSERT_TRUE(ForcePass::prepareSpring(other.lattice->nodeArray(), other.lattice->runSettings(), r, other.global));
    // Compared exactly: both paths must make the same draws in the same order, not merely similar
    // ones.
    EXPECT_EQ(plainFactors[0], fresh.youngsModulusFactor());
    EXPECT_EQ(plainFactors[1], fresh.tensileStrengthFactor());
}

// Variability factors and flat joints of a generated cube do not depend on
// the thread count.
TEST(SpringModelSetup, sameSpringsAtOneAndEightThreads) {
    // Values in spring-list order, two factors per spring and then the contact offsets, so a
    // difference in order shows up as well as one in value.
    struct Snapshot {
        std::vector<double> factors;
        std::vector<DVect3> offsets;
    };
    // poolThreads counts the workers beside the calling thread: 0 gives one thread in total, 7
    // gives eight.
    auto setUp = [](uint32_t poolThreads) {
        PoolScope::use(poolThreads);
        buildtest::CubeModel cube(2.0, 50.0, false);
        cube.global.resetMaterialTable(1);
        MaterialRecord& rock = cube.global.material(0);
        rock.youngsModulusVariability = 0.3;
        rock.toughnessVariability = 0.2;
        rock.variabilityDistribution = "Uniform";
        cube.model.material = "Rock";
        cube.model.materials["Rock"].flatJointFrictionAngle = 30.0;
        // Must be on: the loop below reads each spring's flat joint without a null check.
        cube.model.flatJointModelActive = true;
        cube.model.flatJointContactPoints = 3;
        cube.lattice->setupPasses().setupSpringModels(*cube.lattice, cube.global, cube.model);
        cube.lattice->setupPasses().finishSpringSetup(*cube.lattice);
        Snapshot snap;
        for (const SpringML* s : cube.lattice->springs()) {
            snap.factors.push_back(s->youngsModulusFactor());
            snap.factors.push_back(s->toughnessFactor());
            for (int k = 0; k < s->getFlatJoint()->contactCount_; ++k)
                snap.offsets.push_back(s->getFlatJoint()->contacts_[k].offsetFromEnd1_);
        }
        return snap;
    };
    PoolScope pool;
    const Snapshot one = setUp(0);
    const Snapshot eight = setUp(7);
    // With two factors per spring this means more than 200 springs, so two empty or tiny snapshots
    // cannot pass as equal.
    ASSERT_GT(one.factors.size(), 400u);
    ASSERT_EQ(one.factors, eight.factors);
    ASSERT_EQ(one.offsets.size(), eight.offsets.size());
    for (size_t i = 0; i < one.offsets.size(); ++i)
        for (int a = 0; a < 3; ++a)
            ASSERT_EQ(one.offsets[i][a], eight.offsets[i][a]) << i;
}

// ---- Spring-model plug-ins ----

namespace {

// Counts how often states are created and released. States point into the fixed array blocks, so
// releasing one only counts; after eight creations the slots are handed out again.
struct FakeSpringModel : ISpringModel {
    const char* modelName;
    int created = 0;
    int released = 0;
    int blocks[8] = {};
    explicit FakeSpringModel(const char* n) : modelName(n) {}
    const char* name() const override { return modelName; }
    void* createSpringState() override { return &blocks[created++ % 8]; }
    int32_t springStateSize() const override { return int32_t(sizeof(int)); }
    void releaseSpringState(void*) override { ++released; }
};

FakeSpringModel softModel("Soft");
FakeSpringModel oldModel("Old");

// Registers the two fakes in the shared lookup table and empties the whole table at the end.
// Declare it before the model, so that the names stay registered until the model is destroyed.
struct LookupScope {
    LookupScope() {
        SpringModelLookup::models().insert(QStringLiteral("Soft"), &softModel);
        SpringModelLookup::models().insert(QStringLiteral("Old"), &oldModel);
    }
    ~LookupScope() { SpringModelLookup::models().clear(); }
};

} // namespace

// A spring takes the seam's model only when both ends lie in that same seam and it is neither
// jointed nor in the sub-lattice. A model already in place is kept if it is the right one and
// replaced otherwise.
TEST(SpringModelSetup, seamSpringsTakeTheModelTheirSeamNames) {
    LookupScope lookup;
    SetupModel m;
    softModel.created = softModel.released = oldModel.released = 0;
    SpringML& inSeam = m.spring({0.02, 0, 0}, {0, 0, 0}, 1, 1);
    SpringML& twoSeams = m.spring({0.02, 1, 0}, {0, 1, 0}, 1, 0);
    SpringML& seamAndRock = m.spring({0.02, 2, 0}, {0, 2, 0}, 1, -1);
    SpringML& subLattice = m.spring({0.02, 3, 0}, {0, 3, 0}, 1, 1);
    subLattice.setFlags(Spring::SUB_LATTICE);
    SpringML& replaced = m.spring({0.02, 4, 0}, {0, 4, 0}, 1, 1);
    int oldState = 0;
    // Carries another model with a state: that state must go back to the old model once before the
    // new one is attached.
    replaced.setSpringModel(&oldModel);
    replaced.setModelState(&oldState);
    SpringML& kept = m.spring({0.02, 5, 0}, {0, 5, 0}, 1, 1);
    int keptState = 0;
    // Already has the right model, so its state must survive; a new one would lose what the spring
    // had stored.
    kept.setSpringModel(&softModel);
    kept.setModelState(&keptState);
    JointProp joint;
    SpringML& jointed = m.spring({0.02, 6, 0}, {0, 6, 0}, 1, 1);
    jointed.setJointProp(&joint);
    SpringML& region = m.spring({0.02, 7, 0}, {0, 7, 0}, 1000001, 1000001);
    region.setSpringModel(&oldModel); // an empty name changes nothing

    m.lattice->setupPasses().finishSpringSetup(*m.lattice);

    EXPECT_EQ(&softModel, inSeam.getSpringModel());
    EXPECT_NE(nullptr, inSeam.modelState());
    for (const SpringML* s : {&twoSeams, &seamAndRock, &subLattice, &jointed})
        EXPECT_EQ(nullptr, s->getSpringModel()) << s->id_;
    EXPECT_EQ(&softModel, replaced.getSpringModel());
    EXPECT_EQ(1, oldModel.released);
    EXPECT_EQ(&keptState, kept.modelState());
    EXPECT_EQ(&oldModel, region.getSpringModel());
    // One state each for inSeam and replaced; kept must not add a third.
    EXPECT_EQ(2, softModel.created);
    // The joint was declared after the model and is destroyed before it, so the spring lets go of
    // it first.
    jointed.setJointProp(nullptr);
}

// A seam naming a model that is not loaded: a spring of another model
// loses it and gets none.
TEST(SpringModelSetup, unknownModelOfTheSeamLeavesTheSpringWithout) {
    LookupScope lookup;
    SetupModel m;
    oldModel.released = 0;
    // Seam 1 now names a model absent from the lookup table.
    m.description.seams[1]->setSpringModel("Missing");
    SpringML& s = m.spring({0.02, 0, 0}, {0, 0, 0}, 1, 1);
    int state = 0;
    s.setSpringModel(&oldModel);
    s.setModelState(&state);
    m.lattice->setupPasses().attachSpringModels(m.lattice->springs(), m.lattice->nodeArray(),
                                                m.lattice->runSettings().modelData);
    EXPECT_EQ(nullptr, s.getSpringModel());
    // The old state has been released, so the spring must not go on pointing to it.
    EXPECT_EQ(nullptr, s.modelState());
    EXPECT_EQ(1, oldModel.released);
}

// ---- Cluster springs ----

TEST(ClusterSprings, openClustersGiveTheLatticeTheirInsideSprings) {
    SetupModel m;
    std::vector<SpringML*> springs;
    for (int i = 0; i < 6; ++i)
        springs.push_back(&m.spring({0.02, double(i), 0}, {0, double(i), 0}));
    // The expected set follows from these: clusters 0 and 3 still contribute their springs,
    // clusters 1 and 2 do not.
    const int32_t states[] = {0, 1, 2, 3};
    std::vector<Clust*> clusters;
    for (size_t k = 0; k < std::size(states); ++k)
        clusters.push_back(&m.cluster(false));
    // Cluster k holds springs k and k + 1 (as the cluster marking links them).
    for (size_t k = 0; k < clusters.size(); ++k)
        for (size_t j : {k, k + 1})
            clusters[k]->springsIn_.push_back(springs[j]);
    // Gives cluster 3 a third spring, so the counts checked at the end are not all equal.
    clusters[3]->springsIn_.push_back(springs[5]);
    // While every cluster is open spring 2 enters; the second collection drops it.
    m.lattice->perforationClusters().collectOpenClusterSprings();
    ASSERT_TRUE(m.lattice->wells().clusterSprings.springs.contains(springs[2]));
    for (size_t k = 0; k < clusters.size(); ++k)
        clusters[k]->stateValue_ = states[k];

    m.lattice->perforationClusters().collectOpenClusterSprings();

    // Springs 1 and 3 are each shared with a cluster that no longer contributes, yet stay through
    // clusters 0 and 3. Spring 2 belongs to clusters 1 and 2 only and drops out.
    const QSet<SpringML*> expected = {springs[0], springs[1], springs[3], springs[4], springs[5]};
    EXPECT_EQ(expected, m.lattice->wells().clusterSprings.springs);
    // Each cluster has its count, also the two that contribute nothing to the set.
    const int32_t counts[] = {2, 2, 2, 3};
    for (size_t k = 0; k < clusters.size(); ++k)
        EXPECT_EQ(counts[k], clusters[k]->springsInCount_) << k;
}
