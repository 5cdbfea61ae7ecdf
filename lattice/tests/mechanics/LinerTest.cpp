// Liner installation on the cored, cased well of the cube
// (cycle/FacadeModelSupport.h): materials of the casing and cement zones,
// the liner springs active again, temperatures, interface fluid joints,
// counters, and an unknown material name reported.

#include "../cycle/FacadeModelSupport.h"
#include "LatticeConsistency.h"

#include "assembly/Global.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <set>

using namespace morvellattice;

namespace {

// A cube model whose first well is cased. The constructor edits only the model data, so a test can
// still change the segment before it calls init(); lattice() is for use after that.
struct CasedWell : facadetest::FacadeModel {
    CasedWell() {
        for (const char* name : {"Steel", "Cement"}) {
            // A copy of the rock under a new name: casing, cement and rock then differ in material
            // index, which is what the tests compare, and not in their properties.
            MaterialProperty m = model.materials["rock"];
            m.name = name;
            model.materials[name] = m;
        }
        HfBorehole& well = model.boreholes[0];
        well.radius = 0.3;
        well.segments[0].linerThickness = 0.1;
        well.segments[0].linerCementThickness = 0.05;
        well.segments[0].linerInterfaceAperture = 2e-4;
    }
    Lattice& lattice() { return *global().L(); }
    // Ignores case, so "STEEL" finds "Steel"; -1 means that no material has the name, as for
    // "Titanium".
    int32_t materialIndex(const char* name) {
        for (int32_t i = 0; i < global().materialCount(); ++i)
            if (QString(global().material(i).name()).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};

} // namespace

TEST(LinerInstallation, givesTheZonesTheirMaterialsAndReactivatesTheLinerSprings) {
    struct Case {
        const char* name;
        QString casing, cement;
        bool interface;
        // Each zone has its own switch for taking the new temperature; the last case sets only the
        // casing's, and does so with a material that isn't found.
        bool resetCasing, resetCement;
    } cases[] = {
        {"names in any case, interface on", "STEEL", "cement", true, true, true},
        {"interface off, temperatures kept", "Steel", "Cement", false, false, false},
        {"unknown casing material", "Titanium", "Cement", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CasedWell m;
        m.model.boreholes[0].segments[0].linerInstallInterface = c.interface;
        ASSERT_EQ(nullptr, m.init());
        Lattice& L = m.lattice();
        ASSERT_EQ(1, L.wells().boreholes[0]->linerRecords_.size());
        const Borehole::LinerRecord& record = L.wells().boreholes[0]->linerRecords_[0];
        ASSERT_FALSE(record.innerSprings.isEmpty());
        L.removeCoreFromBoreholes(&m.model);
        // Taken after the core is removed and before the liner goes in, so a difference seen later
        // comes from installLiner alone. Indexed by node.
        std::vector<int32_t> before;
        for (int64_t i = 0; i < L.nodeCount(); ++i)
            before.push_back(L.nodeAt(i).material());
        // In the order of innerSprings, so that entry k below belongs to spring k.
        std::vector<double> temperatures;
        for (const SpringML* s : record.innerSprings)
            temperatures.push_back(s->temperatureValue());

        int segments = 0, inner = 0, interfaces = 0;
        // Drops what init() and the core removal may have reported; the search for the casing name
        // must see only the warnings of the installation.
        m.output.warnings.clear();
        L.installLiner(c.casing, c.cement, segments, inner, interfaces, c.resetCasing, c.resetCement, 150.0, 60.0);

        EXPECT_TRUE(m.global().isModelReady());
        EXPECT_EQ(1, segments);
        EXPECT_EQ(record.innerSprings.size(), inner);
        const int32_t casing = m.materialIndex(c.casing.toLatin1().constData());
        const int32_t cement = m.materialIndex("Cement");
        // The name must be reported exactly when the lookup fails: "Titanium" is, "STEEL" is not.
        EXPECT_EQ(casing < 0, m.output.warnings.join(" ").contains(c.casing));
        int expectedInterfaces = 0;
        for (int k = 0; k < record.innerSprings.size(); ++k) {
            const SpringML* s = record.innerSprings[k];
            EXPECT_FALSE(s->hasFlag(Spring::INACTIVE));
            const Node& a = L.nodeAt(s->end1());
            const Node& b = L.nodeAt(s->end2());
            const bool crossing = s->hasFlag(Spring::LINER_INTERFACE);
            // A spring across the interface becomes a broken one with a fluid element only when
            // the interface is asked for; with it off, the same spring must stay unbroken like the
            // rest.
            if (c.interface && crossing) {
                ++expectedInterfaces;
                EXPECT_NE(nullptr, s->getFluidElement());
                EXPECT_EQ(1, s->brokenState());
            } else {
                EXPECT_EQ(0, s->brokenState());
            }
            const bool bothCasing = a.hasState(Node::LinerNode) && b.hasState(Node::LinerNode);
            const bool bothCement = a.hasState(Node::CementNode) && b.hasState(Node::CementNode);
            // A spring keeps its old temperature unless its zone is reset. One crossing the
            // interface follows the casing's switch, never the cement's: in the last case it goes
            // to 150 while springs inside the cement keep theirs.
            double expected = temperatures[size_t(k)];
            if (bothCasing && c.resetCasing)
                expected = 150.0;
            else if (bothCement && c.resetCement)
                expected = 60.0;
            else if (crossing && c.resetCasing)
                expected = 150.0;
            EXPECT_EQ(expected, s->temperatureValue());
            for (const Node* n : {&a, &b}) {
                EXPECT_FALSE(n->hasState(Node::BoreholeCore));
                const int64_t i = n == &a ? s->end1() : s->end2();
                // Cement is asked first, so a node carrying both states is expected to have the
                // cement material.
                if (n->hasState(Node::CementNode)) {
                    EXPECT_EQ(cement, n->material());
                } else if (n->hasState(Node::LinerNode)) {
                    // With an unknown casing name the casing nodes keep the material they had,
                    // while the cement is still assigned.
                    EXPECT_EQ(casing < 0 ? before[size_t(i)] : casing, n->material());
                }
                if (n->material() != before[size_t(i)]) {
                    EXPECT_TRUE(n->hasState(Node::InSeam));
                }
            }
        }
        EXPECT_EQ(expectedInterfaces, interfaces);
        // With the interface on, at least one crossing spring must exist, or the checks on them
        // would pass without having run.
        EXPECT_EQ(c.interface, expectedInterfaces > 0);
    }
}

TEST(LinerInstallation, aSecondInstallationCountsTheSameRecordsAndMakesNoSecondInterfaceJoint) {
    CasedWell m;
    m.model.boreholes[0].segments[0].linerInstallInterface = true;
    ASSERT_EQ(nullptr, m.init());
    Lattice& L = m.lattice();
    // A record without springs still counts as a segment.
    L.wells().boreholes[0]->linerRecords_.append(Borehole::LinerRecord());
    int segments = 0, inner = 0, interfaces = 0;
    L.installLiner("Steel", "Cement", segments, inner, interfaces, false, false, 0.0, 0.0);
    // The model's own record and the empty one appended above.
    EXPECT_EQ(2, segments);
    const size_t joints = m.global().fluidNetwork()->joints().size();
    L.installLiner("Steel", "Cement", segments, inner, interfaces, false, false, 0.0, 0.0);
    // The counters are added to, not reset: 2 from the first call and 2 from the second.
    EXPECT_EQ(4, segments);
    // Two equal additions give an even total, whatever the number of springs.
    EXPECT_EQ(0, inner % 2);
    EXPECT_EQ(0, interfaces % 2);
    // Unlike the counters, the network's joints must not grow when the liner is installed again.
    EXPECT_EQ(joints, m.global().fluidNetwork()->joints().size());
    EXPECT_GT(m.global().clock().timeStep, 0.0);
}
