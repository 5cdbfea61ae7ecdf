#pragma once
// The scaffold of a ghost exchange under MPI, shared by the exchanges of
// sub-lattice nodes and of fluid joints. Per neighbour rank a send map of
// own elements that the neighbour holds as copies and a receive map of
// copies that the neighbour owns, both keyed (rank, global id) and ordered by
// rank, then global id, so that slot k of A's send vector toward B and slot
// k of B's receive vector from A describe the same element. A tracker per
// direction lists the keys of each local id, for removal.
//
// Element is the entity type, Array the list whose positions are the
// elements' local ids (operator[] gives the element or null, size()). The
// owning class keeps its message tables (QMap<rank, std::vector<Slot>>,
// ordered by rank so that every run posts its messages in one order), sizes
// them when insert admits an entry and keeps one MPI request per send rank
// in requests_. The pack and unpack lists hold element pointers and the
// position of each element's rank among the list's ranks, resolved by the
// two updates; an exchange looks each rank's vector up once and the pass
// indexes it, so an exchange allocates nothing and searches no map per
// element. An add, a removal or clearing the maps leaves the lists stale;
// an exchange rebuilds a stale list before it packs (a local rebuild, so
// every rank still takes part in the exchange), and never indexes a
// vector that a removal has shortened.
//
// Failures: construction without domain, with an uninitialised domain or
// without element list leaves errorText and makes every operation a no-op;
// an entry without global id or with a wrong rank (negative, this rank's
// own) leaves errorText and adds nothing; an entry outside the element list
// at update time throws std::out_of_range; an exchange whose message
// vectors differ from the list's entries per rank throws Exception before
// any message is posted; a receive that fails or comes
// short of its buffer throws Exception naming both ranks (a short message
// would otherwise leave stale slots unnoticed), after every send completed.

#include "decomposition/CheckedReceive.h"
#include "decomposition/MPIDomainSimple.h"

#include "core/MultiContainer.h"

#include "gorsk/Exception.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <cstdint>
#include <mpi.h>
#include <stdexcept>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvelxd {

