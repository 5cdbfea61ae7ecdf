#pragma once
// The interface of everything the kernel keeps and hands about: a 32-bit
// type code, a type name, conversion to the interface of a type code (null
// when the thing is not one) and a location.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvel {

class IThing {
public:
    virtual const IThing* getIThing() const = 0;
    virtual IThing* getIThing() = 0;
    virtual uint32_t getType() const = 0;
    virtual const char* getTypeName() const = 0;
    virtual const void* convertToType(uint32_t type) const = 0;
    virtual DVect3 getLocation() const = 0;

protected:
    ~IThing() = default;
};

} // namespace morvel
