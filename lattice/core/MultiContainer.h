#pragma once
// An ordered sequence of entity pointers (or plain records) that runs a
// per-chunk function over all of its elements on the worker pool and the
// calling thread.
//
// A threaded run cuts the sequence into chunks: the configured chunk size
// when it yields at least 20 chunks, otherwise count / 20 elements (at least
// one) per chunk. With a fine tail (setFineTail) the last 16 chunks' worth
// of elements, at most half of them, are cut into chunks a quarter as long
// (at least one element), so the region's last chunks end close together;
// the plan depends on the count and the settings only, never on the
// participants. Participants (the caller as thread 0, pool threads 1..n)
// claim chunk numbers in increasing order through one atomic counter, so each
// chunk runs exactly once and in any order relative to the others. The
// function gets (first, last, thread number, thread count = n + 1); it writes
// only to the elements of its chunk, to its own per-thread slot, or under a
// lock. Ghost elements are included; a function that must skip them asks the
// container.
//
// Failures: one raised on a pool thread ends that thread's claiming, the
// others finish the remaining chunks, and the caller raises it once all have
// stopped. One raised on the calling thread is raised again, unchanged, after
// every pool thread has stopped. Nothing is rolled back.
//
// A container with fewer elements than its serial limit (setSerialBelow; 0,
// the default, never) runs as without a pool: one call over the whole range
// on the calling thread, thread number 0 of 1. A threaded run is a pool
// region (worrin/ThreadPool.h): it ends when its chunks are done, pool
// threads that wake later take no part, so a caller that reduces per-thread
// slots must clear them all before the run, not rely on each thread to.
//
// The plan of a run is kept while the participant count and the storage stay
// as they are, so a steady-state run allocates nothing. Any change of the
// sequence other than an append followed by updateChunks must be followed by
// resetChunks; a plan that no longer spans the storage is rebuilt anyway.
// A copy or an assigned container starts without a plan.

#include "core/LatticeVector.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvel {

class IMultiContainer {};

namespace detail {
template <typename S, typename = void> struct HasSetDomain : std::false_type {};
template <typename S>
struct HasSetDomain<S, std::void_t<decltype(std::declval<S&>().setDomain(static_cast<morvelxd::IMPIDomain*>(nullptr)))>>
    : std::true_type {};
} // namespace detail

// Element is the entity type (Node for a sequence of Node pointers) or the
// record type of a plain sequence; Sequence is the contiguous vector type.
template <typename Element, typename Sequence = LatticeVector<Element*>>
class MultiContainer : public Sequence, public IMultiContainer {
public:
    using Iterator = typename Sequence::iterator;
    using MemberFunction = void (MultiContainer::*)(Iterator&, Iterator&, uint32_t, uint32_t);
    using Function = void (*)(Iterator&, Iterator&, uint32_t, uint32_t);
    using DataFunction = void (*)(Iterator&, Iterator&, uint32_t, uint32_t, void*);

    // The work unit of a run's region, shared by its participants.
    class MultiThreadObject : public ThreadObject {
    public:
        void run(uint32_t threadNumber, uint32_t threadCount) override {
            container_->claimChunks(function_, threadNumber, threadCount);
        }

    private:
        friend class MultiContainer;
        MultiContainer* container_ = nullptr;
        MemberFunction function_ = nullptr;
    };

    MultiContainer() = default;
    MultiContainer(const MultiContainer& o)
        : Sequence(o), IMultiContainer(), chunkSize_(o.chunkSize_), function_(o.function_), userData_(o.userData_),
          dataFunction_(o.dataFunction_), serialBelow_(o.serialBelow_), fineTail_(o.fineTail_) {}
    MultiContainer(MultiContainer&& o)
        : Sequence(std::move(static_cast<Sequence&>(o))), IMultiContainer(), chunkSize_(o.chunkSize_),
          function_(o.function_), userData_(o.userData_), dataFunction_(o.dataFunction_), serialBelow_(o.serialBelow_),
          fineTail_(o.fineTail_) {
        o.resetChunks();
    }
    MultiContainer& operator=(const MultiContainer& o) {
        if (this != &o) {
            Sequence::operator=(o);
            copySettings(o);
        }
        return *this;
    }
    MultiContainer& operator=(MultiContainer&& o) {
        if (this != &o) {
            Sequence::operator=(std::move(static_cast<Sequence&>(o)));
            copySettings(o);
            o.resetChunks();
        }
        return *this;
    }
    // Never deletes an element; the owner frees them through their pool.
    virtual ~MultiContainer() = default;

    virtual void elementsChanged() { resetChunks(); }
    virtual void orderChanged() { resetChunks(); }
    virtual void setDomain(morvelxd::IMPIDomain* domain) {
        if constexpr (detail::HasSetDomain<Sequence>::value)
            Sequence::setDomain(domain);
        else
            (void)domain;
    }

    uint64_t chunkSize() const { return chunkSize_; }
    // At least 1; drops the plan.
    void setChunkSize(uint64_t size) {
        if (size == 0) throw Exception("The chunk size of an entity container must be at least 1");
        chunkSize_ = size;
        resetChunks();
    }

    // Whether the plan ends in quarter-length chunks (see above); drops the plan.
    bool fineTail() const { return fineTail_; }
    void setFineTail(bool fine) {
        fineTail_ = fine;
        resetChunks();
    }

    // Runs over fewer than count elements stay on the calling thread.
    uint64_t serialBelow() const { return serialBelow_; }
    void setSerialBelow(uint64_t count) { serialBelow_ = count; }

