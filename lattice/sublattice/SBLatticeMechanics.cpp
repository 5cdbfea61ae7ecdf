// The sub-lattice's run: activation of requested zones, the driven boundary
// nodes, the spring law, the law of motion and the stable time step.

#include "sublattice/SBLattice.h"

#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLatticeSlots.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "core/FlatJoint.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/MpiReduce.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace morvellattice {

namespace {

constexpr uint64_t inactiveBit = Node::bit(31);
constexpr uint64_t leftInPlaceBit = Node::bit(Node::BoreholeCore);
constexpr uint64_t drivenBit = Node::bit(44);
constexpr uint32_t brokenFlags = 0x4001;
constexpr double localDamping = 0.7;
// Weight of a main node at distance d from a sub-lattice node.
constexpr double maxWeight = 1e4;

inline double damped(double f, double v) {
    if (v > 0.0) return f - localDamping * std::fabs(f);
    if (v < 0.0) return f + localDamping * std::fabs(f);
    return f;
}

inline double neighbourWeight(double distance) {
    return distance == 0.0 ? maxWeight : std::min(maxWeight, 1.0 / distance);
}

bool isBroken(const SpringSB& s) { return s.brokenState() != 0 || (s.flagWord() & brokenFlags) != 0; }

// x -> x (((1 - I) r - 2 I) D^2 + (1 - (r + 2) I)(1 - D^2)) / (1 - 3 I)
inline double anisotropyScale(double r, double d2, double I) {
    return (((1.0 - I) * r - 2.0 * I) * d2 + (1.0 - (r + 2.0) * I) * (1.0 - d2)) / (1.0 - 3.0 * I);
}

// The constants of one pass over the springs.
struct SpringPass {
    const Global* model = nullptr;
    const LatticeMaterial* materials = nullptr;
    size_t materialCount = 0;
    double dt = 0.0;                // s, the main lattice's step
    double areaScale = 0.0;         // G R^2 (m2)
    double halfStiffness = 0.0;     // J / 2
    double stiffnessScale = 0.0;    // spring property 1
    double tensileScale = 0.0;      // spring property 2
    double anisotropy = 0.0;        // spring-model anisotropy coefficient
    double toughnessScale = 0.0;    // spring property 2 / (2 spring property 3 sqrt(R))
    double facetPressureArea = 0.0; // flat joints: pressure area per contact area, facet
    double plainPressureArea = 0.0; // and plain springs
    double modelTime = 0.0;         // s, a break time
    bool spin = false;
    bool elastic = false;
    bool mayFail = false; // stepsSinceActivation > 50
};

SpringPass springPass(const SBLattice& sub, const Global& model) {
    SpringPass p;
    p.model = &model;
    const Lattice* main = model.L();
    if (!main) throw Exception("The sub-lattice needs the main lattice of its model");
    p.materials = main->runSettings().materials.data();
    p.materialCount = main->runSettings().materials.size();
    p.dt = main->runSettings().timeStepEstimate;
    const double R = model.geometry().resolution;
    p.areaScale = model.constants().latticeConstantG * R * R;
    p.halfStiffness = 0.5 * model.constants().latticeConstantJ;
    p.stiffnessScale = model.springModel().springProperty1;
    p.tensileScale = model.springModel().springProperty2;
    p.anisotropy = model.springModel().anisotropyCoefficient;
    const double p3 = model.springModel().springProperty3;
    p.toughnessScale = p3 != 0.0 && R > 0.0 ? p.tensileScale / (2.0 * p3 * std::sqrt(R)) : 0.0;
    p.facetPressureArea = model.springModel().jointLengthFactor;
    p.plainPressureArea = model.constants().latticeConstantD;
    p.modelTime = model.clock().time;
    p.spin = sub.runSettings().spin;
    p.elastic = model.run().runOptionFlags[0];
    p.mayFail = !sub.active_ || sub.stepsSinceActivation_.load() > SBLattice::failureGraceIterations;
    return p;
}

const LatticeMaterial& latticeMaterial(const SpringPass& p, int32_t index) {
    if (index < 0 || size_t(index) >= p.materialCount) throw std::out_of_range("invalid vector subscript");
    return p.materials[index];
}

// The record of one spring for its law, as the main lattice's spring
// preparation fills it for a lattice spring.
struct SpringRecord {
    DVect3 relative; // v1 - v2, or U1 - U2 from displacement
    DVect3 normal;
    DVect3 separation; // p1 - p2
    double length = 0.0;
    double contactArea = 0.0;
    double kn = 0.0;
    double tensileLimit = 0.0;
    double toughnessLimit = 0.0; // flat joints only
    double strengthRatio = 0.0;  // (UCS1 + UCS2) / (T1 + T2), flat joints only
    bool contactPath = false;    // a contact value (facet area) and neither joint nor break
    DVect3 lever1, lever2;       // with spin
};

SpringRecord prepare(const SpringPass& p, const SpringSB& spring, NodeSB& n1, NodeSB& n2, bool fromDisplacement) {
    SpringRecord r;
    const double s = 0.5 * (n1.sizeFactor() + n2.sizeFactor());
    r.contactArea = p.areaScale * s * s;
    r.separation = n1.pos() - n2.pos();
    r.length = r.separation.mag();
    const DVect3& stored = spring.normalDirection();
    r.normal = stored.mag2() > 0.0 ? stored : (r.length > 0.0 ? r.separation / r.length : DVect3());
    r.relative = fromDisplacement ? n1.totalDisp() - n2.totalDisp() : n1.vel() - n2.vel();

    const int32_t i1 = n1.material(), i2 = n2.material();
    const LatticeMaterial& t1 = latticeMaterial(p, i1);
    const LatticeMaterial& t2 = latticeMaterial(p, i2);
    const MaterialRecord& m1 = p.model->material(i1);
    const MaterialRecord& m2 = p.model->material(i2);
    const JointProp* joint = spring.getJointProp();
    const double A = spring.area_;
    const bool flat = spring.getFlatJoint() != nullptr;
    r.contactPath = A != 0.0 && !joint && spring.brokenState() == 0;
    if (!r.contactPath) {
        // Unit-spring values scaled by s: kn s, t s^2, g s sqrt(s).
        r.kn = (t1.normalStiffness + t2.normalStiffness) * p.halfStiffness * s;
        r.tensileLimit = 0.5 * s * s * (t1.tensileStrength + t2.tensileStrength);
        if (flat) r.toughnessLimit = 0.5 * s * std::sqrt(s) * (t1.toughness + t2.toughness);
    } else {
        // Facet of area A: kn = p1 mean(K) A / L, t = mean(T) A p2, g =
        // mean(KIc) A p2 / (p3 sqrt(s R)).
        r.kn = r.length > 0.0 ? 0.5 * p.stiffnessScale * (m1.bulkModulus() + m2.bulkModulus()) * A / r.length : 0.0;
        r.tensileLimit = 0.5 * (m1.tensileStrength + m2.tensileStrength) * A * p.tensileScale;
        if (flat)
            r.toughnessLimit = (m1.fractureToughness + m2.fractureToughness) * A * p.toughnessScale / std::sqrt(s);
    }
    if (flat) {
        const double tensileSum = m1.tensileStrength + m2.tensileStrength;
        r.strengthRatio = tensileSum != 0.0 ? (m1.ucs + m2.ucs) / tensileSum : 0.0;
    }
    if (m1.anisotropic && m2.anisotropic) {
        const double D = (m1.anisotropyNormal + m2.anisotropyNormal).unit().dot(r.normal);
        const double D2 = D * D;
        r.kn *= anisotropyScale(0.5 * (m1.stiffnessAnisotropyRatio + m2.stiffnessAnisotropyRatio), D2, p.anisotropy);
        r.tensileLimit *=
            anisotropyScale(0.5 * (m1.strengthAnisotropyRatio + m2.strengthAnisotropyRatio), D2, p.anisotropy);
        if (flat)
            r.toughnessLimit *=
                anisotropyScale(0.5 * (m1.toughnessAnisotropyRatio + m2.toughnessAnisotropyRatio), D2, p.anisotropy);
    }

    // Lever arms: from the contact point with a contact value, else from
    // the mid-point (along the joint normal under a joint). A flat joint
    // moves each element by the node rotations at its own point.
    if (p.spin && !flat) {
        if (A != 0.0) {
            const DVect3& c = spring.contactPoint();
            r.lever1 = c - n1.pos();
            r.lever2 = c - n2.pos();
        } else {
            DVect3 d = r.separation;
            if (joint) d = joint->normal_ * d.dot(joint->normal_);
            r.lever2 = d * 0.5;
            r.lever1 = -r.lever2;
        }
        if (!fromDisplacement)
            r.relative =
                (n1.vel() + n1.angularVelocity().cross(r.lever1)) - (n2.vel() + n2.angularVelocity().cross(r.lever2));
    }
    return r;
}

// The incremental law of a spring without joint: Fn += kn dt vn, Fs += ks dt
// vt with ks = kn (contact path) or 0.1 kn. A sub-lattice spring on the
// contact path fails in the law once Fn exceeds its tensile limit (not in
// elastic mode, never when unbreakable, and only after the grace
// iterations); it then carries nothing. Returns the total force.
DVect3 defaultLaw(const SpringPass& p, SpringSB& spring, const SpringRecord& r, double dt) {
    const DVect3& n = r.normal;
    const DVect3& F = spring.normalForceRef();
    double Fn = F.dot(n);
    DVect3 Fs = F - n * Fn;
    const double vn = r.relative.dot(n);
    Fn += r.kn * dt * vn;
    Fs += (r.relative - n * vn) * (r.kn * dt * (r.contactPath ? 1.0 : 0.1));
    const bool breakable = spring.hasFlag(Spring::SUB_LATTICE) && r.contactPath && !spring.isUnbreakable();
    if (breakable && !p.elastic && p.mayFail && Fn > r.tensileLimit) {
        spring.setBrokenState(1);
        return DVect3();
    }
    return Fs + n * Fn;
}

// A spring cut by a joint: a smooth joint on the joint normal m in series
// with the rock spring; kN = o kj kn / (o kj + kn), kj = knj / 1.3, kS =
// ksj o ks / (ks + ksj o), ks = 0.333 kn, o = 1.07 x area factor x contact
// area; it opens (Fn = Fs = 0) beyond S = 1.5 tj o and slips (|Fs| = -Fn mu)
// beyond C + (-Fn) mu, C = 2.4 cj o; opening or slipping loses the
// spring's joint strengths.
DVect3 jointLaw(const SpringPass& p, SpringSB& spring, const JointProp& joint, const SpringRecord& r, double dt) {
    DVect3 m = joint.normal_;
    if (m.dot(r.normal) < 0.0) m = -m;
    const double o = 1.07 * (joint.areaFactor_ > 0.0 ? joint.areaFactor_ : 1.0) * r.contactArea;
    const double kj = joint.normalStiffness_ / 1.3;
    const double kN = joint.normalStiffness_ > 0.0 ? o * kj * r.kn / (o * kj + r.kn) : r.kn;
    const double ks = 0.333 * r.kn;
    const double ksj = joint.shearStiffness_;
    const double kS = ksj > 0.0 ? ksj * o * ks / (ks + ksj * o) : ks;

    const DVect3& F = spring.normalForceRef();
    double Fn = F.dot(m);
    DVect3 Fs = F - m * Fn;
    const double vn = r.relative.dot(m);
    Fn += kN * dt * vn;
    Fs += (r.relative - m * vn) * (kS * dt);
    if (p.elastic) return Fs + m * Fn;

    const double tj = spring.jointTensileStrength(), cj = spring.jointCohesion();
    const double S = tj != 0.0 ? 1.5 * tj * o : 0.0;
    const double C = 2.4 * cj * o;
    bool lost = false;
    if (Fn > S) {
        Fn = 0.0;
        Fs = DVect3();
        lost = true;
    } else {
        const double limit = -Fn * joint.friction_;
        const double shear = Fs.mag();
        if (shear > C + limit) {
            Fs = shear > 0.0 ? Fs * (std::max(limit, 0.0) / shear) : DVect3();
            lost = true;
        }
    }
    if (lost && (tj != 0.0 || cj != 0.0)) {
        spring.setJointTensileStrength(0.0);
        spring.setJointCohesion(0.0);
    }
    return Fs + m * Fn;
}

// A spring with a flat joint: the main lattice's flat-joint law for a
// spring without fluid joint or thermal term. Each of the W elements moves
// by the relative motion at its point, v = v1 - v2 + w1 x b1 - w2 x b2,
// with k = dt kn / W normal and shear; an intact element fails on its own
// (at most one per spring and pass) in tension beyond t = T / W (or g = G /
// W on a facet) with the matrix pressure's share pm Q / W, else in shear
// beyond t max(0.54 R - 1, 1), and then acts as a dry frictional crack.
// Elements fail under the gates of the sub-lattice's own law: not in
// elastic mode, not while unbreakable (a driven end) and not within the
// grace iterations; the sub-lattice nodes keep no intact-spring counts, so
// the loose-node test does not apply. The spring breaks when its last
// element fails. out gets the element forces' sum (-sum on end 1) and the
// moments about both ends (with spin).
void flatJointLaw(const SpringPass& p, SpringSB& spring, FlatJoint& fj, const SpringRecord& r, NodeSB& n1, NodeSB& n2,
                  double dt, SBLattice::SpringSlots::Slot& out) {
    out.force = out.moment1 = out.moment2 = DVect3();
    if (fj.contactCount_ <= 0 || !fj.contacts_) return;
    const int32_t W = fj.contactCount_;
    const DVect3& n = r.normal;
    const bool facet = spring.area_ > 0.0;
    const double Ap = (facet ? p.facetPressureArea : p.plainPressureArea) * r.contactArea;
    const double Q = facet ? spring.area_ : Ap;
    const double a = Ap / W;
    const double t = r.tensileLimit / W, g = r.toughnessLimit / W;
    const double shearStrength = t * std::max(0.54 * r.strengthRatio - 1.0, 1.0);
    const double pm = spring.matrixPressureRef();
    const double k = dt * r.kn / W;
    const DVect3 w1 = p.spin ? n1.angularVelocity() : DVect3();
    const DVect3 w2 = p.spin ? n2.angularVelocity() : DVect3();
    const bool mayFail = !p.elastic && p.mayFail && !spring.hasFlag(Spring::UNBREAKABLE);
    FJcontact* contacts = fj.contacts_;
    int32_t broken = 0;
    for (int32_t i = 0; i < W; ++i)
        broken += contacts[i].state_ != 0 ? 1 : 0;
    bool failedNow = false;
    for (int32_t i = 0; i < W; ++i) {
        FJcontact& c = contacts[i];
        const DVect3 v = r.relative + w1.cross(c.offsetFromEnd1_) - w2.cross(c.offsetFromEnd2_);
        const double vn = v.dot(n);
        const DVect3 vt = v - n * vn;
        const double FnOld = c.force_.dot(n);
        const DVect3 FsOld = c.force_ - n * FnOld;
        double Fn = FnOld + k * vn;
        DVect3 Fs = FsOld + vt * k;
        if (c.state_ == 0) {
            if (mayFail && !failedNow && flatjoint::elementFails(pm * Q / W + Fn, t, facet, g, shearStrength, Fn, Fs)) {
                c.state_ = 1;
                c.contactValue_ = 0.0;
                failedNow = true;
                ++broken;
            }
        } else {
            flatjoint::dryCrackStep(c.contactValue_, vn * dt, pm * a, r.kn, fj.frictionCoefficient_, FnOld, FsOld, Fn,
                                    Fs);
        }
        c.force_ = n * Fn + Fs;
        out.force += c.force_;
        if (p.spin) {
            out.moment1 -= c.offsetFromEnd1_.cross(c.force_);
            out.moment2 += c.offsetFromEnd2_.cross(c.force_);
        }
    }
    if (broken == W && failedNow) {
        spring.setBrokenState(1);
        spring.setBreakTime(p.modelTime);
    }
}

// One spring's law; its slot gets the forces and moments on both ends.
void springLaw(const SpringPass& p, SpringSB& spring, NodeSB& n1, NodeSB& n2, bool fromDisplacement,
               SBLattice::SpringSlots::Slot& out) {
    if (spring.youngsModulusFactor() == 0.0) spring.interpolateFactorsAt((n1.pos() + n2.pos()) * 0.5);
    const SpringRecord r = prepare(p, spring, n1, n2, fromDisplacement);
    const double dt = fromDisplacement ? 1.0 : p.dt;
    if (FlatJoint* flat = spring.getFlatJoint()) {
        flatJointLaw(p, spring, *flat, r, n1, n2, dt, out);
        spring.normalForceRef() = out.force;
        out.loaded = 1;
        return;
    }
    const JointProp* joint = spring.getJointProp();
    const DVect3 F = joint ? jointLaw(p, spring, *joint, r, dt) : defaultLaw(p, spring, r, dt);
    spring.normalForceRef() = F;
    out.force = F;
    out.moment1 = p.spin ? r.lever1.cross(-F) : DVect3();
    out.moment2 = p.spin ? r.lever2.cross(F) : DVect3();
    out.loaded = 1;
}

// The normal stiffness of the time step and, on the contact path, the
// rotational one.
void springStiffness(const SpringPass& p, const SpringSB& spring, NodeSB& n1, NodeSB& n2,
                     SBLattice::SpringSlots::Slot& out) {
    const SpringRecord r = prepare(p, spring, n1, n2, false);
    out.stiffness = r.kn;
    out.rotationalStiffness = 0.0;
    if (r.contactPath) {
        const FlatJoint* flat = spring.getFlatJoint();
        const double radius = flat ? flat->diskRadius_ : 0.0;
        out.rotationalStiffness = r.kn * (r.length * r.length / 4.0 + radius * radius);
    }
}

bool bothActive(const NodeSB& a, const NodeSB& b) { return !(a.state() & inactiveBit) && !(b.state() & inactiveBit); }

struct ZonePass {
    SBLattice* sub = nullptr;
    SBLattice::SpringSlots* slots = nullptr;
    const SpringPass* springs = nullptr;
    const Lattice* main = nullptr;
    const Global* model = nullptr;
    double dt = 0.0;
    double mechanicalScale = 1.0; // s_m
    double gravity = 0.0;
    double inertiaScale = 0.0; // 0.1 R^2
    bool spin = false;
    // Split run: springs left to another rank and nodes this rank neither
    // owns nor receives (ghost flags) are skipped.
    bool split = false;
    std::vector<double>* minima = nullptr; // per thread
};

ZoneSB& zoneAt(const SBLattice& sub, uint32_t index) { return *sub.grid().zoneSB(int32_t(index)); }

// ---- Per-zone functions ----

void zoneForces(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    int64_t slot = z.slots->zones[index].first;
    for (const ISpring* s : zone.springs()) {
        SBLattice::SpringSlots::Slot& out = z.slots->slots[size_t(slot++)];
        out.loaded = 0;
        auto& spring = const_cast<SpringSB&>(static_cast<const SpringSB&>(*s));
        if ((z.split && spring.flag_) || isBroken(spring)) continue;
        NodeSB& n1 = *zone.getGridNode(uint32_t(spring.end1()));
        NodeSB& n2 = *zone.getGridNode(uint32_t(spring.end2()));
        if (!bothActive(n1, n2)) continue;
        const bool driven = ((n1.state() | n2.state()) & drivenBit) != 0;
        const uint32_t flags = spring.flagWord();
        const uint32_t wanted = driven ? (flags | Spring::UNBREAKABLE) : (flags & ~uint32_t(Spring::UNBREAKABLE));
        if (wanted != flags) spring.setFlags(wanted);
        springLaw(*z.springs, spring, n1, n2, false, out);
    }
}

// Each node of the zone adds its springs' slots in their numbering.
void zoneGather(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    const SBLattice::SpringSlots& slots = *z.slots;
    for (int32_t i : zone.nodeIndices()) {
        NodeSB& node = *zone.getGridNode(uint32_t(i));
        morvel::Accumulator(&f)[3] = node.forceSum();
        morvel::Accumulator(&m)[3] = node.momentSum();
        for (int64_t e = slots.nodeBegin[size_t(i)]; e < slots.nodeBegin[size_t(i) + 1]; ++e) {
            const int64_t entry = slots.nodeEntries[size_t(e)];
            const SBLattice::SpringSlots::Slot& s = slots.slots[size_t(entry >> 1)];
            if (!s.loaded) continue;
            const bool second = (entry & 1) != 0;
            const DVect3 force = second ? s.force : -s.force;
            const DVect3& moment = second ? s.moment2 : s.moment1;
            for (int a = 0; a < 3; ++a) {
                f[a] += force[a];
                m[a] += moment[a];
            }
        }
    }
}

void zoneMotion(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    const Lattice& main = *z.main;
    const auto& materials = main.runSettings().materials;
    for (int32_t i : zone.nodeIndices()) {
        NodeSB& node = *zone.getGridNode(uint32_t(i));
        const uint64_t state = node.state();
        if ((z.split && node.flag_) || (state & (inactiveBit | leftInPlaceBit))) continue;
        const int32_t material = node.material();
        if (material < 0 || size_t(material) >= materials.size()) throw std::out_of_range("invalid vector subscript");
        const double s = node.sizeFactor();
        const double w = materials[size_t(material)].mass * s * SBLattice::massScale;
        const bool driven = (state & drivenBit) != 0;
        morvel::Accumulator(&F)[3] = node.forceSum();
        DVect3& v = node.vel();
        // v += damped(F, v) dt / (s_m w); a driven node keeps the velocity
        // the interpolation gave it.
        if (!driven)
            for (int a = 0; a < 3; ++a)
                v[a] += damped(F[a].toDouble(), v[a]) * z.dt / (z.mechanicalScale * w);
        // The next step's sums start with the weight -g w s^2.
        for (morvel::Accumulator& c : F)
            c.reset();
        F[2] += w * (-z.gravity) * s * s;
        const DVect3 du = v * z.dt;
        node.disp() += du;
        node.totalDisp() += du;
        if (z.spin) {
            morvel::Accumulator(&M)[3] = node.momentSum();
            if (!driven) {
                DVect3& omega = node.angularVelocity();
                const double inertia = w * z.inertiaScale * z.mechanicalScale * s;
                for (int a = 0; a < 3; ++a)
                    omega[a] += damped(M[a].toDouble(), omega[a]) * z.dt / inertia;
            }
            for (morvel::Accumulator& c : M)
                c.reset();
        }
    }
}

// The time step's stiffness slots of the zone's springs.
void zoneStiffness(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    int64_t slot = z.slots->zones[index].first;
    for (const ISpring* s : zone.springs()) {
        SBLattice::SpringSlots::Slot& out = z.slots->slots[size_t(slot++)];
        out.loaded = 0;
        const auto& spring = static_cast<const SpringSB&>(*s);
        if (isBroken(spring)) continue;
        NodeSB& n1 = *zone.getGridNode(uint32_t(spring.end1()));
        NodeSB& n2 = *zone.getGridNode(uint32_t(spring.end2()));
        if (!bothActive(n1, n2)) continue;
        springStiffness(*z.springs, spring, n1, n2, out);
        out.loaded = 1;
    }
}

// Per node: k and kr from the slots, then the node's critical step into
// this thread's minimum.
void zoneCriticalStep(uint32_t index, uint32_t thread, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    const SBLattice::SpringSlots& slots = *z.slots;
    const auto& materials = z.main->runSettings().materials;
    double& minimum = (*z.minima)[thread];
    for (int32_t i : zone.nodeIndices()) {
        NodeSB& node = *zone.getGridNode(uint32_t(i));
        double k = 0.0, kr = 0.0;
        for (int64_t e = slots.nodeBegin[size_t(i)]; e < slots.nodeBegin[size_t(i) + 1]; ++e) {
            const SBLattice::SpringSlots::Slot& s = slots.slots[size_t(slots.nodeEntries[size_t(e)] >> 1)];
            if (!s.loaded) continue;
            k += s.stiffness;
            kr += s.rotationalStiffness;
        }
        node.stiffnessSum_ = k;
        if (k == 0.0 || (node.state() & inactiveBit)) continue;
        const int32_t material = node.material();
        if (material < 0 || size_t(material) >= materials.size()) throw std::out_of_range("invalid vector subscript");
        const double s = node.sizeFactor();
        const double m = materials[size_t(material)].mass * s;
        double dt = std::sqrt(m / k);
        if (kr > 0.0) dt = std::min(dt, std::sqrt(s * m * z.inertiaScale / kr));
        minimum = std::min(minimum, dt);
    }
}

void zoneDrivenMarks(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    for (int32_t i : zone.nodeIndices())
        zone.getGridNode(uint32_t(i))->state() &= ~drivenBit;
    for (int f = 0; f < 6; ++f) {
        Face* face = zone.face(f);
        if (!face || !face->isBoundary()) continue;
        if (const std::vector<int32_t>* side = face->sideNodes(zone))
            for (int32_t i : *side)
                zone.getGridNode(uint32_t(i))->state() |= drivenBit;
    }
}

// The inverse-distance mean of the main nodes' total displacement (T) or,
// with velocity, of their velocity too. False when no neighbour counts.
bool mainAverage(const NodeArray& nodes, const NodeSB& node, DVect3& displacement, DVect3* velocity) {
    morvel::Accumulator W, S[3], V[3];
    for (const NeighboringNode* n : node.neighbours()) {
        if (!n || n->isEmpty()) continue;
        const Node* m = nodes[size_t(n->neighbour())];
        if (!m) continue;
        const double w = neighbourWeight(n->distance());
        W += w;
        for (int a = 0; a < 3; ++a) {
            S[a] += w * m->totalDisp()[a];
            if (velocity) V[a] += w * m->vel()[a];
        }
    }
    const double total = W.toDouble();
    if (!(total > 0.0)) {
        displacement = DVect3();
        if (velocity) *velocity = DVect3();
        return false;
    }
    for (int a = 0; a < 3; ++a) {
        displacement[a] = S[a].toDouble() / total;
        if (velocity) (*velocity)[a] = V[a].toDouble() / total;
    }
    return true;
}

void zoneInterpolate(uint32_t index, uint32_t, void* data) {
    ZonePass& z = *static_cast<ZonePass*>(data);
    ZoneSB& zone = zoneAt(*z.sub, index);
    if (!zone.isActive()) return;
    for (int f = 0; f < 6; ++f) {
        Face* face = zone.face(f);
        if (!face || !face->isBoundary()) continue;
        const std::vector<int32_t>* side = face->sideNodes(zone);
        if (!side) continue;
        for (int32_t i : *side) {
            NodeSB& node = *zone.getGridNode(uint32_t(i));
            if (!(node.state() & drivenBit)) continue;
            DVect3 target;
            mainAverage(z.main->nodeArray(), node, target, nullptr);
            // Each step closes 20 % of the gap to the main lattice's field.
            node.vel() = z.dt > 0.0 ? (target - node.totalDisp()) * (0.2 / z.dt) : DVect3();
        }
    }
}

void runPerZone(SBLattice& sub, ZoneVector::ZoneFunction fn, ZonePass& pass) {
    sub.grid().zones().runPerZone(fn, &pass, morvel::ThreadPool::global_);
}

} // namespace