template <typename Element, typename Array> class GhostExchange {
public:
    struct RankPointerCounter {
        int32_t rank = -1;
        int32_t counter = 0; // slot in the rank's vector
        Element* pointer = nullptr;
        int32_t block = 0; // position of rank among the list's ranks
    };
    using List = std::vector<RankPointerCounter>;
    using ListMulti = morvel::MultiContainer<RankPointerCounter, List>;
    using Key = QPair<int32_t, int64_t>; // (rank, global id)
    template <typename Slot> using Tables = QMap<int32_t, std::vector<Slot>>;

    bool isValid() const { return domain_ && elements_; }
    // The element list whose positions are the local ids (null when invalid).
    Array* elements() const { return elements_; }
    const QString& errorText() const { return errorText_; }

    const QMap<Key, int64_t>& sendMap() const { return sent_.map; }
    const QMap<Key, int64_t>& receiveMap() const { return received_.map; }
    const ListMulti& sendMultiMap() const { return sent_.list; }
    const ListMulti& receiveMultiMap() const { return received_.list; }

protected:
    struct Entries {
        QMap<Key, int64_t> map;
        QHash<int64_t, QSet<Key>> tracker;
        ListMulti list;
        std::vector<int32_t> ranks; // the list's ranks, ascending
        std::vector<size_t> counts; // the list's entries per rank
        std::vector<void*> slots;   // per rank, the first slot of the table in use
        bool current = true;        // the list matches the map
    };

    // owner and kind name the class and the element in error texts,
    // elementsName the element list.
    GhostExchange(const char* owner, const char* kind, const char* elementsName, MPIDomainSimple* domain,
                  Array* elements)
        : owner_(owner), kind_(kind), domain_(domain), elements_(elements) {
        sent_.list.setChunkSize(1000);
        received_.list.setChunkSize(1000);
        if (!domain)
            errorText_ = QStringLiteral("%1 constructor : domain pointer is NULL").arg(owner);
        else if (!domain->isInitialized())
            errorText_ = QStringLiteral("%1 constructor : mpi domain is not valid").arg(owner);
        else if (!elements)
            errorText_ = QStringLiteral("%1 constructor : %2 pointer is NULL").arg(owner, elementsName);
        if (!errorText_.isEmpty()) {
            domain_ = nullptr;
            elements_ = nullptr;
        }
    }
    ~GhostExchange() = default;

    // Maps, trackers and requests emptied; the pack and unpack lists kept,
    // stale.
    void clearEntries() {
        sent_.current = false;
        received_.current = false;
        sent_.map.clear();
        received_.map.clear();
        sent_.tracker.clear();
        received_.tracker.clear();
        requests_.clear();
    }

    // Maps and tracks a new entry; false, with errorText for a refusal, when
    // nothing is added. function names the caller in error texts.
    bool insert(Entries& e, const char* function, int32_t rank, int64_t global, int64_t local) {
        if (global < 0) {
            errorText_ =
                QStringLiteral("%1::%2 :%3 local id%4 has no global id").arg(owner_, function, kind_).arg(local);
            return false;
        }
        if (rank < 0 || rank == domain_->getRank()) {
            errorText_ = QStringLiteral("%1::%2 : wrong rank supplied rank =%3.").arg(owner_, function).arg(rank);
            return false;
        }
        const Key key(rank, global);
        if (e.map.contains(key)) return false;
        e.map.insert(key, local);
        e.tracker[local].insert(key);
        e.current = false;
        return true;
    }

    // Unmaps every entry of the local id; dropped(rank) for each one that
    // was mapped, so that the owner shortens the rank's vectors (shorten).
    template <typename Dropped> void remove(Entries& e, int64_t local, Dropped dropped) {
        const auto keys = e.tracker.constFind(local);
        if (keys == e.tracker.constEnd()) return;
        for (const Key& key : *keys)
            if (e.map.remove(key) != 0) {
                e.current = false;
                dropped(key.first);
            }
    }

    // One slot fewer toward rank; a rank without slots is left alone.
    template <typename Slot> static void shorten(Tables<Slot>& tables, int32_t rank) {
        const auto table = tables.find(rank);
        if (table != tables.end() && !table->empty()) table->pop_back();
    }

    // Rebuilds the pack or unpack list from the map: per rank in map order,
    // counters from 0.
    void update(Entries& e) {
        if (!isValid()) return;
        List entries;
        entries.reserve(size_t(e.map.size()));
        std::vector<int32_t> ranks;
        std::vector<size_t> counts;
        int32_t counter = 0;
        for (auto it = e.map.constBegin(); it != e.map.constEnd(); ++it) {
            if (ranks.empty() || it.key().first != ranks.back()) {
                ranks.push_back(it.key().first);
                counts.push_back(0);
                counter = 0;
            }
            ++counts.back();
            entries.push_back(
                RankPointerCounter{ranks.back(), counter++, elementAt(it.value()), int32_t(ranks.size() - 1)});
        }
        static_cast<List&>(e.list).swap(entries);
        e.list.resetChunks();
        e.ranks.swap(ranks);
        e.counts.swap(counts);
        e.slots.assign(e.ranks.size(), nullptr);
        e.current = true;
    }

    Element* elementAt(int64_t local) const {
        if (local < 0 || local >= int64_t(elements_->size()) || !(*elements_)[size_t(local)])
            throw std::out_of_range("invalid vector subscript");
        return static_cast<Element*>((*elements_)[size_t(local)]);
    }

    // One exchange: pack on pool (inline when null), post a send per send
    // rank, receive from every receive rank in rank order, wait for the
    // sends, then unpack. function names the caller in the error text.
    template <typename Slot, void (*pack)(Slot&, Element&), void (*unpack)(Slot&, Element&)>
    void run(Tables<Slot>& send, Tables<Slot>& receive, int tag, const char* function, morvel::ThreadPool* pool) {
        if (!isValid()) return;
        if (!sent_.current) update(sent_);
        if (!received_.current) update(received_);
        resolve(sent_, send, function);
        resolve(received_, receive, function);
        sent_.list.run(&pass<Slot, pack>, sent_.slots.data(), pool != nullptr, pool);
        exchange(send, receive, tag, function);
        received_.list.run(&pass<Slot, unpack>, received_.slots.data(), pool != nullptr, pool);
    }

    // The same exchange with a context that every pack and unpack element
    // reads (lists and tables the slots refer to); shared read-only by the
    // pool's threads.
    template <typename Slot, typename Context, void (*pack)(Slot&, Element&, const Context&),
              void (*unpack)(Slot&, Element&, const Context&)>
    void run(Tables<Slot>& send, Tables<Slot>& receive, int tag, const char* function, morvel::ThreadPool* pool,
             const Context& context) {
        if (!isValid()) return;
        if (!sent_.current) update(sent_);
        if (!received_.current) update(received_);
        resolve(sent_, send, function);
        resolve(received_, receive, function);
        PassData<Context> packing{sent_.slots.data(), &context};
        sent_.list.run(&passWith<Slot, Context, pack>, &packing, pool != nullptr, pool);
        exchange(send, receive, tag, function);
        PassData<Context> unpacking{received_.slots.data(), &context};
        received_.list.run(&passWith<Slot, Context, unpack>, &unpacking, pool != nullptr, pool);
    }

    QString errorText_;
    const char* owner_;
    const char* kind_;
    MPIDomainSimple* domain_ = nullptr;
    Array* elements_ = nullptr;
    Entries sent_;
    Entries received_;
    std::vector<MPI_Request> requests_; // one per send rank, reused by every exchange

private:
    // Points each of the list's ranks at its vector in tables, once per
    // exchange. A rank without its vector, or a vector of another length
    // than the rank's entries, throws Exception: the pass would run past it.
    template <typename Slot> void resolve(Entries& e, Tables<Slot>& tables, const char* function) {
        size_t slots = 0;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            slots += it->size();
        for (size_t b = 0; b < e.ranks.size(); ++b) {
            const auto table = tables.find(e.ranks[b]);
            if (table == tables.end() || table->size() != e.counts[b])
                throw Exception(QStringLiteral("%1::%2: rank %3 has %4 entries toward rank %5 and %6 message slots")
                                    .arg(owner_, function)
                                    .arg(domain_->getRank())
                                    .arg(e.counts[b])
                                    .arg(e.ranks[b])
                                    .arg(table == tables.end() ? 0 : table->size()));
            e.slots[b] = table->data();
        }
        if (slots != e.list.size())
            throw Exception(QStringLiteral("%1::%2: rank %3 has %4 entries and %5 message slots")
                                .arg(owner_, function)
                                .arg(domain_->getRank())
                                .arg(e.list.size())
                                .arg(slots));
    }

    // A pass over a pack or unpack list: each element meets its own slot.
    template <typename Slot, void (*apply)(Slot&, Element&)>
    static void pass(typename ListMulti::Iterator& first, typename ListMulti::Iterator& last, uint32_t, uint32_t,
                     void* data) {
        void* const* slots = static_cast<void* const*>(data);
        for (auto it = first; it != last; ++it)
            apply(static_cast<Slot*>(slots[it->block])[it->counter], *it->pointer);
    }

    template <typename Context> struct PassData {
        void* const* slots;
        const Context* context;
    };

    template <typename Slot, typename Context, void (*apply)(Slot&, Element&, const Context&)>
    static void passWith(typename ListMulti::Iterator& first, typename ListMulti::Iterator& last, uint32_t, uint32_t,
                         void* data) {
        const PassData<Context>& d = *static_cast<const PassData<Context>*>(data);
        for (auto it = first; it != last; ++it)
            apply(static_cast<Slot*>(d.slots[it->block])[it->counter], *it->pointer, *d.context);
    }

    template <typename Slot> void exchange(Tables<Slot>& send, Tables<Slot>& receive, int tag, const char* function) {
        const int me = domain_->getRank();
        QString failure;
        int code = MPI_SUCCESS;
        int k = 0;
        for (auto it = send.begin(); it != send.end(); ++it, ++k) {
            requests_[size_t(k)] = MPI_REQUEST_NULL;
            checkedCall(MPI_Isend(it->data(), int(it->size() * sizeof(Slot)), MPI_CHAR, it.key(), tag, MPI_COMM_WORLD,
                                  &requests_[size_t(k)]),
                        "MPI_Isend", me, owner_, function, failure, code);
        }
        for (auto it = receive.begin(); it != receive.end(); ++it)
            receiveChecked(it->data(), int(it->size() * sizeof(Slot)), it.key(), tag, me, owner_, function, failure,
                           code);
        if (k > 0)
            checkedCall(MPI_Waitall(k, requests_.data(), MPI_STATUSES_IGNORE), "MPI_Waitall", me, owner_, function,
                        failure, code);
        if (!failure.isEmpty()) throw ExchangeFailure(failure, code);
    }
};

} // namespace morvelxd
