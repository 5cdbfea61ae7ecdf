// The acoustic-emission section of the state file (single process): the
// header, the tension events and, from minor version 20, the slip events.

#include "events/AEContainer.h"

#include "core/Archive.h"
#include "core/DataStreamSetup.h"
#include "core/Lattice.h"
#include "core/SpringML.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <memory>
#include <unordered_map>

namespace morvellattice {

namespace {

constexpr int32_t sectionVersion = 5;
constexpr int32_t firstStreamRecordVersion = 20;
// The archive record of a tension event: version, position, magnitude, time
// of day, time, id, spring count and the tension fields.
constexpr size_t minTensionArchiveBytes = 4 + 24 + 8 + 16 + 8 + 8 + 4 + 4 + 4 + 8 + 8;
// A stream record takes at least its length word.
constexpr size_t minStreamRecordBytes = 4;

template <typename Event> void writeRecords(Archive& ar, const std::vector<Event*>& events) {
    int32_t n = int32_t(events.size());
    ar.archiveInt32(n);
    QByteArray bytes;
    for (const Event* e : events) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        setupDataStream(out);
        e->pack(out, true);
        int32_t length = int32_t(bytes.size());
        ar.archiveInt32(length);
        ar.archiveBytes(bytes.data(), length);
    }
}

// Reads n records of Event; events left without springs are dropped.
template <typename Event> std::vector<Event*> readRecords(Archive& ar, int32_t n, const char* kind) {
    std::vector<std::unique_ptr<Event>> read;
    read.reserve(size_t(n));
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
            e->unpack(in, true);
        } catch (const Exception& error) {
            throw Exception("Unable to restore model state: %1 record %2 of %3: %4", kind, i + 1, n, error.what());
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
            s->tensionEvent_ = e;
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
        }
        replaceTensionEvents();
        for (auto& e : read)
            tensionEvents_.push_back(e.release());
        tensionEvents_.resetChunks();
        return;
    }
    if (ar.isStore()) {
        writeRecords(ar, tensionEvents_);
        return;
    }
    int32_t n = 0;
    ar.archiveCount(n, minStreamRecordBytes);
    if (n == 0) return;
    std::vector<AETensionEvent*> read = readRecords<AETensionEvent>(ar, n, "Tension event");
    replaceTensionEvents();
    tensionEvents_.assign(read.begin(), read.end());
    tensionEvents_.resetChunks();
}

void AEContainer::archiveSlipEvents(Archive& ar, Lattice*) {
    if (StateVersion::inForce() < firstStreamRecordVersion) return;
    if (ar.isStore()) {
        writeRecords(ar, slipEvents_);
        return;
    }
    int32_t n = 0;
    ar.archiveCount(n, minStreamRecordBytes);
    if (n == 0) return;
    std::vector<AESlipJoint*> read = readRecords<AESlipJoint>(ar, n, "Slip event");
    for (AESlipJoint* e : slipEvents_)
        delete e;
    slipEvents_ = std::move(read);
    slipEventOfSpring_.clear();
    mappedSprings_.store(0);
}

void AEContainer::replaceTensionEvents() {
    detachTensionEvents();
    for (AETensionEvent* e : tensionEvents_)
        delete e;
    tensionEvents_.clear();
}

} // namespace morvellattice
