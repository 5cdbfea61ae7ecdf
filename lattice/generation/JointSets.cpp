/*
 * Holds what the joint-set passes share: the strengths of a set, the recording of single joints
 * generated from a statistical set, and their hand-over to the model. Recorded joints gather in
 * the caller's vector until handOverGeneratedJoints swaps them in for the statistical sets.
 */
#include "generation/JointSets.h"

#include "core/RunControl.h"
#include "model/JointSet.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include <cmath>
#include <cstring>

namespace morvellattice {

namespace {
using units::degreesToRadians;

} // namespace

const std::vector<StrengthClass>& strengthClasses() {
    static const std::vector<StrengthClass> classes = {
        {"Very weak (0.01)", 0.01}, {"Weak= (0.10)", 0.10},         {"Medium-weak (0.25)", 0.25},
        {"Medium (0.50)", 0.50},    {"Medium-strong (0.75)", 0.75}, {"Strong (0.90)", 0.90},
    };
    return classes;
}

// A description that exactly equals a class name overrides the set's own values: "Medium (0.50)"
// gives friction 0.50 with no tensile strength or cohesion. Otherwise the friction angle in
// degrees becomes its tangent, so 30 gives 0.577.
void jointSetStrength(const JointSet& set, double& friction, double& tensileStrength, double& cohesion) {
    const std::string description = set.description;
    for (const StrengthClass& c : strengthClasses()) {
        if (description.size() == std::strlen(c.name) && description == c.name) {
            friction = c.friction;
            tensileStrength = 0.0;
            cohesion = 0.0;
            return;
        }
    }
    tensileStrength = set.tensileStrength;
    cohesion = set.cohesion;
    friction = std::tan(set.friction * degreesToRadians);
}

void recordGeneratedJoint(const ModelData& model, const DVect3& centre, std::vector<JointSetStat>& generated,
                          const JointSetStat& set, double dip, double dipDirection) {
    JointSetStat joint(set);
    // The centre comes in metres in the model frame, so it is converted back to the entered units
    // and the global-coordinate flag is cleared; otherwise a later reading would shift it again.
    joint.referencePoint = ModelInSI::lengthAsEntered(model, centre);
    joint.usesGlobalCoordinate = false;
    joint.number = 1;
    joint.spacing = Distribution(0.0, 0.0, QString());
    joint.areaRatio = Distribution(0.0, 0.0, QString());
    joint.dipAngle = Distribution(dip, 0.0, QStringLiteral("Gauss"));
    joint.dipDirection = Distribution(dipDirection, 0.0, QStringLiteral("Gauss"));
    generated.push_back(std::move(joint));
}

std::vector<int32_t> jointSetSeamIds(const JointSet& set) {
    std::vector<int32_t> ids;
    ids.reserve(size_t(set.auxiliaryList.size()));
    for (quintptr id : set.auxiliaryList)
        ids.push_back(int32_t(id));
    return ids;
}

bool hasCadData(const ModelData& model) { return model.dxfData != nullptr; }

void handOverGeneratedJoints(ModelData& model, const std::vector<JointSetStat>& generated, RunControl& run) {
    model.replaceStatisticalJointSets(generated);
    run.jointSetsReplaced();
}

} // namespace morvellattice
