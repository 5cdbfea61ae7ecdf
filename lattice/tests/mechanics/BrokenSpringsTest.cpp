// The force pass's microcrack loop against the general path (work record,
// prepareSpring, ContactLaw) on a cube with one spring in three broken:
// open and closed cracks that open, widen and close, with matrix pressure,
// stored normals, facets of either sign and cracks with fluid joints among
// them. The same bits in every force, moment, aperture, spring and joint
// value, cluster path and cluster volume sum, and on a stimulated-area
// sample in its sums, under each setting the loop reads. A thermal pass
// sends every spring the general way and, with no temperature change,
// leaves the physics as it is: it is the reference.

#include "../core/MaterialTerms.h"
#include "ForceDisplacementSupport.h"
#include "OwnLoopSupport.h"
#include "fluid/PerforationClusters.h"

#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "mechanics/BrokenSprings.h"
#include "mechanics/FlatJointLaw.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SpringForceWorkers.h"

#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

using ownloop::differingBits;
using ownloop::putBits;
using ownloop::putFlagAndFactors;
using ownloop::putNodeSums;

using pooltest::PoolScope;

// The stretched cube (along x, squeezed along y, spinning) with every third
// spring broken: of those, every other one open (2e-5 m, it widens or, along
// y, closes), the rest closed (they open in tension), matrix pressure on
// most, a stored normal on every ninth spring and facets of positive and
// negative area on a few.
struct CrackedCube {
    fdtest::StretchedCube t;
    Lattice& lattice = t.lattice;
    Global& global = t.cube.global;
    std::vector<std::unique_ptr<FJoint>> joints;

    CrackedCube() {
        lattice.setSpin(true);
        const double res = global.geometry().resolution;
        for (Node* n : lattice.nodeArray()) {
            n->vel() = DVect3(8e-7 * n->pos().x() / res, -6e-7 * n->pos().y() / res, 0.0);
            n->angularVelocity() = DVect3(1e-7 * n->pos().y(), -2e-7 * n->pos().z(), 5e-8 * n->pos().x());
        }
        SpringList& springs = lattice.springs();
        for (size_t k = 0; k < springs.size(); k += 3) {
            SpringML& s = *springs[k];
            s.setBrokenState(1);
            if (k % 2 == 0) s.setAperture(2e-5);
            s.matrixPressureRef() = 2e3 * double(k % 5);
            if (k % 9 == 0) s.setNormalDirection(DVect3(0.0, 0.6, 0.8));
            if (k % 15 == 3) s.setArea(0.02);
            if (k % 21 == 6) s.setArea(-0.02);
        }
    }
    std::vector<SpringML*> cracks() {
        std::vector<SpringML*> out;
        for (SpringML* s : lattice.springs())
            if (s->brokenState() != 0) out.push_back(s);
        return out;
    }
    // A fluid joint on every fourth crack, at pressure p, 1e-5 m open, mean
    // pipe length 0.4 m.
    void addJoints(double p) {
        std::vector<SpringML*> c = cracks();
        for (size_t i = 0; i < c.size(); i += 4) {
            joints.emplace_back(new FJoint(int64_t(joints.size())));
            FJoint& j = *joints.back();
            j.setSpring(c[i]);
            j.saturation_ = 1.0;
            j.pressure_ = p;
            j.aperture_ = 1e-5;
            j.averageLength_ += 0.4;
            c[i]->setFluidElement(&j);
        }
    }
    Clust& cluster(bool active, int32_t perforations = 0, int32_t plugged = 0) {
        Clust* c = lattice.perforationClusters().addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(), false,
                                                            perforations, 0, 0, 0, 0, 0, {}, {}, {});
        c->active_ = active;
        c->ballsPlugged_ = plugged;
        return *c;
    }
    // The ends of every fifth crack start a path from c.
    void seedPaths(Clust& c) {
        std::vector<SpringML*> k = cracks();
        for (size_t i = 0; i < k.size(); i += 5) {
            Node& n = *lattice.nodeArray()[size_t(k[i]->end1())];
            n.setPathDistance(1);
            n.boreholeLink_ = &c;
        }
    }
    SpringForceSettings settings() {
        SpringForceSettings s = SpringForceWorkers::currentSettings(lattice, global);
        s.halfStiffnessMultiplier = 0.5 * global.constants().latticeConstantJ;
        s.areaScale = global.geometry().resolution * global.geometry().resolution;
        return s;
    }
};

