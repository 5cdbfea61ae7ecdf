// Depletion from a pore-pressure zone file: every spring whose midpoint
// lies in a hexahedral zone loses the difference between the initial pore
// pressure and the zone's pressure.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/HexhedronBucket.h"
#include "cells/SpringCandidates.h"
#include "core/IMPIDomain.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "geometry/Hexahedron.h"
#include "mechanics/DepletionLoad.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace morvellattice {

namespace {

using Zones = QVector<QPair<Hexahedron, double>>;

// The shared context of one spring pass; only the counters change.
struct ZonePass {
    SpringList* springs = nullptr; // the lattice's, ends in nodes
    const NodeArray* nodes = nullptr;
    RunControl* run = nullptr; // polled between blocks on the calling thread
    const Zones* zones = nullptr;
    const HexhedronBucket* cells = nullptr;
    const DepletionTerms* terms = nullptr;
    double initialPressure = 0.0; // Pa
    DCube gridExtent;
    DCube filterExtent;
    bool uniformGrid = false;
    int32_t counts[3] = {0, 0, 0};     // zones per axis
    double sizes[3] = {0.0, 0.0, 0.0}; // zone sizes per axis, m
    DVect3 firstCorner;                // of the first zone, file frame
    DVect3 translation;                // m
    // Position in the spring list at which the pass stops.
    size_t ownEnd = 0;
    // Length of the whole list, including springs from ownEnd on; it serves the progress
    // percentage and the report.
    int64_t springTotal = 0;
    bool root = true;
    morvel::IKernelOutput* output = nullptr;
    // The workers raise these counters concurrently. Relaxed order is enough because they only
    // count and publish no other data.
    std::atomic<int32_t> mapped{0};
    std::atomic<int32_t> outsideGrid{0};
    std::atomic<int32_t> outsideFilter{0};
    std::atomic<int32_t> notMapped{0};
    std::atomic<int32_t> processed{0};
};

// Pore-pressure drop of a zone: 0 for a zone without value (pressure 0).
double zoneDrop(double initialPressure, double zonePressure) {
    // With an initial pressure of 30e6, a zone at 22e6 gives a drop of 8e6 and one at 35e6 gives
    // -5e6, a rise.
    return initialPressure - (zonePressure == 0.0 ? initialPressure : zonePressure);
}

// The lowest-numbered zone of p's cells that contains p; -1 for none.
int searchedZone(const HexhedronBucket& cells, const Zones& zones, const DVect3& p) {
    // Neighbouring zones can both contain a point on their common face. Taking the lowest number
    // makes the result independent of the order in which the cells list their zones.
    int found = INT_MAX;
    cells.visitZonesNear(p, 0.0, [&](int zone) {
        if (zone < found && zone >= 0 && zone < zones.size() && zones[zone].first.contains(p)) found = zone;
    });
    return found == INT_MAX ? -1 : found;
}

// Zone of p by arithmetic over a uniform grid in file order (x fastest),
// accepted when the zone's bounds hold p. The arithmetic counts from the
// first corner away from 0, which fits a grid whose first corner is the
// one nearest 0 on every axis; for any other grid (first corner at a far
// end, a grid across 0) the zone is searched instead. -1 for none.
int uniformZone(const ZonePass& pass, const DVect3& p) {
    int32_t cell[3];
    for (int a = 0; a < 3; ++a) {
        // With size 50, first corner 1000 and no translation, p = 1120 gives floor(120 / 50) = 2.
        // A corner at -1000 and p = -1120 give 2 as well, since only magnitudes enter.
        const double n =
            std::floor((std::fabs(p[a] + pass.translation[a]) - std::fabs(pass.firstCorner[a])) / pass.sizes[a]);
        // The range is tested while n is still a double, because converting an out-of-range value
        // to int32_t is undefined. The negated comparison also sends a NaN to the search.
        if (!(n >= 0.0) || n >= double(pass.counts[a])) return searchedZone(*pass.cells, *pass.zones, p);
        cell[a] = int32_t(n);
    }
    // With 10 zones along x and 5 along y, cell (3, 2, 1) has the index (1 * 5 + 2) * 10 + 3 = 73.
    const int64_t index = (int64_t(cell[2]) * pass.counts[1] + cell[1]) * pass.counts[0] + cell[0];
    // The bounds are tested with p as it came, without the translation used in the arithmetic. An
    // index whose zone does not hold p falls through to the search.
    if (index < int64_t(pass.zones->size()) && (*pass.zones)[int(index)].first.bounds.contains(p)) return int(index);
    return searchedZone(*pass.cells, *pass.zones, p);
}

// A run without a process domain counts as its own root.
bool isRootProcess() {
    const morvelxd::IMPIDomain* domain = splitDomain();
    return !domain || domain->getRank() == 0;
}

} // namespace

