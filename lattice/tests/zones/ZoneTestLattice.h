#pragma once
// A small hand-built lattice for the zone grid and zone tests: real nodes and
// springs, with the fluid, permeability and stress values a test sets on each
// spring instead of those of the fluid network and the mechanics.

#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeParts.h"
#include "model/UnitFactors.h"

#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <string>
#include <vector>

namespace zonetest {

using morvellattice::ILattice;
using morvellattice::ISpring;

class TestSpring : public morvellattice::SpringML {
public:
    bool fluid = false;
    double pressure = 0.0; // matrix pressure, Pa
    double relativePressure = 0.0;
    double flowRate = 0.0;
    double permeability = 0.0; // k of k (I - n n)
    double area = 0.0;         // ILattice::springArea
    double areaValue = 0.0;    // ILattice::springAreaValue
    double fluidFlag = 0.0;    // ILattice::springFluidFlag
    bool activeFluid = true;   // ILattice::hasActiveFluidJoint
    uint32_t linkCount = 0;
    DVect3 stressForce;        // force of the test stress law
    double stressVolume = 0.0; // volume share of the whole spring

    bool hasFluidElement() const override { return fluid; }
    double matrixPressure(bool fieldUnits) const override {
        return fieldUnits ? pressure * morvellattice::units::psiPerPascal : pressure;
    }
    double relativeMatrixPressure(bool) const override { return relativePressure; }
    double matrixFlowRate(bool) const override { return flowRate; }
    uint32_t subLatticeLinkCount() const override { return linkCount; }
    bool addPermeability(const ILattice* lattice, SymTensor* sum, const double&, bool) const override {
        const DVect3 n = (lattice->nodePosition(end2(), false) - lattice->nodePosition(end1(), false)).unit();
        const double k = permeability;
        *sum += SymTensor(k * (1 - n.x() * n.x()), k * (1 - n.y() * n.y()), k * (1 - n.z() * n.z()), -k * n.x() * n.y(),
                          -k * n.x() * n.z(), -k * n.y() * n.z());
        return true;
    }
};

// Stress law of the tests: the share s (1 for end code 0, 1/2 otherwise) of
// f (x) l with l = p2 - p1, and s x the spring's volume share.
class TestLattice : public morvellattice::Lattice {
public:
    TestLattice() : Lattice(nullptr) { createLatticeParts(*this); }

    int64_t addNode(const DVect3& p) {
        auto* n = new morvellattice::Node;
        n->pos() = p;
        nodeArray().push_back(n);
        return int64_t(nodeArray().size()) - 1;
    }
    TestSpring& addSpring(const DVect3& p1, const DVect3& p2) {
        const int64_t a = addNode(p1);
        const int64_t b = addNode(p2);
        auto* s = new TestSpring;
        s->setEnd1(a);
        s->setEnd2(b);
        s->id_ = int64_t(springs().size());
        springs().push_back(s);
        return *s;
    }
    // Cuts spring by a joint of the named set at line parameter crossing.
    void cut(TestSpring& spring, const std::string& setName, double crossing) {
        auto* joint = new morvellattice::JointProp;
        joint->name_ = setName;
        jointProps().push_back(joint);
        spring.setJointProp(joint);
        spring.setJointCrossing(crossing);
    }

    double springArea(const ISpring* s) const override { return test(s).area; }
    double springAreaValue(const ISpring* s) const override { return test(s).areaValue; }
    double springFluidFlag(const ISpring* s) const override { return test(s).fluidFlag; }
    bool hasActiveFluidJoint(const ISpring* s) const override { return test(s).activeFluid; }
    bool accumulateSpringStress(const ISpring* s, int endSelection, double* sums, double* volume, bool) const override {
        endCodes.push_back(endSelection);
        const TestSpring& t = test(s);
        const double share = endSelection == 0 ? 1.0 : 0.5;
        const DVect3 l = nodePosition(t.end2(), false) - nodePosition(t.end1(), false);
        const DVect3& f = t.stressForce;
        sums[0] += share * f.x() * l.x();
        sums[1] += share * f.y() * l.y();
        sums[2] += share * f.z() * l.z();
        sums[3] += share * 0.5 * (f.x() * l.y() + f.y() * l.x());
        sums[4] += share * 0.5 * (f.x() * l.z() + f.z() * l.x());
        sums[5] += share * 0.5 * (f.y() * l.z() + f.z() * l.y());
        *volume += share * t.stressVolume;
        return true;
    }

    mutable std::vector<int> endCodes; // end codes seen by the stress law

private:
    static const TestSpring& test(const ISpring* s) { return *static_cast<const TestSpring*>(s->spring()); }
};

} // namespace zonetest
