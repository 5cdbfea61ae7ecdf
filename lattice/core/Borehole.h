#pragma once
// The lattice's record of one well: radius, pressure and rate in SI units and
// the liner records of its cased segments. Owned by the lattice's borehole
// list (fluid/PerforationClusters.h); the well's clusters point back to it.

#include "core/IBorehole.h"
#include "core/SavedSpringIds.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <cstdint>

namespace morvellattice {

class Archive;
class Global;
class ModelData;
class NodeArray;
class SpringBucket;
class SpringIdIndex;
class SpringML;
struct Segment;

class Borehole final : public IBorehole {
public:
    // The liner and cement sheath of one cased segment. The springs are the
    // lattice's (not owned).
    struct LinerRecord {
        QList<SpringML*> innerSprings;        // both end nodes inside the borehole wall
        QList<SpringML*> intersectingSprings; // one end node inside the wall, one outside
        bool installInterface = false;        // "liner install interface"
        double interfaceAperture = 0.0;       // "liner interface aperture", m
    };

    Borehole() = default;
    Borehole(double radius, double pressure, double rate, int32_t id)
        : radius_(radius), pressure_(pressure), rate_(rate), id_(id) {}

    double getPressure(bool fieldUnits) const override;
    // The well radius (the slot keeps its name).
    double getLength(bool fieldUnits) const override;
    double getRate(bool fieldUnits) const override;

    // Sorts the springs and nodes around a cased segment into the liner and
    // cement zones (fluid/BoreholeLinerSprings.cpp). The segment is in SI
    // (ModelInSI::wellsOf), its ends taken into the model frame with
    // usesGlobal. With R = radius (m, the well radius), tL and tC the liner
    // and cement thicknesses, the zones are the coaxial cylinders between the
    // segment's end planes of radius Rin = R - tL - tC (the bore, left
    // alone), Rlc = R - tC (liner/cement interface) and R (borehole wall). A
    // node is inside a radius only strictly between the end planes
    // (Util::checkInsideCylinder = 1). For every spring of cells (null:
    // none) near the segment with an end node within R (planes included) and not
    // both ends inside Rin:
    //   both ends inside R            -> flag LINER_SPRING, innerSprings;
    //   one inside R, the other out   -> flag BOUNDARY_LINER, intersectingSprings;
    //   an end on an end plane        -> neither list;
    //   one inside Rlc, the other out -> flag LINER_INTERFACE;
    // its end nodes inside Rlc get Node::LinerNode, those inside R only
    // Node::CementNode (bits accumulate). The record is appended to
    // linerRecords_ unless tL is 0, in which case nothing is marked. A
    // negative or non-finite thickness, or tL + tC > R, is refused with an
    // Exception naming the well and segment (nothing marked). segmentIndex
    // (0-based) only names the segment in that message.
    // The end nodes are those of nodes.
    void markLinerSprings(const SpringBucket* cells, NodeArray& nodes, const Global& global, const Segment& segment,
                          double radius, const ModelData& model, bool usesGlobal, int32_t segmentIndex);

    // State-file section (fluid/BoreholeArchive.cpp): radius_, pressure_,
    // rate_ (double), id_ (uint32), wellIndex_ (int32), the liner-record
    // count (uint32), then per record installInterface (1 byte),
    // interfaceAperture (double), a spare int32 (0) and the two spring
    // lists as int32 count + the springs' int64 ids. A restore checks the
    // stored id against the id the lattice gave the new record and every
    // count against the bytes left (Exception naming the borehole and
    // record), replaces the records and keeps of each list the springs that
    // springIndex (the lattice's springs by id) holds, in stored order. A
    // split run's save writes each spring by its number in savedSpringIds.
    void archive(Archive& ar, const SpringIdIndex& springIndex, const SavedSpringIds& savedSpringIds);

    double radius_ = 0.0;               // m
    double pressure_ = 0.0;             // Pa
    double rate_ = 0.0;                 // m3/s
    int32_t id_ = 0;                    // position in the lattice's boreholes, from 1
    int32_t wellIndex_ = -1;            // 0-based well of the model description; -1 until set
    QVector<LinerRecord> linerRecords_; // one per cased segment with a liner, in segment order
};

} // namespace morvellattice
