#pragma once
// The kinds of range element the kernel offers: one prototype of each.

#include <QString>

namespace morvel3d {

class IRangeElement;

class IRangeElementRegistry {
public:
    virtual ~IRangeElementRegistry() = default;
    virtual int size() const = 0;
    // Null outside 0 .. size - 1.
    virtual const IRangeElement* get(int index) const = 0;
    // The prototype of the kind named, or null.
    virtual const IRangeElement* find(const QString& name) const = 0;
};

} // namespace morvel3d