struct Variant {
    const char* name;
    std::function<void(CrackedCube&, SpringForceSettings&)> apply;
    bool spreads = false;  // paths spread through cracks
    bool areaSums = false; // a stimulated-area sample with something to add
};

// Every value two passes leave, and the candidates they queued.
struct PassResult {
    std::vector<double> values;
    std::set<int64_t> candidates;
    size_t seeded = 0, pathNodes = 0; // nodes with a path distance before and after
    double areaTotal = 0.0;           // the stimulated-area sums and volume added up
};

size_t nodesOnPaths(const Lattice& lattice) {
    size_t n = 0;
    for (const Node* node : lattice.nodeArray())
        if (node->mark_ > 0) ++n;
    return n;
}

// Adds a pass's logged volume changes per cluster, in spring order, to
// volume (sized to the cluster count), as the clusters' accumulated volume
// change takes them.
void addClusterVolumes(const WorkerClusterLogs& logs, std::vector<double>& volume) {
    SpringOrderScratch order;
    std::vector<double> totals(volume.size(), 0.0);
    sumInSpringOrder(logs, order, totals);
    for (size_t c = 0; c < volume.size(); ++c)
        volume[c] += totals[c];
}

PassResult twoPasses(const Variant& variant, bool general) {
    PoolScope::use(3);
    CrackedCube t;
    Lattice& lattice = t.lattice;
    SpringForceSettings settings = t.settings();
    variant.apply(t, settings);
    settings.thermalActive = general;
    BreakCandidateLists candidates;
    WorkerClusterLogs logs;
    PassResult out;
    out.seeded = nodesOnPaths(lattice);
    // The second pass starts from the forces and apertures of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SpringForceWorkers::run(lattice, t.global, settings, candidates, &logs);
        std::vector<double> volume(lattice.clusters().size(), 0.0);
        addClusterVolumes(logs, volume);
        out.values.insert(out.values.end(), volume.begin(), volume.end());
        for (const auto& list : candidates)
            for (const SpringBreakCandidate& c : list)
                out.candidates.insert(c.spring->id_ + int64_t(pass) * (int64_t(1) << 40));
    }
    lattice.forcePass().gather().completeDue(lattice.nodeArray(), morvel::ThreadPool::global_);
    for (const Node* n : lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            out.values.push_back(n->forceSum()[a].toDouble());
            out.values.push_back(n->momentSum()[a].toDouble());
        }
        out.values.push_back(double(n->mark_));
        out.values.push_back(n->boreholeLink_ ? double(n->boreholeLink_->listIndex_) : -1.0);
    }
    out.pathNodes = nodesOnPaths(lattice);
    for (const SpringML* s : lattice.springs()) {
        putBits(out.values, s->normalForceRef());
        out.values.push_back(s->apertureValue());
        out.values.push_back(s->matrixPressureRef());
        putFlagAndFactors(out.values, *s);
        out.values.push_back(double(s->flagWord()));
    }
    const Lattice::Statistics& stats = lattice.statistics();
    std::vector<double> area;
    for (const Lattice::LayerValues& sum : stats.layerSums)
        area.insert(area.end(), sum.values.begin(), sum.values.end());
    for (const Lattice::ClusterValues& map : stats.clusterAreas)
        for (auto it = map.values.begin(); it != map.values.end(); ++it)
            area.insert(area.end(), it->begin(), it->end());
    area.push_back(stats.stimulatedVolume);
    for (double a : area)
        out.areaTotal += a;
    out.values.insert(out.values.end(), area.begin(), area.end());
    for (const auto& j : t.joints) {
        out.values.push_back(j->pressure_);
        out.values.push_back(j->aperture_);
        out.values.push_back(j->volume_);
        out.values.push_back(j->oldVolume_);
        out.values.push_back(j->proppantConcentration_);
        out.values.push_back(j->cluster_ ? double(j->cluster_->listIndex_) : -1.0);
    }
    return out;
}

} // namespace