// ---- The force slots ----

void SBLattice::ensureSlots() {
    ZoneVector& zones = grid_->zones();
    const size_t nodes = grid_->nodes().size();
    // A zone rebuilt in place (cleared, then activated again) may keep its
    // list's storage and length: the ends of every spring are compared too.
    bool same = slots_ && slots_->zones.size() == zones.size() && slots_->nodeCount == nodes;
    for (size_t z = 0; same && z < zones.size(); ++z) {
        const SpringSlots::ZoneMark& mark = slots_->zones[z];
        const ZoneSB& zone = *zones[z];
        same = mark.active == zone.isActive() && mark.springs == zone.springs().data() &&
               mark.count == zone.springs().size();
        if (!same || !mark.active) continue;
        const SpringSlots::Slot* slot = slots_->slots.data() + mark.first;
        for (const ISpring* spring : zone.springs()) {
            same = same && spring->end1() == slot->end1 && spring->end2() == slot->end2;
            ++slot;
        }
    }
    if (same) return;
    if (!slots_) slots_ = std::make_unique<SpringSlots>();
    SpringSlots& s = *slots_;
    s.zones.assign(zones.size(), SpringSlots::ZoneMark());
    s.nodeCount = nodes;
    int64_t count = 0;
    for (size_t z = 0; z < zones.size(); ++z) {
        const ZoneSB& zone = *zones[z];
        SpringSlots::ZoneMark& mark = s.zones[z];
        mark.active = zone.isActive();
        mark.springs = zone.springs().data();
        mark.count = zone.springs().size();
        if (!mark.active) continue;
        mark.first = count;
        count += int64_t(mark.count);
    }
    s.slots.assign(size_t(count), SpringSlots::Slot());
    // Counting pass, then entries in slot order (ascending per node).
    s.nodeBegin.assign(nodes + 1, 0);
    auto ends = [&](const ISpring* spring, int64_t(&end)[2]) {
        end[0] = spring->end1();
        end[1] = spring->end2();
        for (int64_t e : end)
            if (e < 0 || size_t(e) >= nodes) throw std::out_of_range("invalid vector subscript");
    };
    for (size_t z = 0; z < zones.size(); ++z) {
        if (!s.zones[z].active) continue;
        for (const ISpring* spring : zones[z]->springs()) {
            int64_t end[2];
            ends(spring, end);
            ++s.nodeBegin[size_t(end[0]) + 1];
            ++s.nodeBegin[size_t(end[1]) + 1];
        }
    }
    for (size_t i = 0; i < nodes; ++i)
        s.nodeBegin[i + 1] += s.nodeBegin[i];
    s.nodeEntries.assign(size_t(s.nodeBegin[nodes]), 0);
    std::vector<int64_t> fill(s.nodeBegin.begin(), s.nodeBegin.end() - 1);
    for (size_t z = 0; z < zones.size(); ++z) {
        if (!s.zones[z].active) continue;
        int64_t slot = s.zones[z].first;
        for (const ISpring* spring : zones[z]->springs()) {
            int64_t end[2];
            ends(spring, end);
            s.nodeEntries[size_t(fill[size_t(end[0])]++)] = 2 * slot;
            s.nodeEntries[size_t(fill[size_t(end[1])]++)] = 2 * slot + 1;
            s.slots[size_t(slot)].end1 = int32_t(end[0]);
            s.slots[size_t(slot)].end2 = int32_t(end[1]);
            ++slot;
        }
    }
}

