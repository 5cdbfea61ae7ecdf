// The force pass's intact Voronoi loop against the general path (work
// record, prepareSpring, ContactLaw) on the facet springs of a generated
// Voronoi cube: the same bits in every force, moment and spring value, the
// same break candidates, under each setting the loop reads. A thermal pass
// sends every spring the general way and, with no temperature change,
// leaves the physics as it is: it is the reference.

#include "ForceDisplacementSupport.h"
#include "OwnLoopSupport.h"

#include "assembly/ModelBuildStages.h"
#include "core/MaterialRecord.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/IntactVoronoiSprings.h"
#include "mechanics/SpringForceWorkers.h"

#include "generation/VoronoiSprings.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

using ownloop::differingBits;
using ownloop::putBits;
using ownloop::putFlagAndFactors;
using ownloop::putNodeSums;

using pooltest::PoolScope;

// A 3 m Voronoi cube (about 270 nodes, 1900 facet springs) with the
// facet-law properties of a Voronoi model, one rock of bulk modulus 1e10 Pa,
// node size factors 0.8, 1 and 1.3, stretched along x and spinning: after one unit step the facets carry a
// few kN against tensile limits (T) and toughness limits (G) of the same
// order, so that many fail on either and many hold.
struct VoronoiCube {
    buildtest::CubeModel cube{3.0, 50.0, true};
    Lattice& lattice = *cube.lattice;
    VoronoiCube() {
        Global& g = cube.global;
        VoronoiSprings().addVoronoiSprings(lattice, g);
        const double res = cube.resolution();
        fdtest::setUnitModel(g, lattice);
        g.geometry().resolution = res;
        g.springModel().springProperty1 = 2.634;
        g.springModel().springProperty2 = 1.15;
        g.springModel().springProperty3 = 1.7;
        setRock(g.material(0));
        lattice.runSettings().spin = true;
        int i = 0;
        for (Node* n : lattice.nodeArray()) {
            n->material() = 0;
            n->connectionCount() = 12;
            n->sizeFactor() = sizeFactors[i++ % 3];
            n->vel() = DVect3(8e-7 * n->pos().x() / res, -1e-7 * n->pos().z() / res, 0.0);
            n->angularVelocity() = DVect3(1e-7 * n->pos().y(), -2e-7 * n->pos().z(), 5e-8 * n->pos().x());
        }
        refill();
    }
    // The lattice table's facet terms after an edit of the model's materials.
    void refill() { mechanics::fillFacetTerms(lattice.runSettings(), cube.global); }
    static constexpr double sizeFactors[3] = {0.8, 1.0, 1.3};
    static void setRock(MaterialRecord& r) {
        r.bulkModulus() = 1e10;
        r.tensileStrength = 3e4;
        r.fractureToughness = 2.5e4;
    }
    SpringForceSettings settings() {
        SpringForceSettings s = SpringForceWorkers::currentSettings(lattice, cube.global);
        s.halfStiffnessMultiplier = 0.5 * cube.global.constants().latticeConstantJ;
        s.areaScale = cube.resolution() * cube.resolution();
        return s;
    }
};

struct Variant {
    const char* name;
    std::function<void(VoronoiCube&, SpringForceSettings&)> apply;
};

// Every value two passes leave, and the candidates they queued.
struct PassResult {
    std::vector<double> values;
    std::set<int64_t> candidates;
};

PassResult twoPasses(const Variant& variant, bool general) {
    VoronoiCube t;
    Lattice& lattice = t.lattice;
    SpringForceSettings settings = t.settings();
    variant.apply(t, settings);
    t.refill();
    settings.thermalActive = general;
    BreakCandidateLists candidates;
    PassResult out;
    // The second pass starts from the forces of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SpringForceWorkers::run(lattice, t.cube.global, settings, candidates);
        for (const auto& list : candidates)
            for (const SpringBreakCandidate& c : list)
                out.candidates.insert(c.spring->id_ + int64_t(pass) * (int64_t(1) << 40));
    }
    lattice.forcePass().gather().completeDue(lattice.nodeArray(), morvel::ThreadPool::global_);
    putNodeSums(out.values, lattice);
    for (const SpringML* s : lattice.springs()) {
        putBits(out.values, s->normalForceRef());
        putFlagAndFactors(out.values, *s);
    }
    return out;
}

} // namespace

