#pragma once
// The fluid balance of a network: what entered and left the fluid its
// joints hold, booked by every pass that moves fluid across the network's
// edges, in every mode (m3, cumulative since the network was built; kept in
// the state file). Inside the network fluid only moves along pipes, each
// pipe adding to one end what it takes from the other in the same pass, and
// a joint's fluid c = V (s + p / K) is kept when its volume or modulus
// changes (fluidpass::holdFluid), so that
//   injected + drawnFromMatrix = stored(now) - stored(start) + leakedOff()
// to round-off, stored being FluidJoint::heldVolume().
//
// Booked on the model thread after each pass, from per-block sums in block
// order, so the totals do not depend on the thread count.

namespace morvellattice {

class Archive;

struct FluidBalance {
    double injected = 0.0;        // taken in from the joints' injection rates
    double carterLeakoff = 0.0;   // left through the joints' faces (Carter)
    double matrixLeakoff = 0.0;   // left into the rock matrix (net: negative when the matrix gave)
    double drawnFromMatrix = 0.0; // pore fluid new cracks took from the rock when they opened

    double leakedOff() const { return carterLeakoff + matrixLeakoff; }

    // The four totals as doubles, in this order.
    void archive(Archive& ar);
};

} // namespace morvellattice
