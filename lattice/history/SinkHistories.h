#pragma once
// History kinds of the fluid network's sink, read from its sink record:
// SinkFlowRateHist 60 inflow into the sink joints (m3/s), SinkTotalEnergyHist
// 61 heat energy carried into the sink (J), SinkProducedPowerHist 62 power
// of the last thermal step (W), SinkTemperatureHist 64 flow-weighted mean
// temperature of the inflow (C). Every process of a split run holds the
// whole sink's values (FluidJoint::exchangeHeat, FluidJoint::sumSinkInflow),
// so that a sample takes the owner's. Every kind makes the sample compute
// the sink sums first. 0 without a fluid network.

#include "history/Hist_base.h"

namespace morvellattice {

struct SinkRecord;

class SinkHist : public Hist_base {
public:
    SinkHist(int32_t code, Global* model) : Hist_base(code), global_(model) {}
    void attach(Global* model) override { global_ = model; }
    bool isSinkHistory() const override { return true; }

protected:
    // The bound model's sink record, null without fluid network or when
    // inactive.
    const SinkRecord* sink() const;

private:
    Global* global_;
};

class SinkFlowRateHist : public SinkHist {
public:
    explicit SinkFlowRateHist(Global* model) : SinkHist(60, model) {}
    double value() override;
};

class SinkTotalEnergyHist : public SinkHist {
public:
    explicit SinkTotalEnergyHist(Global* model) : SinkHist(61, model) {}
    double value() override;
};

class SinkProducedPowerHist : public SinkHist {
public:
    explicit SinkProducedPowerHist(Global* model) : SinkHist(62, model) {}
    double value() override;
};

class SinkTemperatureHist : public SinkHist {
public:
    explicit SinkTemperatureHist(Global* model) : SinkHist(64, model) {}
    double value() override;
};

} // namespace morvellattice