TEST(BrokenSprings, loopGivesTheGeneralPathsBitsUnderEverySetting) {
    PoolScope restorePool;
    const Variant variants[] = {
        {"open and closed cracks with matrix pressure, spinning", [](CrackedCube&, SpringForceSettings&) {}},
        {"without spin",
         [](CrackedCube& t, SpringForceSettings& s) {
             t.lattice.setSpin(false);
             s.spin = false;
         }},
        {"elastic mode holding the intact springs",
         [](CrackedCube&, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
         }},
        {"reduced matrix stiffness, other pressure-area scales and a unit step",
         [](CrackedCube&, SpringForceSettings& s) {
             s.flatJoint.contact.reduceMatrixStiffness = true;
             s.flatJoint.contact.matrixStiffnessFactor = 0.3;
             s.flatJoint.contact.voronoiPressureAreaScale = 0.7;
             s.flatJoint.contact.plainPressureAreaScale = 0.52;
             s.flatJoint.contact.timeStep = 0.37;
             s.unitStep = true;
         }},
        {"cracks with fluid joints among the dry ones, full coupling",
         [](CrackedCube& t, SpringForceSettings& s) {
             t.addJoints(5e3);
             s.fluidActive = true;
         }},
        {"cracks with fluid joints, simplified exchange",
         [](CrackedCube& t, SpringForceSettings& s) {
             t.addJoints(5e3);
             s.flatJoint.contact.allowApertureChange = true;
         }},
        {"cracks with fluid joints: held pressures, packed proppant, injecting",
         [](CrackedCube& t, SpringForceSettings& s) {
             t.addJoints(2e4);
             s.fluidActive = true;
             s.flatJoint.contact.allowApertureChange = true;
             for (size_t i = 0; i < t.joints.size(); ++i) {
                 FJoint& j = *t.joints[i];
                 j.pressureFree_ = i % 2 == 0;
                 if (i % 3 == 0) j.proppantConcentration_ = 1.2;
                 if (i % 5 == 0) j.injectionRate_ = 1e-4;
             }
         }},
        {"cracks with fluid joints joining a usable cluster, volume sums",
         [](CrackedCube& t, SpringForceSettings& s) {
             t.addJoints(5e3);
             t.seedPaths(t.cluster(true));
             s.flatJoint.contact.allowApertureChange = true;
         },
         true},
        {"an end in the removed core, skipped and inactive cracks, low and loose ends",
         [](CrackedCube& t, SpringForceSettings&) {
             SpringList& springs = t.lattice.springs();
             t.lattice.nodeArray()[size_t(springs[0]->end2())]->state() |= Node::bit(Node::InRemovedCore);
             springs[3]->addFlags(Spring::SKIP_MECH);
             springs[6]->addFlags(Spring::INACTIVE);
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 5 == 0) ? 2 - (i % 2) : 12;
         }},
        {"drawn factors, an anisotropic rock of a second material",
         [](CrackedCube& t, SpringForceSettings&) {
             Global& g = t.global;
             g.resetMaterialTable(2);
             materialterms::resize(t.lattice, 2, t.lattice.runSettings().materials[0]);
             materialterms::edit(t.lattice, 1, [&](LatticeMaterial& row) { row.normalStiffness = 4e9; });
             for (int m = 0; m < 2; ++m) {
                 MaterialRecord& r = g.material(m);
                 r.tensileStrength = 1e6;
                 r.ucs = 1e7;
                 r.shearModulus() = 1e10;
                 r.youngsModulusVariability = 0.2;
                 r.variabilityDistribution = "Gauss";
             }
             g.material(1).anisotropic = true;
             g.material(1).anisotropyNormal = DVect3(0.0, 0.6, 0.8);
             g.material(1).stiffnessAnisotropyRatio = 2.0;
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->material() = (i++ % 3 == 0) ? 1 : 0;
             t.lattice.springs()[3]->setYoungsModulusFactor(0.75); // drawn factors are kept
         }},
        {"a usable cluster: paths spread through the cracks",
         [](CrackedCube& t, SpringForceSettings&) { t.seedPaths(t.cluster(true, 4, 3)); }, true},
        {"an inactive and a fully plugged cluster: no path moves, fluid joints at their nodes join them",
         [](CrackedCube& t, SpringForceSettings&) {
             t.addJoints(5e3);
             t.seedPaths(t.cluster(false));
             t.seedPaths(t.cluster(true, 4, 4));
         }},
        {"a stimulated-area sample: cracks and intact springs marked slipped, all with fluid joints on a cluster",
         [](CrackedCube& t, SpringForceSettings& s) {
             Clust& c = t.cluster(true);
             SpringList& springs = t.lattice.springs();
             for (size_t k = 0; k < springs.size(); ++k) {
                 SpringML& spring = *springs[k];
                 const bool crack = spring.brokenState() != 0;
                 if (!crack && k % 7 != 1) continue;
                 if (!crack) spring.addFlags(StimulatedArea::jointSlipped);
                 t.joints.emplace_back(new FJoint(int64_t(t.joints.size())));
                 FJoint& j = *t.joints.back();
                 j.setSpring(&spring);
                 j.saturation_ = 1.0;
                 j.aperture_ = 1e-5;
                 j.cluster_ = k % 2 == 0 ? &c : nullptr;
                 spring.setFluidElement(&j);
             }
             s.stimulatedArea.trackStimulatedArea = true;
             s.stimulatedArea.trackMicrocrackArea = true;
             s.stimulatedArea.resolution = t.global.geometry().resolution;
             s.stepCount = 0; // the first step is sampled
         },
         false, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const PassResult loop = twoPasses(v, false);
        const PassResult reference = twoPasses(v, true);
        ASSERT_EQ(loop.values.size(), reference.values.size());
        EXPECT_EQ(differingBits(loop.values, reference.values), 0u);
        EXPECT_EQ(loop.candidates, reference.candidates);
        EXPECT_EQ(v.areaSums, loop.areaTotal > 0.0);
        if (v.spreads)
            EXPECT_GT(loop.pathNodes, loop.seeded);
        else
            EXPECT_EQ(loop.pathNodes, loop.seeded);
    }
}

