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
// the state file). injected is what the wells delivered into the clusters:
// the rate each well node sends into its cluster, integrated over the
// steps by RunTotals::Meter while the wells flow; it follows the wells'
// rates at the end of each step, so it differs from taken by the rate
// changes within a step.
//
// Under the simplified regime the stages' books replace these: taken what
// the stages pumped (totInjVol), stored the fracture volume their clusters
// took up, unbalanced the pumped volume the fractures have not taken up
// yet, leakedOff the stages' leak-off, drawn 0.

#include <cstdint>

namespace morvellattice {

struct RunTotals {
    double time = 0.0; // s
    uint64_t steps = 0;
    int64_t brokenSprings = 0;
    double injected = 0.0;
    double stored = 0.0;
    double taken = 0.0;
    double drawn = 0.0;
    double leakedOff = 0.0;
    double unbalanced = 0.0;
    bool stageBooks = false; // the simplified regime's books

    // The totals of the current model without injected; all zero without a
    // model. The volumes stored and leakedOff walk every fluid joint, so
    // only withVolumes asks for them.
    static RunTotals measure(bool withVolumes);

    // Integrates the wells' delivery: step() at the start of every model
    // step and at the end of the run adds (t - t_previous) x the rates the
    // step just done fed: the inside joints' injection rates of kind-0
    // clusters as read at the previous call (a step's wellbore flow sets
    // them for the next step) and the well nodes' rates into open-hole and
    // tunnel clusters as read now.
    class Meter {
    public:
        // Call at the start of every run (the previous time is the model's).
        void start();
        void step();
        double injected() const;
        // The fluid the joints held, had taken in, had drawn and had leaked
        // off (and the stages' unbalanced volume) when the first run started.
        double initialStore() const { return initialStore_; }
        double initialTaken() const { return initialTaken_; }
        double initialDrawn() const { return initialDrawn_; }
        double initialLeakedOff() const { return initialLeakedOff_; }
        double initialUnbalanced() const { return initialUnbalanced_; }

    private:
        double delivered_ = 0.0;
        double lastRate_ = 0.0;      // m3/s, in force during the step now running
        double initialPumped_ = 0.0; // the stages' totals when the first run started
        double initialUnbalanced_ = 0.0;
        double lastTime_ = 0.0;
        double initialStore_ = 0.0;
        double initialTaken_ = 0.0;
        double initialDrawn_ = 0.0;
        double initialLeakedOff_ = 0.0;
        bool started_ = false;
    };
};

} // namespace morvellattice