// Handles one worker's range of the spring list, with context pointing to the ZonePass that
// applyDepletionFile() fills. A spring passes the filter test, the grid test and the zone lookup
// before its pressure and load change. Every spring counted in processed ends in exactly one of
// the counters outsideFilter, outsideGrid, notMapped and mapped.
void FluidNodeLoads::applyZonePressureToSprings(SpringList::Iterator& first, SpringList::Iterator& last,
                                                uint32_t worker, uint32_t, void* context) {
    ZonePass& pass = *static_cast<ZonePass*>(context);
    const NodeArray& nodes = *pass.nodes;
    const SpringList::Iterator begin = pass.springs->begin();
    for (SpringList::Iterator it = first; it != last; ++it) {
        // The range runs in list order, so once one position reaches ownEnd the rest of the range
        // lies beyond it too.
        if (size_t(it - begin) >= pass.ownEnd) break;
        if (!*it) continue;
        SpringML& s = **it;
        // fetch_add returns the count before the addition, hence the + 1. The count covers all
        // workers, so worker 0 reports only when its own spring happens to be a multiple of 1000.
        const int32_t done = pass.processed.fetch_add(1, std::memory_order_relaxed) + 1;
        // Progress and interface events from the calling thread only.
        if (pass.root && worker == 0 && done % 1000 == 0) {
            if (pass.output)
                pass.output->progress(int(std::floor(double(done) / double(pass.springTotal) * 100.0)), QString());
            pass.run->pollEvents();
        }
        const auto ends = springEnds(nodes, s);
        // One end inside the filter extent is enough to keep the spring, whereas the grid test
        // below looks at the midpoint alone.
        if (!pass.filterExtent.contains(ends.first->pos()) && !pass.filterExtent.contains(ends.second->pos())) {
            pass.outsideFilter.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const DVect3 p = (ends.first->pos() + ends.second->pos()) * 0.5;
        if (!pass.gridExtent.contains(p)) {
            pass.outsideGrid.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const int zone = pass.uniformGrid ? uniformZone(pass, p) : searchedZone(*pass.cells, *pass.zones, p);
        if (zone < 0) {
            pass.notMapped.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const double drop = zoneDrop(pass.initialPressure, (*pass.zones)[zone].second);
        // The drop comes off the present value, so repeated passes add up. A zone without a value
        // gives a drop of 0, yet its springs still count as mapped.
        s.setRelativeMatrixPressure(s.relativeMatrixPressureValue() - drop);
        depletionLoad(*pass.terms, nodes, s, drop);
        pass.mapped.fetch_add(1, std::memory_order_relaxed);
    }
}

// Checks the input, sorts the zones into a cell bucket, runs the spring pass on the thread pool
// and then treats the sub-lattice nodes in a plain loop. The result is a report text. Input that
// fails a check returns early with the reason in that text, before any spring or node is changed.
QString FluidNodeLoads::applyDepletionFile(Lattice& lattice, const Global* model, double initialPressure,
                                           const QVector<QPair<Hexahedron, double>>& zones, int nx, int ny, int nz,
                                           double dx, double dy, double dz, const DCube& gridExtent,
                                           const DCube& filterExtent, double x0, double y0, double z0,
                                           const DVect3& translation, bool uniformGrid) const {
    QStringList lines{QStringLiteral("\tDepletion from pore-pressure file:")};
    if (zones.isEmpty()) {
        lines << QStringLiteral("\t\tCannot apply depletion pore pressure. Number of zones read from file is 0!");
        return lines.join(QLatin1Char('\n'));
    }
    if (!model) {
        lines << QStringLiteral("\t\tCannot apply depletion pore pressure: the model is not initialised");
        return lines.join(QLatin1Char('\n'));
    }
    // Written as a negation so that NaN sizes fail as well. The sizes are divisors in
    // uniformZone(), and their product goes into the choice of the bucket's cell volume.
    if (!(dx > 0.0 && dy > 0.0 && dz > 0.0)) {
        lines << QStringLiteral("\t\tCannot apply depletion pore pressure. Zone sizes %1, %2, %3 must be positive")
                     .arg(dx)
                     .arg(dy)
                     .arg(dz);
        return lines.join(QLatin1Char('\n'));
    }
    HexhedronBucket cells;
    // The bucket spans just the grid extent. Both passes test a point against that extent before
    // they look for its zone.
    cells.setup(
        HexhedronBucket::nodeVolumeFor(dx * dy * dz, gridExtent.lower(), gridExtent.upper(), size_t(zones.size())),
        gridExtent.lower(), gridExtent.upper());
    // Zones are filed under their list position, which lets searchedZone() use the number it finds
    // as an index into zones.
    for (int i = 0; i < zones.size(); ++i)
        cells.addZone(zones[i].first.vertices, i);

    // The pass keeps pointers to terms, cells and zones, so these must stay alive until the
    // workers are done.
    const DepletionTerms terms(*model);
    ZonePass pass;
    pass.springs = &lattice.springs();
    pass.nodes = &lattice.nodeArray();
    pass.run = &lattice.runControl();
    pass.zones = &zones;
    pass.cells = &cells;
    pass.terms = &terms;
    pass.initialPressure = initialPressure;
    pass.gridExtent = gridExtent;
    pass.filterExtent = filterExtent;
    pass.uniformGrid = uniformGrid;
    pass.counts[0] = nx;
    pass.counts[1] = ny;
    pass.counts[2] = nz;
    pass.sizes[0] = dx;
    pass.sizes[1] = dy;
    pass.sizes[2] = dz;
    pass.firstCorner = DVect3(x0, y0, z0);
    pass.translation = translation;
    const morvelxd::IMPIDomain* domain = lattice.springs().domain();
    const int64_t own = domain && domain->isInitialized() ? domain->ownSpringCount() : -1;
    // A negative count stands for no initialised domain, and the pass then covers the whole list.
    // Otherwise the own count is capped at the list's length.
    pass.ownEnd = own < 0 ? lattice.springs().size() : std::min(lattice.springs().size(), size_t(own));
    pass.springTotal = int64_t(lattice.springs().size());
    pass.root = isRootProcess();
    pass.output = lattice.runSettings().output;

    if (pass.root)
        lattice.progress(lattice.runSettings().output, -1,
                         QStringLiteral("Applying depletion data to lattice springs."));
    lattice.springs().run(&FluidNodeLoads::applyZonePressureToSprings, &pass, true, morvel::ThreadPool::global_);

    lines << QStringLiteral("\t\tTotal number of springs: %L1").arg(pass.springTotal)
          << QStringLiteral("\t\tSprings outside filter extent: %L1").arg(pass.outsideFilter.load())
          << QStringLiteral("\t\tMapped springs (applied pore pressure to): %L1.").arg(pass.mapped.load())
          << QStringLiteral("\t\tOutside grid extent: %L1").arg(pass.outsideGrid.load())
          << QStringLiteral("\t\tInside grid but not mapped: %L1").arg(pass.notMapped.load());
    // An active sub-lattice's nodes record the drop of the zone holding them.
    if (SBLattice* sub = model->isSubLatticeActive() ? model->subLattice() : nullptr) {
        // These plain counters belong to the node loop alone and are separate from the atomic ones
        // of the spring pass.
        int64_t mapped = 0, outsideFilter = 0, outsideGrid = 0, notMapped = 0;
        for (Node* node : sub->grid().nodes()) {
            if (!node) continue;
            const DVect3& p = node->pos();
            // A node is a single point, so the filter and grid tests both use its own position.
            if (!filterExtent.contains(p)) {
                ++outsideFilter;
            } else if (!gridExtent.contains(p)) {
                ++outsideGrid;
            } else if (const int zone = searchedZone(cells, zones, p); zone >= 0) {
                // The node stores the drop itself, overwriting its former value, whereas a spring
                // has it subtracted from its pressure.
                static_cast<NodeSB*>(node)->value_ = zoneDrop(initialPressure, zones[zone].second);
                ++mapped;
            } else {
                ++notMapped;
            }
        }
        // The node section is left out of the report when no node was mapped.
        if (mapped > 0)
            lines << QStringLiteral("\t\tMapped sub-lattice nodes (applied pore pressure to): %L1.").arg(mapped)
                  << QStringLiteral("\t\tSub-lattice nodes outside filter extent: %L1").arg(outsideFilter)
                  << QStringLiteral("\t\tOutside grid extent: %L1").arg(outsideGrid)
                  << QStringLiteral("\t\tNot mapped sub-lattice nodes: %L1").arg(0)
                  << QStringLiteral("\t\tInside grid but not mapped: %L1").arg(notMapped);
    }
    if (pass.root) lattice.progress(lattice.runSettings().output, -1, QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace morvellattice
