#pragma once
// The kernel's history list as the GUI reads it: the number of steps between
// two samples, the type identifier of its objects in picks (0 when the
// kernel gives none), and the histories as a chain of entries with the notice
// type the kernel raises when the list changes.
//
// The samples are records, one per recorded step: each holds a value per
// value index and a flag per value index telling whether the value was
// taken in that record. A history reads its values at its value index.

#include "vessik/IListEntry.h"

#include <vector>

namespace morvel3d {

// One history: its identifier and name (getID, getText) and where its value
// sits in every record.
class IHistory : public IListEntry {
public:
    virtual int getValueIndex() const = 0;
};

class IHistoryList {
public:
    virtual ~IHistoryList() = default;
    virtual int getStepInterval() const = 0;
    virtual unsigned getTypeId() const { return 0; }
    // The first history, or null for an empty list.
    virtual const IListEntry* getFirst() const { return nullptr; }
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const { return 0; }
    // The history of that identifier, or null.
    virtual const IHistory* findHistory(quint64 id) const {
        (void)id;
        return nullptr;
    }
    // The record walk: handle 0 fills the first record, a record's handle
    // the one after it; the answer is the filled record's handle, 0 when
    // nothing was filled. values and present are resized to the record's
    // value count.
    virtual quint64 getRecord(quint64 handle, std::vector<double>* values, std::vector<bool>* present,
                              quint64* step) const {
        (void)handle, (void)values, (void)present, (void)step;
        return 0;
    }
};

} // namespace morvel3d
