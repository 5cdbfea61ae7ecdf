#pragma once
// What the console engine shows of a running model: simulated time, steps,
// broken springs and the fluid volumes. Read from the process's model
// between steps (the worker threads are idle then).
//
// Volumes in m3. stored is the fluid the fracture joints hold, V (s + p / K)
// summed over the open joints (V the joint volume, s its saturation, p its
// pressure, K the joint's modulus); drawn the pore fluid new cracks took
// from the rock when they opened (at zero pressure); leakedOff the Carter
// and matrix leak-off of every joint. injected is what the wells delivered into the clusters:
// the rate each well node sends into its cluster, integrated over the
// steps by RunTotals::Meter (the pumped totals of the stages added, which
// the simplified regime keeps).

#include <cstdint>

namespace morvellattice {

struct RunTotals {
    double time = 0.0; // s
    uint64_t steps = 0;
    int64_t brokenSprings = 0;
    double injected = 0.0;
    double stored = 0.0;
    double drawn = 0.0;
    double leakedOff = 0.0;

    // The totals of the current model without injected; all zero without a
    // model. The volumes stored and leakedOff walk every fluid joint, so
    // only withVolumes asks for them.
    static RunTotals measure(bool withVolumes);

    // Integrates the wells' delivery: step() after every model step adds
    // (t - t_previous) x the rates into the clusters at the step's end.
    // What it counts lives in the model's fluid network
    // (FluidJoint::Balance), so that a run continued from the state file
    // counts on from where the saved run stood.
    class Meter {
    public:
        // Call at the start of every run. The previous time is the model's,
        // except at the first run of this engine on a model restored from
        // a state whose runs were metered: that one goes on from the
        // saved count.
        void start();
        void step();
        double injected() const;
        // The fluid the joints held, had drawn and had leaked off when the
        // first run of the model started.
        double initialStore() const { return record().initialStored; }
        double initialDrawn() const { return record().initialDrawn; }
        double initialLeakedOff() const { return record().initialLeakedOff; }

    private:
        struct Record {
            bool metered = false;
            double delivered = 0.0, deliveredUntil = 0.0;
            double initialStored = 0.0, initialDrawn = 0.0, initialLeakedOff = 0.0;
        };
        // The network's record, or own_ without a network.
        Record record() const;
        void setRecord(const Record& r);

        Record own_;
        bool started_ = false;
    };
};

} // namespace morvellattice
