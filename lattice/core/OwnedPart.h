#pragma once
// Exclusive ownership of one part of the model (lattice, fluid network, ...)
// whose class need not be complete where the owner is compiled: the code
// that creates the part sees its complete type and supplies, through
// reset(U*), both the deleter and the reader view. reset() deletes the part.

namespace morvellattice {

template <typename T, typename View = T> class OwnedPart {
public:
    OwnedPart() = default;
    ~OwnedPart() { reset(); }
    OwnedPart(const OwnedPart&) = delete;
    OwnedPart& operator=(const OwnedPart&) = delete;

    // Deletes the held part (if any) and takes object, which may be of a
    // class derived from T.
    template <typename U> void reset(U* object) {
        reset();
        object_ = object;
        view_ = object;
        if (object) destroy_ = [](T* p) { delete static_cast<U*>(p); };
    }
    void reset() {
        T* p = object_;
        void (*destroy)(T*) = destroy_;
        object_ = nullptr;
        view_ = nullptr;
        destroy_ = nullptr;
        if (p) destroy(p);
    }

    // Deletes the held part (if any) and takes other's with its deleter;
    // other is left empty.
    void take(OwnedPart& other) {
        if (&other == this) return;
        reset();
        object_ = other.object_;
        view_ = other.view_;
        destroy_ = other.destroy_;
        other.object_ = nullptr;
        other.view_ = nullptr;
        other.destroy_ = nullptr;
    }

    // Gives the held part up without deleting it; null when none.
    T* release() {
        T* p = object_;
        object_ = nullptr;
        view_ = nullptr;
        destroy_ = nullptr;
        return p;
    }

    T* get() const { return object_; }
    View* view() const { return view_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
    View* view_ = nullptr;
    void (*destroy_)(T*) = nullptr;
};

} // namespace morvellattice
