#pragma once
// Flat-joint contact of one spring: a disk of radius diskRadius_ across the
// spring axis with contactCount_ contact elements. The spring owns it; the
// mechanics places the elements and applies the contact law to them.
// Defaults: no elements, radius 0, friction coefficient 0.5, count 4.

#include "core/IFlatJoint.h"

#include "gorsk/Vector.h"

#include <QByteArray>
#include <cstdint>

class QDataStream;

namespace morvellattice {

class PackedWriter;

class FJcontact : public IFJcontact {
public:
    uint8_t state() const override { return state_; }
    DVect3 force(bool imperial) const override;

    // Packed contact block (81 bytes): the two offsets, the force, the
    // contact value (10 doubles) and the state (bool). unpack: Exception
    // for a block cut short.
    QByteArray pack() const;
    void packTo(PackedWriter& out) const;
    void unpack(QDataStream& in, QByteArray& buffer);

    DVect3 offsetFromEnd1_; // m, element position relative to the first end node
    DVect3 offsetFromEnd2_; // m
    DVect3 force_;          // N
    double contactValue_ = 0.0;
    uint8_t state_ = 0;
};

class FlatJoint final : public IFlatJoint {
public:
    FlatJoint() = default;
    FlatJoint(const FlatJoint&) = delete;
    FlatJoint& operator=(const FlatJoint&) = delete;
    // Deletes the element array.
    ~FlatJoint();

    // Replaces the elements by count zero-initialised ones (none for count <= 0)
    // and sets contactCount_ to that number of elements.
    void createContacts(int32_t count);

    // Packed flat-joint block (20 bytes: radius, friction coefficient,
    // qint32 count), with the contact blocks when withContacts; a joint
    // without an element array packs the count 0 then. unpack replaces the
    // elements by the restored count of zeroed ones, each read from its
    // block; Exception for a negative count, more contacts than the
    // remaining bytes hold, or a block cut short.
    QByteArray pack(bool withContacts) const;
    void packTo(PackedWriter& out, bool withContacts) const;
    void unpack(QDataStream& in, QByteArray& jointBuffer, QByteArray& contactBuffer);

    int32_t elementCount() const override { return contactCount_; }
    const IFJcontact* element(int32_t i) const override { return &contacts_[i]; }

    FJcontact* contacts_ = nullptr; // owned array
    double diskRadius_ = 0.0;       // m
    double frictionCoefficient_ = 0.5;
    int32_t contactCount_ = 4;
};

// Steps of one contact element that the flat-joint laws of both lattices
// share. Forces are positive in tension; Fs is the shear part.
namespace flatjoint {

// The failure test of an intact element under its trial forces: in tension
// when effective (matrix pressure share plus Fn) exceeds t or, for a facet
// spring, g (both forces then 0); else in shear when |Fs| exceeds the shear
// strength (the forces kept). Equal to a limit holds.
inline bool elementFails(double effective, double t, bool facet, double g, double shearStrength, double& Fn,
                         DVect3& Fs) {
    if (effective > t || (facet && effective > g)) {
        Fn = 0.0;
        Fs = DVect3();
        return true;
    }
    return Fs.mag() > shearStrength;
}

// A failed element without fluid joint, a frictional crack with its own
// gap: open (gap > 0), it widens by opening and carries the matrix
// pressure force -pa, until it closes and keeps its previous forces;
// closed, it carries compression with Coulomb friction |Fs| <= mu
// (-(pa + Fn)), or opens by Fn / kn under tension.
inline void dryCrackStep(double& gap, double opening, double pa, double kn, double friction, double FnOld,
                         const DVect3& FsOld, double& Fn, DVect3& Fs) {
    if (gap > 0.0) {
        gap += opening;
        if (gap < 0.0) {
            gap = 0.0;
            Fn = FnOld;
            Fs = FsOld;
        } else {
            Fn = -pa;
            Fs = DVect3();
        }
        return;
    }
    gap = 0.0;
    if (pa + Fn < 0.0) {
        const double P = -(pa + Fn) * friction;
        const double fsMag = Fs.mag();
        if (fsMag > P) Fs *= P / fsMag;
    } else {
        gap = Fn / kn;
        Fn = -pa;
        Fs = DVect3();
    }
}

} // namespace flatjoint

} // namespace morvellattice
