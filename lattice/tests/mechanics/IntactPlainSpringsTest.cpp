// The force pass's intact plain loop against the general path (work record,
// prepareSpring, ContactLaw) on the same springs: the same bits in every
// force, moment and spring value, the same break candidates, under each
// setting the loop reads. The thermal switch sends every spring the general
// way; with no temperature change it leaves the physics as it is, so a
// thermal pass is the reference.

#include "../core/MaterialTerms.h"
#include "ForceDisplacementSupport.h"
#include "OwnLoopSupport.h"

#include "core/MaterialRecord.h"
#include "core/SpringML.h"
#include "mechanics/IntactPlainSprings.h"
#include "mechanics/PressureOnlySprings.h"
#include "mechanics/SpringForceWorkers.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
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

// A variant's change runs once on a fresh cube, before the first pass. It may alter the lattice,
// the settings or both. The settings are already read by then, so a switch kept in both, such as
// spin, has to be changed in both.
struct Variant {
    const char* name;
    std::function<void(fdtest::StretchedCube&, SpringForceSettings&)> apply;
};

// Every value one pass leaves, and the candidates it queued.
struct PassResult {
    // Filled in a fixed order: the node sums first, then for each spring its force, its flag and
    // its factors. Two results can be compared index by index only when they come from cubes of
    // the same size.
    std::vector<double> values;
    // A set of spring ids, so neither the list a spring was queued in nor its place there counts
    // in a comparison, and a spring queued more than once is held once.
    std::set<int64_t> candidates;
};

// size: the cube's edge (m).
PassResult onePass(const Variant& variant, bool general, double size = 2.0) {
    // Every call builds its own cube, so the loop and its reference start from the same state and
    // nothing a variant changes reaches the next run.
    fdtest::StretchedCube t(size);
    Lattice& lattice = t.lattice;
    // Set before the settings are read from the lattice. The variants without spin turn off both
    // the lattice's switch and the setting, because the loop does not run when the two disagree
    // and the general path would then be compared with itself.
    lattice.setSpin(true);
    // Stretched four times faster than the fixture: many springs fail in the first pass.
    for (Node* n : lattice.nodeArray())
        n->vel() *= 4.0;
    // The rotation varies with the position and differs per axis, so the springs' ends turn by
    // different amounts and a mix-up of axes or ends would show in the moments.
    for (Node* n : lattice.nodeArray())
        n->angularVelocity() = DVect3(1e-7 * n->pos().y(), -2e-7 * n->pos().z(), 5e-8 * n->pos().x());
    SpringForceSettings settings = SpringForceWorkers::currentSettings(lattice, t.cube.global);
    settings.halfStiffnessMultiplier = 0.5 * t.cube.global.constants().latticeConstantJ;
    settings.areaScale = t.cube.global.geometry().resolution * t.cube.global.geometry().resolution;
    // Applied after the defaults above, so a variant can override any of them.
    variant.apply(t, settings);
    // Written last, so the caller alone decides between the loop (false) and the general path
    // (true), whatever the variant did to the settings.
    settings.thermalActive = general;
    BreakCandidateLists candidates;
    // Two passes: the second starts from the forces of the first.
    for (int pass = 0; pass < 2; ++pass)
        SpringForceWorkers::run(lattice, t.cube.global, settings, candidates);
    PassResult out;
    putNodeSums(out.values, lattice);
    for (const SpringML* s : lattice.springs()) {
        putBits(out.values, s->normalForceRef());
        putFlagAndFactors(out.values, *s);
    }
    for (const auto& list : candidates)
        for (const SpringBreakCandidate& c : list)
            out.candidates.insert(c.spring->id_);
    return out;
}

} // namespace

