#pragma once
// The kernel's list of tables as the GUI reads it: the type identifier of
// its objects in picks (0 when the kernel gives none), and the tables as a
// chain of entries with the notice type the kernel raises when the list
// changes.

#include "vessik/IListEntry.h"

#include "gorsk/Vector.h"

#include <QVector>

namespace morvel {

// One table: its name, the notice type the kernel raises when it changes
// and its (x, y) points.
class ITable {
public:
    virtual ~ITable() = default;
    virtual QString getName() const = 0;
    virtual quint32 getNoticeType() const = 0;
    virtual QVector<DVect2> getPoints() const = 0;
};

class ITableList {
public:
    virtual ~ITableList() = default;
    virtual unsigned getTypeId() const { return 0; }
    // The first table, or null for an empty list.
    virtual const morvel3d::IListEntry* getFirst() const { return nullptr; }
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const { return 0; }
    // The table of that identifier, or null.
    virtual const ITable* findTable(quint64 id) const {
        (void)id;
        return nullptr;
    }
};

} // namespace morvel
