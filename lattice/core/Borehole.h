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

    double length_ = 0.0;   // m
    double pressure_ = 0.0; // Pa
    double rate_ = 0.0;     // m3/s
    int32_t number_ = 0;    // position in the lattice's boreholes, from 1
    int32_t secondNumber_ = -1;
    QVector<Group> groups_;
};

} // namespace morvellattice