TEST(IntactPlainSprings, loopGivesTheGeneralPathsBitsUnderEverySetting) {
    PoolScope restorePool;
    PoolScope::use(3);
    const Variant variants[] = {
        {"stretched, many candidates", [](fdtest::StretchedCube&, SpringForceSettings&) {}},
        {"without spin",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             // The lattice and the settings must agree on spin; with only one of them changed the
             // loop would stay disabled.
             t.lattice.setSpin(false);
             s.spin = false;
         }},
        {"elastic mode holding forces below the limits, with matrix pressure on a pressure area",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             s.flatJoint.contact.plainPressureAreaScale = 0.52;
             // The pressures go 0, 3e3, 6e3 and round again, so springs without pressure lie next
             // to springs with it.
             for (size_t k = 0; k < t.lattice.springs().size(); ++k)
                 t.lattice.springs()[k]->matrixPressureRef() = 3e3 * double(k % 3);
         }},
        {"elastic mode holding forces below the limits, unbreakable and loose-ended springs among them",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             int i = 0;
             // Nodes 0, 7, 14 and so on get 2 connections and the others 12, so some springs have
             // one end with few connections and others none.
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 7 == 0) ? 2 : 12;
             for (size_t k = 0; k < t.lattice.springs().size(); k += 3)
                 t.lattice.springs()[k]->addFlags(Spring::UNBREAKABLE);
         }},
        {"elastic mode without the hold",
         [](fdtest::StretchedCube&, SpringForceSettings& s) { s.flatJoint.contact.elasticMode = true; }},
        {"reduced matrix stiffness and a unit step",
         [](fdtest::StretchedCube&, SpringForceSettings& s) {
             s.flatJoint.contact.reduceMatrixStiffness = true;
             s.flatJoint.contact.matrixStiffnessFactor = 0.3;
             s.flatJoint.contact.timeStep = 0.37;
             s.unitStep = true;
         }},
        {"active sub-lattice with linked springs",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.subLatticeActive = true;
             // Springs 0, 3, 6 and so on are linked and the two between them are not, so both
             // kinds occur side by side in the list.
             for (size_t k = 0; k < t.lattice.springs().size(); k += 3)
                 t.lattice.springs()[k]->addSubLatticeLink();
             // Together with the factor 4 set before the variant, the nodes move at 4e-3 of the
             // fixture's velocity. The angular velocities stay as they were.
             for (Node* n : t.lattice.nodeArray())
                 n->vel() *= 1e-3; // far below the strength: only linked springs in tension fail
         }},
        {"sub-lattice springs among low ends, the sub-lattice not active",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 3 == 0) ? 2 : 12;
             // Flags every second spring while subLatticeActive is left as the settings had it, so
             // the flag is tried apart from the switch.
             for (size_t k = 0; k < t.lattice.springs().size(); k += 2)
                 t.lattice.springs()[k]->addFlags(Spring::SUB_LATTICE);
         }},
        {"unbreakable springs, matrix pressure, low and loose ends",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             int i = 0;
             // The condition increments i before the chosen value is worked out. Node 0 gives i =
             // 1 and 2 - 1 = 1 connection, node 5 gives i = 6 and 2 connections, node 10 gives i =
             // 11 and 1 again. Every fifth node thus has 1 or 2 connections in turn, and the
             // others have 12.
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 5 == 0) ? 2 - (i % 2) : 12;
             // The periods 4 and 7 share no factor, so within 28 springs each of the seven
             // pressures, 0 to 6e3, falls on an unbreakable spring as well as on breakable ones.
             for (size_t k = 0; k < t.lattice.springs().size(); ++k) {
                 SpringML& s = *t.lattice.springs()[k];
                 if (k % 4 == 0) s.addFlags(Spring::UNBREAKABLE);
                 s.matrixPressureRef() = 1e3 * double(k % 7);
             }
         }},
        {"factors drawn for four springs in five: blocks of the block law and the first-pass scalar law",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             for (size_t k = 0; k < t.lattice.springs().size(); ++k) {
                 // Springs 0, 5, 10 and so on keep their factors undrawn, so the list mixes
                 // springs still to be drawn with springs that already have factors. A factor of
                 // 1.0 leaves the property it multiplies unchanged.
                 if (k % 5 == 0) continue;
                 SpringML& s = *t.lattice.springs()[k];
                 s.setYoungsModulusFactor(1.0);
                 s.setTensileStrengthFactor(1.0);
                 s.setUcsFactor(1.0);
                 s.setToughnessFactor(1.0);
             }
         }},
        {"an end in the removed core, skipped and inactive springs",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             // The bit is added with an or, so the node's other state bits stay.
             t.lattice.nodeArray()[0]->state() |= Node::bit(Node::InRemovedCore);
             t.lattice.springs()[1]->addFlags(Spring::SKIP_MECH);
             t.lattice.springs()[2]->addFlags(Spring::INACTIVE);
         }},
        {"variability drawn, an anisotropic rock of a second material",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             Global& g = t.cube.global;
             // The model's records and the lattice's rows are separate tables. Both get their
             // second entry here, before any node is given material 1.
             g.resetMaterialTable(2);
             materialterms::resize(t.lattice, 2, t.lattice.runSettings().materials[0]);
             materialterms::edit(t.lattice, 1, [&](LatticeMaterial& row) { row.normalStiffness = 4e9; });
             for (int m = 0; m < 2; ++m) {
                 MaterialRecord& r = g.material(m);
                 r.tensileStrength = 1e6;
                 r.ucs = 1e7;
                 r.shearModulus() = 1e10;
                 r.youngsModulusVariability = 0.2;
                 r.tensileStrengthVariability = 0.1;
                 r.variabilityDistribution = "Gauss";
             }
             g.material(1).anisotropic = true;
             // A unit vector (0.36 + 0.64 = 1) that lies along no axis, so more than one component
             // enters the anisotropic stiffness.
             g.material(1).anisotropyNormal = DVect3(0.0, 0.6, 0.8);
             g.material(1).stiffnessAnisotropyRatio = 2.0;
             int i = 0;
             // Nodes 0, 3, 6 and so on take the second material.
             for (Node* n : t.lattice.nodeArray())
                 n->material() = (i++ % 3 == 0) ? 1 : 0;
             t.lattice.springs()[5]->setYoungsModulusFactor(0.75); // drawn factors are kept
         }},
    };
    for (const int width : {8, 2})
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(v.name) + (width == 8 ? ", widest packs" : ", 128-bit packs"));
            // The width limit is a static setting that outlasts the pass, so it is put back to 8
            // before the reference runs; otherwise a limit of 2 would carry over into later
            // passes.
            IntactPlainSprings::allowWidestLanes(width);
            const PassResult loop = onePass(v, false);
            IntactPlainSprings::allowWidestLanes(8);
            const PassResult reference = onePass(v, true);
            // Stops the test here when the lengths differ, since comparing bits index by index
            // needs lists of equal length.
            ASSERT_EQ(loop.values.size(), reference.values.size());
            EXPECT_EQ(differingBits(loop.values, reference.values), 0u);
            EXPECT_EQ(loop.candidates, reference.candidates);
            // Two empty candidate sets would agree without testing any failure. The check
            // therefore asks for at least one candidate, except in variants with "elastic" in
            // their name. The name is part of the test: a new variant in which no spring fails
            // needs that word in it.
            EXPECT_FALSE(reference.candidates.empty() && std::string(v.name).find("elastic") == std::string::npos)
                << "no spring failed";
        }
}

