#pragma once
// Entity bases of nodes, springs and the other lattice entities: type
// conversion by 32-bit type code, a 64-bit id, and the intrusive list link.

#include "gorsk/IThing.h"
#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {
class Archive;
}

namespace morvel {

class Thing : public IThing {
public:
    Thing() = default;
    Thing(const Thing&) = default;
    Thing& operator=(const Thing&) = default;
    virtual ~Thing();

    const IThing* getIThing() const override { return this; }
    IThing* getIThing() override { return this; }
    uint32_t getType() const override { return 0; }
    const char* getTypeName() const override { return "Thing"; }
    const void* convertToType(uint32_t type) const override;
    DVect3 getLocation() const override { return {}; }
    virtual void archive(morvellattice::Archive&) {}
};

class ThingID : public Thing {
public:
    uint64_t getID() const { return id_; }
    void setID(uint64_t id) { id_ = id; }

private:
    uint64_t id_ = 0;
};

// Intrusive list link: two link pointers and a flag.
template <typename T> class Link {
public:
    virtual ~Link() = default;
    T* linkPrev() const { return prev_; }
    T* linkNext() const { return next_; }
    void setLinkPrev(T* p) { prev_ = p; }
    void setLinkNext(T* n) { next_ = n; }
    uint8_t linkFlag() const { return flag_; }
    void setLinkFlag(uint8_t f) { flag_ = f; }

private:
    T* prev_ = nullptr;
    T* next_ = nullptr;
    uint8_t flag_ = 1;
};

} // namespace morvel
