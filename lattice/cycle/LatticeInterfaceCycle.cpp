// The facade's entry to the time loop.

#include "cycle/LatticeInterface.h"

#include "assembly/Global.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "cycle/ModelCycle.h"
#include "cycle/SimulationOptions.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <QDebug>

#include <limits>

namespace morvellattice {

// Runs the time loop on the held model between a start and a stop of the total timer. A missing
// model comes back as a text and a model of another type as an exception, while nullptr means
// there is nothing to report. Whatever the kernel throws is passed on, so a caller has to handle
// both the text and exceptions.
const char* LatticeInterface::cycle(const double& convergenceFactor, bool matrixFlow,
                                    const SimulationOptions& options) {
    if (!model_) return "Model was not initialized!";
    // Negated so that a NaN duration, like a zero or negative one, returns before any timer
    // starts.
    if (!(options.duration > std::numeric_limits<double>::epsilon())) return nullptr;
    Global* model = dynamic_cast<Global*>(model_);
    if (!model) throw Exception("The facade's model is not a lattice model");

    morvel::Timer::start("Cycle total time");
    try {
        ModelCycle(*model).cycle(run_, convergenceFactor, matrixFlow, options);
    } catch (...) {
        // The kernel resets the model; no timer of this run stays running.
        morvel::Timer::endIntervals();
        throw;
    }
    morvel::Timer::stop("Cycle total time");

    const morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain || domain->getRank() == 0)
        qDebug() << " Total cycle time =" << morvel::Timer::total("Cycle total time")
                 << " seconds,  total steps = " << model->clock().stepCount;
    morvel::Timer::endIntervals();
    return nullptr;
}

} // namespace morvellattice
