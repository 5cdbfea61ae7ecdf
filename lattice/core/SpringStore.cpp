/*
 * Keeps spring records in three parallel arrays, with value and factor columns beside them that
 * are made on first need, and frees them by reference count. Growth has a fixed order: the arrays
 * first, then coverValues() stretches the existing columns, and only then may entries of the new
 * record be written. Column entries past the last record stay 0, so an appended record reads as
 * its defaults; truncate() restores that state. Workers may make columns concurrently under a
 * lock, while appending and truncating need the store to themselves, since buffers can move.
 */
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

// Dropping a full store gives up only the thread's own reference, so it lives on while springs
// still hold theirs. Replacing it at the reserved size, before a further append, keeps its arrays
// from moving.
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
// Held while a value or factor column is made.
std::mutex makingColumn;

uint64_t bitsOf(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A column of n 8-byte entries, all 0.
void* zeroedColumn(size_t n) {
    // At least one entry is requested because calloc may answer null for zero bytes, which would
    // look like exhausted memory.
    void* column = std::calloc(std::max<size_t>(n, 1), 8);
    if (!column) throw std::bad_alloc();
    return column;
}

// column (had entries) grown to n entries, the new ones 0.
void* grownColumn(void* column, size_t had, size_t n) {
    // When realloc fails the old block stays valid and the store still points to it, so the throw
    // leaves the column and its count unchanged.
    void* grown = std::realloc(column, n * 8);
    if (!grown) throw std::bad_alloc();
    std::memset(static_cast<char*>(grown) + had * 8, 0, (n - had) * 8);
    return grown;
}
} // namespace

uint64_t SpringStore::noFactors_ = 0;

// The counter starts at 0 and 1 is added, so the first store gets serial 1 and no store has serial
// 0.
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
    // Subtracting from the limit instead of adding n to the size keeps a huge n from wrapping
    // round and passing the check.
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
    // Columns the source lacks can be skipped, as the new row already holds 0 in them; copyFrom()
    // overwrites a used row and cannot do this.
    for (int v = 0; v < valueKinds; ++v)
        if (from.valueColumn(Value(v))) copyValue(Value(v), k, from, slot);
    for (int f = 0; f < factorKinds; ++f)
        if (from.hasFactorColumn(Factor(f))) copyFactor(Factor(f), k, from, slot);
    return k;
}

// The entry is copied as stored, without decoding. That is right only because the callers have
// already copied the link, whose kind mask gives the default the entry is XORed with.
void SpringStore::copyFactor(Factor f, int64_t to, const SpringStore& from, int64_t slot) {
    const uint64_t x = from.factorEntry(f, slot);
    uint64_t* mine = factorColumn(f);
    if (mine == &noFactors_) {
        if (x == 0) return;
        mine = makeFactorColumn(f);
    }
    mine[to] = x;
}

// Factors 1, 1, 1, 1 clear FactorsUndrawn, the base becomes the bits of 1.0, each XOR gives 0 and
// no column is made. With 0, 1, 1, 1 the bit is set and the base is 0, so the first entry is 0 and
// the other three hold the bits of 1.0.
void SpringStore::setFactors(int64_t i, const double (&factors)[factorKinds]) {
    bool undrawn = false;
    for (double x : factors)
        undrawn = undrawn || x == 0.0;
    markKind(i, FactorsUndrawn, undrawn);
    const uint64_t base = defaultFactorBits(undrawn ? FactorsUndrawn : 0);
    for (int f = 0; f < factorKinds; ++f) {
        const uint64_t x = bitsOf(factors[f]) ^ base;
        uint64_t* column = factorColumn(Factor(f));
        if (column == &noFactors_) {
            if (x == 0) continue;
            column = makeFactorColumn(Factor(f));
        }
        column[i] = x;
    }
}

// The column is looked up again under the lock because two workers can both have found it missing;
// a second one would lose the first one's entries. The release store publishes the pointer after
// the zeroing, matching the acquire load in factorColumn().
uint64_t* SpringStore::makeFactorColumn(Factor f) {
    std::lock_guard<std::mutex> lock(makingColumn);
    if (uint64_t* column = factorColumn(f); column != &noFactors_) return column; // another worker made it
    // Zeroed for the whole capacity, so appends within it need no growth.
    const size_t n = std::max<size_t>(link.capacity(), 1);
    uint64_t* column = static_cast<uint64_t*>(zeroedColumn(n));
    factorCount_[f] = n;
    __atomic_store_n(&factors_[f], column, __ATOMIC_RELEASE);
    return column;
}

