#pragma once
// One entry of a kernel list that the GUI offers for selection (histories,
// tables): its identifier, its text and the entry after it (null at the
// end). Entries belong to their list; read them only under a program claim.

#include <QString>
#include <QtGlobal>

namespace morvel3d {

class IListEntry {
public:
    virtual ~IListEntry() = default;
    virtual quint64 getID() const = 0;
    virtual QString getText() const = 0;
    virtual const IListEntry* getNext() const = 0;
};

} // namespace morvel3d
