#pragma once
// How many nodes a model's lattice will get, judged before any node is
// made, and whether they fit in memory.
//
// Nodes: the brick tiles the model box at one distinct node per
// resolution^3 (the resolution is the brick's node spacing scaled to the
// model), so a box of extents e (m) holds about
//   N = (e_x / r) (e_y / r) (e_z / r)
// nodes; a box without volume holds none. Memory: every node brings its
// record, its entry in the node array, its hot state in the node store
// (position, motion, travel, state word, loose flag, sums) and its spring
// incidence offset, and about springsPerNode springs
// (half the neighbours within the spring search distance of a dense random
// packing) with theirs (record, pointer, incidence ends and entries).

#include "gorsk/Vector.h"

namespace morvellattice {

class NodeCountEstimate {
public:
    static constexpr double springsPerNode = 6.0;

    // Estimated nodes of the box [min, max] (m) at resolution r (m).
    // Exception for a resolution that is not finite and positive or a box
    // that is not finite.
    static double nodes(const DVect3& min, const DVect3& max, double resolution);
    // Bytes of one node with its share of the springs.
    static double bytesPerNode();
    // Physical memory available now (bytes): MemAvailable of /proc/meminfo,
    // else the free pages that sysconf reports; -1 when neither is known.
    static double availableBytes();
    // Throws Exception, with the estimate and the memory, when the nodes of
    // the box and their springs need more than available bytes; a negative
    // available (unknown) checks nothing.
    static void refuseBeyondMemory(const DVect3& min, const DVect3& max, double resolution, double available);
};

} // namespace morvellattice
