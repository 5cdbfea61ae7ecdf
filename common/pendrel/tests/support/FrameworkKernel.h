#pragma once
// A kernel's data as the framework's own plot items read it, offered by a
// FakeProgram: two histories sampled at ten steps, and what the later
// items read. Values are chosen so that each point names its record:
// history 1 ("pressure", value index 0) holds 2 x step, history 7 ("rate",
// value index 1) holds step / 10, and record 4 (step 50) lacks the rate.

#include "support/FakeProgram.h"

#include "vessik/IHistoryList.h"

#include <QVector>

#include <vector>

namespace testsupport {

class KernelHistory : public morvel3d::IHistory {
public:
    KernelHistory(quint64 id, QString name, int index, const KernelHistory* next = nullptr)
        : id_(id), name_(std::move(name)), index_(index), next_(next) {}
    quint64 getID() const override { return id_; }
    QString getText() const override { return name_; }
    const IListEntry* getNext() const override { return next_; }
    int getValueIndex() const override { return index_; }
    const KernelHistory* next_;

private:
    quint64 id_;
    QString name_;
    int index_;
};

struct KernelRecord {
    quint64 step;
    std::vector<double> values;
    std::vector<bool> present;
};

class KernelHistories : public morvel3d::IHistoryList {
public:
    KernelHistories() {
        for (int r = 0; r < 10; ++r) {
            const quint64 step = quint64(10 * (r + 1));
            records.push_back({step, {2.0 * double(step), double(step) / 10.0}, {true, r != 4}});
        }
    }
    int getStepInterval() const override { return 10; }
    const morvel3d::IListEntry* getFirst() const override { return &pressure; }
    quint32 getNoticeType() const override { return 61; }
    const morvel3d::IHistory* findHistory(quint64 id) const override {
        for (const KernelHistory* h = &pressure; h; h = h->next_)
            if (h->getID() == id) return h;
        return nullptr;
    }
    quint64 getRecord(quint64 handle, std::vector<double>* values, std::vector<bool>* present,
                      quint64* step) const override {
        if (handle >= records.size()) return 0;
        const KernelRecord& r = records[size_t(handle)];
        *values = r.values;
        *present = r.present;
        *step = r.step;
        return handle + 1;
    }

    KernelHistory rate{7, QStringLiteral("rate"), 1};
    KernelHistory pressure{1, QStringLiteral("pressure"), 0, &rate};
    std::vector<KernelRecord> records;
};

// The test kernel: a program offering every list above.
struct FrameworkKernel {
    FrameworkKernel() { program.offer<morvel3d::IHistoryList>(&histories); }
    FakeProgram program;
    KernelHistories histories;
};

} // namespace testsupport
