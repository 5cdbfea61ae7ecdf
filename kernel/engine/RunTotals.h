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
#include <vector>

namespace morvellattice {

class Clust;
struct FluidMeterRecord;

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
    // What the joints were asked to give beyond what they held, since the
    // model was built or restored (FluidJoint::shortfall_; full flow only).
    double shortfall = 0.0;
    bool stageBooks = false; // the simplified regime's books

    // The totals of the current model without injected; all zero without a
    // model. The volumes stored and leakedOff walk every fluid joint, so
    // only withVolumes asks for them; on a split run they are the exact sums
    // over the processes (the one-process bits), and withVolumes is
    // collective.
    static RunTotals measure(bool withVolumes);

    // The model's size for the closing summary. On a split run this
    // process's share, so that the sums over the processes count each
    // element once: its own nodes; of the springs it holds those whose
    // midpoint lies in its box, and the broken ones among them; the
    // microseismic events whose centre lies in its box. One process: the
    // whole model, its broken springs as the run counted them.
    struct Counts {
        double nodes = 0.0;
        double springs = 0.0;
        double brokenSprings = 0.0;
        double tensionEvents = 0.0;
        double slipEvents = 0.0;
    };
    static Counts counts();

    // The active sub-lattice's zones for the closing summary: a flag per
    // zone (1 active), the springs of the active zones and the broken ones
    // among them; empty flags without an active sub-lattice. On a split
    // run this process's share (a spring where its first end node lies),
    // so that the sums over the processes count each once.
    struct SubLatticeCounts {
        std::vector<double> activeZones;
        double springs = 0.0;
        double brokenSprings = 0.0;
    };
    static SubLatticeCounts subLatticeCounts();

    // Integrates the wells' delivery (on a split run each process reads its
    // share, the joints it owns and the open-hole and tunnel clusters on
    // rank 0, and every process adds every share: start and step are
    // collective): step() at the start of every model
    // step and at the end of the run adds (t - t_previous) x the rates the
    // step just done fed: the inside joints' injection rates of kind-0
    // clusters as read at the previous call (a step's wellbore flow sets
    // them for the next step) and the well nodes' rates into open-hole and
    // tunnel clusters as read now. What it counts lives in the model's fluid
    // network (FluidJoint::meter_), so that a run continued from the state
    // file counts on from where the saved run stood.
    class Meter {
    public:
        // Call at the start of every run. The previous time is the model's,
        // except at the first run of this engine on a model restored from
        // a state whose runs were metered: that one goes on from the
        // saved count.
        void start();
        void step();
        // Call before the summary reads the initial figures: a run with the
        // fluid off moves the joints' volumes without any flow, and the
        // change over it is taken into the initial figures, so that such a
        // run books nothing (collective in a split run, as start is).
        void finish();
        // What the wells delivered (every process of a split run meters
        // the whole delivery).
        double injected() const;
        // The fluid the joints held, had taken in, had drawn and had leaked
        // off (and the stages' unbalanced volume) when the first run of the
        // model started.
        double initialStore() const;
        double initialTaken() const;
        double initialDrawn() const;
        double initialLeakedOff() const;
        double initialUnbalanced() const;

    private:
        // The network's record (a model without a fluid network meters
        // nothing: an empty record, and nothing kept).
        static FluidMeterRecord record();
        static void setRecord(const FluidMeterRecord& r);

    public:
        // A kind-0 cluster the last well rates met, in the order met, with
        // its injection count then (Clust::insideRate_).
        struct SeenCluster {
            const Clust* cluster;
            uint32_t writes;
        };

    private:
        // A run with the fluid off under way: the totals at its start.
        void closeFluidOffRun();
        bool fluidOffOpen_ = false;
        double fluidOffStart_[5] = {}; // stored, taken, drawn, leaked off, unbalanced
        bool started_ = false;
        std::vector<SeenCluster> seen_; // the clusters met by the last well rates, kept for the next
    };
};

} // namespace morvellattice
