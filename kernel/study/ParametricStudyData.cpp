/*
 * Passes each request on to the study's parts, setup first.
 */
#include "study/ParametricStudyData.h"

#include "study/BatchSimulation.h"

namespace morvellattice {

void ParametricStudyData::reset() {
    setup_.reset();
    run_->reset();
    output_.reset();
}

void ParametricStudyData::applyChanges(const QString& fileName, ModelData* model, BatchSimulation* batch) {
    setup_.applyChanges(fileName, model, batch);
    // Reached only when the draws did not throw; a null or empty batch is skipped.
    if (batch && !batch->items.empty()) batch->items.back().postProcess = output_.postProcess;
}

} // namespace morvellattice