TEST(IntactVoronoiSprings, loopGivesTheGeneralPathsBitsUnderEverySetting) {
    PoolScope restorePool;
    PoolScope::use(3);
    const Variant variants[] = {
        {"stretched, many candidates", [](VoronoiCube&, SpringForceSettings&) {}},
        {"without spin",
         [](VoronoiCube& t, SpringForceSettings& s) {
             t.lattice.runSettings().spin = false;
             s.spin = false;
         }},
        {"elastic mode holding forces below both limits, with matrix pressure",
         [](VoronoiCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             for (size_t k = 0; k < t.lattice.springs().size(); ++k)
                 t.lattice.springs()[k]->matrixPressureRef() = 3e3 * double(k % 3);
         }},
        {"elastic mode holding below the tensile limit only, with an active sub-lattice",
         [](VoronoiCube&, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             s.flatJoint.contact.subLatticeActive = true;
         }},
        {"elastic mode in calibration: no hold",
         [](VoronoiCube&, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             s.flatJoint.contact.calibrationMode = true;
         }},
        {"reduced matrix stiffness and a unit step",
         [](VoronoiCube&, SpringForceSettings& s) {
             s.flatJoint.contact.reduceMatrixStiffness = true;
             s.flatJoint.contact.matrixStiffnessFactor = 0.3;
             s.flatJoint.contact.timeStep = 0.37;
             s.unitStep = true;
         }},
        {"active sub-lattice with linked springs",
         [](VoronoiCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.subLatticeActive = true;
             for (size_t k = 0; k < t.lattice.springs().size(); k += 3)
                 t.lattice.springs()[k]->addSubLatticeLink();
             for (Node* n : t.lattice.nodeArray())
                 n->vel() *= 1e-3; // far below the strength: only linked springs in tension fail
         }},
        {"unbreakable springs, matrix pressure, low and loose ends",
         [](VoronoiCube& t, SpringForceSettings&) {
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 5 == 0) ? 2 - (i % 2) : 12;
             for (size_t k = 0; k < t.lattice.springs().size(); ++k) {
                 SpringML& s = *t.lattice.springs()[k];
                 if (k % 4 == 0) s.addFlags(Spring::UNBREAKABLE);
                 s.matrixPressureRef() = 1e4 * double(k % 7);
             }
         }},
        {"an end in the removed core, skipped and inactive springs",
         [](VoronoiCube& t, SpringForceSettings&) {
             t.lattice.nodeArray()[0]->state() |= Node::bit(Node::InRemovedCore);
             t.lattice.springs()[1]->addFlags(Spring::SKIP_MECH);
             t.lattice.springs()[2]->addFlags(Spring::INACTIVE);
         }},
        {"other kinds among the facets: plain, broken, negative area, stored normal",
         [](VoronoiCube& t, SpringForceSettings&) {
             SpringList& springs = t.lattice.springs();
             for (size_t k = 0; k < springs.size(); k += 5)
                 springs[k]->setArea(0.0);
             for (size_t k = 1; k < springs.size(); k += 7)
                 springs[k]->setBrokenState(1);
             springs[3]->setArea(-springs[3]->area_);
             springs[3]->addFlags(Spring::UNBREAKABLE); // held by neither limit
             springs[4]->setNormalDirection(DVect3(0.0, 0.6, 0.8));
         }},
        {"variability drawn, an anisotropic rock of a second material",
         [](VoronoiCube& t, SpringForceSettings&) {
             Global& g = t.cube.global;
             g.resetMaterialTable(2);
             t.lattice.runSettings().materials.resize(2, t.lattice.runSettings().materials[0]);
             for (int m = 0; m < 2; ++m) {
                 MaterialRecord& r = g.material(m);
                 VoronoiCube::setRock(r);
                 r.ucs = 1e7;
                 r.shearModulus() = 1e10;
                 r.youngsModulusVariability = 0.2;
                 r.tensileStrengthVariability = 0.1;
                 r.variabilityDistribution = "Gauss";
             }
             g.material(1).bulkModulus() = 2.5e10;
             g.material(1).fractureToughness = 1.5e4;
             g.material(1).anisotropic = true;
             g.material(1).anisotropyNormal = DVect3(0.0, 0.6, 0.8);
             g.material(1).stiffnessAnisotropyRatio = 2.0;
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->material() = (i++ % 3 == 0) ? 1 : 0;
             t.lattice.springs()[5]->setYoungsModulusFactor(0.75); // drawn factors are kept
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const PassResult loop = twoPasses(v, false);
        const PassResult reference = twoPasses(v, true);
        ASSERT_EQ(loop.values.size(), reference.values.size());
        EXPECT_EQ(differingBits(loop.values, reference.values), 0u);
        EXPECT_EQ(loop.candidates, reference.candidates);
        EXPECT_FALSE(reference.candidates.empty() && std::string(v.name).find("elastic") == std::string::npos)
            << "no spring failed";
    }
}

// The loop takes every intact facet spring that holds and sends exactly
// those that fail, on either limit, the general way.
TEST(IntactVoronoiSprings, loopAppliesEveryFacetThatHoldsAndLeavesTheFailingOnes) {
    struct Case {
        const char* name;
        double tensileStrength, fractureToughness; // Pa, Pa m^0.5
    };
    const Case cases[] = {
        {"both limits", 3e4, 2.5e4},
        {"the tensile limit below the toughness limit", 3e4, 1e9},
        {"the toughness limit below the tensile limit", 1e9, 2.5e4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int64_t> failing;
        {
            VoronoiCube reference;
            reference.cube.global.material(0).tensileStrength = c.tensileStrength;
            reference.cube.global.material(0).fractureToughness = c.fractureToughness;
            reference.refill();
            SpringForceSettings settings = reference.settings();
            settings.thermalActive = true;
            BreakCandidateLists candidates;
            SpringForceWorkers::run(reference.lattice, reference.cube.global, settings, candidates);
            for (const auto& list : candidates)
                for (const SpringBreakCandidate& s : list)
                    failing.insert(s.spring->id_);
        }
        VoronoiCube t;
        t.cube.global.material(0).tensileStrength = c.tensileStrength;
        t.cube.global.material(0).fractureToughness = c.fractureToughness;
        t.refill();
        IntactVoronoiSprings loop;
        loop.beginPass(t.lattice, t.cube.global, t.settings());
        ASSERT_TRUE(loop.enabled());
        SpringGather& gather = t.lattice.forcePass().gather();
        SpringList& springs = t.lattice.springs();
        gather.beginPass(int64_t(springs.size()), true);
        std::set<int64_t> general;
        size_t applied = 0;
        for (size_t k = 0; k < springs.size(); ++k) {
            SpringML& s = *springs[k];
            ASSERT_TRUE(IntactVoronoiSprings::isIntactVoronoi(s.kindMask()));
            ASSERT_TRUE(IntactVoronoiSprings::isIntactVoronoi(s));
            const IntactVoronoiSprings::Outcome outcome = loop.apply(int64_t(k), s, gather);
            if (outcome == IntactVoronoiSprings::Outcome::general) general.insert(s.id_);
            if (outcome == IntactVoronoiSprings::Outcome::applied) ++applied;
        }
        EXPECT_EQ(general, failing);
        EXPECT_EQ(applied + general.size(), springs.size());
        EXPECT_GT(failing.size(), springs.size() / 10);
        EXPECT_GT(applied, springs.size() / 10);
    }
}
