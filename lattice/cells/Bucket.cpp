#include "cells/Bucket.h"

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
        cellTotal = 1;
        return g;
    }
    if (!std::isfinite(m)) throw Exception("Unable to set up the cell space: the box extent %1 m is not finite", m);
    for (int a = 0; a < 3; ++a)
        if (!(e[a] > 0.0)) e[a] = m;

    // A volume below the smallest normal double is degenerate; judged on
    // the logarithms, before any product can underflow.
    if (std::log(e.x()) + std::log(e.y()) + std::log(e.z()) < std::log(std::numeric_limits<double>::min()))
        throw Exception("Unable to set up the cell space: the box of %1 x %2 x %3 m is degenerate", e.x(), e.y(),
                        e.z());
    const double volume = e.x() * e.y() * e.z();
    double target = std::trunc(volume / (nodeVolume * 10.0));
    if (target < 1.0) target = 1.0;
    if (!(target <= int32Max))
        throw Exception("Unable to set up the cell space: %1 cells of ten node volumes (%2 m3) exceed the limit",
                        target, nodeVolume);

    // h0 = (V / N)^(1/3). An axis shorter than h0 gets one cell and h0 is
    // taken again over the other axes, (e_i e_j / N)^(1/2) or e_i / N, so
    // that the cells never outnumber N: a thin box would otherwise get
    // N^(2/3) cells for every cell along its thickness.
    double h0 = std::cbrt(volume / target);
    bool single[3] = {false, false, false};
    for (int pass = 0; pass < 2; ++pass) {
        bool changed = false;
        for (int a = 0; a < 3; ++a)
            if (!single[a] && e[a] < h0) single[a] = changed = true;
        if (!changed) break;
        double product = 1.0;
        int free = 0;
        for (int a = 0; a < 3; ++a)
            if (!single[a]) {
                product *= e[a];
                ++free;
            }
        h0 = free == 2 ? std::sqrt(product / target) : product / target;
    }

    int32_t n[3];
    double stretch = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double f = single[a] ? 1.0 : std::floor(e[a] / h0);
        n[a] = f > 1.0 ? int32_t(std::min(f, int32Max)) : 1;
        if (total > int64_t(int32Max) / n[a])
            throw Exception("Unable to set up the cell space: more than %1 cells", int64_t(int32Max));
        total *= n[a];
        stretch = std::max(stretch, e[a] / (h0 * n[a]));
    }
    g.cellSize = h0 * stretch;
    g.nx = n[0];
    g.ny = n[1];
    g.nz = n[2];
    for (int a = 0; a < 3; ++a)
        g.origin[a] = min[a] - 0.5 * (g.cellSize * n[a] - e[a]);
    cellTotal = int32_t(total);
    return g;
}

} // namespace morvellattice
