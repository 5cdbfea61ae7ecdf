#pragma once
// The kinds of range element: owns one prototype of each, in the order of
// registration; a prototype registered under a name held already replaces
// the earlier one in its place.

#include "vessik/IRangeElementRegistry.h"

#include <vector>

namespace morvel3d {

class RangeElementRegistry : public IRangeElementRegistry {
public:
    RangeElementRegistry() = default;
    RangeElementRegistry(const RangeElementRegistry&) = delete;
    RangeElementRegistry& operator=(const RangeElementRegistry&) = delete;
    ~RangeElementRegistry() override;

    // Takes the prototype; null is ignored.
    void add(IRangeElement* prototype);
    int size() const override { return int(prototypes_.size()); }
    const IRangeElement* get(int index) const override;
    const IRangeElement* find(const QString& name) const override;

private:
    std::vector<IRangeElement*> prototypes_;
};

} // namespace morvel3d
