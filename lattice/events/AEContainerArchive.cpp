// The acoustic-emission section of the state file: the header, the tension
// events and, from minor version 20, the slip events. A split run gathers
// every process's events to rank 0, which writes them once each; on restore
// every process reads the whole section and keeps the events of its box.

#include "events/AEContainer.h"

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/DataStreamSetup.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"
#include "events/GatheredEvents.h"
#include "events/SplitTensionMerge.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvellattice {

namespace {

constexpr int32_t sectionVersion = 5;
constexpr int32_t firstStreamRecordVersion = 20;
// The archive record of a tension event: version, position, magnitude, time
// of day, time, id, spring count and the tension fields.
constexpr size_t minTensionArchiveBytes = 4 + 24 + 8 + 16 + 8 + 8 + 4 + 4 + 4 + 8 + 8;
// A stream record takes at least its length word.
constexpr size_t minStreamRecordBytes = 4;

QByteArray packed(const AE& e, bool springIds) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    setupDataStream(out);
    e.pack(out, springIds);
    return bytes;
}

void writeRecord(Archive& ar, const QByteArray& record) {
    int32_t length = int32_t(record.size());
    ar.archiveInt32(length);
    ar.archiveBytes(const_cast<char*>(record.constData()), length);
}

template <typename Event> void writeRecords(Archive& ar, const std::vector<Event*>& events) {
    int32_t n = int32_t(events.size());
    ar.archiveInt32(n);
    for (const Event* e : events)
        writeRecord(ar, packed(*e, true));
}

// A split run's event record ends, for the gather, with where one process
// holds the event (AE::HeldOrder) as four int64 in the machine's byte order.
using OrderKey = AE::HeldOrder;
constexpr int orderTrailerBytes = int(sizeof(OrderKey::v));

// The springs of a gathered event as rank 0 writes them: a tension event's
// in the event's order (its first spring, then those of the events it
// absorbed, as one process lists them), a slip event's ascending.
void orderSprings(std::vector<int64_t>& springs, const AETensionEvent*) { (void)springs; }
void orderSprings(std::vector<int64_t>& springs, const AESlipJoint*) { std::sort(springs.begin(), springs.end()); }

// The global ids of an event's springs for the gather: a tension event's
// all of them (those of other boxes too), a slip event's those held here.
void globalSpringIds(const AE& e, const morvelxd::IMPIDomain& domain, QList<int64_t>& ids) {
    ids.clear();
    for (const SpringML* s : e.springs_)
        ids.append(domain.globalSpringId(s->id_));
}
void globalSpringIds(const AETensionEvent& e, const morvelxd::IMPIDomain& domain, QList<int64_t>& ids) {
    if (e.globalSprings_.empty()) {
        globalSpringIds(static_cast<const AE&>(e), domain, ids);
        return;
    }
    ids.clear();
    for (const int64_t id : e.globalSprings_)
        ids.append(id);
}

// Rank 0 of a split run: each gathered event packed again with the union of
// its copies' springs, as the springs' state-file numbers (springs that the
// lattice section did not write are dropped), in the order one process
// holds them (OrderKey).
template <typename Event>
std::vector<QByteArray> rebuiltRecords(const GatheredEvents& gathered, const Lattice& lattice) {
    struct Rebuilt {
        OrderKey order;
        QByteArray record;
    };
    std::vector<Rebuilt> rebuilt;
    rebuilt.reserve(gathered.events.size());
    std::vector<int64_t> springs;
    for (const auto& entry : gathered.events) {
        QByteArray bytes = entry.second.record;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        setupDataStream(in);
        Event scratch;
        scratch.unpack(in, nullptr);
        scratch.springIds_.clear();
        springs = entry.second.springs;
        orderSprings(springs, &scratch);
        for (const int64_t g : springs) {
            const int64_t saved = lattice.savedSpringIds().value(g, -1);
            if (saved >= 0) scratch.springIds_.append(saved);
        }
        OrderKey order;
        if (entry.second.record.size() >= orderTrailerBytes)
            std::memcpy(order.v, entry.second.record.constData() + entry.second.record.size() - orderTrailerBytes,
                        sizeof order.v);
        rebuilt.push_back({order, packed(scratch, false)});
    }
    std::stable_sort(rebuilt.begin(), rebuilt.end(),
                     [](const Rebuilt& a, const Rebuilt& b) { return a.order < b.order; });
    std::vector<QByteArray> records;
    records.reserve(rebuilt.size());
    for (Rebuilt& r : rebuilt)
        records.push_back(std::move(r.record));
    return records;
}

