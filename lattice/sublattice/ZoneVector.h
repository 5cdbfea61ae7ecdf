#pragma once
// The zones of the sub-lattice grid in creation order (the zone index is the
// position), with the grid's per-zone parallel loop. Chunked runs of
// MultiContainer use chunks of 8 zones; runPerZone hands out single zones.
// Holds the pointers only: the grid deletes the zones.

#include "core/MultiContainer.h"

#include <atomic>
#include <cstdint>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {

class ZoneSB;

class ZoneVector : public morvel::MultiContainer<ZoneSB> {
public:
    // fn(zone index, thread number, data)
    using ZoneFunction = void (*)(uint32_t zone, uint32_t threadNumber, void* data);

    ZoneVector() { setChunkSize(8); }

    // Calls fn once for every zone index. The caller and every thread of
    // pool (when given) claim the next index from one atomic counter, one
    // zone at a time, until all are taken; returns when all calls have
    // returned. fn writes only to its zone's data, its thread's slot or
    // under a lock. The first failure stops its thread's claiming, the
    // others finish, and it is raised on the caller.
    void runPerZone(ZoneFunction fn, void* data, morvel::ThreadPool* pool);

private:
    std::atomic<uint32_t> next_{0};
};

} // namespace morvellattice
