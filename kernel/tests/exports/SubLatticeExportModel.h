#pragma once
// A kernel's model with a hand-placed sub-lattice of three zones in a row
// along x, for the sub-lattice exports.

#include "ExportTestSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "core/NodeSB.h"
#include "core/Spring.h"
#include "core/SpringSB.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace exporttest {

using namespace morvellattice;

// Three zones of edge s in a row along x inside the model box; zone 1 is
// inactive. Nodes: a and b in zone 0, c in zones 0 and 2 (shared), d in
// zone 1, e in zone 2. Springs: a-b (zone 0, broken, joint-free), b-c
// (listed by zones 0 and 2), a-c flagged 0x100000 (never exported), d-e
// listed by the inactive zone only, c-e in zone 2.
struct SubLatticeExportModel : exporttest::ExportModel {
    SBLattice* sub = nullptr;
    double s = 0.0;
    DVect3 lo;

    void attach() {
        build();
        Global& g = *Global::instance();
        sub = new SBLattice(nullptr, &g);
        createLatticeParts(*sub);
        g.adoptSubLattice(sub);
        s = std::min({model.width, model.length, model.height}) / 8.0;
        lo = DVect3(-model.width / 2.0, -s / 2.0, -model.height / 2.0);
        sub->grid().createZones(DCube(lo, lo + DVect3(3.0 * s, s, s)), s, nullptr);
        // off the position-id cell boundaries, which a box given in feet
        // moves by a rounding
        lo += DVect3(0.0123457, 0.0456789, 0.0789123) * s;
        ASSERT_EQ(3, sub->grid().zoneCount());
        for (int z : {0, 2})
            zone(z).setActive(true, nullptr);
        const int a = node({0, 2}, {0.2, 0.5, 0.5}, {1e-3, 0.0, -2e-3}, {0.5, 0.0, 0.0});
        const int b = node({0}, {0.6, 0.5, 0.5}, {0.0, 1e-3, 0.0}, {0.0, 0.25, 0.0});
        const int c = node({0, 2}, {1.0, 0.5, 0.5}, {0.0, 0.0, 1e-3}, {0.0, 0.0, -0.125});
        const int d = node({1}, {1.5, 0.5, 0.5}, {}, {});
        const int e = node({2}, {2.5, 0.5, 0.5}, {}, {});
        SpringSB& ab = spring(0, a, b, {1.5e3, -2.0, 0.0}, 2.5e6);
        ab.setBrokenState(1);
        spring(0, b, c, {-7.0e2, 0.0, 3.0}, 1.0e6);
        spring(2, b, c, {-7.0e2, 0.0, 3.0}, 1.0e6);
        spring(0, a, c, {1.0, 1.0, 1.0}, 0.0).addFlags(Spring::FLAG_100000);
        spring(1, d, e, {9.0, 9.0, 9.0}, 9.0);
        spring(2, c, e, {0.0, 4.0e4, 0.0}, 3.0e5);
    }
    ZoneSB& zone(int z) { return *sub->grid().zoneSB(z); }
    // A node at lo + f s listed by the given zones; its grid index.
    int node(std::vector<int> zones, const DVect3& f, const DVect3& u, const DVect3& v) {
        auto* n = new NodeSB;
        n->pos() = lo + f * s;
        n->disp() = u;
        n->vel() = v;
        const int index = int(sub->grid().nodes().size());
        sub->grid().nodes().push_back(n);
        for (int z : zones)
            zone(z).nodeIndices().push_back(index);
        return index;
    }
    SpringSB& spring(int z, int a, int b, const DVect3& force, double pressure) {
        auto* sp = new SpringSB;
        sp->setEnd1(a);
        sp->setEnd2(b);
        sp->addFlags(Spring::SUB_LATTICE);
        sp->normalForceRef() = force;
        sp->matrixPressureRef() = pressure;
        zone(z).springs().push_back(sp);
        return *sp;
    }
    // The same box described in feet (field) or metres.
    void useUnits(bool field) {
        const double scale = field == model.useFieldUnits ? 1.0 : field ? 1.0 / 0.3048 : 0.3048;
        model.useFieldUnits = field;
        model.width *= scale;
        model.length *= scale;
        model.height *= scale;
    }
    void springs(const char* name, unsigned first, unsigned end) {
        kernel->exportSBSprings(path(name).toUtf8().constData(), first, end);
    }
    void nodes(const char* name) { kernel->exportSBNodes(path(name).toUtf8().constData()); }
    // The position id column of every spring row.
    QStringList ids(const char* name) {
        QStringList out;
        for (const QString& row : lines(name).mid(1))
            out << row.section(", ", -1);
        return out;
    }
};

} // namespace exporttest
