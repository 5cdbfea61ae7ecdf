#pragma once
// The load change of a spring whose pore pressure drops, shared by the
// depletion from built-in domains and from a pore-pressure zone file.
//
//   F += alpha d A m,  alpha = (Biot1 + Biot2) / 2 of the end materials,
//   A = 0.941 x contact area for a Voronoi spring, else
//       (s1 + s2) / 2 x L x R x 1.42 / 2.73 (s size factors, R resolution),
//   m = the joint normal turned towards p1 - p2 (-normal when
//       perpendicular), or unit(p1 - p2) without joint;
// F the spring's total force (N), d the drop (Pa). Marks the spring
// DEPLETED, also for d = 0.

#include <vector>

namespace morvellattice {

class Global;
class NodeArray;
class SpringML;

// What the load needs of the model, read once per operation.
struct DepletionTerms {
    explicit DepletionTerms(const Global& model);
    std::vector<double> biot; // by material index
    double resolution = 0.0;  // m
};

// Exception for an end node outside nodes or a material without record.
void depletionLoad(const DepletionTerms& terms, const NodeArray& nodes, SpringML& spring, double drop);

} // namespace morvellattice
