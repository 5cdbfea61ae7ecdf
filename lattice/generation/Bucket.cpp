/*
 * Sizes a grid of cubic cells, each of roughly ten node volumes or more, over a slightly enlarged
 * box. sizedGrid does the work and reports the cell count separately; setup stores both results.
 * Input that gives no usable grid throws before anything is stored.
 */
#include "generation/Bucket.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

void Bucket::setup(const double& nodeVolume, const DVect3& min, const DVect3& max) {
    grid_ = sizedGrid(nodeVolume, min, max, cellTotal_);
}

CellGrid Bucket::sizedGrid(const double& nodeVolume, const DVect3& min, const DVect3& max, int32_t& cellTotal) {
    if (!(nodeVolume > 0.0) || !std::isfinite(nodeVolume))
        throw Exception("Unable to set up the cell space: the node volume %1 is not positive", nodeVolume);
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(min[a]) || !std::isfinite(max[a]))
            throw Exception("Unable to set up the cell space: the box corners are not finite");

    constexpr double int32Max = double(std::numeric_limits<int32_t>::max());
    DVect3 e = (max - min) * 1.05;
    const double m = std::max({e.x(), e.y(), e.z()});
    CellGrid g;
    int64_t total = 1;
    if (!(m > 0.0)) {
        // No positive extent: one cell around the box centre.
        g.cellSize = std::cbrt(10.0 * nodeVolume);
        g.origin = (min + max) * 0.5 - DVect3(0.5 * g.cellSize);
        g.nx = g.ny = g.nz = 1;
    } else {
        // A flat axis borrows the largest extent; otherwise the volume, and with it the cell size,
        // would be zero.
        for (int a = 0; a < 3; ++a)
            if (!(e[a] > 0.0)) e[a] = m;
        const double volume = e.x() * e.y() * e.z();
        double target = std::trunc(volume / (nodeVolume * 10.0));
        if (target < 1.0) target = 1.0;
        if (!(target <= int32Max))
            throw Exception("Unable to set up the cell space: %1 cells of ten node volumes (%2 m3) exceed the limit",
                            target, nodeVolume);
        const double h0 = std::cbrt(volume / target);
        int32_t n[3];
        double stretch = 0.0;
        for (int a = 0; a < 3; ++a) {
            const double f = std::floor(e[a] / h0);
            // Rounding down leaves the cells too small to span the box, so stretch enlarges them.
            // A 10 m cube with node volume 1 has e = 10.5, target 115 and h0 = 2.159, which gives
            // 4 cells per axis and a cellSize of 2.625.
            n[a] = f > 1.0 ? int32_t(std::min(f, int32Max)) : 1;
            total *= n[a];
            stretch = std::max(stretch, e[a] / (h0 * n[a]));
        }
        // Raising thin axes to one cell can push the product above target, hence this second
        // check.
        if (total > int64_t(int32Max))
            throw Exception("Unable to set up the cell space: %1 cells exceed the limit", total);
        g.cellSize = h0 * stretch;
        g.nx = n[0];
        g.ny = n[1];
        g.nz = n[2];
        for (int a = 0; a < 3; ++a)
            g.origin[a] = min[a] - 0.5 * (g.cellSize * n[a] - e[a]);
    }
    cellTotal = int32_t(total);
    return g;
}

} // namespace morvellattice