// The block law at each pack width this processor runs against 128-bit
// packs: full blocks and blocks filled lane by lane, lanes that fail, that
// hold and that stay, zero-length springs, and blocks with lanes left out.
TEST(IntactPlainSprings, everyPackWidthGivesTheBitsOf128BitPacks) {
    PoolScope restorePool;
    PoolScope::use(1);
    const Variant variants[] = {
        {"stretched: full blocks with failing lanes", [](fdtest::StretchedCube&, SpringForceSettings&) {}},
        {"elastic mode's hold among unbreakable and loose-ended springs",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             s.flatJoint.contact.plainPressureAreaScale = 0.52;
             int i = 0;
             for (Node* n : t.lattice.nodeArray())
                 n->connectionCount() = (i++ % 7 == 0) ? 2 : 12;
             for (size_t k = 0; k < t.lattice.springs().size(); ++k) {
                 // The unbreakable springs are the ones with k % 3 == 0, which the next line gives
                 // a pressure of 0; the breakable ones get 3e3 or 6e3.
                 if (k % 3 == 0) t.lattice.springs()[k]->addFlags(Spring::UNBREAKABLE);
                 t.lattice.springs()[k]->matrixPressureRef() = 3e3 * double(k % 3);
             }
         }},
        {"zero-length springs: one end moved onto the other",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             auto& nodes = t.lattice.nodeArray();
             for (size_t k = 0; k < t.lattice.springs().size(); k += 11) {
                 const SpringML& s = *t.lattice.springs()[k];
                 // Moving the second end also changes the length and direction of the node's other
                 // springs, so the effect reaches beyond one spring in eleven.
                 nodes[size_t(s.end2())]->pos() = nodes[size_t(s.end1())]->pos();
             }
         }},
        {"blocks with lanes left out: skipped and inactive springs, an end in the removed core",
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             t.lattice.nodeArray()[5]->state() |= Node::bit(Node::InRemovedCore);
             for (size_t k = 0; k < t.lattice.springs().size(); k += 13)
                 t.lattice.springs()[k]->addFlags(k % 2 ? Spring::SKIP_MECH : Spring::INACTIVE);
         }},
        {"without spin",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             t.lattice.setSpin(false);
             s.spin = false;
         }},
        {"active sub-lattice: every block filled lane by lane",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             s.flatJoint.contact.subLatticeActive = true;
             for (size_t k = 0; k < t.lattice.springs().size(); k += 3)
                 t.lattice.springs()[k]->addSubLatticeLink();
         }},
    };
    const int widest = IntactPlainSprings::widestLanesAvailable();
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        IntactPlainSprings::allowWidestLanes(2);
        const PassResult pairs = onePass(v, false);
        ASSERT_GT(pairs.values.size(), 0u);
        // Doubles the width from 4 up to the widest the processor offers. On a processor that
        // offers only 2 the body never runs, and the variant then checks just that the pass leaves
        // values.
        for (int width = 4; width <= widest; width *= 2) {
            SCOPED_TRACE(width);
            IntactPlainSprings::allowWidestLanes(width);
            const PassResult wide = onePass(v, false);
            ASSERT_EQ(wide.values.size(), pairs.values.size());
            EXPECT_EQ(differingBits(wide.values, pairs.values), 0u);
            EXPECT_EQ(wide.candidates, pairs.candidates);
        }
        IntactPlainSprings::allowWidestLanes(8);
    }
    fdtest::StretchedCube t;
    // A count that is a multiple of the block size would leave no partly filled block at the end
    // of the list, and that case would go untested.
    EXPECT_NE(t.lattice.springs().size() % IntactPlainSprings::blockSize, 0u) << "no partial last block";
}

