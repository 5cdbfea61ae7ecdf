#pragma once
// What a run reads from whoever drives it: the kernel output, the cancel
// flag, the event pump and the run's settings (ghost margin of the process
// boxes, history sampling interval). The driver (the lattice facade) owns
// one and hands it to the model it runs, through init and cycle; the model
// hands it down to the passes that report, pump events or stop on a cancel.
// A model built without a driver keeps a quiet one of its own: no output,
// no listener, never cancelled unless told. There is no process-wide one.
//
// Everything runs on the thread that drives the model; no locks.

#include <cstddef>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class IGlobal;
class ModelData;

// The fluid-joint values a split run sends from the owners to the copies:
// the state after a flow pass, pressures, temperatures, implicit-solver sums
// and the implicit solve's iterate.
enum class FluidJointValues { State, Pressure, Temperature, Implicit, ImplicitSolve };

// Told by RunControl of what the run does; the driver implements it.
class IRunListener {
public:
    virtual ~IRunListener() = default;
    // Processes the driver's pending events (its handlers may set the cancel flag).
    virtual void pumpEvents() = 0;
    // The cancel flag was set to aborted by the run itself.
    virtual void aborted(bool aborted) = 0;
    virtual void historyPageChanged() = 0;
    virtual void sinkActivated(bool active) = 0;
    // The description's statistical joint sets were replaced.
    virtual void jointSetsReplaced() = 0;
    // A restored model rebuilt its zone grid from description.
    virtual void zoneGridRebuilt(const IGlobal& model, ModelData* description) = 0;
    virtual void cycleStarted(double duration) = 0; // s of simulated time asked for
    virtual void stepCountChanged(int steps) = 0;
    virtual void cycleCompleted() = 0;
    // Sends the node sums of a step (kind 0 forces and moments, 1 temperature,
    // 2 pressure) from their owners to the ghost copies through the driver's
    // ghost communicator, aborting every process on a failure; false when the
    // driver has no communicator.
    virtual bool exchangeNodeSums(int kind) = 0;
    // Sends the fluid-joint values of a phase (tag: the phase's label for a
    // failure message) the same way; false when the driver has no communicator.
    virtual bool exchangeFluidJoints(FluidJointValues values, int tag) = 0;
    // Sends the sub-lattice node sums (tag: for a failure message) the same
    // way; false when the driver has no communicator.
    virtual bool exchangeSubLattice(int tag) = 0;
};

class RunControl {
public:
    morvel::IKernelOutput* output() const { return output_; }
    void setOutput(morvel::IKernelOutput* output) { output_ = output; }
    // Not owned; null: nobody listens (no events pumped).
    void setListener(IRunListener* listener) { listener_ = listener; }

    bool canceled() const { return canceled_; }
    void setCanceled(bool canceled) { canceled_ = canceled; }
    // Stores b in the cancel flag, then tells the listener.
    void setAborted(bool b);
    // Pumps the driver's events; false once the cancel flag is set.
    bool pollEvents();
    // The event checks a serial pass over count elements makes, one at
    // every interval-th element (interval > 0) from the first, all at
    // once: the elements before the check that saw a cancel, count
    // without one.
    size_t pollEvery(size_t count, size_t interval);

    // Ghost margin (m) of the process boxes when positive; else not used.
    double epsilon() const { return epsilon_; }
    void setEpsilon(double epsilon) { epsilon_ = epsilon; }
    // Steps between two history samples as set (500 by default).
    int histSamplingInterval() const { return histSamplingInterval_; }
    void setHistSamplingInterval(int steps) { histSamplingInterval_ = steps; }

    void historyPageChanged();
    void sinkActivated(bool active);
    void jointSetsReplaced();
    void zoneGridRebuilt(const IGlobal& model, ModelData* description);
    void cycleStarted(double duration);
    void stepCountChanged(int steps);
    void cycleCompleted();
    // The node sums of the mechanical, matrix and thermal steps to the ghost copies
    // through the listener; nothing in a single process. A split run whose
    // driver has no communicator throws Exception: its ghosts' sums would
    // stay partial.
    void exchangeNodeSums(int kind);
    // The fluid-joint values of a phase to the copies on the neighbouring
    // processes; nothing in a single process, Exception in a split run
    // without a communicator.
    void exchangeFluidJoints(FluidJointValues values, int tag);
    // The sub-lattice node sums to their copies; nothing in a single
    // process, Exception in a split run without a communicator.
    void exchangeSubLattice(int tag);

private:
    morvel::IKernelOutput* output_ = nullptr;
    IRunListener* listener_ = nullptr;
    bool canceled_ = false;
    double epsilon_ = -1.0;
    int histSamplingInterval_ = 500;
};

} // namespace morvellattice
