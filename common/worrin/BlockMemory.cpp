/*
 * Cuts small pieces of memory from large blocks with a moving cursor and keeps freed pieces in one
 * list per size class, the class being the size in granules. Requests too large for that go to
 * operator new but count in live_ as well. Blocks return to the system together, once live_ is 0
 * or with the pool. populateAhead uses the thread pool to make the current block and a spare
 * resident before they are needed. A registry links the pools by name; where both locks are held,
 * the registry's is taken before the pool's.
 */
#include "worrin/BlockMemory.h"

#include "worrin/FreedPages.h"
#include "worrin/ThreadPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
// Built on first use, so a pool with static lifetime can register during start-up; the registry is
// then also destroyed after that pool.
Registry& registry() {
    static Registry r;
    return r;
}
// Cleared when the system refuses to populate pages (a kernel before 5.14).
std::atomic<bool> canPopulate{true};

// Faults in the whole pages of two ranges, some 64 KiB a claim, on the
// threads of a region; the contents stay as they are.
class PopulatePages final : public ThreadObject {
public:
    PopulatePages(char* a, char* aEnd, char* b, char* bEnd) {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        add(0, a, aEnd, page);
        add(1, b, bEnd, page);
        // Rounded up: 200704 bytes make four chunks, the last of them 4096 bytes long.
        chunks_[0] = (size_[0] + chunk - 1) / chunk;
        chunks_[1] = (size_[1] + chunk - 1) / chunk;
    }
    std::size_t chunks() const { return chunks_[0] + chunks_[1]; }
    void run(uint32_t, uint32_t) override {
#ifdef MADV_POPULATE_WRITE
        for (;;) {
            // The counter only hands out distinct indices, so relaxed order is enough. With 4 and
            // 2 chunks, index 5 is chunk 1 of the second range.
            std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
            if (k >= chunks()) return;
            const int r = k < chunks_[0] ? 0 : 1;
            if (r == 1) k -= chunks_[0];
            const std::size_t from = k * chunk;
            // EINVAL turns populating off for all pools for good. Other failures are passed over:
            // those pages are faulted in at their first use.
            if (madvise(start_[r] + from, std::min(chunk, size_[r] - from), MADV_POPULATE_WRITE) != 0 &&
                errno == EINVAL)
                canPopulate.store(false, std::memory_order_relaxed);
        }
#endif
    }

private:
    static constexpr std::size_t chunk = std::size_t(1) << 16;
    void add(int r, char* from, char* to, uintptr_t page) {
        // Rounds inwards so that no page outside the range is touched: with 4096-byte pages, 5000
        // to 20000 becomes 8192 to 16384. A null start or a range without a whole page gets size
        // 0.
        const uintptr_t first = (uintptr_t(from) + page - 1) / page * page;
        const uintptr_t last = uintptr_t(to) / page * page;
        start_[r] = reinterpret_cast<char*>(first);
        size_[r] = from && last > first ? std::size_t(last - first) : 0;
    }
    char* start_[2] = {};
    std::size_t size_[2] = {};
    std::size_t chunks_[2] = {};
    std::atomic<std::size_t> next_{0};
};
} // namespace

BlockMemory::BlockMemory(std::size_t blockSize, std::string name, std::size_t granule)
    : blockSize_(blockSize), granule_(granule), name_(std::move(name)) {
    // Checked before registering: a constructor that throws runs no destructor, so the registry
    // would keep a pointer to a dead pool.
    if (granule != 8 && granule != 16)
        throw std::invalid_argument("Memory pool " + name_ + ": granule " + std::to_string(granule) +
                                    " bytes is not 8 or 16");
    Registry& r = registry();
    std::lock_guard<CheapSpinLock> g(r.lock);
    r.pools.push_back(this);
}

