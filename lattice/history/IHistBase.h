#pragma once
// Read and drive interface of one history: one quantity of the model sampled
// into one column of the container's records. Values are SI; an inactive
// history, or one whose target is gone, yields 0. The user interface calls
// these operations by virtual slot; the order is fixed.

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Archive;
class Global;

class IHistBase {
public:
    virtual ~IHistBase() = default;
    // The current value.
    virtual double value() = 0;
    // Work done once per sample before any value is read; true when this
    // history did it (later histories of the sample are not asked).
    virtual bool prepareSample() = 0;
    // The history reads the cluster volume sums of the sample.
    virtual bool needsClusterVolumes() const = 0;
    // Adds one fluid sub-step's injection to the history's own total; true
    // when the history has a target to accumulate for.
    virtual bool accumulateInjection() = 0;
    // Saves or restores the history's own data (after its code). Collective
    // under a process domain (domain not null).
    virtual void archive(Archive& ar, morvelxd::IMPIDomain* domain) = 0;
    // Finds the history's cluster or stage again after a restore.
    virtual void relink() = 0;
    // Binds the history to the entities of model (a rebuilt lattice).
    virtual void attach(Global* model) = 0;
    // Values of all processes are added.
    virtual bool isSummedOverRanks() const = 0;
    // The sample must compute the fluid network's sink sums first.
    virtual bool isSinkHistory() const = 0;
    // The largest value of all processes is taken.
    virtual bool isMaximumOverRanks() const = 0;
};

} // namespace morvellattice
