#pragma once
// A statistical joint set: joints drawn from distributions of orientation
// (degrees), spacing, size and aperture, optionally replaced by explicit
// single joints, each a complete statistical record held by value.

#include "model/JointSet.h"

#include <vector>

namespace morvellattice {

class JointSetStat : public JointSet {
public:
    static constexpr const char* defaultLabel = "Built-in";
    static constexpr const char* defaultDistributionName = "gauss";

    JointSetStat();
    JointSetStat(const JointSetStat& o);
    // Base assignment, then the five distributions, the single joints (deep
    // copies), translation, rotations, shape and size.
    JointSetStat& operator=(const JointSetStat& o);
    ~JointSetStat() override;

    // The first single joint's aperture when there are single joints,
    // otherwise the set's own.
    const Distribution& distribution() const override;
    JointSet* clone() const override;

    void setRadius(const Distribution& d) { radius = d; }
    void setDipAngle(const Distribution& d) { dipAngle = d; }
    void setDipDirection(const Distribution& d) { dipDirection = d; }

    Distribution dipAngle;
    Distribution dipDirection;
    Distribution spacing;
    Distribution areaRatio;
    Distribution radius;
    std::vector<JointSetStat> singleJoints;
    DVect3 translation;
    double dipRotation = 0.0;
    double dipDirectionRotation = 0.0;
    int32_t jointShape = 0; // 0 circular, otherwise rectangular
    double length = 0.0;
    double width = 0.0;
};

} // namespace morvellattice