// ---- The run ----

namespace {

// Split run: a crack requests zones on the rank that breaks it, so every
// rank takes the requests of all of them and activates the same zones.
void agreeRequests(ZoneVector& zones) {
    int32_t any = 0;
    for (const ZoneSB* zone : zones)
        if (zone->strainedSprings_.load() > 0 && !zone->isActive()) any = 1;
    mpiMaxInPlace(&any, 1);
    if (!any) return;
    std::vector<int32_t> requested(zones.size(), 0);
    for (size_t z = 0; z < zones.size(); ++z)
        requested[z] = zones[z]->strainedSprings_.load() > 0 ? 1 : 0;
    mpiMaxInPlace(requested.data(), int(requested.size()));
    for (size_t z = 0; z < zones.size(); ++z)
        if (requested[z] && zones[z]->strainedSprings_.load() <= 0) zones[z]->strainedSprings_.store(1);
}

} // namespace

bool SBLattice::updateLattice(Global& global) {
    int32_t activated = 0;
    int32_t anyActive = 0;
    std::vector<SpringSB*> created;
    ZoneVector& zones = grid_->zones();
    const bool split = splitRun() && mpiAvailable();
    if (split) agreeRequests(zones);
    // With the requests agreed every rank scans the same zones and pumps
    // its events at the same ones. There a cancel on any rank is agreed
    // before the scan goes on: all ranks stop after the same zone, with the
    // same zones active, and the run is cancelled on all of them.
    RunControl& run = global.runControl();
    const auto goOnEverywhere = [&]() {
        const bool here = run.pollEvents();
        if (!split) return here;
        const bool everywhere = mpiAllTrue(here);
        if (!everywhere && here) run.setCanceled(true);
        return everywhere;
    };
    for (size_t z = 0; z < zones.size(); ++z) {
        ZoneSB& zone = *zones[z];
        bool goOn = true;
        if (zone.strainedSprings_.load() > 0 && !zone.isActive()) {
            stepsSinceActivation_.store(0);
            created.clear();
            created.reserve(200);
            zone.setActive(true, &created);
            goOn = goOnEverywhere();
            ++activated;
        }
        anyActive += zone.isActive() ? 1 : 0;
        zone.strainedSprings_.store(0);
        zone.totalSprings_ = 0;
        if (!goOn) break;
        if ((z + 1) % 100 == 0 && !goOnEverywhere()) break;
    }
    // Every rank takes the branch of the one that activated most: the time
    // step's reduction and the exchange below are collective.
    morvelxd::IDomainInterComm* comm = nullptr;
    if (split) {
        mpiMaxInPlace(&activated, 1);
        comm = defaultProcessCommunicator();
        if (!comm) throw Exception("A run split over processes has no ghost communicator for its sub-lattice");
    }
    if (activated > 0) {
        if (comm) comm->updateSBMultiMaps();
        global.computeSubLatticeTimestep(global.geometry().useVoronoi);
        markDrivenNodes();
        grid_->collectCrossingSprings(created);
        // Through the run's guarded exchange: a failure ends every rank.
        if (comm) global.runControl().exchangeSubLattice(4000);
    }
    return anyActive > 0;
}