BlockMemory::~BlockMemory() {
    {
        // Leaves the registry first, so that find and releaseEmptyPools cannot reach a pool whose
        // blocks are being freed.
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
    std::free(spare_);
}

BlockMemory* BlockMemory::find(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<CheapSpinLock> g(r.lock);
    for (BlockMemory* p : r.pools)
        if (p->name_ == name) return p;
    return nullptr;
}

bool BlockMemory::takeBlocksIfEmpty(std::vector<char*>& blocks, char*& spare) {
    std::lock_guard<CheapSpinLock> g(lock_);
    // A single live piece keeps every block, since blocks do not count their own pieces.
    if (live_ != 0) return false;
    blocks.insert(blocks.end(), blocks_.begin(), blocks_.end());
    blocks_.clear();
    // Cursor and free lists point into the blocks just handed over, so they must be reset under
    // the same lock.
    cursor_ = nullptr;
    left_ = 0;
    std::fill(std::begin(free_), std::end(free_), nullptr);
    spare = spare_;
    spare_ = nullptr;
    // Forgotten too, since a later block may get the same address without being resident.
    residentBlock_ = nullptr;
    settled_.store(true, std::memory_order_relaxed);
    return true;
}

std::size_t BlockMemory::releaseIfEmpty() {
    std::vector<char*> blocks;
    char* spare = nullptr;
    if (!takeBlocksIfEmpty(blocks, spare)) return 0;
    for (char* b : blocks)
        std::free(b);
    std::free(spare);
    // The spare is not counted: three blocks and a spare give 3.
    return blocks.size();
}

namespace {

// Frees blocks, each claimed by one participant, its whole pages given back
// to the system first: a block the allocator keeps in its heap then holds
// none, and one it maps alone is unmapped without pages to drop.
struct BlockRelease final : ThreadObject {
    struct Block {
        char* data;
        std::size_t bytes;
    };
    std::vector<Block> blocks;
    std::atomic<std::size_t> next{0};

    void run(uint32_t, uint32_t) override {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < blocks.size();) {
            dropPages(freedBlockPages(blocks[i].data, blocks[i].bytes));
            std::free(blocks[i].data);
        }
    }
};

} // namespace

// Without worker threads the blocks are freed here, one pool after another. Otherwise they are
// gathered first and freed by the region, with the same count returned.
std::size_t BlockMemory::releaseEmptyPools(ThreadPool* workers) {
    Registry& r = registry();
    if (!workers || workers->getNumberOfThreads() == 0) {
        std::lock_guard<CheapSpinLock> g(r.lock);
        std::size_t released = 0;
        for (BlockMemory* p : r.pools)
            released += p->releaseIfEmpty();
        return released;
    }
    BlockRelease release;
    std::size_t released = 0;
    {
        std::lock_guard<CheapSpinLock> g(r.lock);
        std::vector<char*> taken;
        for (BlockMemory* p : r.pools) {
            taken.clear();
            char* spare = nullptr;
            if (!p->takeBlocksIfEmpty(taken, spare)) continue;
            released += taken.size();
            if (spare) taken.push_back(spare);
            for (char* b : taken)
                release.blocks.push_back({b, p->blockSize_});
        }
    }
    // Run after the registry lock is released, so pools can be created, found and destroyed while
    // the blocks are being freed.
    workers->runRegion(release);
    return released;
}

// aligned_alloc is given a multiple of the alignment: with an alignment of 64, a block size of 100
// would be taken as 128. The result must go back through std::free.
char* BlockMemory::systemBlock() const {
    char* block =
        static_cast<char*>(std::aligned_alloc(kBlockAlign, (blockSize_ + kBlockAlign - 1) / kBlockAlign * kBlockAlign));
    if (!block) throw std::bad_alloc();
    return block;
}

void BlockMemory::newBlockLocked() {
    // The spare is resident whole; a fresh block from the system is not.
    char* block = spare_ ? spare_ : systemBlock();
    blocks_.push_back(block);
    // Reads spare_ before the next line clears it.
    residentBlock_ = spare_ ? block : nullptr;
    spare_ = nullptr;
    settled_.store(false, std::memory_order_relaxed);
    cursor_ = block;
    // Whole granules only: 1000 bytes with granule 16 leave 992. Any request rounded to granules
    // and no larger than blockSize_ therefore fits a fresh block. What was left of the previous
    // block stays unused until the blocks are released.
    left_ = blockSize_ / granule_ * granule_;
}

