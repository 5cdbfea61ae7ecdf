/*
 * Counts replicas and, whenever the whole percent rises, checks for a cancel before reporting it.
 */
#include "generation/ReplicaProgress.h"

#include "assembly/ModelBuildStages.h"
#include "core/RunControl.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

namespace morvellattice {

void ReplicaProgress::nextReplica() {
    ++replica_;
    // Of 40 replicas, the tenth gives 1000 / 80 = 12.
    const int32_t percent = int32_t((100 * replica_) / (2 * replicas_));
    if (percent <= lastPercent_) return;
    if (!run_.pollEvents()) throw InterruptException("Cancel by user");
    if (output_) output_->progress(percent, QString());
    lastPercent_ = percent;
}

} // namespace morvellattice