// Which cracks the loop serves: every one with ends it can take, with or
// without a fluid joint; a crack between two anisotropic ends goes the
// general way, one with an end in the removed core is left out. A dry crack
// that stays open carries -pm Ap (Ap = res^2 at size factor 1, times the
// plain or the facet pressure-area scale); closed ones in tension open.
TEST(BrokenSprings, loopServesTheCracksItCanTakeAndLeavesTheRest) {
    CrackedCube t;
    t.addJoints(0.0);
    Global& g = t.global;
    g.resetMaterialTable(2);
    materialterms::resize(t.lattice, 2, t.lattice.runSettings().materials[0]);
    g.material(1).anisotropic = true;
    g.material(1).anisotropyNormal = DVect3(0.0, 0.6, 0.8);
    int i = 0;
    for (Node* n : t.lattice.nodeArray())
        n->material() = (i++ % 3 == 0) ? 1 : 0;
    SpringList& springs = t.lattice.springs();
    SpringML& cored = *springs[9];
    const int32_t core = cored.end1();
    t.lattice.nodeArray()[size_t(core)]->state() |= Node::bit(Node::InRemovedCore);
    const SpringForceSettings settings = t.settings();
    BrokenSprings loop;
    loop.beginPass(t.lattice, t.global, settings);
    ASSERT_TRUE(loop.enabled());
    SpringGather& gather = t.lattice.forcePass().gather();
    gather.beginPass(int64_t(springs.size()), true);
    size_t applied = 0, withJoint = 0, general = 0, skipped = 0, opened = 0, carrying = 0;
    for (size_t k = 0; k < springs.size(); ++k) {
        SpringML& s = *springs[k];
        ASSERT_EQ(BrokenSprings::isBroken(s.kindMask()), BrokenSprings::isBroken(s));
        if (!BrokenSprings::isBroken(s)) continue;
        const bool wasOpen = s.apertureValue() > 0.0;
        const double pm = s.matrixPressureRef();
        const bool anisotropic = t.lattice.nodeArray()[size_t(s.end1())]->material() == 1 &&
                                 t.lattice.nodeArray()[size_t(s.end2())]->material() == 1;
        const BrokenSprings::Outcome outcome = loop.apply(int64_t(k), s, gather, nullptr);
        if (s.end1() == core || s.end2() == core) {
            EXPECT_EQ(outcome, BrokenSprings::Outcome::skipped);
            ++skipped;
        } else if (anisotropic) {
            EXPECT_EQ(outcome, BrokenSprings::Outcome::general);
            ++general;
        } else {
            ASSERT_EQ(outcome, BrokenSprings::Outcome::applied);
            ++applied;
            if (s.getFluidElement()) {
                ++withJoint;
                continue;
            }
            if (!wasOpen && s.apertureValue() > 0.0) ++opened;
            if (wasOpen && s.apertureValue() > 0.0 && pm > 0.0) {
                const ContactLawSettings& c = settings.flatJoint.contact;
                const double Ap =
                    settings.areaScale * (s.area_ > 0.0 ? c.voronoiPressureAreaScale : c.plainPressureAreaScale);
                EXPECT_NEAR(s.normalForceRef().mag(), pm * Ap, 1e-12 * pm * Ap);
                ++carrying;
            }
        }
    }
    EXPECT_GT(applied, 4 * general);
    EXPECT_GT(withJoint, 0u);
    EXPECT_GT(general, 0u);
    EXPECT_GT(skipped, 0u);
    EXPECT_GT(opened, 0u);
    EXPECT_GT(carrying, 0u);
}

