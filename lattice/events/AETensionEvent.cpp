/*
 * Holds the arithmetic and records of tension events: shapeOf derives centre, radius and remaining
 * updates from the spring midpoints, magnitudeOfValue turns the value into a magnitude, and
 * copyFrom and heldOrder carry an event's state and its place in a common order. The archive and
 * stream forms share one field order after the AE part.
 */
#include "events/AETensionEvent.h"

#include "core/Archive.h"

#include "gorsk/Exception.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

namespace morvellattice {

namespace {
constexpr double twoThirds = 2.0 / 3.0;
}

double AETensionEvent::magnitudeOfValue(double value) {
    // A value of 1e5 gives log10(1000) = 3, hence 2 - 3.2 = -1.2.
    return value > 0.0 ? twoThirds * std::log10(0.01 * value) - 3.2 : noMagnitude;
}

void AETensionEvent::archive(Archive& ar, Lattice* lattice) {
    AE::archive(ar, lattice);
    ar.archiveInt32(age_);
    ar.archiveInt32(updatesLeft_);
    ar.archiveDouble(radius_);
    ar.archiveDouble(value_);
}

void AETensionEvent::pack(QDataStream& out, bool springIds) const {
    AE::pack(out, springIds);
    out << qint32(age_) << qint32(updatesLeft_) << radius_ << value_;
}

void AETensionEvent::unpack(QDataStream& in, const Lattice* springsOf) {
    AE::unpack(in, springsOf);
    // The integers are read into locals and stored only after the status check, so a short record
    // leaves age_ and updatesLeft_ as they were.
    qint32 age = 0, left = 0;
    in >> age >> left >> radius_ >> value_;
    if (in.status() != QDataStream::Ok) throw Exception("Acoustic-emission record %1 is cut short", id_);
    age_ = age;
    updatesLeft_ = left;
}

void AETensionEvent::dump(std::ostream& out) const {
    AE::dump(out);
    out << age_ << " " << updatesLeft_ << " " << radius_ << " " << value_ << "\n";
}

// Needs n and w above zero, as both are divisors. Midpoints at x = 0 and 2 with w = 0.5, u0 = 5
// and age = 3 give position 1, spread 2, radius 7.5, ratio 5 and 5 * 5 - 3 = 22 updates left. A
// single midpoint has spread 0 and ratio 1, leaving u0 - age.
AETensionEvent::Shape AETensionEvent::shapeOf(const DVect3* midpoints, size_t n, double w, int32_t u0, int32_t age) {
    Shape shape;
    DVect3 sum;
    for (size_t i = 0; i < n; ++i)
        sum += midpoints[i];
    shape.position = sum / double(n);
    double spread = 0.0;
    for (size_t i = 0; i < n; ++i)
        spread = std::max(spread, 2.0 * (midpoints[i] - shape.position).mag());
    shape.radius = 3.0 * (spread + w);
    // The ratio is capped so that the int32 product cannot overflow.
    const double widths = std::min(std::trunc((spread + w) / w), 1e8);
    const int32_t left = u0 * int32_t(widths) - age;
    // The result is never below 2, so an old event is not closed by the merge itself: -4 becomes
    // 2, while 3 stays 3.
    shape.updatesLeft = left < 3 ? 2 : left;
    return shape;
}

AETensionEvent& AETensionEvent::copyFrom(const AETensionEvent& other) {
    if (&other == this) return *this;
    position_ = other.position_;
    magnitude_ = other.magnitude_;
    time_ = other.time_;
    id_ = other.id_;
    age_ = other.age_;
    updatesLeft_ = other.updatesLeft_;
    radius_ = other.radius_;
    value_ = other.value_;
    // An atomic has no copy assignment, hence the explicit load and store; these are two separate
    // steps, not one atomic copy.
    absorbed_.store(other.absorbed_.load());
    fileOrder_ = other.fileOrder_;
    made_ = other.made_;
    madeAt_ = other.madeAt_;
    madePlace_ = other.madePlace_;
    madeBy_ = other.madeBy_;
    return *this;
}

AE::HeldOrder AETensionEvent::heldOrder(const morvelxd::IMPIDomain& domain) const {
    // The first key element separates the groups: 0 puts restored events ahead of the made ones,
    // which get 1 below.
    if (fileOrder_ >= 0) {
        HeldOrder key;
        key.v[0] = 0;
        key.v[1] = fileOrder_;
        key.v[2] = key.v[3] = 0;
        return key;
    }
    if (!made_) return orderOfTime(domain);
    // non-negative doubles' bits order as the doubles do
    HeldOrder key;
    key.v[0] = 1;
    // Negative values and NaN count as 0, because the bit order described above holds only for
    // non-negative doubles.
    const double at = madeAt_ >= 0.0 ? madeAt_ : 0.0, place = madePlace_ >= 0.0 ? madePlace_ : 0.0;
    std::memcpy(&key.v[1], &at, sizeof at);
    std::memcpy(&key.v[2], &place, sizeof place);
    // An event without a spring id sorts after those with one when time and place are equal.
    key.v[3] = madeBy_ >= 0 ? madeBy_ : INT64_MAX;
    return key;
}

} // namespace morvellattice
