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
    for (int v = 0; v < valueKinds; ++v)
        if (from.valueColumn(Value(v))) copyValue(Value(v), k, from, slot);
    return k;
}

void SpringStore::copyValue(Value v, int64_t to, const SpringStore& from, int64_t slot) {
    const double* theirs = from.valueColumn(v);
    double* mine = valueColumn(v);
    const double x = theirs ? theirs[slot] : 0.0;
    if (!mine) {
        if (isZero(x)) return;
        mine = makeValueColumn(v);
    }
    mine[to] = x;
}

SpringStore::~SpringStore() {
    if (!pagesReleased_)
        for (const PageSpan& span : recordPages())
            releasePages(span.data, span.bytes);
    for (double* column : values_)
        std::free(column);
}

std::vector<PageSpan> SpringStore::recordPages() const {
    std::vector<PageSpan> pages{pagesOf(link), pagesOf(load), pagesOf(pressure)};
    for (int v = 0; v < valueKinds; ++v)
        if (values_[v]) pages.push_back({values_[v], valueCount_[v] * sizeof(double)});
    return pages;
}

void SpringStore::releasePagesBeforeDrop() {
    if (refs_.load(std::memory_order_acquire) != 1) return;
    releasePagesOnPool(recordPages());
    pagesReleased_ = true;
}

double* SpringStore::makeValueColumn(Value v) {
    static std::mutex making;
    std::lock_guard<std::mutex> lock(making);
    if (double* column = valueColumn(v)) return column; // another worker made it
    // Zeroed for the whole capacity, so appends within it need no growth.
    const size_t n = std::max<size_t>(link.capacity(), 1);
    double* column = static_cast<double*>(std::calloc(n, sizeof(double)));
    if (!column) throw std::bad_alloc();
    valueCount_[v] = n;
    __atomic_store_n(&values_[v], column, __ATOMIC_RELEASE);
    return column;
}

void SpringStore::copyWithin(int64_t to, int64_t from) {
    const size_t t = size_t(to), f = size_t(from);
    link[t] = link[f];
    load[t] = load[f];
    pressure[t] = pressure[f];
    noteEdit();
    for (double* column : values_)
        if (column) column[t] = column[f];
}

void SpringStore::copyFrom(int64_t to, const SpringStore& from, int64_t slot) {
    const size_t t = size_t(to), f = size_t(slot);
    link[t] = from.link[f];
    load[t] = from.load[f];
    pressure[t] = from.pressure[f];
    noteEdit();
    for (int v = 0; v < valueKinds; ++v)
        if (from.valueColumn(Value(v)) || valueColumn(Value(v))) copyValue(Value(v), to, from, slot);
}

void SpringStore::truncate(size_t n) {
    if (n >= link.size()) return;
    for (double* column : values_)
        if (column) std::memset(static_cast<void*>(column + n), 0, (link.size() - n) * sizeof(double));
    link.resize(n);
    load.resize(n);
    pressure.resize(n);
    noteEdit();
}

void SpringStore::coverValues() {
    // Appends run while no pass reads the store, so a column may move.
    for (int v = 0; v < valueKinds; ++v) {
        if (!values_[v] || link.size() <= valueCount_[v]) continue;
        const size_t n = link.capacity();
        double* column = static_cast<double*>(std::realloc(values_[v], n * sizeof(double)));
        if (!column) throw std::bad_alloc();
        std::memset(static_cast<void*>(column + valueCount_[v]), 0, (n - valueCount_[v]) * sizeof(double));
        valueCount_[v] = n;
        __atomic_store_n(&values_[v], column, __ATOMIC_RELEASE);
    }
}

} // namespace morvellattice
