/*
 * Runs one callback over the zone indices, on the pool's threads when it has some and otherwise in
 * a single pass on the caller; both ways go through the same work object and claim from the same
 * counter.
 */
#include "sublattice/ZoneVector.h"

#include "worrin/ThreadPool.h"

namespace morvellattice {

namespace {

class PerZoneWork final : public morvel::ThreadObject {
public:
    PerZoneWork(std::atomic<uint32_t>& next, uint32_t count, ZoneVector::ZoneFunction fn, void* data)
        : next_(next), count_(count), fn_(fn), data_(data) {}

    void run(uint32_t threadNumber, uint32_t) override {
        for (uint32_t zone = next_.fetch_add(1); zone < count_; zone = next_.fetch_add(1))
            fn_(zone, threadNumber, data_);
    }

private:
    std::atomic<uint32_t>& next_;
    const uint32_t count_;
    const ZoneVector::ZoneFunction fn_;
    void* const data_;
};

} // namespace

void ZoneVector::runPerZone(ZoneFunction fn, void* data, morvel::ThreadPool* pool) {
    // The previous run leaves the counter at or past its zone count, so without this reset a
    // second run would claim nothing.
    next_.store(0);
    PerZoneWork work(next_, uint32_t(size()), fn, data);
    if (pool && pool->getNumberOfThreads() > 0)
        pool->runRegion(work);
    else
        work.run(0, 1);
}

} // namespace morvellattice
