/*
 * Carries a slip event from its first slipping spring to its merged form: the constructor seeds
 * it, addSlip raises its slip and renews the time that checkInactive measures against, and
 * tryMerge folds a neighbouring event into it. The archive and stream forms append the same fields
 * in the same order after the AE part, so writer and reader have to change together.
 */
#include "events/AESlipJoint.h"

#include "core/Archive.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace morvellattice {

AESlipJoint::AESlipJoint(SpringML& spring, const NodeArray& nodes, const double& time, const double& area,
                         const double& shearModulus, const double& slip)
    : lastSlipTime_(time), area_(area), shearModulus_(shearModulus), slip_(slip), count_(1) {
    springs_.append(&spring);
    position_ = springMidpoint(spring, nodes);
    time_ = time;
    // A new event starts without a magnitude; magnitudeOfMoment gives one from the moment when a
    // caller asks.
    magnitude_ = noMagnitude;
    jointNames_.insert(QString::fromStdString(spring.jointSetName()));
}

QString AESlipJoint::getDescription() const {
    QString text;
    for (const QString& name : jointNames_) {
        QString plain = name;
        // Quotes go before the empty test, so a name made only of quotes is skipped as well.
        plain.remove(QLatin1Char('"'));
        // An empty name (a spring without joint) would leave a stray comma.
        if (plain.isEmpty()) continue;
        // Only non-empty names reach this point, so an empty text means the first one: the names
        // A, "" and B give A and B with one comma, in the set's iteration order.
        if (text.isEmpty())
            text = plain;
        else
            text += QLatin1Char(',') + plain;
    }
    return text;
}

void AESlipJoint::archive(Archive& ar, Lattice* lattice) {
    AE::archive(ar, lattice);
    ar.archiveBool(active_);
    ar.archiveDouble(lastSlipTime_);
    ar.archiveDouble(area_);
    ar.archiveDouble(shearModulus_);
    ar.archiveDouble(slip_);
    ar.archiveInt32(count_);
    // One path serves both directions: when storing, m is the set's size; when loading, the
    // archive replaces it and it drives the loop below.
    int32_t m = int32_t(jointNames_.size());
    // Each name takes at least its 8-byte length and the terminating NUL.
    ar.archiveCount(m, 9);
    if (ar.isStore()) {
        // The loop variable is a copy because archiveString takes a string it can change, while
        // the set's elements are const.
        for (QString name : jointNames_)
            ar.archiveString(name);
        return;
    }
    jointNames_.clear();
    for (int32_t i = 0; i < m; ++i) {
        QString name;
        ar.archiveString(name);
        jointNames_.insert(name);
    }
}

void AESlipJoint::pack(QDataStream& out, bool springIds) const {
    AE::pack(out, springIds);
    out << active_ << lastSlipTime_ << area_ << shearModulus_ << slip_ << qint32(count_) << qint32(jointNames_.size());
    for (const QString& name : jointNames_)
        out << name;
}

void AESlipJoint::unpack(QDataStream& in, const Lattice* springsOf) {
    AE::unpack(in, springsOf);
    qint32 count = 0, m = 0;
    in >> active_ >> lastSlipTime_ >> area_ >> shearModulus_ >> slip_ >> count >> m;
    if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record %1 is cut short", id_);
    // Without a device the size is unknown (-1) and only a negative m is refused. With 10 bytes
    // left, m may be at most 10 / 4 = 2.
    const qint64 available = in.device() ? in.device()->bytesAvailable() : -1;
    // A QString takes at least its 4-byte length.
    if (m < 0 || (available >= 0 && qint64(m) > available / 4))
        throw Exception("Acoustic-emission record %1 lists %2 joint names, more than it holds", id_, m);
    count_ = count;
    for (qint32 i = 0; i < m; ++i) {
        QString name;
        in >> name;
        if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record %1 is cut short", id_);
        jointNames_.insert(name);
    }
}

void AESlipJoint::addSlip(double time, double increment) {
    // A record read back with count 0 counts as one event.
    const double n = count_ > 0 ? double(count_) : 1.0;
    // The increment is one event's share of the mean: slip 0.002 with count 4 and increment 0.004
    // gives (0.008 + 0.004) / 4 = 0.003.
    slip_ = (slip_ * n + increment) / n;
    lastSlipTime_ = time;
}

bool AESlipJoint::checkInactive(double now) {
    // The comparison is strict, so a pause of just the limit keeps the event active. Once cleared,
    // the flag is not set again by addSlip, only by merging with an active event.
    if (now - inactiveAfter > lastSlipTime_) {
        active_ = false;
        return true;
    }
    return !active_;
}

bool AESlipJoint::tryMerge(const AESlipJoint& other) {
    if (other.springs_.isEmpty()) return false;
    // Periods that only touch do not overlap, so two events that have each slipped once, at the
    // same instant, stay apart.
    if (!(lastSlipTime_ > other.time_ && other.lastSlipTime_ > time_)) return false;
    constexpr double pi = 3.141592653589793;
    const double ra = std::sqrt(area_ / pi);
    const double rb = std::sqrt(other.area_ / pi);
    const double d = (position_ - other.position_).mag();
    // Two events of area pi have radii of 1 and merge up to a distance of 3. The negated form also
    // refuses a NaN distance.
    if (!(1.5 * (ra + rb) >= d)) return false;

    // Both weights are taken before slip_ and area_ change, since position and slip below need the
    // old values.
    const double wa = slip_ * area_;
    const double wb = other.slip_ * other.area_;
    if (wa + wb > 0.0) position_ = (position_ * wa + other.position_ * wb) / (wa + wb);
    // Slip 0.002 on area 1 with 0.004 on area 3 gives 0.014 / 4 = 0.0035, so slip times area stays
    // 0.014.
    slip_ = (wa + wb) / (area_ + other.area_);
    area_ += other.area_;
    count_ += other.count_;
    springs_.append(other.springs_);
    time_ = std::min(time_, other.time_);
    lastSlipTime_ = std::max(lastSlipTime_, other.lastSlipTime_);
    if (other.active_) active_ = true;
    return true;
}

double AESlipJoint::magnitudeOfMoment(double moment) {
    constexpr double twoThirds = 2.0 / 3.0;
    // A moment of 1e9 gives 6 - 6 = 0. The test keeps zero and negative moments away from the
    // logarithm.
    return moment > 0.0 ? twoThirds * std::log10(moment) - 6.0 : noMagnitude;
}

} // namespace morvellattice
