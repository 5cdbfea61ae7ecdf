#pragma once
// What the tests of the force pass's own spring loops share: values kept as
// they are for a comparison of their bits.

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"

#include "gorsk/Vector.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ownloop {

inline void putBits(std::vector<double>& v, const DVect3& d) {
    for (int a = 0; a < 3; ++a)
        v.push_back(d[a]);
}

// Every node's force and moment sums, component by component.
inline void putNodeSums(std::vector<double>& v, const morvellattice::Lattice& lattice) {
    for (const morvellattice::Node* n : lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            v.push_back(n->forceSum()[a].toDouble());
            v.push_back(n->momentSum()[a].toDouble());
        }
    }
}

// A spring's low-connectivity flag and its four variability factors.
inline void putFlagAndFactors(std::vector<double>& v, const morvellattice::SpringML& s) {
    v.push_back(double(s.lowConnectivityFlag()));
    v.push_back(s.youngsModulusFactor());
    v.push_back(s.tensileStrengthFactor());
    v.push_back(s.ucsFactor());
    v.push_back(s.toughnessFactor());
}

// Values of a and b whose bits differ, a length difference counting as
// that many.
inline size_t differingBits(const std::vector<double>& a, const std::vector<double>& b) {
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) ++n;
    return n;
}

} // namespace ownloop
