#pragma once
// Progress of a walk over the brick replicas that tile a box: the walk fills
// the first half of its progress line, one step per replica. At each new
// percent run's events are checked (a cancel throws InterruptException
// "Cancel by user") and the percent is sent to the output, if any.

#include <cstdint>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class RunControl;

class ReplicaProgress {
public:
    ReplicaProgress(morvel::IKernelOutput* output, RunControl& run, int64_t replicas)
        : output_(output), run_(run), replicas_(replicas) {}

    // Called once at the start of each replica.
    void nextReplica();

private:
    morvel::IKernelOutput* output_;
    RunControl& run_;
    int64_t replicas_;
    int64_t replica_ = 0;
    int32_t lastPercent_ = 0;
};

} // namespace morvellattice