void SBLattice::markDrivenNodes() {
    ZonePass pass;
    pass.sub = this;
    runPerZone(*this, &zoneDrivenMarks, pass);
}

void SBLattice::interpolateVel(const Lattice& main) {
    morvel::ScopedTimer timer("SB InterpolateVel time");
    ZonePass pass;
    pass.sub = this;
    pass.main = &main;
    pass.dt = main.runSettings().timeStepEstimate;
    runPerZone(*this, &zoneInterpolate, pass);
}

void SBLattice::forceDisplacement(Global& global) {
    morvel::ScopedTimer timer("SB FD time");
    ensureSlots();
    const SpringPass springs = springPass(*this, global);
    ZonePass pass;
    pass.sub = this;
    pass.slots = slots_.get();
    pass.springs = &springs;
    pass.split = splitRun();
    runPerZone(*this, &zoneForces, pass);
    runPerZone(*this, &zoneGather, pass);
}

namespace {

// One spring's law, its forces added to both nodes under their locks.
void lawWithForces(const SpringPass& p, SpringSB& spring, NodeSB& node1, NodeSB& node2, bool fromDisplacement) {
    SBLattice::SpringSlots::Slot out;
    springLaw(p, spring, node1, node2, fromDisplacement, out);
    const DVect3 f1 = -out.force;
    for (NodeSB* node : {&node1, &node2}) {
        const DVect3& f = node == &node1 ? f1 : out.force;
        const DVect3& m = node == &node1 ? out.moment1 : out.moment2;
        node->lock_.lock();
        for (int a = 0; a < 3; ++a) {
            node->forceSum()[a] += f[a];
            node->momentSum()[a] += m[a];
        }
        node->lock_.unlock();
    }
}

} // namespace