// Split run: every process sends its events with global spring ids, keyed
// by the cell of their centre; rank 0 writes each gathered event once
// (rebuiltRecords). Collective; only rank 0 writes.
template <typename Event>
void writeGatheredRecords(Archive& ar, const std::vector<Event*>& events, const Lattice* lattice,
                          const morvelxd::IMPIDomain& domain) {
    if (!lattice) throw Exception("Unable to save model state: the events of a split run need their lattice");
    QByteArray send;
    for (Event* e : events) {
        globalSpringIds(*e, domain, e->springIds_);
        QByteArray record = packed(*e, false);
        e->springIds_.clear();
        const OrderKey order = e->heldOrder(domain);
        record.append(reinterpret_cast<const char*>(order.v), orderTrailerBytes);
        const double centre[3] = {e->position_.x(), e->position_.y(), e->position_.z()};
        GatheredEvents::appendFramed(send, domain.cellKeyOfPoint(centre), record);
    }
    GatheredEvents gathered;
    const bool rankZero = AE::gatherEventsForArchive(send, int64_t(events.size()), gathered);

    std::vector<QByteArray> records;
    std::string refusal;
    if (rankZero) {
        try {
            records = rebuiltRecords<Event>(gathered, *lattice);
        } catch (const Exception& e) {
            refusal = std::string("Unable to save model state: ") + e.what();
        }
    }
    // Rank 0's verdict reaches every rank before anything is written.
    GatheredEvents::confirm(refusal);
    if (!rankZero) return;
    int32_t m = int32_t(records.size());
    ar.archiveInt32(m);
    for (const QByteArray& record : records)
        writeRecord(ar, record);
}

// The lattice whose spring map resolves the restored records' springs.
const Lattice& springsOf(const Lattice* lattice, const char* kind) {
    if (!lattice)
        throw Exception("Unable to restore model state: %1 records need the lattice to find their springs", kind);
    return *lattice;
}

// A restored tension event keeps its place in the file's list; in a split
// run also the global ids of all its springs (the file's values), held here
// or not; held notes the local id of each listed spring this process holds.
void markRestored(AETensionEvent& e, int32_t place, const QByteArray& record, const morvelxd::IMPIDomain* domain,
                  std::vector<std::pair<int64_t, int64_t>>& held) {
    e.fileOrder_ = place;
    if (!domain) return;
    QByteArray bytes = record;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    setupDataStream(in);
    AETensionEvent values;
    values.unpack(in, nullptr);
    e.globalSprings_.assign(values.springIds_.begin(), values.springIds_.end());
    for (const int64_t v : e.globalSprings_) {
        const int64_t local = domain->localSpringId(v);
        if (local >= 0) held.emplace_back(v, local);
    }
}
void markRestored(AESlipJoint&, int32_t, const QByteArray&, const morvelxd::IMPIDomain*,
                  std::vector<std::pair<int64_t, int64_t>>&) {}

// A restored tension event, held by one process, keeps every spring that
// process holds (ghosts too), so that its centre, its merges and its save
// go on as one process's; a slip event the springs of the box.
bool keepsOnlyBoxSprings(const AETensionEvent&) { return false; }
bool keepsOnlyBoxSprings(const AESlipJoint&) { return true; }

// Reads n records of Event, their springs found in lattice's spring map;
// events left without springs are dropped. In a split run an event whose
// centre lies in another process's box (or outside the model box) is
// dropped too; a kept slip event keeps only the springs that lie in this
// process's box or cross into it, a tension event all this process holds.
template <typename Event>
std::vector<Event*> readRecords(Archive& ar, int32_t n, const char* kind, const Lattice& lattice,
                                const morvelxd::IMPIDomain* domain, std::vector<std::pair<int64_t, int64_t>>& held) {
    std::vector<std::unique_ptr<Event>> read;
    // The count is checked against the bytes left only where the stream's
    // length is known; elsewhere the list grows as records arrive.
    if (ar.bytesRemaining() >= 0) read.reserve(size_t(n));
    QByteArray bytes;
    for (int32_t i = 0; i < n; ++i) {
        int32_t length = 0;
        ar.archiveInt32(length);
        if (length < 0 || int64_t(length) > ar.bytesRemaining())
            throw Exception("Unable to restore model state: %1 record %2 of %3 claims %4 bytes, %5 are left", kind,
                            i + 1, n, length, ar.bytesRemaining());
        if (bytes.size() < length) bytes.resize(length);
        ar.archiveBytes(bytes.data(), length);
        QByteArray record = QByteArray::fromRawData(bytes.constData(), length);
        QBuffer buffer(&record);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        setupDataStream(in);
        auto e = std::make_unique<Event>();
        try {
            e->unpack(in, &lattice);
        } catch (const Exception& error) {
            throw Exception("Unable to restore model state: %1 record %2 of %3: %4", kind, i + 1, n, error.what());
        }
        markRestored(*e, i, record, domain, held);
        if (domain) {
            const double centre[3] = {e->position_.x(), e->position_.y(), e->position_.z()};
            if (domain->processOfPoint(centre) != domain->getRank()) continue;
            if (keepsOnlyBoxSprings(*e)) {
                QList<SpringML*> kept;
                for (SpringML* s : e->springs_)
                    if (domain->classifySpring(*s, nullptr, nullptr) > 0) kept.append(s);
                e->springs_.swap(kept);
            }
        }
        if (!e->springs_.isEmpty()) read.push_back(std::move(e));
    }
    std::vector<Event*> events;
    events.reserve(read.size());
    for (auto& e : read)
        events.push_back(e.release());
    return events;
}

} // namespace

