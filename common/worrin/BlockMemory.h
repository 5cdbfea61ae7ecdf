#pragma once
// Named fixed-block memory pool. Memory is taken from the system in blocks of
// blockSize bytes and handed out one object at a time; released objects go
// back to a free list of their size class and are reused. Thread safe.

#include "gorsk/CheapSpinLock.h"

#include <cstddef>
#include <string>
#include <vector>

namespace morvel {

class BlockMemory {
public:
    BlockMemory(std::size_t blockSize, std::string name);
    ~BlockMemory();
    BlockMemory(const BlockMemory&) = delete;
    BlockMemory& operator=(const BlockMemory&) = delete;

    void* alloc(std::size_t bytes);
    void free(void* p, std::size_t bytes);

    const std::string& name() const { return name_; }
    std::size_t blockSize() const { return blockSize_; }
    // Objects handed out and not yet released.
    std::size_t liveCount() const { return live_; }
    std::size_t blockCount() const { return blocks_.size(); }

    // A pool registered under this name, or null.
    static BlockMemory* find(const std::string& name);

private:
    static constexpr std::size_t kAlign = 16;
    static constexpr std::size_t kClasses = 64; // size classes of 16 bytes up to 1024

    std::size_t blockSize_;
    std::string name_;
    CheapSpinLock lock_;
    std::vector<char*> blocks_;
    char* cursor_ = nullptr;
    std::size_t left_ = 0;
    void* free_[kClasses] = {};
    std::size_t live_ = 0;
};

} // namespace morvel

// Declares operator new/delete of a class that comes from a named pool.
#define MORVEL_POOLED(pool)                                                                                            \
    static void* operator new(std::size_t n) { return (pool).alloc(n); }                                               \
    static void operator delete(void* p, std::size_t n) { (pool).free(p, n); }
