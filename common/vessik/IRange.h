#pragma once
// A range: a name, a union switch and an ordered list of elements (owned).
// A thing is in the range when it is in any element (union) or in every
// element (intersection); a range without elements holds every thing.

#include <QString>

#include <cstdint>

namespace morvel {
class IThing;
}

namespace morvel3d {

class IRangeElement;

class IRange {
public:
    // The type code a range answers as a thing (IThing::convertToType).
    static constexpr uint32_t typeCode = 0x52414e47; // "RANG"

    virtual ~IRange() = default;
    virtual QString getName() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual bool getUnion() const = 0;
    virtual void setUnion(bool on) = 0;
    virtual int getNumberOfElements() const = 0;
    // Null outside 0 .. count - 1.
    virtual IRangeElement* getElement(int index) const = 0;
    // Takes the element; returns its position, -1 (and destroys nothing)
    // for a null element.
    virtual int addElement(IRangeElement* element) = 0;
    // Destroys the element at index; false outside the list.
    virtual bool removeElement(int index) = 0;
    // Becomes a copy of other: name, switch and copies of its elements.
    virtual void copy(const IRange& other) = 0;
    virtual bool isIn(const morvel::IThing* thing) const = 0;
    // True when a named element leads back to this range's own name or
    // round a loop of named ranges.
    virtual bool isRecursive() const = 0;
};

} // namespace morvel3d
