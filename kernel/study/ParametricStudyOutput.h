#pragma once
// The result files every realisation of a parametric study writes: the
// post-processing record copied into the last batch step of each run file.

#include "study/PostProcess.h"

namespace morvellattice {

class ParametricStudyOutput {
public:
    PostProcess postProcess;

    // Every member back to its default except the fluid-element file name.
    void reset() {
        const QString keep = postProcess.outputFluidElemFileName;
        postProcess = PostProcess();
        postProcess.outputFluidElemFileName = keep;
    }
};

} // namespace morvellattice