// The loop carries paths across cracks only while a cluster of the lattice
// is usable (active and not fully plugged).
TEST(BrokenSprings, connectivityIsUpdatedOnlyWithAUsableCluster) {
    CrackedCube t;
    auto updates = [&] {
        BrokenSprings loop;
        loop.beginPass(t.lattice, t.global, t.settings());
        return loop.updatesConnectivity();
    };
    EXPECT_FALSE(updates()) << "no cluster";
    t.cluster(false);
    t.cluster(true, 4, 4);
    EXPECT_FALSE(updates()) << "inactive and fully plugged";
    t.cluster(true, 4, 3);
    EXPECT_TRUE(updates()) << "a partly plugged active cluster";
}

namespace {

// The cracked cube with cracks under every law that carries paths: fluid
// joints on every fourth crack, opened joints with fluid joints and flat
// joints with a failed element among the intact springs, some fluid joints
// with an upstream joint, paths seeded from two usable clusters at nodes
// spread through the cube.
struct PathCube : CrackedCube {
    std::vector<std::unique_ptr<JointProp>> props;
    std::vector<SpringML*> jointed;
    size_t flatJoints = 0;

    PathCube() {
        addJoints(5e3);
        SpringList& springs = lattice.springs();
        for (size_t k = 0; k < springs.size(); ++k) {
            SpringML& s = *springs[k];
            if (s.brokenState() != 0) continue;
            const DVect3 p1 = lattice.nodeArray()[size_t(s.end1())]->pos();
            const DVect3 p2 = lattice.nodeArray()[size_t(s.end2())]->pos();
            if (k % 7 == 1) {
                props.push_back(std::make_unique<JointProp>());
                props.back()->normal_ = DVect3(0.6, 0.0, 0.8);
                props.back()->friction_ = 0.5;
                s.setJointProp(props.back().get());
                s.setJointCohesion(1e6);
                s.setJointTensileStrength(1e6);
                if (k % 2 == 0) s.setAperture(1e-5);
                addJoint(s, 4e3);
                jointed.push_back(&s);
            } else if (k % 11 == 2) {
                s.setFlatJoint(new FlatJoint);
                s.getFlatJoint()->createContacts(4);
                for (int32_t i = 0; i < 4; ++i) {
                    FJcontact& c = s.getFlatJoint()->contacts_[i];
                    const DVect3 at = (p1 + p2) * 0.5 + DVect3(0.0, 0.05 * (i - 1.5), 0.0);
                    c.offsetFromEnd1_ = at - p1;
                    c.offsetFromEnd2_ = at - p2;
                }
                s.getFlatJoint()->contacts_[1].state_ = 1;
                if (k % 2 == 0) addJoint(s, 3e3);
                ++flatJoints;
            }
        }
        for (size_t i = 3; i < joints.size(); i += 3)
            joints[i]->upstream_ = joints[i - 3].get();
        Clust& a = cluster(true);
        Clust& b = cluster(true, 4, 3);
        int i = 0;
        for (Node* n : lattice.nodeArray()) {
            Clust* c = (i % 37 == 0) ? &a : (i % 41 == 5) ? &b : nullptr;
            ++i;
            if (!c) continue;
            n->setPathDistance(1 + i % 3);
            n->boreholeLink_ = c;
        }
    }
    ~PathCube() {
        for (SpringML* s : jointed)
            s->setJointProp(nullptr);
    }
    void addJoint(SpringML& s, double p) {
        joints.emplace_back(new FJoint(int64_t(joints.size())));
        FJoint& j = *joints.back();
        j.setSpring(&s);
        j.saturation_ = 1.0;
        j.pressure_ = p;
        j.aperture_ = 1e-5;
        j.averageLength_ += 0.4;
        s.setFluidElement(&j);
    }
};

// What the passes leave that does not depend on how forces reach the nodes.
struct PathResult {
    std::vector<double> values;
    std::vector<double> clusterVolume; // per cluster, over the passes
    size_t pathNodes = 0, attachedJoints = 0, attachedJointSprings = 0;
};

PathResult pathResult(PathCube& t, std::vector<double> clusterVolume) {
    PathResult out;
    Lattice& lattice = t.lattice;
    for (const Node* n : lattice.nodeArray()) {
        out.values.push_back(double(n->mark_));
        out.values.push_back(n->boreholeLink_ ? double(n->boreholeLink_->listIndex_) : -1.0);
        if (n->mark_ > 0) ++out.pathNodes;
    }
    for (const SpringML* s : lattice.springs()) {
        putBits(out.values, s->normalForceRef());
        out.values.push_back(s->apertureValue());
        out.values.push_back(s->matrixPressureRef());
        out.values.push_back(double(s->flagWord()));
        if (const FlatJoint* fj = s->getFlatJoint()) {
            for (int32_t i = 0; i < fj->contactCount_; ++i) {
                putBits(out.values, fj->contacts_[i].force_);
                out.values.push_back(fj->contacts_[i].contactValue_);
                out.values.push_back(double(fj->contacts_[i].state_));
            }
        }
    }
    for (const auto& j : t.joints) {
        out.values.push_back(j->pressure_);
        out.values.push_back(j->aperture_);
        out.values.push_back(j->volume_);
        out.values.push_back(j->oldVolume_);
        out.values.push_back(j->cluster_ ? double(j->cluster_->listIndex_) : -1.0);
        out.values.push_back(j->upstream_ ? double(j->upstream_->seq_) : -1.0);
        if (j->cluster_) {
            ++out.attachedJoints;
            if (j->spring_->getJointProp()) ++out.attachedJointSprings;
        }
    }
    for (const Clust* c : lattice.clusters())
        out.values.push_back(c->areaIncrement_.value());
    out.clusterVolume = std::move(clusterVolume);
    return out;
}

struct PathVariant {
    const char* name;
    std::function<void(PathCube&, SpringForceSettings&)> apply;
    size_t changingClusters = 0; // clusters whose fluid joints change volume
};

constexpr int pathPasses = 2;

// The passes on the worker pool, with the node sums they gathered.
PathResult pooledPasses(const PathVariant& variant, uint32_t poolThreads, std::vector<double>& nodeSums) {
    PoolScope::use(poolThreads);
    PathCube t;
    SpringForceSettings settings = t.settings();
    variant.apply(t, settings);
    BreakCandidateLists candidates;
    WorkerClusterLogs logs;
    std::vector<double> clusterVolume(t.lattice.clusters().size(), 0.0);
    for (int pass = 0; pass < pathPasses; ++pass) {
        SpringForceWorkers::run(t.lattice, t.global, settings, candidates, &logs);
        addClusterVolumes(logs, clusterVolume);
    }
    t.lattice.forcePass().gather().completeDue(t.lattice.nodeArray(), morvel::ThreadPool::global_);
    nodeSums.clear();
    for (const Node* n : t.lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            nodeSums.push_back(n->forceSum()[a].toDouble());
            nodeSums.push_back(n->momentSum()[a].toDouble());
        }
    }
    return pathResult(t, std::move(clusterVolume));
}