// A zero makes no column, but it is still written into an existing one, where the row may hold the
// value of an overwritten record.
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

// Pages go back while the buffers are still allocated, hence before the frees. The shared zero row
// is static and must not reach free().
SpringStore::~SpringStore() {
    if (!pagesReleased_)
        for (const PageSpan& span : recordPages())
            releasePages(span.data, span.bytes);
    for (double* column : values_)
        std::free(column);
    for (uint64_t* column : factors_)
        if (column != &noFactors_) std::free(column);
}

std::vector<PageSpan> SpringStore::recordPages() const {
    std::vector<PageSpan> pages{pagesOf(link), pagesOf(load), pagesOf(pressure)};
    for (int v = 0; v < valueKinds; ++v)
        if (values_[v]) pages.push_back({values_[v], valueCount_[v] * sizeof(double)});
    for (int f = 0; f < factorKinds; ++f)
        if (factors_[f] != &noFactors_) pages.push_back({factors_[f], factorCount_[f] * sizeof(uint64_t)});
    return pages;
}

// A count of 1 means the caller is the sole holder. The flag then keeps the destructor from
// releasing the same pages again.
void SpringStore::releasePagesBeforeDrop() {
    if (refs_.load(std::memory_order_acquire) != 1) return;
    releasePagesOnPool(recordPages());
    pagesReleased_ = true;
}

double* SpringStore::makeValueColumn(Value v) {
    std::lock_guard<std::mutex> lock(makingColumn);
    if (double* column = valueColumn(v)) return column; // another worker made it
    // Zeroed for the whole capacity, so appends within it need no growth.
    const size_t n = std::max<size_t>(link.capacity(), 1);
    double* column = static_cast<double*>(zeroedColumn(n));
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
    for (uint64_t* column : factors_)
        if (column != &noFactors_) column[t] = column[f];
}

void SpringStore::copyFrom(int64_t to, const SpringStore& from, int64_t slot) {
    const size_t t = size_t(to), f = size_t(slot);
    link[t] = from.link[f];
    load[t] = from.load[f];
    pressure[t] = from.pressure[f];
    noteEdit();
    // A column on either side is enough: if only this store has one, the old entry must be
    // overwritten with 0.
    for (int v = 0; v < valueKinds; ++v)
        if (from.valueColumn(Value(v)) || valueColumn(Value(v))) copyValue(Value(v), to, from, slot);
    for (int k = 0; k < factorKinds; ++k)
        if (from.hasFactorColumn(Factor(k)) || hasFactorColumn(Factor(k))) copyFactor(Factor(k), to, from, slot);
}

// The columns are cleared before the arrays shrink, because link.size() still gives the old end.
// Cutting 10 records to 6 zeroes rows 6 to 9; otherwise a later append would inherit their values.
void SpringStore::truncate(size_t n) {
    if (n >= link.size()) return;
    for (double* column : values_)
        if (column) std::memset(static_cast<void*>(column + n), 0, (link.size() - n) * sizeof(double));
    for (uint64_t* column : factors_)
        if (column != &noFactors_) std::memset(static_cast<void*>(column + n), 0, (link.size() - n) * sizeof(uint64_t));
    link.resize(n);
    load.resize(n);
    pressure.resize(n);
    noteEdit();
}

void SpringStore::coverValues() {
    // Appends run while no pass reads the store, so a column may move.
    for (int v = 0; v < valueKinds; ++v) {
        // A column made at capacity 8 is left alone up to 8 records. The ninth finds it short, and
        // if the capacity is then 16, it grows to 16 entries with rows 8 to 15 zeroed.
        if (!values_[v] || link.size() <= valueCount_[v]) continue;
        const size_t n = link.capacity();
        double* column = static_cast<double*>(grownColumn(values_[v], valueCount_[v], n));
        valueCount_[v] = n;
        __atomic_store_n(&values_[v], column, __ATOMIC_RELEASE);
    }
    for (int f = 0; f < factorKinds; ++f) {
        if (factors_[f] == &noFactors_ || link.size() <= factorCount_[f]) continue;
        const size_t n = link.capacity();
        uint64_t* column = static_cast<uint64_t*>(grownColumn(factors_[f], factorCount_[f], n));
        factorCount_[f] = n;
        __atomic_store_n(&factors_[f], column, __ATOMIC_RELEASE);
    }
}

} // namespace morvellattice
