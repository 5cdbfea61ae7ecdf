/*
 * Keeps the model's histories in one linked list and every sample of them as a linked record of
 * doubles, one column per history in list order. Histories join through addHistory until the first
 * sample sets started_, which fixes the record width. Each sample refreshes the shared pressures
 * and sums first, then reads the values, combines them on rank 0 in a split run, and appends the
 * record last. getRecord later walks the records with a cursor that sample never touches but
 * dropClosingRecord resets.
 */
#include "history/HistContainer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelParts.h"
#include "core/LatticeStepViews.h"
#include "core/ProcessDomain.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "history/Hist_base.h"
#include "model/ModelData.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace morvellattice {

HistContainer::~HistContainer() { clear(); }

// Each next pointer is read before its node is deleted. reductionList_ holds the same history
// pointers without owning them, so it must be emptied along with the list.
void HistContainer::clear() {
    for (Hist_base* h = head_; h;) {
        Hist_base* next = h->next_;
        delete h;
        h = next;
    }
    head_ = tail_ = nullptr;
    for (Record* r = firstRecord_; r;) {
        Record* next = r->next;
        delete r;
        r = next;
    }
    firstRecord_ = lastRecord_ = readCursor_ = nullptr;
    reductionList_.clear();
    sendBuffer_.clear();
    receiveBuffer_.clear();
    numPerRecord_ = 0;
    numRecords_ = 0;
    started_ = false;
    lastSampleTime_ = std::numeric_limits<double>::quiet_NaN();
}

// The linked list, reductionList_ and numPerRecord_ grow together here, so reductionList_[j] is
// the history of column j. A restore calls this directly, because it sets started_ before reading
// the histories and addHistory would then delete them.
void HistContainer::appendHistory(Hist_base* history) {
    history->next_ = nullptr;
    if (tail_)
        tail_->next_ = history;
    else
        head_ = history;
    tail_ = history;
    reductionList_.push_back(history);
    ++numPerRecord_;
}

void HistContainer::addHistory(Hist_base* history) {
    if (!history) return;
    // Ownership passes even when the history is refused, so a caller's pointer may dangle after
    // addHistory returns.
    if (started_) {
        delete history;
        return;
    }
    appendHistory(history);
}

void HistContainer::appendRecord(std::unique_ptr<double[]> values) {
    Record* r = new Record;
    r->values = std::move(values);
    if (lastRecord_)
        lastRecord_->next = r;
    else
        firstRecord_ = r;
    lastRecord_ = r;
    ++numRecords_;
}

void HistContainer::getRecord(int32_t index, double* buffer, uint32_t count) {
    if (!buffer || count != static_cast<uint32_t>(numPerRecord_) || index < 0 || index >= numRecords_) return;
    // Apart from 0, the index is checked only for range and does not choose the record: after
    // reading index 0, a call with index 5 still returns the second record. Callers must therefore
    // read 0, 1, 2 and so on in order.
    Record* r = index == 0 ? firstRecord_ : (readCursor_ ? readCursor_->next : nullptr);
    if (!r) return;
    readCursor_ = r;
    std::copy(r->values.get(), r->values.get() + count, buffer);
}

// The floor of 1 also keeps the modulo in sample and dropClosingRecord from dividing by zero.
uint32_t HistContainer::samplingInterval(const RunControl& run) {
    const int interval = run.histSamplingInterval();
    return interval < 1 ? 1u : static_cast<uint32_t>(interval);
}

void createPart(OwnedPart<HistContainer, IHistoryContainer>& part) { part.reset(new HistContainer); }

namespace history {

bool sinkValuesNeeded(const HistContainer& histories) { return histories.sinkValuesNeeded(); }

bool clusterFlowNeeded(const HistContainer& histories) { return histories.clusterFlowNeeded(); }

} // namespace history

