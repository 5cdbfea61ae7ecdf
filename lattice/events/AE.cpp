/*
 * Keeps the common part of an acoustic-emission event and moves it through two serial forms, a
 * state-file record and a stream record. Reading goes through the same field order as writing, so
 * a change to one side needs the same change to the other. Springs are written as ids and found
 * again through the lattice's spring index, or held as bare ids when no lattice is given. The rest
 * supports a split run and the event list: a spin lock, removal of springs, and a sort key built
 * from break times and the domain's break order.
 */
#include "events/AE.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "events/AETensionEvent.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QIODevice>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <stdexcept>

namespace morvellattice {

IAE::~IAE() = default;

AE::~AE() = default;

DVect3 AE::getPosition(bool fieldUnits) const { return units::shown(position_, fieldUnits, units::feetPerMetre); }

DVect3 AE::springMidpoint(const SpringML& spring, const NodeArray& nodes) {
    // A negative end index becomes a huge size_t here, so it falls under the same null check as
    // one past the end.
    const Node* a = nodes.at(size_t(spring.end1()));
    const Node* b = nodes.at(size_t(spring.end2()));
    if (!a || !b) throw std::out_of_range("invalid vector subscript");
    return (a->pos() + b->pos()) * 0.5;
}

void AE::archive(Archive& ar, Lattice* lattice) {
    int32_t version = 1;
    ar.archiveInt32(version);
    ar.archiveVector3(position_);
    ar.archiveDouble(magnitude_);
    QTime timeOfDay; // written invalid, read and not used
    ar.archiveTime(timeOfDay);
    ar.archiveDouble(time_);
    uint64_t id = uint64_t(id_);
    ar.archiveUInt64(id);
    id_ = int64_t(id);

    int32_t n = int32_t(springs_.size());
    ar.archiveCount(n, sizeof(uint32_t));
    if (ar.isStore()) {
        for (SpringML* s : springs_) {
            uint32_t low = uint32_t(uint64_t(s->id_) & 0xffffffffu);
            ar.archiveUInt32(low);
        }
        return;
    }
    if (n == 0) return;
    if (!lattice) throw Exception("Acoustic-emission record %1 needs its lattice to restore its springs", id_);
    springs_.clear();
    for (int32_t i = 0; i < n; ++i) {
        uint32_t sid = 0;
        ar.archiveUInt32(sid);
        if (SpringML* s = lattice->springIndex().value(int64_t(sid), nullptr)) springs_.append(s);
    }
}

void AE::pack(QDataStream& out, bool springIds) const {
    out << position_.x() << position_.y() << position_.z() << magnitude_ << time_ << qint64(id_);
    if (springIds) {
        out << qint32(springs_.size());
        for (const SpringML* s : springs_)
            out << qint64(s->id_);
    } else {
        out << qint32(springIds_.size());
        for (int64_t id : springIds_)
            out << qint64(id);
    }
}

void AE::unpack(QDataStream& in, const Lattice* springsOf) {
    double x = 0.0, y = 0.0, z = 0.0;
    qint64 id = 0;
    in >> x >> y >> z >> magnitude_ >> time_ >> id;
    // One check covers all six reads, because QDataStream keeps its first error. On failure
    // position_ and id_ are still the old ones, but magnitude_ and time_ may already be
    // overwritten.
    if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record is cut short");
    position_ = DVect3(x, y, z);
    id_ = id;
    unpackSprings(in, springsOf);
}

void AE::unpackSprings(QDataStream& in, const Lattice* springsOf) {
    qint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record %1 is cut short", id_);
    const qint64 available = in.device() ? in.device()->bytesAvailable() : -1;
    // The count is tested before the loop so that a damaged one cannot drive it. With 20 bytes
    // left, 20 / 8 gives 2, so a count of 3 is refused. Without a device, available is -1 and the
    // status check after each value has to catch the end.
    if (n < 0 || (available >= 0 && qint64(n) > available / qint64(sizeof(qint64))))
        throw Exception("Acoustic-emission record %1 lists %2 springs, more than it holds", id_, n);

    morvelxd::IMPIDomain* domain = springsOf ? splitDomain() : nullptr;
    for (qint32 i = 0; i < n; ++i) {
        qint64 v = 0;
        in >> v;
        if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record %1 is cut short", id_);
        if (!springsOf) {
            springIds_.append(v);
            continue;
        }
        if (domain) v = domain->localSpringId(v);
        // Tested after the translation, so it drops both values packed negative and those the
        // domain maps to a negative local id.
        if (v < 0) continue;
        if (SpringML* s = springsOf->springIndex().value(v, nullptr)) springs_.append(s);
    }
}

void AE::addSpring(const QList<SpringML*>& springs) { springs_.append(springs); }

void AE::lock() {
    int32_t expected = 0;
    // A failed exchange writes the value it found into expected. Without the reset to 0 the next
    // try would swap 1 for 1 and let a second holder in. The lock is not recursive: a thread that
    // takes it twice spins forever.
    while (!lockWord_.compare_exchange_weak(expected, 1, std::memory_order_acquire))
        expected = 0;
}

void AE::unlock() { lockWord_.store(0, std::memory_order_release); }

void AE::dump(std::ostream& out) const {
    out << uint64_t(id_) << " " << position_.x() << "," << position_.y() << "," << position_.z() << " " << time_ << " "
        << magnitude_ << std::endl;
    out << "Number of springs:" << springs_.size() << "\n";
    for (const SpringML* s : springs_) {
        if (s->tensionEvent())
            out << "HAS AE Event, SSId=" << s->id_ << " AEId=" << s->tensionEvent()->id_;
        else
            out << "No AE Event,  SSId=" << s->id_;
        out << " E1=" << s->end1() << " E2=" << s->end2() << "\n";
    }
}

void AE::removeSprings(const std::unordered_set<const ISpring*>& springs) {
    if (springs.empty()) return;
    QList<SpringML*> kept;
    kept.reserve(springs_.size());
    for (SpringML* s : springs_)
        if (springs.find(s) == springs.end()) kept.append(s);
    springs_.swap(kept);
}

namespace {

// The bits of a non-negative double order as it does; others count as 0.
int64_t orderBits(double x) {
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(x >= 0.0)) x = 0.0;
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

} // namespace

bool AE::HeldOrder::operator<(const HeldOrder& o) const { return std::lexicographical_compare(v, v + 4, o.v, o.v + 4); }

AE::HeldOrder AE::orderOfTime(const morvelxd::IMPIDomain& domain) const {
    HeldOrder key;
    key.v[0] = 1;
    key.v[1] = orderBits(time_);
    for (const SpringML* s : springs_) {
        // Exact equality is meant: a spring counts only if its break time is the very value in
        // time_.
        if (s->breakTime() != time_) continue;
        const int64_t place = orderBits(domain.springBreakOrder(s->id_));
        int64_t number = domain.springFileNumber(s->id_);
        // An unknown number goes last among equal places; left negative it would win every tie.
        if (number < 0) number = INT64_MAX;
        // Places 3, 2, 2 with numbers 40, 90, 15 end as place 2, number 15.
        if (place < key.v[2] || (place == key.v[2] && number < key.v[3])) {
            key.v[2] = place;
            key.v[3] = number;
        }
    }
    // orderBits stays below INT64_MAX even for infinity, so this value means that no spring broke
    // at time_. v[2] keeps it, which sorts the event after those of the same time that have a
    // break.
    if (key.v[2] == INT64_MAX)
        for (const SpringML* s : springs_) {
            const int64_t number = domain.springFileNumber(s->id_);
            if (number >= 0 && number < key.v[3]) key.v[3] = number;
        }
    return key;
}

} // namespace morvellattice
