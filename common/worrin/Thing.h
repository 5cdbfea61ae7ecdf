#pragma once
// Entity bases of nodes, springs and the other lattice entities: type
// conversion by 32-bit type code, a 64-bit id, and the intrusive list link.

#include "gorsk/IThing.h"
#include "gorsk/Vector.h"

#include <cassert>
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

// Intrusive list link: the places of the previous and the next entry in
// the container the list runs through (1-based, 0 for none; 28 bits each)
// and a flag, in one word, so that an entity pays 16 bytes for the link
// with its virtual deleting destructor.
template <typename T> class Link {
public:
    static constexpr uint32_t maxPlace = (1u << 28) - 1;

    virtual ~Link() = default;
    uint32_t linkPrev() const { return uint32_t(word_ & placeMask); }
    uint32_t linkNext() const { return uint32_t((word_ >> 28) & placeMask); }
    // A place above maxPlace is the caller's error.
    void setLinkPrev(uint32_t place) {
        assert(place <= maxPlace);
        word_ = (word_ & ~placeMask) | (place & placeMask);
    }
    void setLinkNext(uint32_t place) {
        assert(place <= maxPlace);
        word_ = (word_ & ~(placeMask << 28)) | (uint64_t(place & placeMask) << 28);
    }
    uint8_t linkFlag() const { return uint8_t(word_ >> 56); }
    void setLinkFlag(uint8_t f) { word_ = (word_ & ~(uint64_t(0xFF) << 56)) | (uint64_t(f) << 56); }

private:
    static constexpr uint64_t placeMask = maxPlace;
    uint64_t word_ = uint64_t(1) << 56; // no neighbours, flag 1
};

} // namespace morvel
