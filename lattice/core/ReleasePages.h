#pragma once
// Gives the whole pages inside a heap buffer that is about to be freed back
// to the system. The allocator keeps freed blocks of a few MB in its heap,
// where blocks allocated after them pin them: a model build that drops
// thousands of such buffers (the nursery stores of nodes) would otherwise
// keep their pages resident for the life of the process. The allocator's
// own bookkeeping at the start of a freed block and after its end is left
// alone; the released pages read as zero if the allocator hands them out
// again. Buffers below releasePagesMinimum bytes are left to the allocator.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvellattice {

constexpr size_t releasePagesMinimum = size_t(64) << 10;

// Releases the pages of [data, data + bytes), a buffer that is freed next.
void releasePages(const void* data, size_t bytes);

// The same for the whole capacity of v, which is freed or reallocated next.
template <typename T, typename A> void releasePages(const std::vector<T, A>& v) {
    releasePages(v.data(), v.capacity() * sizeof(T));
}

// The same for several buffers at once, on the worker pool in pieces of up
// to 2 MB (the calling thread alone without a pool); from the thread that
// runs the passes, outside a pass.
struct PageSpan {
    const void* data;
    size_t bytes;
};
template <typename T, typename A> PageSpan pagesOf(const std::vector<T, A>& v) {
    return {v.data(), v.capacity() * sizeof(T)};
}
void releasePagesOnPool(std::initializer_list<PageSpan> buffers);
void releasePagesOnPool(const std::vector<PageSpan>& buffers);

// Buffers of hugePagesMinimum bytes or more start on a 2 MB boundary and
// ask for transparent huge pages, which the system gives on request only:
// a pass streaming through the node and spring arrays then takes a TLB miss
// per 2 MB instead of per 4 KB page of each array it reads. The request is
// made before the buffer's first touch, so the pages are huge from the
// first fault. Smaller buffers come from the allocator as usual.
constexpr size_t hugePagesMinimum = size_t(4) << 20;
void* allocatePages(size_t bytes, size_t alignment);
void freePages(void* data, size_t bytes, size_t alignment);

template <typename T, size_t Alignment = alignof(T)> struct PageAllocator {
    using value_type = T;
    template <typename U> struct rebind { using other = PageAllocator<U, Alignment>; };
    PageAllocator() = default;
    template <typename U> PageAllocator(const PageAllocator<U, Alignment>&) {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocatePages(n * sizeof(T), Alignment));
    }
    void deallocate(T* p, size_t n) { freePages(p, n * sizeof(T), Alignment); }
    bool operator==(const PageAllocator&) const { return true; }
    bool operator!=(const PageAllocator&) const { return false; }
};

// The hot arrays of the node and spring stores and of the force pass.
template <typename T> using PageVector = std::vector<T, PageAllocator<T>>;

// Base, except that the elements a resize adds are left as the memory
// gives them: the vector's owner writes every one of them, on the worker
// pool, so that the pages of a fresh buffer are first touched there and not
// by a serial fill on the calling thread.
template <typename Base> struct UntouchedAllocator : Base {
    template <typename U> struct rebind {
        using other = UntouchedAllocator<typename std::allocator_traits<Base>::template rebind_alloc<U>>;
    };
    UntouchedAllocator() = default;
    template <typename B> UntouchedAllocator(const UntouchedAllocator<B>& other) : Base(other) {}
    template <typename U> void construct(U*) noexcept {
        static_assert(std::is_trivially_copyable<U>::value && std::is_trivially_destructible<U>::value,
                      "an element left unwritten must need no construction");
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T> using UntouchedVector = std::vector<T, UntouchedAllocator<std::allocator<T>>>;

} // namespace morvellattice