void SBLattice::springForceDisplacement(const Global& model, SpringSB& spring, NodeSB& node1, NodeSB& node2,
                                        bool fromDisplacement) {
    if (!bothActive(node1, node2) || isBroken(spring)) return;
    lawWithForces(springPass(*this, model), spring, node1, node2, fromDisplacement);
}

void SBLattice::springForceDisplacement(const Global& model, const std::vector<Spring*>& springs, const GridSB& grid,
                                        bool fromDisplacement) {
    std::optional<SpringPass> p; // set up at the first spring that needs it
    for (Spring* s : springs) {
        if (s->isSkippedOrInactive()) continue;
        SpringSB& spring = *static_cast<SpringSB*>(s);
        NodeSB& node1 = *grid.gridNode(uint32_t(s->end1()));
        NodeSB& node2 = *grid.gridNode(uint32_t(s->end2()));
        if (!bothActive(node1, node2) || isBroken(spring)) continue;
        if (!p) p = springPass(*this, model);
        lawWithForces(*p, spring, node1, node2, fromDisplacement);
    }
}

void SBLattice::lawOfMotion(Global& global) {
    morvel::ScopedTimer timer("SB MOT time");
    const Lattice* main = global.L();
    if (!main) throw Exception("The sub-lattice needs the main lattice of its model");
    ZonePass pass;
    pass.sub = this;
    pass.main = main;
    pass.dt = main->runSettings().timeStepEstimate;
    pass.mechanicalScale = global.clock().massScaleFactor;
    pass.gravity = global.mechanics().gravity;
    const double R = global.geometry().resolution;
    pass.inertiaScale = 0.1 * R * R;
    pass.spin = runSettings().spin;
    pass.split = splitRun();
    runPerZone(*this, &zoneMotion, pass);
}

