#pragma once
// The hot state of main-lattice springs, in arrays indexed by a slot: the end
// node indices, the flag word, the broken state, the kind mask, the
// low-connectivity flag and the event marks (Link), the total force (Load)
// and the matrix pressure (an array of its own: the plain laws write back
// only the force and read the pressure alone); the fluid and thermal values
// and the variability factors in columns made on first need. A SpringList
// keeps one store whose slot k holds the spring at index k, so the force
// pass reads plain arrays; a spring outside any list keeps its record in its
// thread's nursery store.
//
// A store is shared by the springs whose records it holds and by at most one
// SpringList; each holder keeps one reference and the store is freed with
// the last one, whatever the order in which springs and lists go. Records
// are never freed one by one: a store only grows until it is dropped.
// Appending may move the arrays of a list's store; a nursery store reserves
// its whole capacity up front and never moves.
//
// The kind mask holds one bit per reason a spring is not an intact plain
// spring with drawn variability factors; 0 is that spring. The setters of
// the fields behind the bits keep it up to date (core/Spring.h,
// core/SpringData.h). A bit changes by an atomic read-modify-write, so
// threads that set different fields of one spring do not lose each other's
// bits.

#include "core/ReleasePages.h"

#include "gorsk/Vector.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace morvellattice {

class SpringStore {
public:
    // Bits of the kind mask.
    enum Kind : uint8_t {
        OtherFlags = 0x1,      // SKIP_MECH, INACTIVE or CORE_EDGE
        Broken = 0x2,          // broken state not 0
        Facet = 0x4,           // contact area not 0
        Model = 0x8,           // spring-model plug-in
        Joint = 0x10,          // cut by a joint
        FlatJoint = 0x20,      // flat-joint contacts
        StoredNormal = 0x40,   // stored normal direction
        FactorsUndrawn = 0x80, // a variability factor still 0
    };
    // The mask of a new spring: intact, plain, factors not drawn.
    static constexpr uint8_t newKind = FactorsUndrawn;
    // Bits of a record's event marks, which let a pass over the records
    // pass by the springs that hold no event. A bit changes by an atomic
    // read-modify-write, as a kind bit does.
    enum EventMark : uint8_t {
        // While the spring links a tension event (SpringML::setTensionEvent):
        // a purge of dead events visits only the springs that link one.
        TensionLinked = 0x1,
        // While the spring may be a key of its lattice's slip-event map
        // (SpringML::setSlipMapped): a spring without it maps no event.
        SlipMapped = 0x2,
    };

    struct Link {
        int32_t end1 = 0; // index of the first end node in the lattice's nodes
        int32_t end2 = 0;
        uint32_t flags = 0; // Spring::Flag bits
        uint8_t brokenState = 0;
        uint8_t kind = newKind;
        uint8_t lowConnectivity = 0;
        uint8_t eventMarks = 0; // EventMark bits
    };
    static_assert(sizeof(Link) == 16, "a spring's dense record stays 16 bytes");
    struct Load {
        DVect3 force; // N, the total force of the contact law
    };
    // The fluid and thermal values of a spring, written by the fluid,
    // matrix-flow and thermal passes: a column of its own for each, indexed
    // like the records, made on the first value other than 0 in it (none in
    // a plain mechanical run; only the apertures without matrix flow and
    // heat).
    enum Value : uint8_t {
        Aperture,               // m
        RelativeMatrixPressure, // Pa
        Temperature,            // degrees C
        ThermalValue,
    };
    static constexpr int valueKinds = 4;
    // The four values of one spring, as a record's reader gathers them.
    struct Values {
        double aperture = 0.0;               // m
        double relativeMatrixPressure = 0.0; // Pa
        double temperature = 0.0;            // degrees C
        double thermalValue = 0.0;
    };

    // Value v of record i; 0 while the store has no column for it.
    double value(int64_t i, Value v) const {
        const double* column = valueColumn(v);
        return column ? column[i] : 0.0;
    }
    // Whether the store holds a column for some value, or for v.
    bool hasValueTable() const {
        for (int v = 0; v < valueKinds; ++v)
            if (valueColumn(Value(v))) return true;
        return false;
    }
    bool hasValueColumn(Value v) const { return valueColumn(v) != nullptr; }
    // Asks for the line of value v of record i ahead of a read (nothing
    // without a column).
    void prefetchValue(int64_t i, Value v) const {
        if (const double* column = valueColumn(v)) __builtin_prefetch(column + i);
    }
    // Writes value v of record i; a 0 written while the store has no column
    // for v makes none. Workers may write the values of different records
    // at once, the first of them making the column.
    void setValue(int64_t i, Value v, double value) {
        double* column = valueColumn(v);
        if (!column) {
            if (isZero(value)) return;
            column = makeValueColumn(v);
        }
        column[i] = value;
    }

