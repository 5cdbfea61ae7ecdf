// Statistical joint sets: parallel joints placed along the set's mean
// normal, or the set's explicit single joints.

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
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

namespace morvellattice {

namespace {
using units::degreesToRadians;
// Turns a statistical set into joints: it lays centres in a row along the mean normal, draws an
// orientation and strengths for each, creates the record and lets applyDiskJoint or
// applyRectangleJoint cut the springs. A set with explicit single joints calls the same method
// once for each of them instead. Processes of a decomposed run must make the same random draws, so
// none sits behind the rank-dependent progress switch.
constexpr int eventCheckInterval = 100;

void pollCancel(RunControl& run) {
    // The exception rolls nothing back here: springs cut and records added so far stay.
    if (!run.pollEvents()) throw InterruptException("Cancel by user");
}
} // namespace

void JointCutting::applyStatisticalJointSet(const JointCuttingTarget& target, SpringList* springVector,
                                            const std::vector<Spring*>* springList, NodeArray& nodes,
                                            std::vector<JointCandidate>& candidates, const JointSetStat& set,
                                            int32_t totalJoints, int32_t jointNumber,
                                            std::vector<JointSetStat>& generatedJoints,
                                            const int32_t& jointIdSource) const {
    const char* op = "ILattice::applyStatisticalJointSet";
    const JointPass pass(target, nodes, op);
    const ModelData& model = pass.model;
    const bool showProgress = springVector && JointPass::worldRank() == 0;
    // The joints' values in SI, for the strength and the record, and the
    // set's lengths in m.
    const JointSet values = ModelInSI::jointSetInSI(model, set);
    // The radius is passed on unconverted, because applyDiskJoint converts it itself.
    const Distribution spacing = ModelInSI::length(model, set.spacing);

    // Reference point and dip direction in the model frame.
    DVect3 origin = values.referencePoint;
    Distribution dipDirection = set.dipDirection;
    if (set.usesGlobalCoordinate) {
        // The shift comes before the turn, so that the rotation acts on the offset from the
        // model's reference point.
        origin -= ModelInSI::Frame::of(model).referencePoint;
        const double r = model.azimuth;
        if (std::fabs(r) > 1e-14) {
            // With an azimuth of 30 a mean dip direction of 100 becomes 70; only the local copy
            // changes.
            dipDirection.setValue(dipDirection.val() - r);
            Util::rotateZ(std::sin(r * degreesToRadians), std::cos(r * degreesToRadians), origin, false);
        }
    }

    const int32_t count = set.number;
    // Single joints take precedence over number, and a set with neither places nothing.
    if (count != 0 && set.singleJoints.empty()) {
        // Centres c_k = origin + (k - 1 - floor(N / 2)) s u for equal spacings s.
        const DVect3 u = Orientation3::getNormFromDipDD(set.dipAngle.val() * degreesToRadians,
                                                        dipDirection.val() * degreesToRadians);
        const double firstSpacing = spacing.ranValue();
        // With N = 5 and a constant spacing of 2 the centres lie at -4, -2, 0, 2 and 4 along u;
        // with N = 4 they lie at -4, -2, 0 and 2, so an even row is not symmetric about the
        // origin.
        DVect3 c = origin - u * (std::floor(double(count) * 0.5) * firstSpacing);
        int32_t lastPercent = 0;
        for (int32_t k = 1; k <= count; ++k) {
            if (k % eventCheckInterval == 0) pollCancel(target.run);
            if (totalJoints > 0) {
                const int32_t percent = int32_t(std::floor(double(k) / double(totalJoints) * 100.0));
                if (percent > lastPercent && showProgress) {
                    JointPass::progress(target.output, percent, QString());
                    lastPercent = percent;
                }
            }

            const double dip = set.dipAngle.ranValue();
            const double dd = dipDirection.ranValue();
            const DVect3 n = Orientation3::getNormFromDipDD(dip * degreesToRadians, dd * degreesToRadians);
            double friction = 0.0, tensile = 0.0, cohesion = 0.0;
            jointSetStrength(values, friction, tensile, cohesion);
            // A lone joint takes its id from the caller: the set's item id from the driver, or its
            // index in singleJoints from the recursion below. In larger sets the ids run from 0,
            // while the joint index k runs from 1.
            const int32_t jointId = count < 2 ? jointIdSource : k - 1;
            JointProp* joint = createJointProp(target, n, friction, tensile, cohesion, jointNumber, k, values,
                                               set.label.toStdString(), jointId);

            if (set.jointShape != 0) {
                applyRectangleJoint(target, springVector, springList, nodes, c, n, ModelInSI::length(model, set.length),
                                    ModelInSI::length(model, set.width), joint, generatedJoints, set, dip, dd);
            } else {
                // The ratio matters only for a radius with a non-zero mean; applyDiskJoint treats
                // a zero mean as an unbounded plane.
                const double areaRatio = set.areaRatio.ranValue();
                applyDiskJoint(target, springVector, springList, nodes, candidates, c, n, set.radius, areaRatio, joint,
                               generatedJoints, set, dip, dd);
            }
            // Each gap is drawn afresh, and the step follows the mean normal u rather than this
            // joint's own n, so the row stays straight.
            c += u * spacing.ranValue();
        }
        return;
    }

    for (size_t j = 0; j < set.singleJoints.size(); ++j) {
        if (showProgress)
            JointPass::progress(
                target.output, -1,
                QStringLiteral("Processing joint set %1, joint %2 ...").arg(jointNumber + 1).arg(j + 1));
        JointSetStat single = set.singleJoints[j];
        // A mean aperture of exactly 0 counts as not given and takes the parent set's; the edits
        // go to a copy because the parent is const.
        if (single.aperture.val() == 0.0) single.setAperture(set.aperture);
        pollCancel(target.run);
        // The seam filter reads the set it is handed, so the parent's mode and seam ids must
        // travel with the single joint. The mode is replaced, while the ids are added to any the
        // single already has.
        single.auxiliaryFlag = set.auxiliaryFlag;
        single.auxiliaryList.append(set.auxiliaryList);
        const int32_t index = int32_t(j);
        applyStatisticalJointSet(target, springVector, springList, nodes, candidates, single, totalJoints, jointNumber,
                                 generatedJoints, index);
    }
}

} // namespace morvellattice
