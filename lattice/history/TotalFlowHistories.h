#pragma once
// History kinds of the fluid network's flow totals (m3/s; volume in m3),
// per process and summed over the processes:
//   10 TotalInflowFracHist         fracture inflow (fixed joints, <= 0)
//   11 TotalOutflowFracHist        fracture outflow (>= 0)
//   66 TotalInflowMatrixHist       matrix inflow of the last matrix sub-step
//   67 TotalOutflowMatrixHist      matrix outflow of the last matrix sub-step
//   68 TotalInflowFracMatrixHist   fracture + matrix inflow
//   69 TotalOutflowFracMatrixHist  fracture + matrix outflow
//   32 TotalVolumeHist             stored volume of the counted joints
// The fracture totals hold no matrix flow, so the combined kinds count the
// matrix flow once; with matrix flow off they equal the fracture kinds.
//
// Each kind's value is the exact sum of its totals' terms; a split run's
// sample adds every process's (Hist_base::addExactTerms).
//
// An active kind with a fluid network recomputes the totals in
// prepareSample (the first one of a sample does it for all). Without a
// fluid network, or inactive, a kind yields 0 and prepares nothing.

#include "history/Hist_base.h"

namespace morvellattice {

class FluidJoint;

class TotalFlowHist : public Hist_base {
public:
    TotalFlowHist(int32_t code, Global* model) : Hist_base(code), global_(model) {}
    bool prepareSample() override;
    void attach(Global* model) override { global_ = model; }
    bool isSummedOverRanks() const override { return true; }
    // The kind's totals as this process's terms (the fracture totals' and
    // the matrix flows); the value is their exact sum.
    bool addExactTerms(FixedSum& terms) const override;
    double value() override;

protected:
    // The model's fluid network, null without one or when inactive.
    const FluidJoint* network() const;

private:
    Global* global_;
};

class TotalInflowFracHist : public TotalFlowHist {
public:
    explicit TotalInflowFracHist(Global* model) : TotalFlowHist(10, model) {}
};

class TotalOutflowFracHist : public TotalFlowHist {
public:
    explicit TotalOutflowFracHist(Global* model) : TotalFlowHist(11, model) {}
};

class TotalInflowMatrixHist : public TotalFlowHist {
public:
    explicit TotalInflowMatrixHist(Global* model) : TotalFlowHist(66, model) {}
};

class TotalOutflowMatrixHist : public TotalFlowHist {
public:
    explicit TotalOutflowMatrixHist(Global* model) : TotalFlowHist(67, model) {}
};

class TotalInflowFracMatrixHist : public TotalFlowHist {
public:
    explicit TotalInflowFracMatrixHist(Global* model) : TotalFlowHist(68, model) {}
};

class TotalOutflowFracMatrixHist : public TotalFlowHist {
public:
    explicit TotalOutflowFracMatrixHist(Global* model) : TotalFlowHist(69, model) {}
};

class TotalVolumeHist : public TotalFlowHist {
public:
    explicit TotalVolumeHist(Global* model) : TotalFlowHist(32, model) {}
};

} // namespace morvellattice
