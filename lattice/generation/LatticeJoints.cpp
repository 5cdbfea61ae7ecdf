// Disk and rectangle joints of the statistical joint sets, and the seam
// filter that limits a set to the inside or the outside of chosen seams.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "generation/Exclude.h"
#include "generation/JointCutting.h"
#include "generation/JointPass.h"
#include "generation/JointSets.h"
#include "geometry/Util.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Orientation3.h"

#include <cmath>
#include <memory>

namespace morvellattice {

namespace {
using units::degreesToRadians;
constexpr int maxDiskRepetitions = 500;
constexpr double smallestRecordedAreaRatio = 0.0001;
constexpr uint64_t insideSeamBit = uint64_t(1) << 30;

// The joint values a statistical set gives every spring it cuts.
struct SetJointValues {
    const JointSet set;     // in SI: aperture and gap m, stiffnesses Pa/m
    double normalStiffness; // Pa/m
    double shearStiffness;  // Pa/m

    SetJointValues(const JointSetStat& s, const ModelData& model)
        : set(ModelInSI::jointSetInSI(model, s)), normalStiffness(set.normalStiffness),
          shearStiffness(set.shearStiffness) {}

    // Links spring to joint with a fresh aperture draw; planePoint lies on
    // the joint's plane.
    void assign(SpringData& spring, JointProp* joint, const DVect3& planePoint, const ILattice& lattice) const {
        const double aperture = set.aperture.ranValue();
        spring.assignJoint(joint, planePoint, aperture, normalStiffness, shearStiffness, set.crackInitialization,
                           set.gap, set.impermeable ? 1 : 0, set.excludeFromSubLattice, lattice);
    }
};

// Mean aperture of the model's joint set that produced joint; false for a
// joint number outside the model's list.
bool setApertureMean(const ModelData& model, const JointProp& joint, double& mean) {
    const int32_t i = joint.jointNumber_;
    if (i < 0 || size_t(i) >= model.jointSets.size() || !model.jointSets[size_t(i)]) return false;
    mean = model.jointSets[size_t(i)]->distribution().val();
    return true;
}

// Twice the part of a cut spring this process counts (JointPass::cutShare);
// the sub-lattice's plain list is never split.
int32_t shareOf(const JointPass& pass, const SpringList* springVector, const SpringData& s) {
    return springVector ? pass.cutShare(s) : 2;
}
} // namespace

bool JointCutting::passesSeamFilter(const ModelData* description, const DVect3& point, const JointSet& set) const {
    if (set.auxiliaryList.isEmpty()) return true;
    const std::vector<int32_t> ids = jointSetSeamIds(set);
    if (!description) throw Exception("ILattice::passesSeamFilter: the lattice has no model description");
    const ModelData& model = *description;
    const bool outsideMode = set.auxiliaryFlag;

    for (int32_t id : ids) {
        Seam* seam = nullptr;
        for (Seam* s : model.seams) {
            if (s && (s->seamType() == Seam::InfinitePlane || s->seamType() == Seam::ClosedVolume) &&
                s->seamId() == id) {
                seam = s;
                break;
            }
        }
        if (!seam) continue;

        bool inside = false;
        if (seam->seamType() == Seam::ClosedVolume) {
            const std::unique_ptr<Exclude> region(Exclude::createFromSeam(model, *seam));
            uint64_t bits = 0;
            if (region) region->testPoint(point, bits, 1.0, false);
            inside = (bits & insideSeamBit) != 0;
        } else {
            // |n . (p - o)| < t / 2 for the seam plane through o.
            const DVect3 n =
                Orientation3::getNormFromDipDD(seam->dip() * degreesToRadians, seam->dipDirection() * degreesToRadians);
            const ModelInSI::SeamGeometry g = ModelInSI::SeamGeometry::of(model, *seam);
            inside = std::fabs(n.dot(point - g.origin)) < 0.5 * g.thickness;
        }
        if (inside) return !outsideMode;
    }
    return outsideMode;
}

void JointCutting::applyDiskJoint(const JointCuttingTarget& target, SpringList* springVector,
                                  const std::vector<Spring*>* springList, NodeArray& nodes,
                                  std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                                  const Distribution& radius, double areaRatio, JointProp* joint,
                                  std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                                  double dipDirection) const {
    const char* op = "ILattice::applyDiskJoint";
    if (!joint) throw Exception("%1 needs a joint record", op);
    JointPass pass(target, nodes, op);
    const SetJointValues values(set, pass.model);
    const bool infinite = radius.val() == 0.0;

    pass.clearMarks();
    candidates.clear();
    int32_t cut = 0;

    // Plane pass: springs whose ends lie strictly on opposite sides of the plane.
    pass.forEachSpring(springVector, springList, [&](SpringData& s) {
        const DVect3& a = pass.position(s.end1());
        const DVect3& b = pass.position(s.end2());
        if (!(normal.dot(b - centre) * normal.dot(a - centre) < 0.0)) return;
        const DVect3 midpoint = (a + b) * 0.5;
        if (!passesSeamFilter(target.description, midpoint, set)) return;

        JointProp* old = s.getJointProp();
        if (!old || old == joint) {
            pass.markEnds(s);
            cut += shareOf(pass, springVector, s);
            if (!infinite)
                candidates.push_back({&s, midpoint});
            else if (!old)
                values.assign(s, joint, centre, target.lattice);
        } else if (!infinite) {
            candidates.push_back({&s, midpoint});
        } else if (JointPass::planeAngle(old->normal_, joint->normal_) > pass.toleranceAngle) {
            s.addFlags(Spring::SKIP_MECH);
        }
    });

    if (!springVector) {
        // Sub-lattice: computed on first use from the linked lattice springs.
        joint->areaFactor_ = -1.0;
    } else {
        joint->areaFactor_ = pass.stiffnessScaleOfShares(cut);
        if (infinite) {
            recordGeneratedJoint(pass.model, centre, generatedJoints, set, dip, dipDirection);
            return;
        }
    }

    // Disks at random centres of the plane until the area ratio of the
    // candidates is cut. Under a decomposition the candidates and the cut
    // ones are counted as the cut springs above, over all processes, so
    // that every process makes the same repetitions (and random draws).
    const size_t count = candidates.size();
    std::vector<int8_t> shares(count, 2);
    for (size_t i = 0; i < count && springVector; ++i)
        shares[i] = int8_t(pass.cutShare(*candidates[i].spring));
    int32_t candidateShares = int32_t(2 * count);
    if (springVector) {
        candidateShares = 0;
        for (const int8_t w : shares)
            candidateShares += w;
        pass.sumOverProcesses(&candidateShares, 1);
    }
    if (candidateShares == 0) return;
    int32_t newlyCut = 0;
    int k = 0;
    const Distribution radiusInMetres = ModelInSI::length(pass.model, radius);
    do {
        int32_t cutNow = 0;
        const DVect3 diskCentre = k == 0 ? centre : pass.global.randomPointOnPlane(centre, normal);
        const double r = radiusInMetres.ranValue();
        bool recorded = false;
        for (size_t i = 0; i < count; ++i) {
            SpringData& s = *candidates[i].spring;
            const Node& na = pass.node(s.end1());
            const Node& nb = pass.node(s.end2());
            const double reach = r + 0.25 * pass.resolution * (na.sizeFactor() + nb.sizeFactor());
            if (!Util::segmentDiskIntersect(diskCentre, normal, reach, na.pos(), nb.pos(), 0.0)) continue;

            JointProp* old = s.getJointProp();
            if (!old) {
                values.assign(s, joint, centre, target.lattice);
                cutNow += shares[i];
                if (!recorded && areaRatio > smallestRecordedAreaRatio) {
                    recordGeneratedJoint(pass.model, diskCentre, generatedJoints, set, dip, dipDirection);
                    recorded = true;
                }
            } else if (old != joint) {
                if (JointPass::planeAngle(old->normal_, joint->normal_) > pass.toleranceAngle) {
                    s.addFlags(Spring::SKIP_MECH);
                    continue;
                }
                // Of two joints at a small angle the wider one takes the spring.
                double oldMean = 0.0, newMean = 0.0;
                if (setApertureMean(pass.model, *old, oldMean) && setApertureMean(pass.model, *joint, newMean) &&
                    newMean > oldMean)
                    values.assign(s, joint, centre, target.lattice);
            }
        }
        if (areaRatio == 0.0 && springVector)
            recordGeneratedJoint(pass.model, diskCentre, generatedJoints, set, dip, dipDirection);
        if (springVector) pass.sumOverProcesses(&cutNow, 1);
        newlyCut += cutNow;
        ++k;
    } while (double(newlyCut) / double(candidateShares) < areaRatio && k < maxDiskRepetitions);
}

void JointCutting::applyRectangleJoint(const JointCuttingTarget& target, SpringList* springVector,
                                       const std::vector<Spring*>* springList, NodeArray& nodes, const DVect3& centre,
                                       const DVect3& normal, double length, double width, JointProp* joint,
                                       std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                                       double dipDirection) const {
    const char* op = "ILattice::applyRectangleJoint";
    if (!joint) throw Exception("%1 needs a joint record", op);
    JointPass pass(target, nodes, op);
    const SetJointValues values(set, pass.model);
    const std::vector<DVect3> corners = Util::calculateRectangleVertices(length, width, centre, dip * degreesToRadians,
                                                                         dipDirection * degreesToRadians);

    pass.clearMarks();
    int32_t cut = 0;
    pass.forEachSpring(springVector, springList, [&](SpringData& s) {
        const DVect3& a = pass.position(s.end1());
        const DVect3& b = pass.position(s.end2());
        if (!(normal.dot(b - centre) * normal.dot(a - centre) < 0.0)) return;
        if (!passesSeamFilter(target.description, (a + b) * 0.5, set)) return;
        // Crossing x = b + t u of the spring line with the plane, inside the rectangle.
        const DVect3 u = (b - a).unit();
        double t = 0.0;
        if (!Util::linePlaneIntersect(centre, normal, b, u, t)) return;
        if (!Util::pointRectangleIntersect(b + u * t, corners)) return;

        JointProp* old = s.getJointProp();
        if (old && old != joint) {
            if (JointPass::planeAngle(old->normal_, joint->normal_) > pass.toleranceAngle)
                s.addFlags(Spring::SKIP_MECH);
            return;
        }
        pass.markEnds(s);
        cut += shareOf(pass, springVector, s);
        if (!old) values.assign(s, joint, centre, target.lattice);
    });

    if (!springVector) {
        joint->areaFactor_ = -1.0;
        return;
    }
    joint->areaFactor_ = pass.stiffnessScaleOfShares(cut);
    recordGeneratedJoint(pass.model, centre, generatedJoints, set, dip, dipDirection);
}

} // namespace morvellattice
