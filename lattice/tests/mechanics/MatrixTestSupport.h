#pragma once
// Hand-built lattices for the matrix-flow and thermal tests: a chain of
// springs along one direction and a cubic grid with springs along the
// axes, both at resolution 1 m with one lattice material (all terms 0
// until a test sets them) and no fluid network.

#include "../core/SpringTestModel.h"

#include "core/SpringML.h"

namespace matrixtest {

using morvellattice::Node;
using morvellattice::Spring;
using morvellattice::SpringML;

struct Model : springtest::TestModel {
    Model() : TestModel({}) {
        global.geometry().resolution = 1.0;
        global.mechanics().gravity = 0.0;
    }
    // A spring from node a to node b, appended to the spring list.
    SpringML& join(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        lattice->springs().push_back(s);
        lattice->springs().resetChunks();
        lattice->nodeArray().resetChunks();
        return *s;
    }
    SpringML& spring(int j) { return *lattice->springs()[size_t(j)]; }
    void fixSpring(SpringML& s, double pressure) {
        s.addFlags(Spring::FIXED_MATRIX_PRESSURE);
        s.setRelativeMatrixPressure(pressure);
    }
    void fix(int j, double pressure) { fixSpring(spring(j), pressure); }
};

// springs + 1 nodes at i x step, spring j joining nodes j and j + 1.
struct Chain : Model {
    Chain(int springs, const DVect3& step) {
        for (int i = 0; i <= springs; ++i)
            addNode(step * double(i));
        for (int j = 0; j < springs; ++j)
            join(j, j + 1);
    }
};

// n^3 nodes at integer positions 0 .. n - 1, x outermost; one spring to the
// next node along each axis.
struct CubeGrid : Model {
    explicit CubeGrid(int n) {
        auto index = [n](int x, int y, int z) { return (int64_t(x) * n + y) * n + z; };
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z)
                    addNode(DVect3(x, y, z));
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z) {
                    if (x + 1 < n) join(index(x, y, z), index(x + 1, y, z));
                    if (y + 1 < n) join(index(x, y, z), index(x, y + 1, z));
                    if (z + 1 < n) join(index(x, y, z), index(x, y, z + 1));
                }
    }
};

} // namespace matrixtest
