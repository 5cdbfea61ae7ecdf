#pragma once
// A slip (shear) event: one spring cut by a joint that slipped, and after
// combination several neighbouring ones. Active while the joint keeps
// slipping; inactive once more than 0.01 s of model time passed without
// slip.
//
// Moment M0 = G slip area (N m). Records (AE.h) append active (bool),
// lastSlipTime, area, shearModulus, slip (double), count (int32), m (int32)
// and the m joint-set names (QString in the stream record, the Archive
// string form in the archive record), in the set's iteration order.

#include "events/AE.h"

#include <QSet>
#include <QString>

#include <cstdint>

namespace morvellattice {

class NodeArray;

class AESlipJoint : public AE {
public:
    // Where one process holds it (AE::orderOfTime).
    HeldOrder heldOrder(const morvelxd::IMPIDomain& domain) const { return orderOfTime(domain); }
    static constexpr double inactiveAfter = 0.01; // s without slip

    // Every member zero, active, no springs and no names.
    AESlipJoint() = default;
    // The event of one slipping spring: springs [spring], position the
    // midpoint of its end nodes in nodes, time = lastSlipTime = time, count
    // 1, magnitude -10, active, names { the spring's joint-set name } (""
    // without joint). id stays 0 for the caller to set.
    AESlipJoint(SpringML& spring, const NodeArray& nodes, const double& time, const double& area,
                const double& shearModulus, const double& slip);

    double getMoment() const override { return shearModulus_ * slip_ * area_; }
    // Names without double quotes joined by ","; empty names add nothing.
    QString getDescription() const override;
    void archive(Archive& ar, Lattice* lattice) override;
    void pack(QDataStream& out, bool springIds) const override;
    void unpack(QDataStream& in, const Lattice* springsOf) override;

    // slip = (slip count + increment) / count (count below 1 taken as 1);
    // lastSlipTime = time.
    void addSlip(double time, double increment);
    // now - 0.01 > lastSlipTime makes the event inactive and answers true;
    // otherwise true exactly when it is already inactive.
    bool checkInactive(double now);
    // Takes other into this event when other has springs, the slipping
    // periods overlap strictly (lastSlipTime > other's time and the other way
    // round) and the centres are at most 1.5 (ra + rb) apart, r = sqrt(area /
    // pi) the radius of a disc of the area. Then, with w = slip area:
    //   position = (position wa + other's wb) / (wa + wb)   when wa + wb > 0
    //   slip = (wa + wb) / (area + other's area), area summed, count summed
    // springs appended, time the earlier, lastSlipTime the later, active when
    // either is; shearModulus and the names stay (the caller joins names).
    // The moment G (wa + wb) keeps the sum of the slip-weighted areas. other
    // is left as it was.
    bool tryMerge(const AESlipJoint& other);

    // (2/3) log10(M0) - 6 for a moment M0 > 0 (N m), else -10.
    static double magnitudeOfMoment(double moment);

    bool active_ = true;
    double lastSlipTime_ = 0.0; // s
    double area_ = 0.0;         // m2, slipping area
    double shearModulus_ = 0.0; // Pa
    double slip_ = 0.0;         // m, mean slip
    int32_t count_ = 0;         // slip events combined into this one
    QSet<QString> jointNames_;
};

} // namespace morvellattice