void HistContainer::computeClusterVolumes(Global* model) {
    // The fluid network's cluster sums, counting proppant in joints wider
    // than the particles that screen out: diameter x screen-out ratio of
    // the borehole network, else the model's.
    FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    if (!network) return;
    double diameter = model->proppant().particleDiameter;
    double ratio = model->proppant().screenOutRatio;
    if (const FluidBHContainer* boreholes = model->boreholeNetwork()) {
        diameter = boreholes->particleDiameter_;
        ratio = boreholes->screenOutRatio_;
    }
    // A diameter of 0.0004 m and a ratio of 2.5 give a limiting width of 0.001 m.
    network->updateClusterVolumes(diameter * ratio);
}

void HistContainer::dropClosingRecord(uint32_t step, double now, const RunControl& run) {
    const bool regular = step == 1 || step % samplingInterval(run) == 0;
    // Written as a negated equality so that a NaN time on either side keeps the record.
    if (regular || !lastRecord_ || !(now == lastSampleTime_)) return;
    Record* before = nullptr;
    // The list is singly linked, so the predecessor is found by a walk from the front; it stays
    // null when the closing record is the only one.
    for (Record* r = firstRecord_; r != lastRecord_; r = r->next)
        before = r;
    delete lastRecord_;
    lastRecord_ = before;
    if (before)
        before->next = nullptr;
    else
        firstRecord_ = nullptr;
    // The cursor may point at the deleted record. Until index 0 is read again, getRecord leaves
    // the buffer untouched.
    readCursor_ = nullptr;
    --numRecords_;
    // The new last record's time is known only if column 0 is a time history. NaN equals nothing,
    // so it never suppresses a later forced sample.
    lastSampleTime_ =
        head_ && head_->code() == 0 && lastRecord_ ? lastRecord_->values[0] : std::numeric_limits<double>::quiet_NaN();
}

void HistContainer::sample(uint32_t step, bool force, const RunControl& run, Global* model) {
    // With an interval of 10 the regular samples fall on steps 1, 10, 20 and so on.
    const bool regular = step == 1 || step % samplingInterval(run) == 0;
    if (!regular && !force) return;

    // A forced sample at the model time of the last record would repeat it.
    const double now = model ? model->clock().time : std::numeric_limits<double>::quiet_NaN();
    // Without a model, now is NaN and this test fails, so such forced samples are recorded.
    if (force && numRecords_ > 0 && now == lastSampleTime_) return;
    if (model && model->L()) model->L()->clusterPressuresView().updateClusterPressures(model->L()->clusters());
    if (sinkValuesNeeded_ && model && model->fluidNetwork()) model->fluidNetwork()->sumSinkInflow();

    morvelxd::IMPIDomain* domain = splitDomain();
    int rank = 0, size = 1;
    if (domain) {
        mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
        mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
        // Each column takes nine bytes: all the one-byte active flags come first, then the
        // eight-byte values. Three columns make 27 bytes, with flags at 0 to 2 and values starting
        // at 3, 11 and 19.
        const size_t block = size_t(9) * size_t(numPerRecord_);
        if (sendBuffer_.size() != block) sendBuffer_.assign(block, 0);
        if (receiveBuffer_.size() != block * size_t(size)) receiveBuffer_.assign(block * size_t(size), 0);
    }

    // Raised only while the histories are read, so that value() can ask isClosingSample.
    closingSample_ = !regular;
    std::unique_ptr<double[]> record(new double[size_t(numPerRecord_)]());
    exactTerms_.assign(size_t(numPerRecord_), FixedSum());
    exactColumn_.assign(size_t(numPerRecord_), 0);
    bool anyExact = false;
    bool prepared = false;
    bool clusterVolumes = false;
    int32_t i = 0;
    for (Hist_base* h = head_; h; h = h->next_, ++i) {
        // prepareSample is called on one history after another until one returns true, then no
        // more in this sample.
        if (!prepared) prepared = h->prepareSample();
        if (!clusterVolumes && h->isActive() && h->needsClusterVolumes()) {
            computeClusterVolumes(model);
            clusterVolumes = true;
        }
        double v = h->value();
        // Must follow value(), as addExactTerms relies on it. The rounded exact sum replaces v
        // before v is stored or packed for sending.
        if (i < numPerRecord_ && h->addExactTerms(exactTerms_[size_t(i)])) {
            v = h->exactValue(exactTerms_[size_t(i)]);
            exactColumn_[size_t(i)] = 1;
            anyExact = true;
        }
        record[size_t(i)] = v;
        if (domain) {
            sendBuffer_[size_t(i)] = h->isActive() ? 1 : 0;
            // Copied bytewise because the value's offset is generally not a multiple of eight.
            std::memcpy(&sendBuffer_[size_t(numPerRecord_) + 8 * size_t(i)], &v, sizeof v);
        }
    }
    closingSample_ = false;
    if (domain) {
        reduceOverRanks(record.get(), rank, size);
        // The exact columns: every process's terms (the kinds are alike on
        // every process, so that all make this call or none).
        if (anyExact) {
            FixedSum::allReduce(exactTerms_.data(), exactTerms_.size());
            // Runs after reduceOverRanks and overwrites its plain sums in the exact columns.
            // Column 0, the time, is left alone.
            if (rank == 0)
                for (size_t j = 1; j < exactTerms_.size(); ++j)
                    if (exactColumn_[j]) record[j] = reductionList_[j]->exactValue(exactTerms_[j]);
        }
    }

    // Appended only after the reductions, so an exception from them leaves the stored records and
    // the last sample time as they were.
    appendRecord(std::move(record));
    lastSampleTime_ = now;
    started_ = true;
}