void BlockMemory::populateAhead(ThreadPool* pool) {
    // Read without the lock, as a cheap way out for repeated calls; newBlockLocked clears settled_
    // when there is work again.
    if (settled_.load(std::memory_order_relaxed) || !pool || pool->getNumberOfThreads() == 0 ||
        !canPopulate.load(std::memory_order_relaxed))
        return;
    char* rest = nullptr;
    char* restEnd = nullptr;
    bool needSpare = false;
    {
        std::lock_guard<CheapSpinLock> g(lock_);
        if (!blocks_.empty() && residentBlock_ != blocks_.back()) {
            rest = cursor_;
            restEnd = cursor_ + left_;
            // Marked before the pages are populated, so that a second caller does not take the
            // same range.
            residentBlock_ = blocks_.back();
        }
        needSpare = !spare_;
    }
    char* spare = nullptr;
    try {
        if (needSpare) spare = systemBlock();
    } catch (const std::bad_alloc&) {
        return; // the pool takes its next block when it needs one
    }
    PopulatePages pages(rest, restEnd, spare, spare ? spare + blockSize_ : nullptr);
    // Runs without lock_, so other threads can go on allocating from the same block; populating
    // does not change what they write.
    if (pages.chunks() > 0) pool->runRegion(pages);
    {
        std::lock_guard<CheapSpinLock> g(lock_);
        if (spare && !spare_) {
            spare_ = spare;
            spare = nullptr;
        }
        // Worked out afresh, because a new block may have been started, or the spare used, while
        // the region ran.
        settled_.store(spare_ && !blocks_.empty() && residentBlock_ == blocks_.back(), std::memory_order_relaxed);
    }
    std::free(spare); // another call's spare came first
}

void* BlockMemory::takeLocked(std::size_t size, std::size_t cls) {
    // The piece freed last goes out first. A list holds a single size, so nothing is split or
    // searched.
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
    // The link is written into the freed piece itself, so its old contents are lost and the list
    // needs no memory of its own.
    n->next = static_cast<FreeNode*>(free_[cls]);
    free_[cls] = n;
}

void* BlockMemory::alloc(std::size_t bytes) {
    // With granule 16, a request for 20 bytes becomes 32 and class 2.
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
    // Counted only after takeLocked, which throws when no block can be had; live_ then still
    // matches what callers hold.
    ++live_;
    return p;
}

void BlockMemory::allocMany(std::size_t bytes, std::size_t count, void** out) {
    const std::size_t size = (bytes + granule_ - 1) / granule_ * granule_;
    if (size >= kPooledLimit || size > blockSize_) {
        // alloc takes lock_ itself, so this loop must run without it.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = alloc(bytes);
        return;
    }
    const std::size_t cls = size / granule_;
    // One lock serves the whole batch.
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
    // bytes must round to the same size as in the allocation: it alone decides between operator
    // delete and the free list, and picks the class.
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

// The chain runs from last through next to first, and count must be its length. The result equals
// freeing the pieces one by one from first to last.
void BlockMemory::freeChained(void* first, void* last, std::size_t count, std::size_t bytes) {
    if (count == 0) return;
    const std::size_t size = (bytes + granule_ - 1) / granule_ * granule_;
    if (size >= kPooledLimit || size > blockSize_) {
        // From operator new: each one goes back, first to last.
        std::vector<FreeNode*> chain;
        chain.reserve(count);
        // The pointers are collected before anything is deleted, because each link lies inside the
        // memory it belongs to.
        for (FreeNode* n = static_cast<FreeNode*>(last); chain.size() < count; n = n->next)
            chain.push_back(n);
        for (std::size_t i = chain.size(); i-- > 0;)
            ::operator delete(chain[i]);
        std::lock_guard<CheapSpinLock> g(lock_);
        live_ -= count;
        return;
    }
    const std::size_t cls = size / granule_;
    std::lock_guard<CheapSpinLock> g(lock_);
    // Joins the chain in one step whatever its length: last→b→first in front of a list starting at
    // x becomes last→b→first→x.
    static_cast<FreeNode*>(first)->next = static_cast<FreeNode*>(free_[cls]);
    free_[cls] = last;
    live_ -= count;
}

} // namespace morvel
