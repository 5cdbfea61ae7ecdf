#pragma once
// Read interface of a model's history container: the sampled records of a
// run, one double per history, the model time (s) in column 0, SI values.
// Readers call these operations by virtual slot; the order is fixed.

#include <cstdint>

namespace morvellattice {

class IHistoryContainer {
public:
    // Doubles in every record (the number of histories, time included).
    virtual const int32_t& numPerRecord() const = 0;
    // Records taken so far.
    virtual const int32_t& numRecords() const = 0;
    // Copies one record into buffer. Nothing is copied when buffer is null,
    // count differs from numPerRecord or index is not below numRecords.
    // Index 0 reads the first record, any other index the record after the
    // one read last, so readers ask for 0, 1, 2, ... in turn.
    virtual void getRecord(int32_t index, double* buffer, uint32_t count) = 0;

protected:
    ~IHistoryContainer() = default;
};

} // namespace morvellattice
