#pragma once
// The kernel's table list as the GUI reads it: the tables as a chain of
// entries with the notice type the kernel raises when the list changes.

#include "vessik/IListEntry.h"

namespace morvel {

class ITableList {
public:
    virtual ~ITableList() = default;
    // The first table, or null for an empty list.
    virtual const morvel3d::IListEntry* getFirst() const = 0;
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const = 0;
};

} // namespace morvel
