#pragma once
// A list of MPI ranks that holds up to 32 entries without allocating (a box
// has at most 26 neighbours); entries past 32 go to the heap. The
// classification of every node, spring, fluid joint and pipe fills one, so
// a plain classification pass allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvelxd {

class RankList {
public:
    static constexpr size_t inlineCapacity = 32;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
        count_ = 0;
        overflow_.clear();
    }
    void append(int32_t rank) {
        if (count_ < inlineCapacity)
            inline_[count_] = rank;
        else
            overflow_.push_back(rank);
        ++count_;
    }
    int32_t operator[](size_t i) const { return i < inlineCapacity ? inline_[i] : overflow_[i - inlineCapacity]; }
    bool contains(int32_t rank) const {
        for (size_t i = 0; i < count_; ++i)
            if ((*this)[i] == rank) return true;
        return false;
    }
    std::vector<int32_t> toVector() const {
        std::vector<int32_t> out;
        out.reserve(count_);
        for (size_t i = 0; i < count_; ++i)
            out.push_back((*this)[i]);
        return out;
    }

private:
    int32_t inline_[inlineCapacity] = {};
    std::vector<int32_t> overflow_;
    size_t count_ = 0;
};

} // namespace morvelxd
