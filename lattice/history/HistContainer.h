#pragma once
// The model's history container: every history of the model in one list
// (the list order is the column order of every record), the records of
// doubles sampled during the runs of the model, and the histories' section
// of the state file. Column 0 is the model time (s): model initialisation
// adds a TimeHist first. Values are SI.
//
// Lifecycle: created empty with the model; histories are added until the
// first sample, which freezes the list (later additions are ignored, so
// the record width never changes); records accumulate for the life of the
// model and move with the container when the model is rebuilt.
//
// Only the thread that runs the cycle calls these. Under a process domain
// sample and archive are collective: every process calls them at the same
// steps with the same list. Rank 0 then holds the reduced records (summed,
// largest, or the value of the highest-ranked process where the history is
// active); the other processes keep their own values.

#include "core/FixedSum.h"
#include "history/IHistoryContainer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace morvellattice {

class Archive;
class Global;
class Hist_base;
class RunControl;

class HistContainer : public IHistoryContainer {
public:
    HistContainer() = default;
    HistContainer(const HistContainer&) = delete;
    HistContainer& operator=(const HistContainer&) = delete;
    virtual ~HistContainer();

    // ---- IHistoryContainer ----
    const int32_t& numPerRecord() const override { return numPerRecord_; }
    const int32_t& numRecords() const override { return numRecords_; }
    // Index 0 reads the first record, any other index the record after the
    // one read last; a null buffer, a count other than numPerRecord, an
    // index not below numRecords or no record after the last one read
    // leaves buffer untouched.
    void getRecord(int32_t index, double* buffer, uint32_t count) override;

    // Appends history (the container owns it from then on; null is
    // ignored). After the first sample the history is deleted unadded.
    void addHistory(Hist_base* history);
    // One sample at step: taken on step 1, on every multiple of the sampling
    // interval and whenever force is set, except a forced one at the model
    // time of the last record (the end of a run that sampled its last
    // step), which would repeat that record. Before the values are read: the
    // clusters' pressures, the sink sums (with an active sink history), the
    // first prepareSample that does the work, the cluster volumes for the
    // first history that needs them. Under a process domain the values are
    // gathered and reduced on rank 0; Exception "History MPI_Gather
    // failed. Error: %1" (the record is then not appended).
    // run gives the sampling interval; model (null: none) the time, the
    // lattice's cluster pressures and the fluid network's sums.
    void sample(uint32_t step, bool force, const RunControl& run, Global* model);
    // Once per fluid sub-step: every history's accumulateInjection while
    // at least one of them has a target; once none has, never again.
    void accumulateInjection();
    // Rebinds every history to model (a rebuilt lattice), in list order.
    void attachAll(Global* model);
    // Every history finds its cluster or stage again (after a restore).
    void relinkAll();
    // The container's state-file section: version 1, history count, record
    // count, started flag, per history its code and own data, the records.
    // Restore expects an empty container; Exception "Invalid History type"
    // for an unknown code (the histories read so far stay), the damaged-
    // file text for counts the stream cannot hold. Under a process domain
    // only rank 0 writes, every process runs the histories' reductions.
    void archive(Archive& ar, Global* model);

    // Steps between samples: the run's history sampling interval, at least 1.
    static uint32_t samplingInterval(const RunControl& run);

    Hist_base* firstHistory() const { return head_; }
    bool isStarted() const { return started_; }
    bool sinkValuesNeeded() const { return sinkValuesNeeded_; }
    void setSinkValuesNeeded(bool needed) { sinkValuesNeeded_ = needed; }
    // The sample being taken is a run's closing one (forced, off the
    // sampling interval): histories that sum over the interval keep their
    // sums for the next regular sample.
    bool isClosingSample() const { return closingSample_; }
    // A resumed cycle at step (the model's step count) and model time now
    // drops the record the saved run closed with, one taken at now off the
    // sampling interval, so that a run continued from its state writes the
    // records of the run it continues uninterrupted.
    void dropClosingRecord(uint32_t step, double now, const RunControl& run);
    // Set while a cluster flow-rate history exists; the lattice then keeps
    // the clusters' cumulative flow volumes that it reads.
    bool clusterFlowNeeded() const { return clusterFlowNeeded_; }
    void setClusterFlowNeeded(bool needed) { clusterFlowNeeded_ = needed; }

private:
    struct Record {
        std::unique_ptr<double[]> values;
        Record* next = nullptr;
    };

    void appendHistory(Hist_base* history);
    void appendRecord(std::unique_ptr<double[]> values);
    static void computeClusterVolumes(Global* model);
    // Gathers flags and values of every process to rank 0 and reduces them
    // into record there.
    void reduceOverRanks(double* record, int32_t rank, int32_t size);
    void clear();

    Hist_base* head_ = nullptr;
    Hist_base* tail_ = nullptr;
    Record* firstRecord_ = nullptr;
    Record* lastRecord_ = nullptr;
    Record* readCursor_ = nullptr;
    int32_t numPerRecord_ = 0;
    int32_t numRecords_ = 0;
    bool started_ = false;
    std::vector<char> sendBuffer_;
    std::vector<char> receiveBuffer_;
    // Per column of a sample: the kind's exact terms (Hist_base::addExactTerms).
    std::vector<FixedSum> exactTerms_;
    std::vector<char> exactColumn_;
    // The histories in list order: the reduction of each column.
    std::vector<Hist_base*> reductionList_;
    // Model time of the last record: set by sample, and by a restore from
    // the time column (column 0 a model-time history); NaN otherwise.
    double lastSampleTime_ = std::numeric_limits<double>::quiet_NaN();
    bool injectionPending_ = true;
    bool sinkValuesNeeded_ = false;
    bool clusterFlowNeeded_ = false;
    bool closingSample_ = false;
};

} // namespace morvellattice
