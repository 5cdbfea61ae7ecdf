#pragma once
// The kernel's history list as the GUI reads it: the number of steps between
// two samples and the type identifier of its objects in picks (0 when the
// kernel gives none).

namespace morvel3d {

class IHistoryList {
public:
    virtual ~IHistoryList() = default;
    virtual int getStepInterval() const = 0;
    virtual unsigned getTypeId() const { return 0; }
};

} // namespace morvel3d
