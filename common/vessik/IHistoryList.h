#pragma once
// The kernel's history list as the GUI reads it: the number of steps between
// two samples.

namespace morvel3d {

class IHistoryList {
public:
    virtual ~IHistoryList() = default;
    virtual int getStepInterval() const = 0;
};

} // namespace morvel3d
