#pragma once
// What colours a range plot item: the title of its colouring and the label
// of each object it draws.

#include <QString>

namespace morvel3d {

struct PickObject;

class IRenderFilter {
public:
    virtual QString getColorTitle() const = 0;
    virtual QString getColorLabel(const PickObject& pick) const = 0;

protected:
    ~IRenderFilter() = default;
};

} // namespace morvel3d
