#pragma once
// What the console engine shows of a running model: simulated time, steps,
// broken springs and the fluid volumes. Read from the process's model
// between steps (the worker threads are idle then).
//
// Volumes in m3. stored is the fluid the fracture joints hold, V (s + p / K)
// summed over the open joints (V the joint volume, s its saturation, p its
// pressure, K the joint's modulus); taken the fluid the joints took in from
// their injection rates, drawn the pore fluid new cracks took from the rock
// matrix when they opened and leakedOff the Carter and matrix leak-off, all
// three as the network's balance booked them (fluid/FluidBalance.h, kept in
// the state file), taken with the stages' pumped totals of the simplified
// regime added. injected is what the wells delivered into the clusters:
// the rate each well node sends into its cluster, integrated over the
// steps by RunTotals::Meter (the pumped totals of the stages added, which
// the simplified regime keeps); it follows the wells' rates at the end of
// each step, so it differs from taken by the rate changes within a step.

#include <cstdint>

namespace morvellattice {

struct RunTotals {
    double time = 0.0; // s
    uint64_t steps = 0;
    int64_t brokenSprings = 0;
    double injected = 0.0;
    double taken = 0.0;
    double stored = 0.0;
    double drawn = 0.0;
    double leakedOff = 0.0;

    // The totals of the current model without injected; all zero without a
    // model. The volumes stored and leakedOff walk every fluid joint, so
    // only withVolumes asks for them.
    static RunTotals measure(bool withVolumes);

    // Integrates the wells' delivery: step() after every model step adds
    // (t - t_previous) x the rates into the clusters at the step's end.
    class Meter {
    public:
        // Call at the start of every run (the previous time is the model's).
        void start();
        void step();
        double injected() const;
        // The fluid the joints held, had taken in, had drawn and had leaked
        // off when the first run started.
        double initialStore() const { return initialStore_; }
        double initialTaken() const { return initialTaken_; }
        double initialDrawn() const { return initialDrawn_; }
        double initialLeakedOff() const { return initialLeakedOff_; }

    private:
        double delivered_ = 0.0;
        double lastTime_ = 0.0;
        double initialStore_ = 0.0;
        double initialTaken_ = 0.0;
        double initialDrawn_ = 0.0;
        double initialLeakedOff_ = 0.0;
        bool started_ = false;
    };
};

} // namespace morvellattice