double SBLattice::computeTimestep(const Global& model) {
    if (!model.L()) return 1e20;
    ensureSlots();
    const SpringPass springs = springPass(*this, model);
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    std::vector<double> minima((pool ? pool->getNumberOfThreads() : 0) + 1, 1e20);
    ZonePass pass;
    pass.sub = this;
    pass.slots = slots_.get();
    pass.springs = &springs;
    pass.main = model.L();
    const double R = model.geometry().resolution;
    pass.inertiaScale = 0.1 * R * R;
    pass.minima = &minima;
    runPerZone(*this, &zoneStiffness, pass);
    runPerZone(*this, &zoneCriticalStep, pass);
    double step = *std::min_element(minima.begin(), minima.end());
    // A node's springs are all held by its owner; other ranks see fewer of
    // them (a longer step), so the minimum over ranks is the whole model's.
    if (splitRun()) {
        morvel::ScopedTimer comm("SB comm time");
        morvel::ScopedTimer mpi("SB MPI comm time");
        mpiMinInPlace(&step, 1);
    }
    return step;
}

void SBLattice::transferLatticeState(const NodeArray& mainNodes, const std::vector<NodeSB*>& nodes) {
    const int32_t count = int32_t(int64_t(mainNodes.size()));
    for (const NodeSB* node : nodes) {
        if (!node) continue;
        for (const NeighboringNode* n : node->neighbours()) {
            if (!n || n->isEmpty()) continue;
            const int32_t index = int32_t(n->neighbour());
            if (index < 0) throw std::out_of_range("invalid vector subscript");
            if (index >= count) throw Exception("Neighbor index out of bounds");
        }
    }
    for (NodeSB* node : nodes) {
        if (!node) continue;
        DVect3 displacement, velocity;
        mainAverage(mainNodes, *node, displacement, &velocity);
        node->vel() = velocity;
        node->totalDisp() = displacement;
    }
}

} // namespace morvellattice
