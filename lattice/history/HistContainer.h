#pragma once
// The model's history container. Created empty with the model and owned by
// it. This build holds no histories and takes no samples yet: the container
// answers as an empty one (no columns, no records).

#include "history/IHistoryContainer.h"

namespace morvellattice {

class HistContainer : public IHistoryContainer {
public:
    HistContainer() = default;
    HistContainer(const HistContainer&) = delete;
    HistContainer& operator=(const HistContainer&) = delete;
    virtual ~HistContainer() = default;

    const int32_t& numPerRecord() const override { return numPerRecord_; }
    const int32_t& numRecords() const override { return numRecords_; }
    void getRecord(int32_t index, double* buffer, uint32_t count) override;

    // Set by a cluster flow-rate history when it is made; the lattice then
    // keeps the clusters' cumulative volumes that the history reads.
    bool clusterFlowRateHistory_ = false;

private:
    int32_t numPerRecord_ = 0;
    int32_t numRecords_ = 0;
};

} // namespace morvellattice
