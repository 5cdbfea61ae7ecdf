#pragma once
// The kernel's list of tables as the GUI reads it: the type identifier of
// its objects in picks.

namespace morvel {

class ITableList {
public:
    virtual ~ITableList() = default;
    virtual unsigned getTypeId() const = 0;
};

} // namespace morvel
