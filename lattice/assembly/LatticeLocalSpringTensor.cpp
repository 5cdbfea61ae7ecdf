// Local value of a spring from the displacement field around it: at every
// node near the spring's midpoint the displacement gradient is fitted by
// least squares to the node's neighbours, and the traction it implies on
// the spring's plane is compared with the spring's own mean extension.

#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/DenseSolve.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "core/SpringNeighbourhood.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

const Node& endNode(const NodeArray& nodes, int64_t index, int64_t spring) {
    if (index < 0 || size_t(index) >= nodes.size() || !nodes[size_t(index)])
        throw Exception("ILattice::localSpringTensor: spring %1 ends at node %2, outside the %3 nodes", spring, index,
                        int64_t(nodes.size()));
    return *nodes[size_t(index)];
}

// The springs whose midpoints lie strictly within radius of M, in id order,
// each filed under its end nodes that lie within radius of M; run's events
// stay served while a large neighbourhood is built.
void buildNeighbourhood(SpringNeighbourhood& hood, const SpringBucket* cells, const NodeArray& nodes, const DVect3& M,
                        double radius, RunControl& run) {
    if (!cells) return;
    SpringBucket::SpringSet found;
    cells->findSpringsNear(nodes, M, radius, found);
    if (found.empty()) return;
    std::vector<const SpringML*> springs;
    springs.reserve(found.size());
    for (const Spring* s : found)
        springs.push_back(static_cast<const SpringML*>(s));
    std::sort(springs.begin(), springs.end(), [](const SpringML* a, const SpringML* b) { return a->id_ < b->id_; });

    run.pollEvents();
    size_t done = 0;
    for (const SpringML* s : springs) {
        for (int64_t end : {s->end1(), s->end2()})
            if ((endNode(nodes, end, s->id_).pos() - M).mag() < radius)
                hood.findOrAddNodeEntry(end).springs.push_back(s);
        if (++done % 10000 == 0) run.pollEvents();
    }
}

} // namespace

double Lattice::localSpringTensor(const double& gate, const ISpring* spring, const double& radius) const {
    if (!(gate > 0.0)) return 0.0;
    if (!(radius > 0.0)) return 0.0;
    if (!spring) throw Exception("ILattice::localSpringTensor needs a spring");
    const auto* data = dynamic_cast<const SpringData*>(spring);
    if (!data) throw Exception("ILattice::localSpringTensor: spring %1 is not a lattice spring", spring->id());
    const double R = radius;
    const Node& end1 = endNode(stores_.nodes, data->end1(), data->id_);
    const Node& end2 = endNode(stores_.nodes, data->end2(), data->id_);
    const DVect3 M = (end1.pos() + end2.pos()) * 0.5;

    if (!data->neighbourhood()) data->setNeighbourhood(new SpringNeighbourhood);
    SpringNeighbourhood& hood = *data->neighbourhood();
    if (hood.empty()) buildNeighbourhood(hood, stores_.springCells.get(), stores_.nodes, M, R, runControl());
    if (hood.empty()) return 0.0;

    // Frame of the spring: n along it, t1 and w = t1 x n across it.
    const DVect3 n = (end2.pos() - end1.pos()).unit();
    const double sn = n.x() * n.y() + n.y() * n.z() + n.z() * n.x();
    const DVect3 t1 = DVect3(n.z() - sn * n.x(), n.x() - sn * n.y(), n.y() - sn * n.z()).unit();
    const DVect3 w = t1.cross(n);

    double l[2] = {0.0, 0.0}, m[2] = {0.0, 0.0};
    std::vector<const Node*> others;
    for (size_t k = 0; k < hood.size(); ++k) {
        const SpringNeighbourhood::NodeEntry& entry = hood.entry(k);
        if (entry.springs.size() < 4) continue; // too few neighbours for a gradient
        const Node& N = endNode(stores_.nodes, entry.node, data->id_);
        const DVect3 r = N.pos() - M;
        const double distance = r.mag();
        if (!(distance > 0.0)) continue; // a node at the midpoint has no direction
        const DVect3 e = r / distance;

        // S[i][c] = sum (x_a - x_b)[i] d[c]; sigma = sum (u_a - u_b) . d / 2
        double S[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
        double sigma = 0.0;
        for (const SpringML* s : entry.springs) {
            const Node& a = endNode(stores_.nodes, s->end1(), s->id_);
            const Node& b = endNode(stores_.nodes, s->end2(), s->id_);
            const DVect3 dx = a.pos() - b.pos();
            const DVect3& d = s->normalDirection();
            for (int i = 0; i < 3; ++i)
                for (int c = 0; c < 3; ++c)
                    S[i][c] += dx[i] * d[c];
            sigma += 0.5 * (a.disp() - b.disp()).dot(d);
        }
        // Displacement gradient J[c][k] = du_c / dx_k fitted to the other
        // ends o: (sum h h^T) g_c = sum h delta_c, h and delta the
        // deviations of position and displacement from their means.
        others.clear();
        DVect3 meanPos, meanDisp;
        for (const SpringML* s : entry.springs) {
            const Node& o = endNode(stores_.nodes, s->end1() == entry.node ? s->end2() : s->end1(), s->id_);
            others.push_back(&o);
            meanPos += o.pos();
            meanDisp += o.disp();
        }
        meanPos = meanPos / double(others.size());
        meanDisp = meanDisp / double(others.size());
        double A[4][4] = {};
        double rhs[3][4] = {};
        for (const Node* o : others) {
            const DVect3 h = o->pos() - meanPos;
            const DVect3 delta = o->disp() - meanDisp;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    A[i + 1][j + 1] += h[i] * h[j];
                for (int c = 0; c < 3; ++c)
                    rhs[c][i + 1] += h[i] * delta[c];
            }
        }
        int32_t pivot[4] = {0, 0, 0, 0};
        double parity = 1.0;
        if (luDecompose(A, 3, pivot, parity)) continue; // singular: no fit
        for (int c = 0; c < 3; ++c)
            luBackSubstitute(A, 3, pivot, rhs[c]);

        // v = e^T S J, v[k] = sum_i sum_c e[i] S[i][c] J[c][k]
        DVect3 v;
        for (int kk = 0; kk < 3; ++kk) {
            double sum = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int c = 0; c < 3; ++c)
                    sum += e[i] * S[i][c] * rhs[c][kk + 1];
            v[kk] = sum;
        }
        l[0] += t1.dot(v) / R;
        l[1] += w.dot(v) / R;
        m[0] += sigma * t1.dot(e) / R;
        m[1] += sigma * w.dot(e) / R;
    }
    const double d0 = l[0] - m[0], d1 = l[1] - m[1];
    return std::sqrt(d0 * d0 + d1 * d1) / R;
}

} // namespace morvellattice
