#pragma once
// The base of the cuts of several planes through one origin (the wedge and
// the octant), numbered 1 .. planeCount() in texts, keywords and signals
// (plane indices from 0). A kind announces a plane's change by emitPlane.
//
// Keywords: the common cut keywords, then "normalK", "dipK", "ddK" for each
// plane K. Save block "CutPlaneObject<type name>" version 0 after the
// base's: the user normals of the planes in order; a short block is
// refused with "The <keyword>'s block is damaged.".

#include "cassel/CutPlaneObject.h"

namespace morvel3d {

class CutPlaneObjectPlanes : public CutPlaneObject {
    Q_OBJECT

public:
    using CutPlaneObject::CutPlaneObject;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

protected:
    // Each sets plane's value; a zero or not finite normal is refused
    // silently, the plane's present dip or dip direction is left alone.
    void setNormalOf(int plane, const DVect3& normal);
    void setDipOf(int plane, double degrees);
    void setDipDirectionOf(int plane, double degrees);
    // A changed normal announces itself with the dip, the dip direction or
    // both, as it came from.
    void planeChanged(int plane, PlaneChange what) override;
    // The kind's signals of plane for the values named.
    virtual void emitPlane(int plane, bool normal, bool dip, bool dipDirection) = 0;
};

} // namespace morvel3d
