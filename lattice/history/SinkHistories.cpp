/*
 * Reads flow rate, heat energy, power and temperature from the fluid network's sink record. Each
 * value() goes through sink(), which looks the network up again on every call, and returns 0 when
 * that gives null.
 */
#include "history/SinkHistories.h"

#include "assembly/Global.h"
#include "fluid/FluidJoint.h"
#include "fluid/SinkRecord.h"

namespace morvellattice {

const SinkRecord* SinkHist::sink() const {
    const FluidJoint* network = global_ ? global_->fluidNetwork() : nullptr;
    return active_ && network ? &network->sink_ : nullptr;
}

double SinkFlowRateHist::value() {
    const SinkRecord* s = sink();
    return s ? s->flowRate : 0.0;
}

double SinkTotalEnergyHist::value() {
    const SinkRecord* s = sink();
    return s ? s->energy.toDouble() : 0.0;
}

double SinkProducedPowerHist::value() {
    const SinkRecord* s = sink();
    return s ? s->power.toDouble() : 0.0;
}

double SinkTemperatureHist::value() {
    const SinkRecord* s = sink();
    return s ? s->temperature : 0.0;
}

} // namespace morvellattice
