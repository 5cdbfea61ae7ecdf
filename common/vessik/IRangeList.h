#pragma once
// A list of named ranges, as the project keeps them.

#include <QString>
#include <QStringList>

namespace morvel {
class IContainer;
}

namespace morvel3d {

class IRange;

class IRangeList {
public:
    virtual ~IRangeList() = default;
    virtual int rangeCount() const = 0;
    // The names in the list's order.
    virtual QStringList getAllNames() const = 0;
    virtual IRange* findRangeWithName(const QString& name, bool caseSensitive) const = 0;
    // Names compare without regard to case.
    IRange* findRangeWithName(const QString& name) const { return findRangeWithName(name, false); }
    // Stores a copy of range under its name, replacing a range of that name;
    // returns the stored range. Throws Exception for a range without a name
    // or one that is recursive, leaving the list as it was.
    virtual IRange* add(const IRange& range) = 0;
    // The list as a container: its signals carry each range added (after
    // it is stored) and each removed (before it goes; null when the list
    // is cleared), the range as the thing.
    virtual morvel::IContainer* getIContainer() = 0;
};

} // namespace morvel3d