    // Chunks of the current plan (0 = no plan) and the participant count it
    // was built for; chunk k covers [chunkBounds()[k], chunkBounds()[k + 1]).
    int32_t chunkCount() const { return chunkCount_; }
    int32_t planThreadCount() const { return planThreadCount_; }
    const std::vector<Iterator>& chunkBounds() const { return chunkBounds_; }

    // Core form: f is a member function of this container or of a class
    // derived from it, called on *this.
    template <typename Derived>
    void run(void (Derived::*f)(Iterator&, Iterator&, uint32_t, uint32_t), bool threaded, ThreadPool* pool) {
        static_assert(std::is_base_of_v<MultiContainer, Derived>, "run takes a member function of the container");
        runMember(static_cast<MemberFunction>(f), threaded, pool);
    }
    void run(Function f, bool threaded, ThreadPool* pool) {
        function_ = f;
        runMember(&MultiContainer::forwardFunction, threaded, pool);
    }
    void run(DataFunction f, void* userData, bool threaded, ThreadPool* pool) {
        userData_ = userData;
        dataFunction_ = f;
        runMember(&MultiContainer::forwardData, threaded, pool);
    }

    // Drops the plan; the bound storage keeps its capacity.
    void resetChunks() {
        chunkCount_ = 0;
        planThreadCount_ = 0;
        chunkBounds_.clear();
        planStorage_ = nullptr;
        planSize_ = 0;
    }

    // After elements were appended at the end: extends the last chunk of the
    // plan to the new end while it stays shorter than a chunk, else drops the
    // plan (also when the storage moved; always with a fine tail).
    void updateChunks(bool threaded, ThreadPool* pool) {
        if (!threaded || !pool || pool->getNumberOfThreads() == 0) return;
        if (fineTail_ || chunkCount_ == 0 || planStorage_ != storage() || uint64_t(this->size()) < planSize_) {
            resetChunks();
            return;
        }
        chunkBounds_.back() = this->end();
        planSize_ = uint64_t(this->size());
        const Iterator lastStart = chunkBounds_[chunkBounds_.size() - 2];
        if (uint64_t(this->end() - lastStart) >= chunkLength(planSize_)) resetChunks();
    }

private:
    void copySettings(const MultiContainer& o) {
        chunkSize_ = o.chunkSize_;
        function_ = o.function_;
        userData_ = o.userData_;
        dataFunction_ = o.dataFunction_;
        serialBelow_ = o.serialBelow_;
        fineTail_ = o.fineTail_;
        resetChunks();
    }

    const void* storage() const { return this->empty() ? nullptr : static_cast<const void*>(&*this->begin()); }

    uint64_t chunkLength(uint64_t count) const {
        uint64_t length = count / chunkSize_ > 19 ? chunkSize_ : std::max<uint64_t>(1, count / 20);
        // Keep the chunk number within the 32-bit counter.
        const uint64_t maxChunks = uint64_t(std::numeric_limits<int32_t>::max()) - 1024;
        return std::max(length, (count + maxChunks - 1) / maxChunks);
    }

    void plan(int32_t participants) {
        const uint64_t count = uint64_t(this->size());
        if (participants == planThreadCount_ && chunkCount_ > 0 && planStorage_ == storage() && planSize_ == count)
            return;
        const uint64_t length = chunkLength(count);
        const uint64_t fine = std::max<uint64_t>(1, length / 4);
        const uint64_t tailFrom = fineTail_ && fine < length ? count - std::min(count / 2, 16 * length) : count;
        chunkBounds_.clear();
        const Iterator first = this->begin();
        for (uint64_t start = 0; start < count; start += start < tailFrom ? length : fine)
            chunkBounds_.push_back(first + start);
        chunkBounds_.push_back(this->end());
        chunkCount_ = int32_t(chunkBounds_.size() - 1);
        planThreadCount_ = participants;
        planStorage_ = storage();
        planSize_ = count;
    }

    void claimChunks(MemberFunction f, uint32_t threadNumber, uint32_t threadCount) {
        for (;;) {
            const int32_t k = nextChunk_.fetch_add(1);
            if (k >= chunkCount_) return;
            Iterator first = chunkBounds_[size_t(k)];
            Iterator last = chunkBounds_[size_t(k) + 1];
            (this->*f)(first, last, threadNumber, threadCount);
        }
    }

    void runMember(MemberFunction f, bool threaded, ThreadPool* pool) {
        if (this->empty()) return;
        const uint32_t n = pool ? pool->getNumberOfThreads() : 0;
        if (n == 0 || !threaded || uint64_t(this->size()) < serialBelow_) {
            Iterator first = this->begin();
            Iterator last = this->end();
            (this->*f)(first, last, 0, 1);
            return;
        }
        nextChunk_.store(0);
        plan(int32_t(n + 1));
        work_.container_ = this;
        work_.function_ = f;
        pool->runRegion(work_);
    }

    void forwardFunction(Iterator& first, Iterator& last, uint32_t threadNumber, uint32_t threadCount) {
        function_(first, last, threadNumber, threadCount);
    }
    void forwardData(Iterator& first, Iterator& last, uint32_t threadNumber, uint32_t threadCount) {
        dataFunction_(first, last, threadNumber, threadCount, userData_);
    }

    MultiThreadObject work_;
    std::atomic<int32_t> nextChunk_{0};
    int32_t chunkCount_ = 0;
    uint64_t chunkSize_ = 1000;
    std::vector<Iterator> chunkBounds_;
    Function function_ = nullptr;
    int32_t planThreadCount_ = 0;
    void* userData_ = nullptr;
    DataFunction dataFunction_ = nullptr;
    // Storage and size the plan was built over.
    const void* planStorage_ = nullptr;
    uint64_t planSize_ = 0;
    uint64_t serialBelow_ = 0;
    bool fineTail_ = false;
};

} // namespace morvel
