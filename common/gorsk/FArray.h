#pragma once
// An array that keeps its first N elements in inline storage and moves to
// the heap only when it grows beyond them. Elements stay in insertion order;
// T must be default-constructible and copyable.

#include <array>
#include <cstddef>
#include <vector>

template <typename T, std::size_t N> class FArray {
public:
    FArray() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void push_back(const T& value) {
        if (heap_.empty() && size_ < N) {
            inline_[size_++] = value;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_.begin(), inline_.end());
        heap_.push_back(value);
        ++size_;
    }
    void clear() {
        heap_.clear();
        heap_.shrink_to_fit();
        size_ = 0;
    }
    // True while every element sits in the inline storage.
    bool isInline() const { return heap_.empty(); }

    T* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    const T* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    std::size_t size_ = 0;
};