// A list long enough for the pool (above its serial limit) runs in runs of
// springs claimed by the participants: the same bits with no pool, one
// pool thread and seven, a last run shorter than the others among them.
TEST(IntactPlainSprings, listRunsOnThePoolGiveTheBitsOfTheCallingThreadAlone) {
    PoolScope restorePool;
    const Variant variants[] = {
        {"with spin", [](fdtest::StretchedCube&, SpringForceSettings&) {}},
        {"without spin",
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             t.lattice.setSpin(false);
             s.spin = false;
         }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        PoolScope::use(0);
        // An edge of 6 m instead of the default 2 m gives 27 times the volume, which makes the
        // list long enough to be shared out among the threads.
        const PassResult alone = onePass(v, false, 6.0);
        ASSERT_GT(alone.values.size(), 0u);
        // Without a candidate in the serial run, comparing the sets below would say nothing about
        // how the threads queue them.
        EXPECT_FALSE(alone.candidates.empty());
        for (const uint32_t poolThreads : {1u, 7u}) {
            SCOPED_TRACE(poolThreads);
            PoolScope::use(poolThreads);
            const PassResult pooled = onePass(v, false, 6.0);
            ASSERT_EQ(pooled.values.size(), alone.values.size());
            EXPECT_EQ(differingBits(pooled.values, alone.values), 0u);
            EXPECT_EQ(pooled.candidates, alone.candidates);
        }
    }
    fdtest::StretchedCube t(6.0);
    const size_t springs = t.lattice.springs().size();
    // Guards the premise of the comparison: on a list below the serial limit the pool would not be
    // used, and each pool size would repeat the serial run.
    EXPECT_GE(springs, 4 * t.lattice.springs().serialBelow());
    // A remainder modulo 64 means that runs of 64 springs, or of a multiple of 64, cannot divide
    // the list evenly, so the last one is shorter.
    EXPECT_NE(springs % 64, 0u) << "the last run is as long as the others";
}

