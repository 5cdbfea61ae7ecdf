#pragma once
// The kernel's history list as the GUI reads it: the number of steps between
// two samples, the type identifier of its objects in picks (0 when the
// kernel gives none), and the histories as a chain of entries with the notice
// type the kernel raises when the list changes.

#include "vessik/IListEntry.h"

namespace morvel3d {

class IHistoryList {
public:
    virtual ~IHistoryList() = default;
    virtual int getStepInterval() const = 0;
    virtual unsigned getTypeId() const { return 0; }
    // The first history, or null for an empty list.
    virtual const IListEntry* getFirst() const { return nullptr; }
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const { return 0; }
};

} // namespace morvel3d
