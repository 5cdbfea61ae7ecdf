#pragma once
// One counted spring's share of a zone's fracture data (the counting rule is
// the one described in IZoneExport). A zone adds the shares of its springs
// in list order; a split run gathers the shares of every process's own
// springs and adds them in global spring order, which is the list order of
// one process, so both give the same sums to the last bit.

#include "gorsk/SymTensor.h"

#include <cstdint>

namespace morvellattice {

class ILattice;
class ISpring;

struct CrackShare {
    bool active = false; // false: adds to the crack number only
    bool joint = false;  // the spring carries joint properties
    double length = 0.0; // m
    double fractureVolume = 0.0;
    double fluidVolume = 0.0;
    double matrixPressure = 0.0; // Pa
    double fluidFraction = 0.0;
    SymTensor permeability;         // m2 x m3
    const char* jointSet = nullptr; // joint-set name when joint
    int32_t linkCount = 0;
};

// True when spring is counted, with its share in share; false leaves share
// as it was. Raises Exception for a spring whose end node is missing.
bool crackShare(const ILattice& lattice, const ISpring& spring, bool includeIntact, double apertureArgument,
                bool cubicLaw, bool activeOnly, CrackShare& share);

} // namespace morvellattice
