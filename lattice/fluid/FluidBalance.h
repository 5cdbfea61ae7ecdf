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
// Each pass keeps its terms exactly (FluidBalanceTerms, per block) and books
// their sums rounded once (FluidJoint::bookBalance): the totals are the
// same bits at any thread count and, the processes of a split run booking
// the terms of all of them, on every process and at any process count.

#include "core/FixedSum.h"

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

// One pass's (or one block's) terms of the balance, exactly (m3).
struct FluidBalanceTerms {
    FixedSum injected, carterLeakoff, matrixLeakoff;

    void merge(const FluidBalanceTerms& o) {
        injected.merge(o.injected);
        carterLeakoff.merge(o.carterLeakoff);
        matrixLeakoff.merge(o.matrixLeakoff);
    }
};

// What the console engine's summary has counted since the first run of a
// model (its RunTotals::Meter; m3, m3/s, s), kept with the network so that a
// run continued from the state file counts on: the wells' delivery into the
// clusters up to the model time deliveredUntil with the rate in force in the
// step now running, and what the joints held, had taken in, had drawn and
// had leaked off (and the stages had pumped and left unbalanced) when the
// first run started (metered once that happened).
struct FluidMeterRecord {
    bool metered = false;
    double delivered = 0.0;
    double deliveredUntil = 0.0;
    double lastRate = 0.0;
    double initialStored = 0.0;
    double initialTaken = 0.0;
    double initialDrawn = 0.0;
    double initialLeakedOff = 0.0;
    double initialUnbalanced = 0.0;
    double initialPumped = 0.0;
};

} // namespace morvellattice
