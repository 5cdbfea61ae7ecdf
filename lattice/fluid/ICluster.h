#pragma once
// Read interface of a perforation cluster. The interface program and the
// kernel library call these operations by virtual slot, so the declaration
// order is a contract: do not reorder or insert (new operations go at the
// end).
//
// Values are SI (m, Pa); the field-units flag converts on the way out.

#include "gorsk/Vector.h"

#include <QString>
#include <QVector>
#include <cstdint>

class QTextStream;

namespace morvellattice {

class IBorehole;
class IFJoint;
class ISpring;

class ICluster {
public:
    virtual ~ICluster() = default; // slot 0
    // Centre; ft with fieldUnits.
    virtual DVect3 getPosition(bool fieldUnits) const = 0;
    virtual const double& radius() const = 0; // m
    // The lattice borehole the cluster belongs to; null for none.
    virtual const IBorehole* getOwner() const = 0;
    // Springs inside the cluster's region and springs crossing its boundary,
    // in the order they were claimed.
    virtual const QVector<ISpring*>& springsIn() const = 0;
    virtual const QVector<ISpring*>& springsIntersect() const = 0;
    // 1-based cluster id.
    virtual const int32_t& id() const = 0;
    // "b-s-c": well, segment and cluster indices, each plus 1; built at the
    // first call and kept.
    virtual const QString& getPrintableIndex() const = 0;
    // m; in with fieldUnits.
    virtual double getAverageAperture(bool fieldUnits) const = 0;
    // Pa; psi with fieldUnits.
    virtual double getPressure(bool fieldUnits) const = 0;
    // Fluid joints crossing the boundary, and those inside.
    virtual const QVector<IFJoint*>& fJointsInOut() const = 0;
    virtual const QVector<IFJoint*>& fJointsIn() const = 0;
    virtual bool isActive() const = 0;
    // The cluster table of the CSV dump: the column line (ended), and one
    // row of this cluster's values in the order of the columns (not ended).
    // Position, pressure and radius in ft and psi with fieldUnits; all
    // other values SI.
    virtual QTextStream& writeCsvHeader(bool fieldUnits, QTextStream& out) const = 0;
    virtual QTextStream& writeCsvRow(bool fieldUnits, QTextStream& out) const = 0;
};

} // namespace morvellattice