// The same passes with one worker going through the springs in order and
// each law carrying the crack paths where it meets them.
PathResult inlinePasses(const PathVariant& variant) {
    PoolScope::use(0);
    PathCube t;
    Lattice& lattice = t.lattice;
    SpringForceSettings settings = t.settings();
    variant.apply(t, settings);
    FlatJointBreakLists breaks(1);
    settings.flatJoint.breaks = &breaks;
    std::vector<SpringBreakCandidate> candidates;
    WorkerClusterLogs logs(1);
    std::vector<double> clusterVolume(lattice.clusters().size(), 0.0);
    for (int pass = 0; pass < pathPasses; ++pass) {
        logs[0].clear();
        SpringList& springs = lattice.springs();
        for (size_t k = 0; k < springs.size(); ++k) {
            SpringML* s = springs[k];
            if (s->flagWord() & (Spring::INACTIVE | Spring::SKIP_MECH)) continue;
            logs[0].setSpring(int64_t(k));
            SpringWorkRecord r;
            r.spring = s;
            r.fluidActive = settings.fluidActive;
            r.simplifiedRegime = settings.simplifiedRegime;
            r.approximatePressureGradient = settings.approximatePressureGradient;
            r.halfStiffnessMultiplier = settings.halfStiffnessMultiplier;
            r.areaScale = settings.areaScale;
            if (ForcePass::prepareSpring(lattice.nodeArray(), lattice.runSettings(), r, t.global))
                SpringForceWorkers::springForce(lattice.nodeArray(), lattice.statistics(), settings, r, candidates,
                                                &logs[0], nullptr, 0);
        }
        FlatJointLaw::releaseEndNodes(lattice.nodeArray(), breaks);
        addClusterVolumes(logs, clusterVolume);
    }
    return pathResult(t, std::move(clusterVolume));
}

} // namespace

