#include "core/SpringStore.h"

#include "core/ReleasePages.h"

#include "core/BlockPass.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace morvellattice {

namespace {

// Records of one nursery store: the springs a thread creates before a list
// takes them over. A full nursery is dropped once its springs have left it.
constexpr size_t nurseryCapacity = 16384;

// The thread's nursery; its reference goes with the thread.
struct Nursery {
    SpringStore* store = nullptr;
    ~Nursery() {
        if (store) store->release();
    }
};

} // namespace

SpringStore* SpringStore::create() { return new SpringStore; }

SpringStore* SpringStore::nursery() {
    thread_local Nursery n;
    if (!n.store || n.store->link.size() >= nurseryCapacity) {
        if (n.store) n.store->release();
        n.store = create();
        n.store->reserve(nurseryCapacity);
    }
    return n.store;
}

namespace {
std::atomic<uint64_t> storeSerials{0};
}

SpringStore::SpringStore() : serial_(storeSerials.fetch_add(1, std::memory_order_relaxed) + 1) {}

void SpringStore::reserve(size_t n) {
    link.reserve(n);
    load.reserve(n);
    pressure.reserve(n);
}

void SpringStore::checkRoom() const {
    if (link.size() >= size_t(INT32_MAX)) throw Exception("A spring list holds at most %1 springs", qint64(INT32_MAX));
}

int64_t SpringStore::appendNew() {
    checkRoom();
    link.emplace_back();
    load.emplace_back();
    pressure.emplace_back(0.0);
    coverValues();
    noteEdit();
    return size() - 1;
}

int64_t SpringStore::appendNew(size_t n) {
    const int64_t first = size();
    if (n > size_t(INT32_MAX) - link.size())
        throw Exception("A spring list holds at most %1 springs", qint64(INT32_MAX));
    // Each array grown (and its pages first touched) by one participant.
    const size_t m = link.size() + n;
    runBlocks(3, 1, [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            if (a == 0)
                link.resize(m);
            else if (a == 1)
                load.resize(m);
            else
                pressure.resize(m, 0.0);
        }
        return size_t(3);
    });
    coverValues();
    noteEdit();
    return first;
}

int64_t SpringStore::appendCopy(const SpringStore& from, int64_t slot) {
    checkRoom();
    const size_t i = size_t(slot);
    link.push_back(from.link[i]);
    load.push_back(from.load[i]);
    pressure.push_back(from.pressure[i]);
    coverValues();
    noteEdit();
    const int64_t k = size() - 1;
    if (const Values* table = from.valueTable()) {
        const Values& v = table[i];
        if (!isZero(v.aperture) || !isZero(v.relativeMatrixPressure) || !isZero(v.temperature) ||
            !isZero(v.thermalValue)) {
            Values* mine = valueTable();
            if (!mine) mine = makeValueTable();
            mine[k] = v;
        }
    }
    return k;
}

const SpringStore::Values SpringStore::noValues_{};

SpringStore::~SpringStore() {
    if (!pagesReleased_)
        for (const PageSpan& span : recordPages())
            releasePages(span.data, span.bytes);
    std::free(values_);
}

std::vector<PageSpan> SpringStore::recordPages() const {
    return {pagesOf(link), pagesOf(load), pagesOf(pressure), {values_, valueCount_ * sizeof(Values)}};
}

void SpringStore::releasePagesBeforeDrop() {
    if (refs_.load(std::memory_order_acquire) != 1) return;
    releasePagesOnPool(recordPages());
    pagesReleased_ = true;
}

SpringStore::Values* SpringStore::makeValueTable() {
    static std::mutex making;
    std::lock_guard<std::mutex> lock(making);
    if (Values* table = valueTable()) return table; // another worker made it
    // Zeroed for the whole capacity, so appends within it need no growth.
    const size_t n = std::max<size_t>(link.capacity(), 1);
    Values* table = static_cast<Values*>(std::calloc(n, sizeof(Values)));
    if (!table) throw std::bad_alloc();
    valueCount_ = n;
    __atomic_store_n(&values_, table, __ATOMIC_RELEASE);
    return table;
}

void SpringStore::copyWithin(int64_t to, int64_t from) {
    const size_t t = size_t(to), f = size_t(from);
    link[t] = link[f];
    load[t] = load[f];
    pressure[t] = pressure[f];
    noteEdit();
    if (Values* table = valueTable()) table[t] = table[f];
}

void SpringStore::copyFrom(int64_t to, const SpringStore& from, int64_t slot) {
    const size_t t = size_t(to), f = size_t(slot);
    link[t] = from.link[f];
    load[t] = from.load[f];
    pressure[t] = from.pressure[f];
    noteEdit();
    const Values* theirs = from.valueTable();
    Values* mine = valueTable();
    if (theirs) {
        const Values& v = theirs[f];
        const bool zero =
            isZero(v.aperture) && isZero(v.relativeMatrixPressure) && isZero(v.temperature) && isZero(v.thermalValue);
        if (!zero && !mine) mine = makeValueTable();
        if (mine) mine[t] = v;
    } else if (mine) {
        mine[t] = Values();
    }
}

void SpringStore::truncate(size_t n) {
    if (n >= link.size()) return;
    if (Values* table = valueTable()) std::memset(static_cast<void*>(table + n), 0, (link.size() - n) * sizeof(Values));
    link.resize(n);
    load.resize(n);
    pressure.resize(n);
    noteEdit();
}

void SpringStore::coverValues() {
    // Appends run while no pass reads the store, so the table may move.
    if (!values_ || link.size() <= valueCount_) return;
    const size_t n = link.capacity();
    Values* table = static_cast<Values*>(std::realloc(values_, n * sizeof(Values)));
    if (!table) throw std::bad_alloc();
    std::memset(static_cast<void*>(table + valueCount_), 0, (n - valueCount_) * sizeof(Values));
    valueCount_ = n;
    __atomic_store_n(&values_, table, __ATOMIC_RELEASE);
}

} // namespace morvellattice