TEST(IntactPlainSprings, endOfAnUnknownMaterialIsReportedAsByTheGeneralPath) {
    fdtest::StretchedCube t;
    // One node suffices: the springs ending there refer to material 7 while the others stay valid,
    // so the error must come out of a pass over an otherwise ordinary lattice.
    t.lattice.nodeArray()[3]->material() = 7;
    const SpringForceSettings settings = SpringForceWorkers::currentSettings(t.lattice, t.cube.global);
    BreakCandidateLists candidates;
    try {
        SpringForceWorkers::run(t.lattice, t.cube.global, settings, candidates);
        // Reached only when the pass returns without throwing. An exception of another type is not
        // caught below and fails the test too.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("material"), std::string::npos) << e.what();
    }
}

namespace {

// The shared tables of a loop, for a comparison of their bytes.
template <class Loop> struct TablesOf : Loop {
    // Returning the object as its base cuts the view down to the tables, so the size used in the
    // byte comparison is that of OwnSpringLoopTables and not of the whole loop.
    const OwnSpringLoopTables& tables() const { return *this; }
    // The base depends on the template parameter, so the member is found only through this->.
    const std::vector<uint8_t>& general() const { return this->generalMaterial_; }
};

// The bytes are compared instead of the values, so 0.0 and -0.0 count as different. The material
// flags are in a vector, whose own bytes hold an address, and are compared by content. The two
// parameters let loops of different types be compared.
template <class A, class B> bool sameTables(const TablesOf<A>& a, const TablesOf<B>& b) {
    return std::memcmp(&a.tables(), &b.tables(), sizeof(OwnSpringLoopTables)) == 0 && a.general() == b.general();
}

} // namespace

