#pragma once
// A family of pre-existing joints that the lattice generator cuts into the
// spring lattice. The model description owns its joint sets through base
// pointers and deletes them through the virtual destructor; copies of the
// list are made with clone(), never by copying pointers.
//
// Kinds (by dynamic type): JointSetStat (statistical), JointSetDFN,
// JointSetDXF, JointSetFracman, JointSetRect.

#include "model/Distribution.h"

#include "gorsk/Vector.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <string>

namespace morvellattice {

class JointSet {
public:
    JointSet() = default;
    // Default-constructs, then assigns (the aperture from o.distribution()).
    JointSet(const JointSet& o);
    // Copies every base field; the aperture is taken from o.distribution(),
    // so a statistical source with single joints gives its first single
    // joint's aperture. Self-assignment changes nothing.
    JointSet& operator=(const JointSet& o);

    virtual ~JointSet();
    // The aperture the joints carry.
    virtual const Distribution& distribution() const;
    // A deep copy of the same kind.
    virtual JointSet* clone() const;

    void setAperture(const Distribution& d) { aperture = d; }

    std::string description;
    DVect3 referencePoint;
    Distribution aperture;
    int32_t number = 1;
    double tensileStrength = 0.0;
    double cohesion = 0.0;
    double friction = 0.0;
    double normalStiffness = 0.0;
    double shearStiffness = 0.0;
    double dilationAngle = 0.0;
    double zeroDilationSlip = 0.0;
    QList<quintptr> auxiliaryList; // not carried by the project file; copied only
    bool auxiliaryFlag = false;    // not carried by the project file; copied only
    QString filename;
    bool usesGlobalCoordinate = false;
    int32_t itemId = 0;
    QString label;
    bool crackInitialization = false;
    bool impermeable = false;
    bool excludeFromSubLattice = false;
    double gap = 0.0;
    bool fromWellTrajectoryBuild = false;
};

} // namespace morvellattice
