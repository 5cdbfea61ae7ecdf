#pragma once
// Sets the global worker pool's thread count for a test and restores the
// pool as it was when the scope ends.

#include "worrin/ThreadPool.h"

#include <cstdint>

namespace pooltest {

struct PoolScope {
    bool had = morvel::ThreadPool::global_ != nullptr;
    uint32_t threads = had ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    // 0 removes the pool (the calling thread works alone).
    static void use(uint32_t poolThreads) {
        if (poolThreads == 0)
            morvel::ThreadPool::destroyGlobal();
        else
            morvel::ThreadPool::createGlobal(poolThreads);
    }
    ~PoolScope() { use(had ? threads : 0); }
};

} // namespace pooltest