    // The variability factors of a spring (mechanics/SpringVariability.h),
    // a column of its own for each, made on the first record whose factor
    // differs from its default: 0 ("not drawn yet") while the record's kind
    // mask holds FactorsUndrawn, else 1. An entry holds the factor's bits
    // XOR those of its record's default, so a record at its default holds 0
    // whatever its mask: a column is zeroed when made, and workers that set
    // the factors of different records at once need no lock. A model
    // without spatial variability draws only 1s and makes none.
    enum Factor : uint8_t {
        YoungsModulusFactor,
        TensileStrengthFactor,
        UcsFactor,
        ToughnessFactor,
    };
    static constexpr int factorKinds = 4;
    // Factor f of record i, whether or not the store holds its column: the
    // shared zero row stands for a column not made, read at row 0.
    double factor(int64_t i, Factor f) const {
        const uint64_t* column = factorColumn(f);
        const size_t row = size_t(i) & (size_t(0) - size_t(column != &noFactors_));
        const uint64_t bits = column[row] ^ defaultFactorBits(link[size_t(i)].kind);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool hasFactorColumn(Factor f) const { return factorColumn(f) != &noFactors_; }
    // Writes the four factors of record i, in Factor order, and sets its
    // FactorsUndrawn bit while one of them is 0 (either sign).
    void setFactors(int64_t i, const double (&factors)[factorKinds]);

    // Sets or clears kind bit of record i. A change is an edit (below) but
    // for the factors drawn and a break: neither gives a spring another
    // end or a law that reads more than its spring and ends.
    void markKind(int64_t i, uint8_t bit, bool on) {
        uint8_t* const kind = &link[size_t(i)].kind;
        const uint8_t seen = __atomic_load_n(kind, __ATOMIC_RELAXED);
        if (((seen & bit) != 0) == on) return;
        if (on)
            __atomic_fetch_or(kind, bit, __ATOMIC_RELAXED);
        else
            __atomic_fetch_and(kind, uint8_t(~bit), __ATOMIC_RELAXED);
        if (bit == Broken && on)
            logBreak(i);
        else if (bit != FactorsUndrawn)
            noteEdit();
    }

    // Sets or clears event mark bit of record i.
    void markEvent(int64_t i, uint8_t bit, bool on) {
        uint8_t* const marks = &link[size_t(i)].eventMarks;
        if (on)
            __atomic_fetch_or(marks, bit, __ATOMIC_RELAXED);
        else
            __atomic_fetch_and(marks, uint8_t(~bit), __ATOMIC_RELAXED);
    }

    // Edits of the records that a plan made from their end indices and kinds
    // depends on: an end or kind bit set, records appended, copied over or
    // cut off. Workers note them (a flag, written once); edits() turns the
    // flag into a number that rises with them, on a thread that runs while
    // no writer does. serial() tells stores apart (never reused).
    void noteEdit() { edited_.note(); }
    uint64_t edits() { return edited_.take(); }
    uint64_t serial() const { return serial_; }
    // Edits and breaks (a broken state set): a number that rises with
    // either, taken as edits() is. Whatever depends on which records are
    // broken, jointed or flat-jointed is up to date while it stands.
    void noteBreak() { broke_.note(); }
    uint64_t kindEdits() { return edits() + broke_.take(); }
    // The records broken (Broken set) so far, counted from the store's
    // start, and the last breakLogSize of them by number: a list made from
    // the kinds follows breaks alone (serial and edits standing) by the
    // records broken since its count. Read while no writer runs.
    static constexpr size_t breakLogSize = 256;
    uint64_t breaks() const { return breaks_.load(std::memory_order_relaxed); }
    // Appends to out the records broken from number since on, in the order
    // they broke; false (out as it was) when the log no longer holds them all.
    bool brokenSince(uint64_t since, std::vector<int64_t>& out) const {
        const uint64_t now = breaks();
        if (since > now || now - since > breakLogSize) return false;
        for (uint64_t b = since; b < now; ++b)
            out.push_back(breakLog_[b % breakLogSize].load(std::memory_order_relaxed));
        return true;
    }

    // A new empty store with one reference, held by the caller.
    static SpringStore* create();
    // The calling thread's store for new springs, with a free slot; the
    // caller takes its own reference for the slot it appends.
    static SpringStore* nursery();

    // With the caller's reference the only one, the pages of the records go
    // back to the system now, on the worker pool (releasePagesOnPool), and
    // not one array after another when the store goes; the caller drops its
    // reference next. Nothing while another holder keeps the store.
    void releasePagesBeforeDrop();

    void retain(int64_t n = 1) { refs_.fetch_add(n, std::memory_order_relaxed); }
    void release(int64_t n = 1) {
        if (n > 0 && refs_.fetch_sub(n, std::memory_order_acq_rel) == n) delete this;
    }

    int64_t size() const { return int64_t(link.size()); }
    void reserve(size_t n);
    // Appends the record of a new spring and returns its slot; Exception
    // beyond 2^31 - 1 records (a spring keeps its slot in 32 bits).
    int64_t appendNew();
    // Appends n records of new springs; returns the first slot.
    int64_t appendNew(size_t n);
    // Appends a copy of record slot of from and returns the new slot.
    int64_t appendCopy(const SpringStore& from, int64_t slot);
    // Copies record from over record to of this store, values included.
    void copyWithin(int64_t to, int64_t from);
    // Copies record slot of from over record to of this store, values
    // included; safe on several threads for different records to.
    void copyFrom(int64_t to, const SpringStore& from, int64_t slot);
    // Keeps the first n records; the value rows of the others go back to 0,
    // as a later append expects.
    void truncate(size_t n);

    PageVector<Link> link;
    PageVector<Load> load;
    PageVector<double> pressure; // Pa, the matrix pressure

private:
    static bool isZero(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits == 0;
    }
    double* valueColumn(Value v) const { return __atomic_load_n(&values_[v], __ATOMIC_ACQUIRE); }
    double* makeValueColumn(Value v);
    // After an append: the columns made cover every record.
    void coverValues();
    // The bits of a record's default factor for its kind mask: 0.0 while
    // FactorsUndrawn is set, else 1.0.
    static uint64_t defaultFactorBits(uint8_t kind) {
        constexpr uint64_t one = 0x3FF0000000000000ull;
        return one & (uint64_t((kind & FactorsUndrawn) != 0) - 1);
    }
    uint64_t* factorColumn(Factor f) const { return __atomic_load_n(&factors_[f], __ATOMIC_ACQUIRE); }
    uint64_t* makeFactorColumn(Factor f);
    // Entry f of record slot of from copied over record to; a column made
    // for an entry other than 0.
    void copyFactor(Factor f, int64_t to, const SpringStore& from, int64_t slot);
    // Entry f of record slot of from, or 0 without its column.
    uint64_t factorEntry(Factor f, int64_t slot) const {
        const uint64_t* column = factorColumn(f);
        return column != &noFactors_ ? column[slot] : 0;
    }
    // Value v of record slot of from copied over record to; a column made
    // for a value other than 0.
    void copyValue(Value v, int64_t to, const SpringStore& from, int64_t slot);

    SpringStore();
    ~SpringStore();
    SpringStore(const SpringStore&) = delete;
    SpringStore& operator=(const SpringStore&) = delete;
    void checkRoom() const;

    std::atomic<int64_t> refs_{1};
    // A flag workers set (written once while set) and a count that take()
    // raises by one for each time it found the flag set.
    struct NotedCount {
        std::atomic<bool> flag{false};
        uint64_t count = 0;
        void note() {
            if (!flag.load(std::memory_order_relaxed)) flag.store(true, std::memory_order_relaxed);
        }
        uint64_t take() {
            if (flag.load(std::memory_order_relaxed)) {
                flag.store(false, std::memory_order_relaxed);
                ++count;
            }
            return count;
        }
    };
    NotedCount edited_;
    NotedCount broke_;
    // Workers break records side by side: each takes its own number.
    void logBreak(int64_t i) {
        const uint64_t b = breaks_.fetch_add(1, std::memory_order_relaxed);
        breakLog_[b % breakLogSize].store(i, std::memory_order_relaxed);
        noteBreak();
    }
    std::atomic<uint64_t> breaks_{0};
    std::atomic<int64_t> breakLog_[breakLogSize] = {};
    const uint64_t serial_;
    double* values_[valueKinds] = {};    // owned (malloc); null until made
    size_t valueCount_[valueKinds] = {}; // records each column covers
    // The zero row that every factor column not made points to (never
    // written: a write first makes the column).
    static uint64_t noFactors_;
    uint64_t* factors_[factorKinds] = {&noFactors_, &noFactors_, &noFactors_, &noFactors_}; // owned (malloc) once made
    size_t factorCount_[factorKinds] = {};
    bool pagesReleased_ = false;
    // The record arrays' buffers, whose pages go back when the store goes.
    std::vector<PageSpan> recordPages() const;
};

} // namespace morvellattice