void AEContainer::archive(Archive& ar, Lattice* lattice) {
    if (StateVersion::inForce() >= 17) {
        ar.archiveBool(active_);
        int32_t version = sectionVersion;
        ar.archiveInt32(version);
        ar.archiveInt32(mode_);
    }
    archiveTensionEvents(ar, lattice);
    archiveSlipEvents(ar, lattice);
    if (ar.isStore()) return;
    // Springs link to the restored events that list them.
    for (AETensionEvent* e : tensionEvents_)
        for (SpringML* s : e->springs_)
            s->setTensionEvent(e);
}

void AEContainer::archiveTensionEvents(Archive& ar, Lattice* lattice) {
    if (StateVersion::inForce() < firstStreamRecordVersion) {
        int32_t n = int32_t(tensionEvents_.size());
        ar.archiveCount(n, minTensionArchiveBytes);
        if (n == 0) return;
        if (ar.isStore()) {
            for (AETensionEvent* e : tensionEvents_)
                e->archive(ar, lattice);
            return;
        }
        std::vector<std::unique_ptr<AETensionEvent>> read;
        for (int32_t i = 0; i < n; ++i) {
            read.push_back(std::make_unique<AETensionEvent>());
            read.back()->archive(ar, lattice);
            read.back()->fileOrder_ = i;
        }
        replaceTensionEvents();
        for (auto& e : read)
            tensionEvents_.push_back(e.release());
        tensionEvents_.resetChunks();
        return;
    }
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (ar.isStore()) {
        if (domain)
            writeGatheredRecords(ar, tensionEvents_, lattice, *domain);
        else
            writeRecords(ar, tensionEvents_);
        return;
    }
    int32_t n = 0;
    ar.archiveCount(n, minStreamRecordBytes);
    if (n == 0) return;
    restoredSpringLocals_.clear();
    std::vector<AETensionEvent*> read = readRecords<AETensionEvent>(
        ar, n, "Tension event", springsOf(lattice, "Tension event"), domain, restoredSpringLocals_);
    restoredNumbersPending_ = domain != nullptr;
    replaceTensionEvents();
    tensionEvents_.assign(read.begin(), read.end());
    tensionEvents_.resetChunks();
}

void AEContainer::archiveSlipEvents(Archive& ar, Lattice* lattice) {
    if (StateVersion::inForce() < firstStreamRecordVersion) return;
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (ar.isStore()) {
        if (domain)
            writeGatheredRecords(ar, slipEvents_, lattice, *domain);
        else
            writeRecords(ar, slipEvents_);
        return;
    }
    int32_t n = 0;
    ar.archiveCount(n, minStreamRecordBytes);
    if (n == 0) return;
    std::vector<std::pair<int64_t, int64_t>> none;
    std::vector<AESlipJoint*> read =
        readRecords<AESlipJoint>(ar, n, "Slip event", springsOf(lattice, "Slip event"), domain, none);
    for (AESlipJoint* e : slipEvents_)
        delete e;
    slipEvents_ = std::move(read);
    // The springs of the events that are still slipping lead to them again,
    // as they did before the save (an event leaves the map when it turns
    // inactive), so that their slip goes on adding to the same event.
    slipEventOfSpring_.clear();
    for (AESlipJoint* e : slipEvents_)
        if (e->active_)
            for (SpringML* spring : e->springs_)
                mapSpring(*spring, e);
}

void AEContainer::renumberRestoredSprings(const morvelxd::IMPIDomain& domain) {
    if (!restoredNumbersPending_) return;
    restoredNumbersPending_ = false;
    // (file number, new global id) of every listed spring some process
    // holds, the lowest rank's first.
    std::vector<char> mine;
    for (const auto& held : restoredSpringLocals_) {
        const int64_t pair[2] = {held.first, domain.globalSpringId(held.second)};
        const char* bytes = reinterpret_cast<const char*>(pair);
        mine.insert(mine.end(), bytes, bytes + sizeof pair);
    }
    restoredSpringLocals_.clear();
    std::vector<int64_t> offsets;
    const std::vector<char> all = SplitTensionMerge::allGather(mine, offsets);
    if (all.size() % (2 * sizeof(int64_t)) != 0)
        throw Exception("The restored tension events' spring numbers arrive cut short");
    std::unordered_map<int64_t, int64_t> renumbered;
    for (size_t at = 0; at < all.size(); at += 2 * sizeof(int64_t)) {
        int64_t pair[2];
        std::memcpy(pair, all.data() + at, sizeof pair);
        renumbered.emplace(pair[0], pair[1]);
    }
    // Springs no process holds are dropped, as one process drops them.
    for (AETensionEvent* e : tensionEvents_) {
        size_t kept = 0;
        for (const int64_t v : e->globalSprings_) {
            const auto it = renumbered.find(v);
            if (it != renumbered.end() && it->second >= 0) e->globalSprings_[kept++] = it->second;
        }
        e->globalSprings_.resize(kept);
    }
}

void AEContainer::replaceTensionEvents() {
    detachTensionEvents();
    for (AETensionEvent* e : tensionEvents_)
        delete e;
    tensionEvents_.clear();
    ageingFront_.reset();
    mergeFront_.reset();
}

} // namespace morvellattice
