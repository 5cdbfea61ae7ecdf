#pragma once
// Single springs under the contact, joint-spring and flat-joint laws, shared
// by the per-law tests and the case-file tester.

#include "ContactTestSupport.h"

#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "events/AEContainer.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/FlatJointLaw.h"
#include "mechanics/JointSpringLaw.h"

#include <atomic>
#include <memory>
#include <vector>

namespace contacttest {

// Spring end 1 at (1, 0, 0), end 2 at the origin: n = (1, 0, 0) and a
// positive relative normal velocity opens the spring.
struct SpringPair : HandModel {
    ContactLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::vector<SpringBreakCandidate> candidates;

    explicit SpringPair(double voronoiArea = 0.0) {
        node({1, 0, 0});
        node({0, 0, 0});
        spring = &join(0, 1);
        spring->setArea(voronoiArea);
        settings.timeStep = 1e-4;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = 3e9; // N/m
        base.contactArea = 0.01;    // m2
        base.tensileLimit = 1e300;
        base.toughnessLimit = 1e300;
    }
    // One step at relative velocity v; the force is stored on the spring
    // as the force workers do when the law returns true.
    bool step(const DVect3& v, bool unitStep = false) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        const bool apply = ContactLaw::apply(settings, lattice->nodeArray(), r, unitStep, &candidates, nullptr);
        if (apply) spring->normalForceRef() = r.normal * r.normalForce + r.shearForce;
        last = r;
        return apply;
    }
    double normalForce() const { return spring->normalForceRef().x(); }
    DVect3 shear() const { return DVect3(0, spring->normalForceRef().y(), spring->normalForceRef().z()); }
    SpringWorkRecord last;
};

namespace jointlaw {
constexpr double kn = 3e9;        // N/m
constexpr double dt = 1e-4;       // s
constexpr double area = 0.01;     // m2 contact area
constexpr double o = 1.07 * area; // joint area with area value 1
} // namespace jointlaw

// Spring end 1 at (1, 0, 0), end 2 at the origin (n = (1, 0, 0)), cut by a
// joint whose normal points the other way; a positive x velocity opens it.
struct JointedSpring : HandModel {
    JointSpringLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::unique_ptr<JointProp> joint = std::make_unique<JointProp>();
    SpringWorkRecord last;

    explicit JointedSpring(int32_t intact = 10) {
        node({1, 0, 0}, intact);
        node({0, 0, 0}, intact);
        spring = &join(0, 1);
        joint->normal_ = {-1, 0, 0};
        joint->friction_ = 0.5;
        spring->setJointProp(joint.get());
        spring->addFlags(Spring::IMPERMEABLE_JOINT); // intact joint
        spring->setJointCohesion(1e6);
        spring->setJointTensileStrength(1e6);
        settings.timeStep = jointlaw::dt;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = jointlaw::kn;
        base.contactArea = jointlaw::area;
        base.materialMean = 2e10;
        base.workerIndex = 3;
    }
    ~JointedSpring() { spring->setJointProp(nullptr); }
    // One step at relative velocity v; the force is stored on the spring as
    // the force workers do.
    void step(const DVect3& v) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        JointSpringLaw::apply(settings, lattice->nodeArray(), r, false);
        spring->normalForceRef() = r.normal * r.normalForce + r.shearForce;
        last = r;
    }
    void compress(double force) { spring->normalForceRef() = {-force, 0, 0}; }
    bool intact() const { return spring->hasFlag(Spring::IMPERMEABLE_JOINT); }
};

// The lattice's event container recording slip events, with a list for
// each of the four workers; with an event already open for the spring
// when given.
inline AESlipJoint* recordSlipEvents(JointedSpring& j, bool openEvent) {
    AEContainer& events = j.lattice->acousticEmission();
    events.active_ = true;
    events.mode_ = 0;
    events.prepareWorkerLists(4);
    return openEvent ? events.createSlipEvent(0, *j.spring, j.global.clock().time, 1.0, 1.0, 0.0) : nullptr;
}

// End 1 at (1, 0, 0), end 2 at the origin, n = (1, 0, 0); four elements on
// a disk of radius 0.2 m around (0.5, 0, 0) at (0.5, +-r, 0), (0.5, 0, +-r).
// kn = 4e9 N/m, dt = 1e-4 s: element stiffness k = dt kn / 4 = 1e5 N/m.
struct Joint4 : HandModel {
    static constexpr double radius = 0.2; // m, disk radius
    FlatJointLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::atomic<int32_t> breaks{0};
    bool broke = false;

    explicit Joint4(int32_t count = 4) {
        node({1, 0, 0});
        node({0, 0, 0});
        spring = &join(0, 1);
        spring->setFlatJoint(new FlatJoint);
        spring->getFlatJoint()->createContacts(count);
        const DVect3 points[4] = {{0.5, radius, 0}, {0.5, -radius, 0}, {0.5, 0, radius}, {0.5, 0, -radius}};
        for (int32_t i = 0; i < count && i < 4; ++i) {
            element(i).offsetFromEnd1_ = points[i] - DVect3(1, 0, 0);
            element(i).offsetFromEnd2_ = points[i];
        }
        settings.contact.timeStep = 1e-4;
        settings.spin = true;
        settings.modelTime = 12.5;
        settings.breakCounter = &breaks;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = 4e9;
        base.contactArea = 0.01;
        base.tensileLimit = 1e300;
        base.toughnessLimit = 1e300;
        base.strengthRatio = 0.0;
    }
    FJcontact& element(int32_t i) { return spring->getFlatJoint()->contacts_[i]; }
    SpringWorkRecord step(const DVect3& v, ClusterVolumeLog* clusterSums = nullptr) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        broke = FlatJointLaw::apply(settings, lattice->nodeArray(), r, false, clusterSums);
        return r;
    }
    // Every element carries force f.
    void load(const DVect3& f) {
        for (int32_t i = 0; i < 4; ++i)
            element(i).force_ = f;
    }
    int32_t failedCount() {
        int32_t c = 0;
        for (int32_t i = 0; i < 4; ++i)
            c += element(i).state_;
        return c;
    }
};

} // namespace contacttest
