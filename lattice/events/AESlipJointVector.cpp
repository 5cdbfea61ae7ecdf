/*
 * Reduces a list of slip events in place by letting each one absorb later single events, pass
 * after pass, while reporting progress. AESlipJoint::tryMerge decides and does the numeric merge;
 * the loop here joins the names and destroys the absorbed event.
 */
#include "events/AESlipJointVector.h"

#include "assembly/ModelBuildStages.h"
#include "core/RunControl.h"

#include "morvel/IKernelOutput.h"

#include <QString>

namespace morvellattice {

void AESlipJointVector::combine(bool reportProgress, morvel::IKernelOutput* output, RunControl& run) {
    uint32_t k = 0;
    uint32_t reported = 0;
    bool merged = true;
    // Absorbing an event changes the area, centre and period, so a pair refused earlier may fit in
    // the next pass. Each further pass needs a removal, which shortens the list, so the loop ends.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < size(); ++i) {
            ++k;
            if (reportProgress) {
                const uint32_t p = 100u * k;
                const uint32_t n = uint32_t(size());
                const uint32_t percent = p >= n ? p / n : 0u;
                if (percent > reported) {
                    if (output) output->progress(int(percent), QString());
                    run.pollEvents();
                    reported = percent;
                }
            }
            // The reference is to the event, not to its slot in the list, so the erase below
            // leaves it valid.
            AESlipJoint& a = *(*this)[i];
            size_t j = i + 1;
            while (j < size()) {
                AESlipJoint* b = (*this)[j];
                // An event that has absorbed another has a count above 1: it can still take others
                // but is no longer taken itself.
                if (b->count_ == 1 && a.tryMerge(*b)) {
                    for (const QString& name : b->jointNames_)
                        a.jointNames_.insert(name);
                    delete b;
                    erase(begin() + std::ptrdiff_t(j));
                    merged = true;
                } else {
                    ++j;
                }
            }
        }
    }
    resetChunks();
}

} // namespace morvellattice
