// Trace lines of the time loop, every trace interval from the trace start
// time on.

#include "cycle/ModelCycle.h"

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "cycle/SimulationOptions.h"
#include "cycle/Trace.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"

#include <QDebug>

#include <algorithm>

namespace morvellattice {

namespace {

// Scientific notation with the given number of decimals: 0.00123 with 5 digits gives 1.23000e-03.
QString exponent(double value, int digits) { return QString::number(value, 'e', digits); }

} // namespace

// Leaves early unless a trace is due, then formats the values both lines share and writes up to
// two lines: one for the flow, one for the thermal part. It only reads the model.
void ModelCycle::writeTrace(const SimulationOptions& options, const double& percentDone) {
    const Trace* trace = Trace::instance();
    // An interval below 1 must be caught before the modulo below: 0 would divide by zero, and a
    // negative one would turn into a huge unsigned number.
    if (!trace || trace->interval < 1) return;
    // With an interval of 100, steps 100, 200 and so on are traced, once the model time has
    // reached the start time.
    if (model_.clock().stepCount % uint32_t(trace->interval) != 0 || model_.clock().time < trace->startTime) return;
    // Without a split domain the rank counts as 0, so a serial run passes the rank tests below.
    const morvelxd::IMPIDomain* domain = splitDomain();
    const int32_t rank = domain ? domain->getRank() : 0;
    const Lattice& lattice = *model_.L();
    const FluidJoint* network = model_.fluidNetwork();
    const QString step = QString::number(model_.clock().stepCount);
    const QString percent = QString::number(percentDone);
    const QString time = exponent(model_.clock().time, 5);

    // Each label and value is one item of the debug stream (one space
    // between items).
    if (options.fluid && network) {
        // The largest aperture among this rank's own joints; ghosts are left out, and nothing is
        // reduced over the ranks. It stays 0 when there are no joints.
        double maxAperture = 0.0;
        for (const FJoint* j : network->joints())
            if (!j->isGhost_) maxAperture = std::max(maxAperture, j->aperture_);
        const QString cracks = QString::number(lattice.brokenSpringCount());
        const QString fluidStep = exponent(network->timeStep_, 15);
        const QString aperture = exponent(maxAperture, 5);
        if (model_.simplifiedLogic().active) {
            qDebug().noquote() << "Simplified flow:"
                               << " stepCount" << step << " completed=" << percent << "%"
                               << " Time=" << time << " FTimeStep =" << fluidStep << " No. Cracks=" << cracks
                               << " Max Apert=" << aperture;
        } else if (rank == 0) {
            // A factor of exactly 1 still counts as explicit.
            const bool implicit = model_.fluid().fluidTimeStepFactor > 1.0;
            // The named stream writes its line when it goes out of scope, so the implicit items
            // added below land on the same line.
            auto line = qDebug().noquote();
            line << (implicit ? "Full flow(implict):" : "Full flow(explict):") << " stpCnt=" << step
                 << " subStp/MaxSubstp" << QString::number(int32_t(model_.clock().substepState)) << "/"
                 << QString::number(model_.clock().substepMaximum) << " completed=" << percent << "%"
                 << " Time=" << time << " FTimeStep=" << fluidStep << " No. Cracks=" << cracks
                 << " Max Apert=" << aperture;
            if (implicit)
                line << " Implicit No. Iterations" << QString::number(model_.fluid().implicitIterations)
                     << " Implict Relative Error=" << exponent(model_.fluid().implicitRelativeChange, 5);
        }
    }
    // Independent of the flow line: a step with both options can write both.
    if (options.thermal && rank == 0) {
        auto line = qDebug().noquote();
        line << "Thermal: Rank=" << QString::number(rank) << " stepCount=" << step << " completed=" << percent << "%"
             << " Time=" << time;
        // A thermal run may have no fluid network, and then has no advection step to show.
        if (network) line << " Advection Time Step =" << exponent(network->advectionTimeStep_, 6);
        line << " Conduction Time Step =" << exponent(lattice.statistics().stepClocks[1], 6);
    }
}

} // namespace morvellattice