void HistContainer::reduceOverRanks(double* record, int32_t rank, int32_t size) {
    const int block = 9 * numPerRecord_;
    const int rc =
        MPI_Gather(sendBuffer_.data(), block, MPI_CHAR, receiveBuffer_.data(), block, MPI_CHAR, 0, MPI_COMM_WORLD);
    if (rc != MPI_SUCCESS) throw Exception("History MPI_Gather failed. Error: %1", rc);
    if (rank == 0) {
        // Rank 0's own values are in the gathered block too, so the record restarts from zero; a
        // column active on no process stays 0.
        std::fill(record, record + numPerRecord_, 0.0);
        const int32_t columns = std::min<int32_t>(numPerRecord_, int32_t(reductionList_.size()));
        for (int32_t p = 0; p < size; ++p) {
            const char* flags = &receiveBuffer_[size_t(p) * size_t(block)];
            const char* values = flags + numPerRecord_;
            auto valueAt = [values](int32_t j) {
                double v;
                std::memcpy(&v, values + 8 * size_t(j), sizeof v);
                return v;
            };
            // Column 0, the time: rank 0's.
            if (p == 0 && numPerRecord_ > 0 && flags[0]) record[0] = valueAt(0);
            for (int32_t j = 1; j < columns; ++j) {
                if (!flags[j]) continue;
                const Hist_base* h = reductionList_[size_t(j)];
                const double v = valueAt(j);
                if (h->isSummedOverRanks())
                    record[j] += v;
                else if (h->isMaximumOverRanks())
                    record[j] = std::max(v, record[j]);
                else
                    record[j] = v; // the highest-ranked owner wins
            }
        }
    }
    mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

void HistContainer::accumulateInjection() {
    if (!injectionPending_) return;
    bool any = false;
    // The call stands before the "or" so that every history accumulates; the other way round, the
    // first true would skip the rest.
    for (Hist_base* h = head_; h; h = h->next_)
        any = h->accumulateInjection() || any;
    injectionPending_ = any;
}

void HistContainer::attachAll(Global* model) {
    for (Hist_base* h = head_; h; h = h->next_)
        h->attach(model);
}

void HistContainer::relinkAll() {
    for (Hist_base* h = head_; h; h = h->next_)
        h->relink();
}

} // namespace morvellattice
