#pragma once
// The lattice's record of one borehole: length, pressure and flow rate in SI
// units with a list of linked entity groups. Owned by the lattice.

#include "core/IBorehole.h"

#include <QList>
#include <QVector>
#include <cstdint>

namespace morvel {
class Thing;
}

namespace morvellattice {

class Archive;
class Global;
class Lattice;
class ModelData;
struct Segment;

class Borehole final : public IBorehole {
public:
    // Two lists of entities (not owned), a flag and a value.
    struct Group {
        QList<morvel::Thing*> first;
        QList<morvel::Thing*> second;
        uint8_t flag = 0;
        double value = 0.0;
    };

    Borehole() = default;
    Borehole(double length, double pressure, double rate, int32_t number)
        : length_(length), pressure_(pressure), rate_(rate), number_(number) {}

    double getPressure(bool fieldUnits) const override;
    double getLength(bool fieldUnits) const override;
    double getRate(bool fieldUnits) const override;

    // State-file section (core/BoreholeArchive.cpp): length_, pressure_,
    // rate_ (double), number_ (uint32), secondNumber_ (int32), the group
    // count (uint32), then per group flag (1 byte), value (double), a spare
    // int32 0 and the two lists as int32 count + the springs' int64 ids.
    // Storing needs every listed entity to be a spring. A restore replaces
    // the groups and finds each id in lattice's spring index, skipping ids
    // it does not hold.
    void archive(Archive& ar, const Lattice& lattice);
    // Liner record of a lined cluster segment (generation/BoreholeLiner.cpp),
    // appended to groups_: nothing unless the segment's liner thickness is
    // positive. Around the segment axis (ends in ft or m, model frame via
    // Global::fromModelCoordinates with usesGlobal) the hole wall lies at
    // radius (m), the casing's outer wall at radius - cement thickness and
    // its inner wall at radius - liner - cement thickness (in or m). A
    // spring with an end inside the hole wall and not both inside the inner
    // wall is listed in first (both ends inside the hole wall, flag bit 15)
    // or second (bit 16); one crossing the outer wall also gets bit 18.
    // Their end nodes inside the outer wall get state bit 40, those between
    // it and the hole wall bit 43. flag = "liner install interface", value
    // = "liner interface aperture" (m; x 0.3048 in field units).
    void addLinerSegment(Lattice& lattice, const Global& global, double radius, const Segment& segment,
                         const ModelData& model, bool usesGlobal);

    double length_ = 0.0;   // m
    double pressure_ = 0.0; // Pa
    double rate_ = 0.0;     // m3/s
    int32_t number_ = 0;    // position in the lattice's boreholes, from 1
    int32_t secondNumber_ = -1;
    QVector<Group> groups_;
};

} // namespace morvellattice
