#pragma once
// History kinds of one zone of the model's zone grid: the zone stress
// (Pa) from the force-times-branch sums of the zone's springs (each by its
// end code: the zone's share of the spring) divided by the zone volume,
// sigma = (1 / V) sum f (x) l, stored xx, yy, zz, xy, xz, yz.
//
// Codes: 70 magnitude sqrt(s1^2 + s2^2 + s3^2) of the principal values,
// 71 maximum, 72 intermediate, 73 minimum principal value, 74 to 79 the xx,
// xy, xz, yy, yz and zz components. A history without a zone (restored
// from a state file) or of zero volume yields 0. Owner value across
// processes; attach and relink keep the zone.

#include "history/Hist_base.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class IZoneExport;
class ILattice;

class ZoneHist : public Hist_base {
public:
    using Hist_base::Hist_base;
    void attach(Global*) override {}
};

class StressHist : public ZoneHist {
public:
    StressHist(int32_t code, Global* model);
    // Binds zone: copies its end codes and its volume (m3); active when not
    // null.
    void setZone(const IZoneExport* zone);
    const IZoneExport* zone() const { return zone_; }
    double value() override;

private:
    const IZoneExport* zone_ = nullptr;
    const ILattice* lattice_;
    std::vector<int32_t> zoneSprings_;
    double zoneVolume_ = 0.0;
};

class PrincipalMagnitudeStressHist : public StressHist {
public:
    explicit PrincipalMagnitudeStressHist(Global* model) : StressHist(70, model) {}
};

class PrincipalMaximumStressHist : public StressHist {
public:
    explicit PrincipalMaximumStressHist(Global* model) : StressHist(71, model) {}
};

class PrincipalIntermediateStressHist : public StressHist {
public:
    explicit PrincipalIntermediateStressHist(Global* model) : StressHist(72, model) {}
};

class PrincipalMinimumStressHist : public StressHist {
public:
    explicit PrincipalMinimumStressHist(Global* model) : StressHist(73, model) {}
};

class XXStressHist : public StressHist {
public:
    explicit XXStressHist(Global* model) : StressHist(74, model) {}
};

class XYStressHist : public StressHist {
public:
    explicit XYStressHist(Global* model) : StressHist(75, model) {}
};

class XZStressHist : public StressHist {
public:
    explicit XZStressHist(Global* model) : StressHist(76, model) {}
};

class YYStressHist : public StressHist {
public:
    explicit YYStressHist(Global* model) : StressHist(77, model) {}
};

class YZStressHist : public StressHist {
public:
    explicit YZStressHist(Global* model) : StressHist(78, model) {}
};

class ZZStressHist : public StressHist {
public:
    explicit ZZStressHist(Global* model) : StressHist(79, model) {}
};

} // namespace morvellattice