// A loop kept from pass to pass stores its tables only where they changed:
// after each input they are made of changed (another lattice and model,
// spin, the step, the contact-law switches, the materials), they hold what
// a loop begun afresh holds, and so do those of a loop that takes them from
// it; a pass that does not run the loops leaves them.
TEST(IntactPlainSprings, keptTablesFollowEveryInputAsAFreshLoopsDo) {
    using Change = std::function<void(fdtest::StretchedCube&, SpringForceSettings&)>;
    const struct {
        const char* name;
        double size; // a new cube, model and lattice of this edge; 0: the present one
        Change change;
        // Whether beginPass must leave the loops enabled. When false, the kept tables must stay as
        // the last running pass left them, and the change is dropped after its case.
        bool runs;
    } cases[] = {
        {"first begin", 2.0, [](fdtest::StretchedCube&, SpringForceSettings&) {}, true},
        {"another lattice and model", 2.5, [](fdtest::StretchedCube&, SpringForceSettings&) {}, true},
        {"without spin", 0.0,
         [](fdtest::StretchedCube& t, SpringForceSettings& s) {
             t.lattice.setSpin(false);
             s.spin = false;
         },
         true},
        {"another step, reduced matrix stiffness, another loose-node criterion", 0.0,
         [](fdtest::StretchedCube&, SpringForceSettings& s) {
             s.flatJoint.contact.timeStep = 3e-6;
             s.flatJoint.contact.reduceMatrixStiffness = true;
             s.flatJoint.contact.matrixStiffnessFactor = 0.4;
             s.flatJoint.contact.looseNodeCriterion = 3;
         },
         true},
        {"a unit step", 0.0, [](fdtest::StretchedCube&, SpringForceSettings& s) { s.unitStep = true; }, true},
        {"elastic mode holding forces below the limits, an active sub-lattice", 0.0,
         [](fdtest::StretchedCube&, SpringForceSettings& s) {
             s.flatJoint.contact.elasticMode = true;
             s.flatJoint.contact.preventMicrocracking = true;
             s.flatJoint.contact.subLatticeActive = true;
         },
         true},
        {"calibration", 0.0,
         [](fdtest::StretchedCube&, SpringForceSettings& s) { s.flatJoint.contact.calibrationMode = true; }, true},
        {"an anisotropic second material, other facet scales", 0.0,
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             t.cube.global.resetMaterialTable(2);
             t.cube.global.material(1).anisotropic = true;
             std::vector<LatticeMaterial> table(2, t.lattice.runSettings().materials[0]);
             FacetScales scales = t.lattice.runSettings().facetScales;
             // Doubles the scale the lattice holds at that moment, so each replay for a later case
             // doubles it again. Within one case the kept, taken and fresh loops all read the same
             // lattice.
             scales.strength *= 2.0;
             t.lattice.setMaterialTable(table, scales);
         },
         true},
        {"a material the model does not know", 0.0,
         [](fdtest::StretchedCube& t, SpringForceSettings&) {
             // The lattice now has three rows while the model keeps two records, so the last row
             // has no record behind it.
             materialterms::resize(t.lattice, 3, t.lattice.runSettings().materials[0]);
         },
         true},
        {"a thermal pass", 0.0, [](fdtest::StretchedCube&, SpringForceSettings& s) { s.thermalActive = true; }, false},
        {"a spin switch not the lattice's", 0.0,
         [](fdtest::StretchedCube&, SpringForceSettings& s) { s.spin = !s.spin; }, false},
        {"running again", 0.0, [](fdtest::StretchedCube&, SpringForceSettings&) {}, true},
    };
    // Lives through all the cases, so its tables carry over from one begin to the next; that is
    // what the fresh loop of each case is measured against.
    TablesOf<IntactPlainSprings> kept;
    TablesOf<PressureOnlySprings> taken;
    std::unique_ptr<fdtest::StretchedCube> t;
    // The settings are read anew for each case, which would lose the earlier changes to them.
    // Replaying the list in order builds each case on top of those before it.
    std::vector<Change> changes; // of the present cube, made again on each begin
    double size = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A size of 0 keeps the present cube. The first case builds one of 2.0, the second
        // replaces it with one of 2.5, and the cases after that all work on this one.
        if (c.size > 0.0 && c.size != size) {
            t.reset(); // one model at a time
            t = std::make_unique<fdtest::StretchedCube>(c.size);
            size = c.size;
            // The old changes belonged to the cube just replaced; the new one starts without them.
            changes.clear();
        }
        SpringForceSettings settings = SpringForceWorkers::currentSettings(t->lattice, t->cube.global);
        changes.push_back(c.change);
        for (const Change& made : changes)
            made(*t, settings);
        // Copied before the begin, since a case that does not run the loops is checked against
        // these bytes.
        const OwnSpringLoopTables before = kept.tables();
        kept.beginPass(t->lattice, t->cube.global, settings);
        // Begins after the kept loop because it takes the tables from it, so it must find those of
        // the present case there.
        taken.beginPass(t->lattice, t->cube.global, settings, &kept);
        TablesOf<IntactPlainSprings> fresh;
        fresh.beginPass(t->lattice, t->cube.global, settings);
        EXPECT_EQ(kept.enabled(), c.runs);
        EXPECT_EQ(fresh.enabled(), c.runs);
        EXPECT_EQ(taken.enabled(), c.runs);
        if (c.runs) {
            EXPECT_TRUE(sameTables(kept, fresh));
            EXPECT_TRUE(sameTables(taken, fresh));
        } else {
            OwnSpringLoopTables left = before;
            // The enabled switch is part of the compared bytes and is the one thing a pass that
            // does not run may change, so the expected copy has it turned off.
            left.enabled_ = false;
            EXPECT_EQ(std::memcmp(&kept.tables(), &left, sizeof left), 0) << "the tables of the last pass stay";
        }
        // If the thermal change or the differing spin switch stayed in the list, the last case
        // would replay it and the loops could not be enabled again.
        if (!c.runs) changes.pop_back(); // the pass that does not run the loops changes nothing after it
    }
}
