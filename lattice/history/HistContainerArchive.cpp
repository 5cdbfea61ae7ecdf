// The history container's section of the state file.

#include "history/HistContainer.h"

#include "core/Archive.h"
#include "core/ProcessDomain.h"
#include "history/Hist_base.h"
#include "history/HistoryCodes.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <memory>

namespace morvellattice {

namespace {

// Switches writing off on processes other than rank 0 for the section and
// back to what it was on every exit.
class RankZeroWrites {
public:
    RankZeroWrites(Archive& ar, bool split) : ar_(ar), previous_(ar.writeEnabled()) {
        if (!ar.isStore() || !split) return;
        int rank = 0;
        mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
        if (rank != 0) ar.setWriteEnabled(false);
    }
    ~RankZeroWrites() { ar_.setWriteEnabled(previous_); }
    RankZeroWrites(const RankZeroWrites&) = delete;
    RankZeroWrites& operator=(const RankZeroWrites&) = delete;

private:
    Archive& ar_;
    bool previous_;
};

} // namespace

void HistContainer::archive(Archive& ar, Global* model) {
    morvelxd::IMPIDomain* domain = splitDomain();
    RankZeroWrites writes(ar, domain != nullptr);
    const bool store = ar.isStore();

    int32_t version = 1;
    int32_t perRecord = numPerRecord_;
    int32_t records = numRecords_;
    bool started = started_;
    ar.archiveInt32(version);
    ar.archiveInt32(perRecord);
    ar.archiveInt32(records);
    ar.archiveBool(started);

    if (store) {
        for (Hist_base* h = head_; h; h = h->next_) {
            int32_t code = h->code();
            ar.archiveInt32(code);
            h->archive(ar, domain);
        }
        for (Record* r = firstRecord_; r; r = r->next)
            for (int32_t i = 0; i < numPerRecord_; ++i)
                ar.archiveDouble(r->values[size_t(i)]);
        return;
    }

    // Restore into an empty container. Every history takes at least its
    // code and flag (5 bytes), every record 8 bytes a column.
    if (head_ || firstRecord_)
        throw Exception("Unable to restore model state: the history container already holds histories");
    constexpr const char* announced = "Unable to restore model state: the history section announces %1 histories and "
                                      "%2 records, more than the state file holds";
    const int64_t left = ar.bytesRemaining();
    if (perRecord < 0 || records < 0 || (left >= 0 && int64_t(perRecord) * 5 > left))
        throw Exception(announced, perRecord, records);
    started_ = started;
    for (int32_t i = 0; i < perRecord; ++i) {
        int32_t code = -1;
        ar.archiveInt32(code);
        std::unique_ptr<Hist_base> h(createHistoryOfCode(code, model, i));
        h->archive(ar, domain);
        if (h->isSinkHistory() && h->isActive()) sinkValuesNeeded_ = true;
        if (code == 28) clusterFlowNeeded_ = true;
        appendHistory(h.release());
    }
    // A record is bounded by the bytes left even when it holds nothing: it
    // counts as one byte then.
    const int64_t recordBytes = std::max<int64_t>(int64_t(perRecord) * 8, 1);
    const int64_t remaining = ar.bytesRemaining();
    if (remaining >= 0 && int64_t(records) > remaining / recordBytes) throw Exception(announced, perRecord, records);
    for (int32_t k = 0; k < records; ++k) {
        std::unique_ptr<double[]> values(new double[size_t(perRecord)]());
        for (int32_t i = 0; i < perRecord; ++i)
            ar.archiveDouble(values[size_t(i)]);
        appendRecord(std::move(values));
    }
    if (head_ && head_->code() == 0 && lastRecord_) lastSampleTime_ = lastRecord_->values[0];
}

} // namespace morvellattice
