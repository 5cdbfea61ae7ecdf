#pragma once
// A parametric study: what varies (setup), how the realisations are named
// and run (run) and what each one exports (output). The run keeps a pointer
// to the batch it was built over, which must outlive the study; a copy gets
// its own run record over the same batch.

#include "study/ParametricStudyOutput.h"
#include "study/ParametricStudyRun.h"
#include "study/ParametricStudySetup.h"

#include <QString>
#include <memory>

namespace morvellattice {

class BatchSimulation;
class ModelData;

class ParametricStudyData {
public:
    explicit ParametricStudyData(BatchSimulation* batch = nullptr)
        : batch_(batch), run_(std::make_unique<ParametricStudyRun>(batch)) {}
    ParametricStudyData(const ParametricStudyData& o)
        : batch_(o.batch_), setup_(o.setup_), run_(std::make_unique<ParametricStudyRun>(*o.run_)), output_(o.output_) {}
    ParametricStudyData& operator=(const ParametricStudyData& o) {
        if (this != &o) {
            batch_ = o.batch_;
            setup_ = o.setup_;
            *run_ = *o.run_;
            output_ = o.output_;
        }
        return *this;
    }

    BatchSimulation* batch() const { return batch_; }
    ParametricStudySetup& ppSetup() { return setup_; }
    const ParametricStudySetup& ppSetup() const { return setup_; }
    ParametricStudyRun& ppRun() { return *run_; }
    const ParametricStudyRun& ppRun() const { return *run_; }
    ParametricStudyOutput& ppOutput() { return output_; }
    const ParametricStudyOutput& ppOutput() const { return output_; }

    // Setup emptied, run back to its defaults (queue and working folder
    // kept), output defaults.
    void reset();
    // One realisation of the run file fileName: the setup's draws into model
    // (Exception on failure, then nothing else changes), then the output
    // options into the last step of batch when it has one.
    void applyChanges(const QString& fileName, ModelData* model, BatchSimulation* batch);

private:
    BatchSimulation* batch_;
    ParametricStudySetup setup_;
    std::unique_ptr<ParametricStudyRun> run_;
    ParametricStudyOutput output_;
};

} // namespace morvellattice