// Cracks that share end nodes carry the cluster paths in spring order at
// any thread count: path distances, path clusters, the clusters and
// upstream links of the fluid joints, forces, apertures and joint values are
// the same bits on 1, 2 and 8 workers, run after run, and the same as one
// worker meeting the cracks in order with each law carrying the paths
// itself. The node sums agree bit for bit between thread counts, and so do
// the clusters' volume totals, with each other and with the one worker.
TEST(BrokenSprings, crackPathsAreTheSameAtAnyThreadCount) {
    PoolScope restorePool;
    const PathVariant variants[] = {
        {"full coupling, joints join the nearer cluster",
         [](PathCube&, SpringForceSettings& s) { s.fluidActive = true; }},
        {"simplified exchange, joints of a cluster off the paths re-attached, upstream joints gate the volume sums",
         [](PathCube& t, SpringForceSettings& s) {
             Clust& away = t.cluster(true);
             for (size_t i = 0; i < t.joints.size(); i += 3)
                 t.joints[i]->cluster_ = &away;
             s.flatJoint.contact.allowApertureChange = true;
             s.joint.fluid.allowApertureChange = true;
             s.flatJoint.contact.connectivity.connectToIntersected = true;
             s.joint.fluid.connectivity.connectToIntersected = true;
             s.approximatePressureGradient = true;
         },
         2},
        {"microcrack areas sampled, which count joints on a cluster",
         [](PathCube&, SpringForceSettings& s) {
             s.fluidActive = true;
             s.stimulatedArea.trackMicrocrackArea = true;
             s.stepCount = 1;
         }},
    };
    for (const PathVariant& v : variants) {
        SCOPED_TRACE(v.name);
        const PathResult reference = inlinePasses(v);
        {
            PathCube seeded;
            EXPECT_GT(reference.pathNodes, pathResult(seeded, {}).pathNodes);
            EXPECT_GT(seeded.jointed.size(), 0u);
            EXPECT_GT(seeded.flatJoints, 0u);
        }
        EXPECT_GT(reference.attachedJointSprings, 0u);
        EXPECT_GE(std::count_if(reference.clusterVolume.begin(), reference.clusterVolume.end(),
                                [](double v) { return v != 0.0; }),
                  ptrdiff_t(v.changingClusters));
        std::vector<double> firstSums;
        bool first = true;
        for (const uint32_t poolThreads : {0u, 1u, 7u}) {
            for (int run = 0; run < 3; ++run) {
                SCOPED_TRACE(::testing::Message() << poolThreads + 1 << " workers, run " << run);
                std::vector<double> nodeSums;
                const PathResult r = pooledPasses(v, poolThreads, nodeSums);
                EXPECT_EQ(differingBits(r.values, reference.values), 0u);
                ASSERT_EQ(r.clusterVolume.size(), reference.clusterVolume.size());
                for (size_t c = 0; c < r.clusterVolume.size(); ++c)
                    EXPECT_NEAR(r.clusterVolume[c], reference.clusterVolume[c],
                                1e-12 * std::fabs(reference.clusterVolume[c]) + 1e-30);
                EXPECT_EQ(differingBits(r.clusterVolume, reference.clusterVolume), 0u);
                if (first) firstSums = nodeSums;
                first = false;
                EXPECT_EQ(differingBits(nodeSums, firstSums), 0u);
            }
        }
    }
}
