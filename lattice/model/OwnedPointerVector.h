#pragma once
// A vector of owned polymorphic objects: the vector deletes them, and a
// copy holds clones (T::clone(), of the same dynamic kind), never the same
// pointers. Use it as the std::vector<T*> it is; only deleteAll() deletes,
// so delete an element yourself before erase(), and call deleteAll()
// rather than clear() to drop them all.

#include <utility>
#include <vector>

namespace morvellattice {

template <typename T> class OwnedPointerVector : public std::vector<T*> {
    using Base = std::vector<T*>;

public:
    OwnedPointerVector() = default;
    OwnedPointerVector(const OwnedPointerVector& o) : Base() {
        this->reserve(o.size());
        try {
            for (const T* p : o)
                this->push_back(p ? p->clone() : nullptr);
        } catch (...) {
            deleteAll();
            throw;
        }
    }
    OwnedPointerVector(OwnedPointerVector&& o) noexcept : Base(std::move(static_cast<Base&>(o))) {
        static_cast<Base&>(o).clear();
    }
    OwnedPointerVector& operator=(const OwnedPointerVector& o) {
        if (this != &o) {
            OwnedPointerVector copy(o);
            this->swap(copy);
        }
        return *this;
    }
    OwnedPointerVector& operator=(OwnedPointerVector&& o) noexcept {
        if (this != &o) {
            deleteAll();
            this->swap(o);
        }
        return *this;
    }
    ~OwnedPointerVector() { deleteAll(); }

    // Deletes every element and empties the vector.
    void deleteAll() {
        Base owned;
        owned.swap(*this);
        for (T* p : owned)
            delete p;
    }
};

} // namespace morvellattice
