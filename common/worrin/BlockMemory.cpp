#include "worrin/BlockMemory.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace morvel {

namespace {
struct Registry {
    CheapSpinLock lock;
    std::vector<BlockMemory*> pools;
};
Registry& registry() {
    static Registry r;
    return r;
}
struct FreeNode {
    FreeNode* next;
};
} // namespace

BlockMemory::BlockMemory(std::size_t blockSize, std::string name, std::size_t granule)
    : blockSize_(blockSize), granule_(granule), name_(std::move(name)) {
    if (granule != 8 && granule != 16)
        throw std::invalid_argument("Memory pool " + name_ + ": granule " + std::to_string(granule) +
                                    " bytes is not 8 or 16");
    Registry& r = registry();
    std::lock_guard<CheapSpinLock> g(r.lock);
    r.pools.push_back(this);
}

BlockMemory::~BlockMemory() {
    {
        Registry& r = registry();
        std::lock_guard<CheapSpinLock> g(r.lock);
        for (auto it = r.pools.begin(); it != r.pools.end(); ++it)
            if (*it == this) {
                r.pools.erase(it);
                break;
            }
    }
    for (char* b : blocks_)
        std::free(b);
}

BlockMemory* BlockMemory::find(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<CheapSpinLock> g(r.lock);
    for (BlockMemory* p : r.pools)
        if (p->name_ == name) return p;
    return nullptr;
}

std::size_t BlockMemory::releaseIfEmpty() {
    std::vector<char*> blocks;
    {
        std::lock_guard<CheapSpinLock> g(lock_);
        if (live_ != 0) return 0;
        blocks.swap(blocks_);
        cursor_ = nullptr;
        left_ = 0;
        std::fill(std::begin(free_), std::end(free_), nullptr);
    }
    for (char* b : blocks)
        std::free(b);
    return blocks.size();
}

std::size_t BlockMemory::releaseEmptyPools() {
    Registry& r = registry();
    std::lock_guard<CheapSpinLock> g(r.lock);
    std::size_t released = 0;
    for (BlockMemory* p : r.pools)
        released += p->releaseIfEmpty();
    return released;
}

void BlockMemory::newBlockLocked() {
    char* block =
        static_cast<char*>(std::aligned_alloc(kBlockAlign, (blockSize_ + kBlockAlign - 1) / kBlockAlign * kBlockAlign));
    if (!block) throw std::bad_alloc();
    blocks_.push_back(block);
    cursor_ = block;
    left_ = blockSize_ / granule_ * granule_;
}

void* BlockMemory::takeLocked(std::size_t size, std::size_t cls) {
    if (free_[cls]) {
        FreeNode* n = static_cast<FreeNode*>(free_[cls]);
        free_[cls] = n->next;
        return n;
    }
    if (left_ < size) newBlockLocked();
    void* p = cursor_;
    cursor_ += size;
    left_ -= size;
    return p;
}

void BlockMemory::releaseLocked(void* p, std::size_t cls) {
    FreeNode* n = static_cast<FreeNode*>(p);
    n->next = static_cast<FreeNode*>(free_[cls]);
    free_[cls] = n;
}

void* BlockMemory::alloc(std::size_t bytes) {
    const std::size_t size = (bytes + granule_ - 1) / granule_ * granule_;
    const std::size_t cls = size / granule_;
    if (size >= kPooledLimit || size > blockSize_) {
        void* p = ::operator new(size);
        std::lock_guard<CheapSpinLock> g(lock_);
        ++live_;
        return p;
    }
    std::lock_guard<CheapSpinLock> g(lock_);
    void* p = takeLocked(size, cls);
    ++live_;
    return p;
}

void BlockMemory::allocMany(std::size_t bytes, std::size_t count, void** out) {
    const std::size_t size = (bytes + granule_ - 1) / granule_ * granule_;
    if (size >= kPooledLimit || size > blockSize_) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = alloc(bytes);
        return;
    }
    const std::size_t cls = size / granule_;
    std::lock_guard<CheapSpinLock> g(lock_);
    std::size_t i = 0;
    try {
        for (; i < count; ++i)
            out[i] = takeLocked(size, cls);
    } catch (...) {
        // What was handed out goes back, newest first, as free would.
        while (i-- > 0)
            releaseLocked(out[i], cls);
        throw;
    }
    live_ += count;
}

void BlockMemory::free(void* p, std::size_t bytes) {
    if (!p) return;
    const std::size_t size = (bytes + granule_ - 1) / granule_ * granule_;
    const std::size_t cls = size / granule_;
    if (size >= kPooledLimit || size > blockSize_) {
        ::operator delete(p);
        std::lock_guard<CheapSpinLock> g(lock_);
        --live_;
        return;
    }
    std::lock_guard<CheapSpinLock> g(lock_);
    --live_;
    releaseLocked(p, cls);
}

} // namespace morvel
